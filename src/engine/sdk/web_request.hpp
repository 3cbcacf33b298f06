#pragma once
// GET web requests: sent at once, finished off the main thread, awaited by a
// routine and read on the main thread.
//
//   auto request = engine::sdk::WebClient::current().get(url, {.maxBodyBytes = 1024});
//   engine::WaitUntil answered([request] { return request->isDone(); });  // named: see docs/conventions.md
//   co_await answered;
//   if (request->result() == engine::sdk::WebResult::Success) use(request->text());
//   request->dispose();
//
// Answers from the network are outside data: the body is capped (a larger
// answer is a DataProcessingError, not a bigger buffer), redirects are not
// followed, and HTTPS certificates are verified.
//
// Every request has one overall deadline, `deadlineSeconds` (30 s unless the
// caller sets it): connecting, sending, the headers and the whole body must
// fit in it together, so a server that answers a byte at a time cannot hold
// a request longer. Past it the request ends as a ConnectionError, "Request
// timed out: no complete answer within N s".

#include <cstddef>
#include <memory>
#include <string>

namespace engine::sdk {

enum class WebResult {
    InProgress,
    Success,              // a 2xx answer, body read whole
    ConnectionError,      // no connection, host unknown, refused, past its deadline, bad certificate
    ProtocolError,        // the server answered with an error status
    DataProcessingError,  // the answer could not be taken (too large, cancelled)
};

struct WebRequestOptions {
    static constexpr double kDefaultDeadlineSeconds = 30.0;
    double deadlineSeconds = kDefaultDeadlineSeconds;  // the whole request, from sending to the body's last byte
    std::size_t maxBodyBytes = 1u << 20;
};

class WebRequest {
public:
    virtual ~WebRequest() = default;
    // Main thread. True once the request has finished, one way or another.
    // Never waits for the network, except in a headless run that settles
    // answers (see engine/web/http_client.hpp).
    virtual bool isDone() = 0;
    // Valid once done.
    virtual WebResult result() const = 0;
    virtual long responseCode() const = 0;   // 0 without an answer
    virtual const std::string& text() const = 0;   // the body
    virtual const std::string& error() const = 0;  // empty on success
    // Cancels a request still running and lets its resources go; safe to call twice.
    virtual void dispose() = 0;
};

class WebClient {
public:
    virtual ~WebClient() = default;
    virtual std::shared_ptr<WebRequest> get(const std::string& url, const WebRequestOptions& options = {}) = 0;

    // The client game code reaches. With none installed every request fails
    // at once with a ConnectionError ("no network client"). Never null.
    static WebClient& current();
    static void setCurrent(WebClient* client);
};

const char* webResultName(WebResult r);

}  // namespace engine::sdk
