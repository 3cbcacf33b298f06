/*
 * Performs one blocking GET with a hard deadline, a cancel switch and size limits. httpGet checks
 * the input, starts a worker that runs perform() through httplib, and watches the shared Transfer
 * until the answer is in or a limit is hit. To give up, it shuts down copies of the worker's
 * sockets, which makes blocked reads and writes return. Transfer's mutex guards the answer, the
 * done flag and the socket list, and shared ownership keeps them alive for a worker that outlasts
 * the call. Failures come back as an HttpAnswer with a result and a message.
 */
#include "engine/web/http_get.hpp"

#include "engine/web/socket_bytes.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace engine::web {

using sdk::WebResult;
using Clock = std::chrono::steady_clock;

namespace {

// How often a waiting caller looks at its cancel switch and at what came in.
constexpr auto kLook = std::chrono::milliseconds(10);
// What the headers and the framing of a body may add to it on the wire.
// httplib keeps every header line it is sent, with no limit: past this many
// bytes in all, the answer is refused as too large.
constexpr std::uint64_t kHeaderAllowance = 64 * 1024;
// With a body cap of 1000000 bytes, the wire limit in httpGet is 4 * 1000000 + 65536 = 4065536
// bytes.
constexpr std::uint64_t kFramingFactor = 4;  // chunked bodies in small chunks
// How long a transfer whose socket was shut may take to notice.
constexpr auto kGrace = std::chrono::seconds(1);
// Longer deadlines are a day: the clock's arithmetic must not overflow.
constexpr double kLongestDeadline = 86400.0;

// Shared by the caller and the transfer's thread.
struct Transfer {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> abandoned{false};  // the caller gave up: stop, take nothing more
    // Duplicates, because httplib closes its own descriptors whenever it likes and the system may
    // reuse the numbers. A copy still names the same socket, and it is closed in the destructor,
    // when the last owner of the Transfer lets go.
    std::vector<int> sockets;            // our copies of every socket httplib opened
    HttpAnswer answer;

    ~Transfer() {
        for (int fd : sockets) ::close(fd);
    }
    // Under `mutex`. Shutting the socket down makes every read and write on it
    // return at once, in whichever step httplib is.
    void abandon() {
        // Set before the shutdowns and under the mutex, so a socket opened later is caught by the
        // check in perform()'s socket hook.
        abandoned = true;
        for (int fd : sockets) ::shutdown(fd, SHUT_RDWR);
    }
    // Under `mutex`: bytes taken in on every socket so far.
    std::uint64_t received() const {
        std::uint64_t n = 0;
        // A socket whose count cannot be read adds 0, so the sum may be lower than what really
        // came in.
        for (int fd : sockets) n += socketBytesReceived(fd).value_or(0);
        return n;
    }
};

HttpAnswer failed(WebResult r, std::string error) { return HttpAnswer{r, 0, {}, std::move(error)}; }

const char* reasonPhrase(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        // The fallback goes by class: 418 gives "Client Error", 505 "Server Error", and 302
        // "Unexpected Status".
        default: return status >= 500 ? "Server Error" : status >= 400 ? "Client Error" : "Unexpected Status";
    }
}

// Plain words for the log, whatever httplib's own names for its errors are.
std::string errorText(httplib::Error e) {
    switch (e) {
        case httplib::Error::Connection: return "Cannot connect to destination host";
        case httplib::Error::ConnectionTimeout: return "Request timeout";
        case httplib::Error::SSLConnection: return "Unable to complete SSL connection";
        case httplib::Error::SSLServerVerification: return "Unable to complete SSL connection: certificate not trusted";
        case httplib::Error::SSLLoadingCerts: return "Unable to load the trusted certificates";
        case httplib::Error::Read: return "Cannot read the answer";
        case httplib::Error::Write: return "Cannot send the request";
        case httplib::Error::Canceled: return "Request aborted";
        default: return "Request failed (" + httplib::to_string(e) + ")";
    }
}

