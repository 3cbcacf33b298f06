#pragma once
// One HTTP or HTTPS GET through cpp-httplib, with one overall deadline and a
// cancel switch. It blocks the thread that calls it, so it is for threads of
// our own (the web client's request threads, an SDK's worker), never for the
// main thread.
//
// httplib's own time-outs count each read on its own: a server that sends a
// byte every second never trips them. So the transfer runs on a thread of its
// own and the caller watches the clock: at the deadline, or when cancelled,
// the transfer's socket is shut under it (through a copy of the descriptor,
// so a number the system has reused is never touched) and the caller gets
// its error at once. The one step nothing can cut short is the look-up of a
// host name; a transfer still in it a second later is left to end by itself.
//
// The caller also counts the bytes the kernel has taken in on the socket:
// httplib keeps every header line a server sends, so a server that never
// ends its headers is refused ("answer larger than N bytes (headers and body
// as sent)", N = 4 x maxBodyBytes + 64 KiB) instead of filling the memory.

#include <atomic>
#include <string>

#include "engine/sdk/web_request.hpp"

namespace engine::web {

struct HttpAnswer {
    sdk::WebResult result = sdk::WebResult::InProgress;
    long code = 0;      // the HTTP status; 0 without an answer
    std::string body;   // the whole body, only for an answer with a status
    std::string error;  // empty on success
};

// Set from any thread; a GET that sees it ends as "Request aborted".
class HttpCancel {
public:
    void cancel() { cancelled_.store(true, std::memory_order_release); }
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> cancelled_{false};
};

// `caCertFile`: the certificates an https server must be signed by; empty:
// the system's store. `cancel` may be null.
HttpAnswer httpGet(const std::string& url, const sdk::WebRequestOptions& options, const std::string& caCertFile,
                   const HttpCancel* cancel);

// The error of a request past its deadline, as httpGet words it.
std::string deadlineError(double deadlineSeconds);

// Called first on every thread the web client starts: blocks every signal
// there, so a write to a socket the server has closed (OpenSSL's writes are
// plain ones) is an error, not a SIGPIPE for the whole program, and a stop
// signal from outside goes to a thread that is watching for it.
void blockSignalsOnThisThread();

// The address as messages and logs show it: without a user name or password
// and with its query cut to "?..." ("https://host/values?...") - the parts
// that carry keys and tokens.
std::string addressForMessages(const std::string& url);

// Splits "https://host:port/path?q" into the part httplib connects to
// ("https://host:port") and the path ("/path?q"); false for anything that is
// not an http(s) URL with a host.
bool splitUrl(const std::string& url, std::string& origin, std::string& path);

}  // namespace engine::web
