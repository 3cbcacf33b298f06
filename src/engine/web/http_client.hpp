#pragma once
// The real web client: HTTP and HTTPS GETs through cpp-httplib, each on its
// own thread, with certificate verification, a connection and read time-out
// and a cap on the body.
//
// `settleOnPoll`: isDone() waits for the answer instead of reporting "not
// yet". Headless runs use it so a request finishes at the first look after
// it was sent, whatever the machine's speed: the journal stays the same run
// after run (the virtual clock does not move while it waits).

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/web_request.hpp"

namespace engine::web {

struct HttpClientOptions {
    bool settleOnPoll = false;
    std::string caCertFile;  // empty: the system's certificate store
};

struct Exchange;  // one request's state, shared with its thread

class HttpClient : public sdk::WebClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient() override;  // waits for requests still running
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

// Splits "https://host:port/path?q" into the part httplib connects to
// ("https://host:port") and the path ("/path?q"); false for anything that is
// not an http(s) URL with a host.
bool splitUrl(const std::string& url, std::string& origin, std::string& path);

}  // namespace engine::web
