/*
 * Holds the slot for the current web client and implements the client that runs GETs on threads.
 * HttpClient::get makes an Exchange owned jointly by the request object, the worker thread and the
 * list of threads; the worker stores its answer there with finish(), and HttpRequest::isDone()
 * moves it out. The other getters read the request's own members, filled only once isDone() has
 * returned true, so poll that first. dispose() and the client's destructor both stop a transfer
 * through the Exchange's cancel switch.
 */
#include "engine/web/http_client.hpp"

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

// A plain pointer that owns nothing: whoever installs a client keeps it alive while it can still
// be used. Null means that current() gives the NoClient.
std::atomic<WebClient*> installed{nullptr};

}  // namespace

WebClient& WebClient::current() {
    static NoClient none;
    WebClient* c = installed.load(std::memory_order_acquire);
    return c ? *c : none;
}
// The release store pairs with the acquire load in current(), so a thread that sees the pointer
// also sees the client fully built.
void WebClient::setCurrent(WebClient* c) { installed.store(c, std::memory_order_release); }

}  // namespace engine::sdk

namespace engine::web {

using sdk::WebResult;

// Shared between the main thread and the request's thread.
struct Exchange {
    std::mutex mutex;
    // Goes from false to true once, in finish(), and is never reset; the answer is complete from
    // then on.
    bool done = false;
    HttpAnswer answer;
    HttpCancel cancel;
};

namespace {

void finish(Exchange& x, HttpAnswer a) {
    std::lock_guard lock(x.mutex);
    x.answer = std::move(a);
    x.done = true;
}

class HttpRequest : public sdk::WebRequest {
public:
    HttpRequest(std::shared_ptr<Exchange> x, std::shared_ptr<const sdk::Settle> settle)
        : x_(std::move(x)), settle_(std::move(settle)) {}
    ~HttpRequest() override { dispose(); }

    bool isDone() override {
        if (taken_) return true;
        auto finished = [this] {
            std::lock_guard lock(x_->mutex);
            return x_->done;
        };
        // The mutex is free between this look and the lock below, which is harmless because done
        // never goes back to false. Without a settle policy, an unfinished request returns false
        // at once.
        if (!finished() && (!settle_ || !settle_->waitFor(finished))) return false;
        // Copied once, under the lock; afterwards the main thread reads its own copy.
        std::lock_guard lock(x_->mutex);
        answer_ = std::move(x_->answer);
        taken_ = true;
        return true;
    }
    WebResult result() const override { return taken_ ? answer_.result : WebResult::InProgress; }
    long responseCode() const override { return answer_.code; }
    const std::string& text() const override { return answer_.body; }
    const std::string& error() const override { return answer_.error; }
    void dispose() override { x_->cancel.cancel(); }

private:
    std::shared_ptr<Exchange> x_;
    std::shared_ptr<const sdk::Settle> settle_;
    bool taken_ = false;
    HttpAnswer answer_;
};

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {}

HttpClient::~HttpClient() {
    std::lock_guard lock(mutex_);
    // All are cancelled before the first join, so the transfers wind down side by side instead of
    // one after another.
    for (auto& r : threads_) r.exchange->cancel.cancel();
    for (auto& r : threads_) r.thread.join();
}

std::shared_ptr<sdk::WebRequest> HttpClient::get(const std::string& url, const sdk::WebRequestOptions& options) {
    auto x = std::make_shared<Exchange>();
    auto request = std::make_shared<HttpRequest>(x, options_.settle);
    std::string origin, path;
    // A request that cannot be sent is answered at once, with no thread.
    if (!splitUrl(url, origin, path) || !(options.deadlineSeconds > 0.0)) {
        // httpGet makes the same two checks first and returns their error before it starts a
        // thread, so it needs no cancel switch here.
        finish(*x, httpGet(url, options, options_.caCertFile, nullptr));
        return request;
    }
    std::lock_guard lock(mutex_);
    // Finished threads are joined as new ones start, so a long run keeps few.
    std::erase_if(threads_, [](Running& r) {
        {
            std::lock_guard done(r.exchange->mutex);
            if (!r.exchange->done) return false;
        }
        // The thread has already stored its answer, so the join is short. It cannot be left out:
        // destroying a joinable std::thread ends the program.
        r.thread.join();
        return true;
    });
    try {
        // The url and options are captured by value because the thread outlives this call.
        threads_.push_back({std::thread([url, options, ca = options_.caCertFile, x] {
                                blockSignalsOnThisThread();
                                finish(*x, httpGet(url, options, ca, &x->cancel));
                            }),
                            x});
    } catch (const std::system_error& e) {
        // No thread exists to answer, so the error is stored here; otherwise isDone() would never
        // turn true.
        finish(*x, HttpAnswer{WebResult::ConnectionError, 0, {}, std::string("Cannot start the request: ") + e.what()});
    }
    return request;
}

}  // namespace engine::web
