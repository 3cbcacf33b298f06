/*
 * Runs a web GET on a thread of its own and hands the outcome to the polling side through a
 * mutex-guarded Exchange. HttpClient::get checks the address, starts perform and returns an
 * HttpRequest at once; perform ends every path in finish, which fills the Exchange and raises
 * done. The main thread calls isDone until it is true, which moves the outcome into the request,
 * so the other accessors need no lock. The cancelled flag travels the other way, from dispose to
 * the thread. With no client installed, requests come back already failed.
 */
#include "engine/web/http_client.hpp"

#include <httplib.h>

#include <atomic>
#include <condition_variable>

namespace engine::sdk {

const char* webResultName(WebResult r) {
    switch (r) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

namespace {

// What every request gives when no client is installed.
class FailedRequest : public WebRequest {
public:
    explicit FailedRequest(std::string error) : error_(std::move(error)) {}
    bool isDone() override { return true; }
    WebResult result() const override { return WebResult::ConnectionError; }
    long responseCode() const override { return 0; }
    const std::string& text() const override { return body_; }
    const std::string& error() const override { return error_; }
    void dispose() override {}

private:
    std::string body_;
    std::string error_;
};

class NoClient : public WebClient {
public:
    std::shared_ptr<WebRequest> get(const std::string&, const WebRequestOptions&) override {
        return std::make_shared<FailedRequest>("no network client");
    }
};

// Not owned here: whoever installs a client keeps it alive while it can be reached. The release
// store and acquire load make the client's set-up visible to another thread that picks up the
// pointer.
std::atomic<WebClient*> installed{nullptr};

}  // namespace

WebClient& WebClient::current() {
    static NoClient none;
    WebClient* c = installed.load(std::memory_order_acquire);
    return c ? *c : none;
}
void WebClient::setCurrent(WebClient* c) { installed.store(c, std::memory_order_release); }

}  // namespace engine::sdk

namespace engine::web {

using sdk::WebResult;

// The path begins at the first '/', '?' or '#' after the scheme. For host:81?q=1#top the origin
// keeps host:81, while the path starts as "?q=1#top", gains a slash and loses the fragment, ending
// as "/?q=1". The outputs may already be written when the result is false, so use them only on
// true.
bool splitUrl(const std::string& url, std::string& origin, std::string& path) {
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return false;
    std::size_t hostStart = schemeEnd + 3;
    std::size_t pathStart = url.find_first_of("/?#", hostStart);
    std::string host = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    // Refuses user details before an '@', and blanks or line breaks, which have no place in a Host
    // header.
    if (host.empty() || host.find_first_of("@ \t\r\n") != std::string::npos) return false;
    origin = scheme + "://" + host;
    path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (path[0] != '/') path.insert(path.begin(), '/');
    if (auto hash = path.find('#'); hash != std::string::npos) path.resize(hash);
    return path.find_first_of(" \t\r\n") == std::string::npos;
}

// Shared between the main thread and the request's thread.
struct Exchange {
    // Guards the fields below except cancelled, which is atomic so the download callbacks can read
    // it without locking.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> cancelled{false};
    WebResult result = WebResult::InProgress;
    long code = 0;
    std::string body;
    std::string error;
};

namespace {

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
        // Unlisted codes fall back to their class: 505 gives "Server Error", 418 "Client Error"
        // and 302 "Unexpected Status".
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

class HttpRequest : public sdk::WebRequest {
public:
    HttpRequest(std::shared_ptr<Exchange> x, bool settle) : x_(std::move(x)), settle_(settle) {}
    ~HttpRequest() override { dispose(); }