// On the transfer's thread: the GET itself.
HttpAnswer perform(Transfer& t, const std::string& origin, const std::string& path, const sdk::WebRequestOptions& opt,
                   const std::string& caCertFile, Clock::time_point deadline) {
    httplib::Client client(origin);
    // Checked before any option is set, so an origin that httplib cannot use ends here with a
    // message naming it.
    if (!client.is_valid()) return failed(WebResult::ConnectionError, "invalid address " + origin);
    // No single step may outlast the whole; the deadline itself is the caller's watch.
    const double whole = std::min(opt.deadlineSeconds, kLongestDeadline);
    // httplib takes whole seconds and microseconds apart: 2.5 becomes 2 and 500000. The cap on the
    // deadline keeps the cast within range.
    const auto seconds = static_cast<time_t>(whole);
    const auto micros = static_cast<time_t>((whole - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    // A redirect is not followed; its 3xx status falls through to the ProtocolError below.
    client.set_follow_location(false);
    client.enable_server_certificate_verification(true);
    if (!caCertFile.empty()) client.set_ca_cert_path(caCertFile.c_str());
    // Runs for each socket httplib opens. The copy is recorded and the abandoned flag read under
    // one lock, so either abandon() finds the copy in the list or this hook sees the flag and
    // shuts the socket itself; no socket slips between the two.
    client.set_socket_options([&t](socket_t sock) {
        const int copy = ::fcntl(sock, F_DUPFD_CLOEXEC, 0);
        std::lock_guard lock(t.mutex);
        if (copy >= 0) t.sockets.push_back(copy);
        if (t.abandoned) ::shutdown(sock, SHUT_RDWR);  // given up while connecting
    });

    auto pastDeadline = [deadline] { return Clock::now() >= deadline; };
    std::string body;
    bool tooLarge = false;
    auto res = client.Get(
        path, httplib::Headers{},
        [&](const char* data, size_t n) {
            if (t.abandoned || pastDeadline()) return false;
            // A body of exactly maxBodyBytes is accepted: with a cap of 10 and 8 bytes held, 2
            // more pass and 3 are refused. Testing before the append keeps the buffer within the
            // cap.
            if (body.size() + n > opt.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, n);
            return true;
        },
        [&](uint64_t, uint64_t) { return !t.abandoned && !pastDeadline(); });
    // Must come before the !res test: returning false from the receiver makes httplib report a
    // cancelled request, which would hide the real reason.
    if (tooLarge)
        return failed(WebResult::DataProcessingError, "answer larger than " + std::to_string(opt.maxBodyBytes) + " bytes");
    if (!res) {
        // httpGet words its own answer once it has abandoned a transfer, so this one is not what
        // its caller receives.
        if (t.abandoned) return failed(WebResult::DataProcessingError, "Request aborted");
        if (pastDeadline()) return failed(WebResult::ConnectionError, deadlineError(whole));
        return failed(WebResult::ConnectionError, errorText(res.error()));
    }
    // The server did answer, so the status and the body are kept for the caller along with the
    // error text.
    if (res->status < 200 || res->status > 299)
        return HttpAnswer{WebResult::ProtocolError, res->status, std::move(body),
                          "HTTP/1.1 " + std::to_string(res->status) + " " + reasonPhrase(res->status)};
    return HttpAnswer{WebResult::Success, res->status, std::move(body), {}};
}

void runTransfer(const std::shared_ptr<Transfer>& t, const std::string& origin, const std::string& path,
                 const sdk::WebRequestOptions& opt, const std::string& caCertFile, Clock::time_point deadline) {
    // Runs without the mutex, since the socket hook inside locks it and a std::mutex cannot be
    // locked twice by one thread.
    HttpAnswer a = perform(*t, origin, path, opt, caCertFile, deadline);
    std::lock_guard lock(t->mutex);
    t->answer = std::move(a);
    t->done = true;
    t->finished.notify_all();
}

}  // namespace

// Called first thing on the network threads, so that a signal sent to the process is delivered to
// a thread that still accepts it, not in the middle of a transfer.
void blockSignalsOnThisThread() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

std::string deadlineError(double deadlineSeconds) {
    std::ostringstream s;
    s << "Request timed out: no complete answer within " << deadlineSeconds << " s";
    return s.str();
}

// Shortens an address for a log line: at most 200 characters are taken, the query becomes "?..."
// and a user part is dropped, so u:p@host/a?k=1 is shown as host/a?... in the end.
std::string addressForMessages(const std::string& url) {
    std::string shown = url.substr(0, std::min<std::size_t>(url.size(), 200));
    if (auto query = shown.find('?'); query != std::string::npos) shown.replace(query, std::string::npos, "?...");
    const std::size_t hostStart = shown.find("://") == std::string::npos ? 0 : shown.find("://") + 3;
    const std::size_t hostEnd = shown.find_first_of("/?#", hostStart);
    // The search for '@' goes backwards from the end of the host, so an '@' in the path is left
    // alone.
    const std::size_t at = shown.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
    if (at != std::string::npos && at >= hostStart) shown.erase(hostStart, at + 1 - hostStart);
    return shown;
}

// Splits an address into scheme plus host, and the path with its query. Only lower-case http and
// https pass, and a host with '@' or white space is refused. On false the two outputs may already
// have been written, so use them only after true.
bool splitUrl(const std::string& url, std::string& origin, std::string& path) {
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return false;
    std::size_t hostStart = schemeEnd + 3;
    std::size_t pathStart = url.find_first_of("/?#", hostStart);
    std::string host = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    if (host.empty() || host.find_first_of("@ \t\r\n") != std::string::npos) return false;
    origin = scheme + "://" + host;
    path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    // A query can follow the host directly: host?x=1 gives the path /?x=1.
    if (path[0] != '/') path.insert(path.begin(), '/');
    // The fragment is cut before the last check, so white space in it does not matter. White space
    // left in the path is refused because it would break up the request line.
    if (auto hash = path.find('#'); hash != std::string::npos) path.resize(hash);
    return path.find_first_of(" \t\r\n") == std::string::npos;
}

HttpAnswer httpGet(const std::string& url, const sdk::WebRequestOptions& options, const std::string& caCertFile,
                   const HttpCancel* cancel) {
    std::string origin, path;
    if (!splitUrl(url, origin, path))
        return failed(WebResult::ConnectionError, "not a web address: \"" + addressForMessages(url) + "\"");
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // values.
    if (!(options.deadlineSeconds > 0.0))
        return failed(WebResult::ConnectionError, "the request's deadline must be more than 0 seconds");
    if (cancel && cancel->cancelled()) return failed(WebResult::DataProcessingError, "Request aborted");
    const double whole = std::min(options.deadlineSeconds, kLongestDeadline);
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(whole));

    auto t = std::make_shared<Transfer>();
    std::thread worker;
    try {
        // Everything is captured by value, the Transfer through its shared_ptr, because a detached
        // worker may still run after this function has returned.
        worker = std::thread([t, origin, path, options, caCertFile, deadline] {
            blockSignalsOnThisThread();
            runTransfer(t, origin, path, options, caCertFile, deadline);
        });
    } catch (const std::system_error& e) {
        return failed(WebResult::ConnectionError, std::string("Cannot start the request: ") + e.what());
    }

    const auto body = static_cast<std::uint64_t>(options.maxBodyBytes);
    // Dividing before multiplying avoids overflow: a cap too large for the formula gives
    // UINT64_MAX, which received() cannot exceed. This limit also counts headers and framing,
    // which perform()'s body check never sees.
    const std::uint64_t wireLimit = body > (UINT64_MAX - kHeaderAllowance) / kFramingFactor
                                        ? UINT64_MAX
                                        : kFramingFactor * body + kHeaderAllowance;
    std::unique_lock lock(t->mutex);
    bool aborted = false, tooLarge = false;
    // The mutex is held throughout the loop except inside wait_until, as received() requires.
    // Waking at least every kLook lets a cancel or an oversized answer be noticed long before the
    // deadline.
    while (!t->done) {
        if (cancel && cancel->cancelled()) {
            aborted = true;
            break;
        }
        if (t->received() > wireLimit) {
            tooLarge = true;
            break;
        }
        const auto now = Clock::now();
        if (now >= deadline) break;
        t->finished.wait_until(lock, std::min(deadline, now + kLook));
    }
    // The lock has been held since done was last read, so a false value here means that the loop
    // was left by one of its breaks.
    if (t->done) {
        HttpAnswer a = std::move(t->answer);
        lock.unlock();
        worker.join();
        return a;
    }
    t->abandon();
    // A worker blocked on a socket returns soon after the shutdown, but one without a socket yet
    // cannot be woken, so the wait is bounded. The call may therefore last about one second longer
    // than its deadline.
    const bool ended = t->finished.wait_for(lock, kGrace, [&] { return t->done; });
    lock.unlock();
    if (ended)
        worker.join();
    else
        worker.detach();  // still looking the host up; it owns what it touches
    // From here the reason for giving up decides the answer, even if the worker managed to store
    // one during the grace period. With neither flag set, the loop ended at the deadline.
    if (aborted) return failed(WebResult::DataProcessingError, "Request aborted");
    if (tooLarge)
        return failed(WebResult::DataProcessingError,
                      "answer larger than " + std::to_string(wireLimit) + " bytes (headers and body as sent)");
    return failed(WebResult::ConnectionError, deadlineError(whole));
}

}  // namespace engine::web
