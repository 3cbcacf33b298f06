#pragma once
// The real web client: HTTP and HTTPS GETs through cpp-httplib (http_get.hpp),
// each on a thread of its own, with certificate verification, one overall
// deadline per request and a cap on the body. The caller polls isDone() from
// the frame loop and never waits for the network.
//
// `settle`: a headless run's policy (engine/sdk/settle.hpp). With one,
// isDone() waits for the answer instead of reporting "not yet", so a request
// finishes at the first look after it was sent, whatever the machine's speed,
// and the journal stays the same run after run (the virtual clock does not
// move while it waits). The wait ends early when the policy gives up (a stop
// signal); the request's deadline bounds it too.

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/settle.hpp"
#include "engine/sdk/web_request.hpp"
#include "engine/web/http_get.hpp"

namespace engine::web {

struct HttpClientOptions {
    std::shared_ptr<const sdk::Settle> settle;  // null: isDone() never waits
    std::string caCertFile;                     // empty: the system's certificate store
};

struct Exchange;  // one request's state, shared with its thread

class HttpClient : public sdk::WebClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    // Cancels the requests still running and joins their threads (at once:
    // a cancelled request shuts its socket).
    ~HttpClient() override;
    std::shared_ptr<sdk::WebRequest> get(const std::string& url, const sdk::WebRequestOptions& options) override;

private:
    HttpClientOptions options_;
    struct Running {
        std::thread thread;
        std::shared_ptr<Exchange> exchange;
    };
    std::mutex mutex_;
    std::vector<Running> threads_;
};

}  // namespace engine::web
