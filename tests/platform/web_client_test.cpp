// The real web client against a loopback server: answers, error statuses,
// refused connections, bodies over the cap, redirects and bad addresses.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <httplib.h>

#include <thread>

#include "engine/web/http_client.hpp"

namespace platform_test {
namespace {

using engine::sdk::WebResult;

class Loopback {
public:
    Loopback() {
        // The line break at the end is deliberate: the client has to hand over the body untrimmed.
        server_.Get("/country", [](const httplib::Request&, httplib::Response& res) { res.set_content("DE\n", "text/plain"); });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 10 MiB, ten times the cap of the row that fetches it.
            res.set_content(std::string(10u << 20, 'x'), "text/plain");
        });
        server_.Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // The target would answer 200 with a body, so a client that followed the redirect could
        // not report 302.
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/country"); });
        // Binding happens before the thread starts, so the system has already chosen the port when
        // url() builds an address. The constructor then waits until the server is running, and no
        // request can come too early.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~Loopback() {
        // The thread sits in the listening call until the server is stopped, so joining first
        // would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(HttpClient, GetsAnswersAndReportsEveryFailureKind) {
    Loopback server;
    // With settleOnPoll the first isDone() waits for the outcome, which is why the loop can assert
    // it without polling.
    engine::web::HttpClient client({.settleOnPoll = true});
    struct Case {
        std::string url;
        std::size_t cap;
        WebResult result;
        long code;
        const char* text;
        const char* error;
    };
    // A body over the cap loses its status as well: the server answered 200, yet the code is 0, as
    // for requests that never got an answer. The limit in the message is 1 << 20 written out. An
    // HTTP error status, by contrast, keeps its code.
    const Case cases[] = {
        {server.url("/country"), 1024, WebResult::Success, 200, "DE\n", ""},
        {server.url("/gone"), 1024, WebResult::ProtocolError, 404, "", "HTTP/1.1 404 Not Found"},
        {server.url("/moved"), 1024, WebResult::ProtocolError, 302, "", "HTTP/1.1 302 Unexpected Status"},
        {server.url("/big"), 1u << 20, WebResult::DataProcessingError, 0, "", "answer larger than 1048576 bytes"},
        // HTTPS to a server that speaks plain HTTP: the TLS handshake fails.
        {server.url("/country", "https"), 1024, WebResult::ConnectionError, 0, "", "Unable to complete SSL connection"},
        {"http://127.0.0.1:1/country", 1024, WebResult::ConnectionError, 0, "", "Cannot connect to destination host"},
        {"ftp://example.com/x", 1024, WebResult::ConnectionError, 0, "", "not a web address: \"ftp://example.com/x\""},
        {"https:///nohost", 1024, WebResult::ConnectionError, 0, "", "not a web address: \"https:///nohost\""},
        {"http://a b/", 1024, WebResult::ConnectionError, 0, "", "not a web address: \"http://a b/\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = client.get(c.url, {.timeoutSeconds = 5, .maxBodyBytes = c.cap});
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->result(), c.result) << engine::sdk::webResultName(r->result());
        EXPECT_EQ(r->responseCode(), c.code);
        // The text is compared only on success; the other rows are judged by result, code and
        // error.
        if (c.result == WebResult::Success) {
            EXPECT_EQ(r->text(), c.text);
        }
        EXPECT_EQ(r->error(), c.error);
        r->dispose();
        // A second dispose of the same request has to be harmless.
        r->dispose();
    }
}

TEST(HttpClient, WithoutSettlingARequestIsPolledUntilDone) {
    // Declared before the client, so the client is destroyed first and winds up its open requests
    // while the server is still there.
    Loopback server;
    engine::web::HttpClient client;
    auto r = client.get(server.url("/country"), {});
    while (!r->isDone()) std::this_thread::yield();
    EXPECT_EQ(r->result(), WebResult::Success);
    // Requests dropped unanswered are cancelled and joined when the client goes.
    for (int i = 0; i < 8; ++i) client.get(server.url("/big"), {})->dispose();
}

// Even with nothing installed, current() gives a client whose requests are complete on return, so
// callers need no special case and never wait.
TEST(HttpClient, WithNoClientInstalledRequestsFailAtOnce) {
    auto r = engine::sdk::WebClient::current().get("https://example.com/country");
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    EXPECT_EQ(r->error(), "no network client");
}

}  // namespace
}  // namespace platform_test
