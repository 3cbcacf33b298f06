// The real web client against a loopback server: answers, error statuses,
// refused connections, bodies over the cap, redirects and bad addresses; and
// against a slow one: the overall deadline, cancelling, and a frame loop that
// goes on while a request is out.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <httplib.h>

#include <thread>

#include "engine/web/http_client.hpp"
#include "engine/world/world.hpp"
#include "platform/country_checker.hpp"
#include "support/frame.hpp"
#include "support/slow_server.hpp"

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
    engine::web::HttpClient client({.settle = std::make_shared<engine::sdk::Settle>()});
    struct Case {
        std::string url;
        std::size_t cap;
        WebResult result;
        long code;
        const char* text;
        const char* error;
    };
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
        auto r = client.get(c.url, {.deadlineSeconds = 5, .maxBodyBytes = c.cap});
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->result(), c.result) << engine::sdk::webResultName(r->result());
        EXPECT_EQ(r->responseCode(), c.code);
        if (c.result == WebResult::Success) {
            EXPECT_EQ(r->text(), c.text);
        }
        EXPECT_EQ(r->error(), c.error);
        r->dispose();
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

using test_support::SlowServer;

// 63 bytes a twentieth of a second apart: three seconds for the body, and
// the old time-outs (10 s for each read) never fired on it.
const std::string kSlowBody(63, 'x');

TEST(HttpClient, OneDeadlineCoversConnectingHeadersAndBodyTogether) {
    struct Case {
        const char* name;
        SlowServer::Mode mode;
        WebResult result;
        const char* error;
        const char* scheme = "http";
    };
    const Case cases[] = {
        {"body a byte at a time", SlowServer::Mode::TrickleBody, WebResult::ConnectionError,
         "Request timed out: no complete answer within 0.3 s"},
        {"headers a byte at a time", SlowServer::Mode::TrickleHeaders, WebResult::ConnectionError,
         "Request timed out: no complete answer within 0.3 s"},
        {"accepts, never answers", SlowServer::Mode::Silent, WebResult::ConnectionError,
         "Request timed out: no complete answer within 0.3 s"},
        {"https: never starts the handshake", SlowServer::Mode::Silent, WebResult::ConnectionError,
         "Request timed out: no complete answer within 0.3 s", "https"},
        {"a good answer", SlowServer::Mode::Answer, WebResult::Success, ""},
    };
    engine::web::HttpClient client({.settle = std::make_shared<engine::sdk::Settle>()});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlowServer server(c.mode, kSlowBody);
        std::string url = server.url("/values");
        url.replace(0, 4, c.scheme);
        auto r = client.get(url, {.deadlineSeconds = 0.3});
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->result(), c.result) << engine::sdk::webResultName(r->result());
        EXPECT_EQ(r->error(), c.error);
        if (c.result == WebResult::Success) {
            EXPECT_EQ(r->text(), kSlowBody);
        } else {
            EXPECT_EQ(r->text(), "") << "no part of a late answer is handed on";
            EXPECT_LT(server.sent(), server.answerSize()) << "the client hung up long before the answer was out";
        }
    }
}

// httplib keeps every header line it is sent: the client counts what came in
// on the wire and refuses the answer long before its deadline.
TEST(HttpClient, AnAnswerThatNeverEndsItsHeadersIsRefusedAsTooLarge) {
    SlowServer server(SlowServer::Mode::FloodHeaders);
    engine::web::HttpClient client({.settle = std::make_shared<engine::sdk::Settle>()});
    auto r = client.get(server.url(), {.deadlineSeconds = 600, .maxBodyBytes = 1024});
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), WebResult::DataProcessingError);
    EXPECT_EQ(r->error(), "answer larger than 69632 bytes (headers and body as sent)");
}

TEST(HttpClient, ARequestCancelledOrGivenUpOnEndsAtOnce) {
    SlowServer server(SlowServer::Mode::Silent);
    {
        // A headless run being stopped: the settle gives up, the request is still out.
        engine::web::HttpClient client({.settle = std::make_shared<engine::sdk::Settle>([] { return true; })});
        auto r = client.get(server.url(), {.deadlineSeconds = 3600});
        EXPECT_FALSE(r->isDone());
        r->dispose();
        // The client joins its threads on the way out: an hour if dispose did not cut the request.
    }
    engine::web::HttpCancel cancel;
    std::thread canceller([&] {
        while (server.accepted() == 0) std::this_thread::yield();
        cancel.cancel();
    });
    const auto a = engine::web::httpGet(server.url(), {.deadlineSeconds = 3600}, "", &cancel);
    canceller.join();
    EXPECT_EQ(a.result, WebResult::DataProcessingError);
    EXPECT_EQ(a.error, "Request aborted");
}

// The window's client: the game goes on frame after frame while the country
// request trickles in, and the check ends with the deadline's error.
TEST(HttpClient, FramesKeepRunningWhileARequestIsOut) {
    using parkour::CountryCheck::CountryChecker;
    SlowServer server(SlowServer::Mode::TrickleBody, "RU", std::chrono::milliseconds(400));
    engine::web::HttpClient client;
    engine::sdk::WebClient::setCurrent(&client);
    {
        engine::World w;
        w.makeCurrent();
        w.logger().setStderr(false);
        std::vector<std::string> errors;
        w.logger().addListener([&](engine::LogLevel level, std::string_view text, bool) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        CountryChecker::hostOverride = server.url();
        auto* object = w.createObject("CountryChecker");
        object->setActive(false);
        object->addComponent<CountryChecker>()->deadlineSeconds = 0.3;
        object->setActive(true);  // the request goes out now
        int framesWhileOut = 0;
        while (errors.empty() && framesWhileOut < 100000) {
            w.frame(test_support::kFrame);
            ++framesWhileOut;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GT(framesWhileOut, 10) << "frames ran while the answer was on its way";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "Error fetching country: Request timed out: no complete answer within 0.3 s");
        EXPECT_FALSE(CountryChecker::russiaCountry);
    }
    CountryChecker::hostOverride.reset();
    engine::sdk::WebClient::setCurrent(nullptr);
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