    bool isDone() override {
        if (taken_) return true;
        std::unique_lock lock(x_->mutex);
        // The predicate covers a thread that finished before the wait began, as well as spurious
        // wake-ups.
        if (settle_) x_->finished.wait(lock, [&] { return x_->done; });
        if (!x_->done) return false;
        // Copied once, under the lock; afterwards the main thread reads its own copy.
        result_ = x_->result;
        code_ = x_->code;
        body_ = std::move(x_->body);
        error_ = std::move(x_->error);
        taken_ = true;
        return true;
    }
    // Stays InProgress until isDone has collected the outcome, even if the thread has already
    // finished, so callers must poll isDone first.
    WebResult result() const override { return taken_ ? result_ : WebResult::InProgress; }
    long responseCode() const override { return code_; }
    const std::string& text() const override { return body_; }
    const std::string& error() const override { return error_; }
    // Only raises a flag, which perform notices at its next callback; nothing here waits for the
    // thread. The Exchange outlives this request because the thread holds its own reference.
    void dispose() override { x_->cancelled = true; }

private:
    std::shared_ptr<Exchange> x_;
    bool settle_;
    bool taken_ = false;
    WebResult result_ = WebResult::InProgress;
    long code_ = 0;
    std::string body_;
    std::string error_;
};

// Writes all fields under one lock, so isDone cannot see done with a half-written outcome. Call it
// once per Exchange, since the poller may move the strings out as soon as the lock is released.
void finish(Exchange& x, WebResult r, long code, std::string body, std::string error) {
    std::lock_guard lock(x.mutex);
    x.result = r;
    x.code = code;
    x.body = std::move(body);
    x.error = std::move(error);
    x.done = true;
    x.finished.notify_all();
}

void perform(const std::string& origin, const std::string& path, sdk::WebRequestOptions opt,
             const HttpClientOptions& clientOptions, Exchange& x) {
    httplib::Client client(origin);
    if (!client.is_valid()) return finish(x, WebResult::ConnectionError, 0, {}, "invalid address " + origin);
    // Splits the time-out into whole seconds and microseconds: 2.5 gives 2 and 500000. It bounds
    // the connection and each read or write, not the request as a whole.
    const auto seconds = static_cast<time_t>(opt.timeoutSeconds);
    const auto micros = static_cast<time_t>((opt.timeoutSeconds - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    client.set_follow_location(false);
    client.enable_server_certificate_verification(true);
    if (!clientOptions.caCertFile.empty()) client.set_ca_cert_path(clientOptions.caCertFile.c_str());

    // With a content receiver httplib leaves the response's own body empty, so the chunks are
    // gathered here.
    std::string body;
    bool tooLarge = false;
    auto res = client.Get(
        path, httplib::Headers{},
        [&](const char* data, size_t n) {
            if (x.cancelled) return false;
            // Checked before appending, so the body never exceeds the cap: with a cap of 10 and 8
            // bytes held, a chunk of 2 fits and a chunk of 3 stops the download.
            if (body.size() + n > opt.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, n);
            return true;
        },
        [&](uint64_t, uint64_t) { return !x.cancelled.load(); });
    // Tested before res, because a receiver that returns false also makes httplib report a failed
    // request, which would hide the real cause.
    if (tooLarge)
        return finish(x, WebResult::DataProcessingError, 0, {},
                      "answer larger than " + std::to_string(opt.maxBodyBytes) + " bytes");
    if (!res) {
        if (x.cancelled) return finish(x, WebResult::DataProcessingError, 0, {}, "Request aborted");
        return finish(x, WebResult::ConnectionError, 0, {}, errorText(res.error()));
    }
    // Redirects are not followed, so a 302 lands here as a ProtocolError. The body is kept, as an
    // error answer may explain itself there.
    if (res->status < 200 || res->status > 299) {
        const char* reason = reasonPhrase(res->status);
        return finish(x, WebResult::ProtocolError, res->status, std::move(body),
                      "HTTP/1.1 " + std::to_string(res->status) + " " + reason);
    }
    finish(x, WebResult::Success, res->status, std::move(body), {});
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {}

HttpClient::~HttpClient() {
    std::lock_guard lock(mutex_);
    // The threads read options_ through this, so they must end before the members go. Holding
    // mutex_ is no deadlock, because perform never takes it.
    for (auto& r : threads_) r.thread.join();
}

std::shared_ptr<sdk::WebRequest> HttpClient::get(const std::string& url, const sdk::WebRequestOptions& options) {
    auto x = std::make_shared<Exchange>();
    auto request = std::make_shared<HttpRequest>(x, options_.settleOnPoll);
    std::string origin, path;
    // Written as a negated comparison so that a NaN time-out is refused along with zero and
    // negative ones. The request is finished on the spot, without a thread, and the caller sees
    // the failure by polling as usual.
    if (!splitUrl(url, origin, path) || !(options.timeoutSeconds > 0.0)) {
        finish(*x, WebResult::ConnectionError, 0, {}, "not a web address: \"" + url.substr(0, 200) + "\"");
        return request;
    }
    std::lock_guard lock(mutex_);
    // Finished threads are joined as new ones start, so a long run keeps few.
    std::erase_if(threads_, [](Running& r) {
        // Joining with this mutex held cannot deadlock: finish sets done under the same mutex, so
        // once done is seen here the thread has already let go of it.
        std::lock_guard done(r.exchange->mutex);
        if (!r.exchange->done) return false;
        r.thread.join();
        return true;
    });
    // The strings and options are copied because the caller's may be gone before the thread reads
    // them.
    threads_.push_back({std::thread([origin, path, options, this, x] { perform(origin, path, options, options_, *x); }), x});
    return request;
}

}  // namespace engine::web
