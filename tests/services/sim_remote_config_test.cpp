// The simulated remote-configuration service: outcomes, latency, values from
// a file or a web address, and activation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <httplib.h>

#include <thread>

#include "engine/sdk/sdk_services.hpp"
#include "services/service_world.hpp"
#include "sim/remote_values_source.hpp"
#include "support/slow_server.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::sdk::FetchFailureReason;
using engine::sdk::LastFetchStatus;
using test_support::ServiceWorld;

// One row of the fetch table: the configuration section as JSON text, and what the task and the
// service information must report once the fetch has ended. The reason is compared for failures;
// the other rows carry Invalid.
struct Outcome {
    const char* section;
    engine::sdk::TaskStatus task;
    LastFetchStatus status;
    FetchFailureReason reason;
};

TEST(SimRemoteConfig, EndsEachFetchAsTheSectionSaysAtTheFrameItsLatencySays) {
    // The third row gives no reason and expects Error, which is therefore the default. The last
    // row shows that the task and the fetch status are separate: the task completes while the
    // status stays Pending.
    const Outcome cases[] = {
        {R"({"values": {"Im_all": false}})", engine::sdk::TaskStatus::Completed, LastFetchStatus::Success,
         FetchFailureReason::Invalid},
        {R"({"status": "failure", "reason": "throttled", "throttle_end": 120})", engine::sdk::TaskStatus::Faulted,
         LastFetchStatus::Failure, FetchFailureReason::Throttled},
        {R"({"status": "failure"})", engine::sdk::TaskStatus::Faulted, LastFetchStatus::Failure,
         FetchFailureReason::Error},
        {R"({"status": "pending"})", engine::sdk::TaskStatus::Completed, LastFetchStatus::Pending,
         FetchFailureReason::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // A new world for each row starts the frame count at zero and leaves no fetch state from
        // the row before.
        ServiceWorld s;
        s.remoteConfig = nlohmann::json::parse(c.section);
        s.remoteConfig["latency"] = 0.5;
        auto& rc = *s.w.sdk().remoteConfig;
        auto task = rc.fetchAsync(0);
        // Stays -1 if the continuation does not run, which no frame count can match.
        long long endedAt = -1;
        task.continueWithOnMainThread([&](const engine::sdk::Task<>&) { endedAt = s.w.time().frameCount(); });
        s.run(1.0);
        EXPECT_EQ(endedAt, 30) << "0.5 s at 60 fps";
        EXPECT_EQ(task.status(), c.task);
        EXPECT_EQ(rc.info().lastFetchStatus, c.status);
        if (c.status == LastFetchStatus::Failure) {
            EXPECT_EQ(rc.info().lastFetchFailureReason, c.reason);
        }
        if (c.reason == FetchFailureReason::Throttled) {
            // One second has run since the fetch was called, so unixNow() - 1 is the time of the
            // call and the throttle ends 120 s after it. A fetch at second 1000, checked at 1001,
            // gives 1120.
            EXPECT_EQ(rc.info().throttledEndTime, s.w.time().unixNow() - 1 + 120);
        }
        EXPECT_TRUE(rc.keys().empty()) << "nothing is active before activation";
    }
}

TEST(SimRemoteConfig, ThrowsAtTheFetchOrAtTheInformationAsAsked) {
    ServiceWorld s;
    s.remoteConfig = {{"status", "throw"}};
    EXPECT_THROW(s.w.sdk().remoteConfig->fetchAsync(0), std::runtime_error);
    // With throw_in set to info, the same status lets the fetch complete and moves the exception
    // to the later info() call.
    s.remoteConfig = {{"status", "throw"}, {"throw_in", "info"}};
    auto t = s.w.sdk().remoteConfig->fetchAsync(0);
    s.run(0.5);
    EXPECT_TRUE(t.isCompleted());
    EXPECT_THROW(s.w.sdk().remoteConfig->info(), std::runtime_error);
}

TEST(SimRemoteConfig, ActivationMakesTheFetchedValuesActiveAsServiceText) {
    test_support::TempDir tmp;
    test_support::writeFile(tmp / "values.json", R"({"Inter_timer_ad": 45.7, "deviceIds": ["abc"], "Im_all": true})");
    ServiceWorld s({}, parkour::sim::RemoteValuesSource{(tmp / "values.json").string()});
    s.remoteConfig = {{"values", {{"Im_all", "false"}}}};  // the scenario's values win
    auto& rc = *s.w.sdk().remoteConfig;
    // The fetch has to end before activation, because activateAsync() works on values already
    // fetched; the run of 0.5 s gives it that time.
    rc.fetchAsync(0);
    s.run(0.5);
    bool changed = false;
    rc.activateAsync().continueWithOnMainThread([&](const engine::sdk::Task<bool>& t) { changed = t.result(); });
    s.run(0.1);
    EXPECT_TRUE(changed);
    // Keys come from the file and the section together, and Im_all, present in both, appears once.
    // They are in byte order, capitals before small letters, not in the order of the file.
    EXPECT_EQ(rc.keys(), (std::vector<std::string>{"Im_all", "Inter_timer_ad", "deviceIds"}));
    // Values are held as text: the number reads back as 45.7 and the array as compact JSON. The
    // section's text "false" still converts to a boolean.
    EXPECT_EQ(rc.getValue("Inter_timer_ad")->stringValue(), "45.7");
    EXPECT_EQ(rc.getValue("deviceIds")->stringValue(), R"(["abc"])");
    EXPECT_EQ(rc.getValue("Im_all")->booleanValue(), false);
    // An unknown key gives an empty result rather than a value with empty text.
    EXPECT_FALSE(rc.getValue("missing"));
    auto activated = s.kind("remote_config").back();
    EXPECT_EQ(activated["event"], "activated");
    EXPECT_EQ(activated["keys"].size(), 3u);
}

TEST(SimRemoteConfig, AValuesSourceThatCannotBeReadFailsTheFetchWithItsReason) {
    test_support::TempDir tmp;
    test_support::writeFile(tmp / "array.json", "[1, 2]");
    test_support::writeFile(tmp / "broken.json", "{\"a\": ");
    ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string file;
        const char* why;  // after the file's name in the warning
    };
    for (const Case& c : {
             Case{(tmp / "missing.json").string(), ": no such file"},
             Case{(tmp / "array.json").string(), ""},
             Case{(tmp / "broken.json").string(), ": malformed JSON"},
             // What stands there, not "no such file".
             Case{(tmp / "pipe").string(), ": is a named pipe (FIFO), not a file"},
             Case{"/dev/null", ": is a device, not a file"},
         }) {
        SCOPED_TRACE(c.file);
        ServiceWorld s({}, parkour::sim::RemoteValuesSource{c.file});
        auto t = s.w.sdk().remoteConfig->fetchAsync(0);
        s.run(0.5);
        EXPECT_TRUE(t.isFaulted());
        EXPECT_EQ(s.w.sdk().remoteConfig->info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_TRUE(s.logged(c.file + c.why)) << "the warning names the file and what is wrong";
    }
}

TEST(RemoteValuesSource, ReadsAWebAddressAndNamesWhatWentWrong) {
    httplib::Server server;
    server.Get("/values", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Rate_us_popup": 90})", "application/json");
    });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.set_content("{", "application/json"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    auto ok = parkour::sim::loadRemoteValues({base + "/values", 2});
    ASSERT_TRUE(ok) << ok.error().message;
    EXPECT_EQ(ok.value()["Rate_us_popup"], 90);
    // A key in the query or a password in the address never reaches a message.
    auto missing = parkour::sim::loadRemoteValues({base + "/nothing?key=s3cret", 2});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, base + "/nothing?...: HTTP status 404");
    auto login = parkour::sim::loadRemoteValues({"http://qa:hunter2@127.0.0.1/values", 2});
    ASSERT_FALSE(login);
    EXPECT_EQ(login.error().message,
              "http://127.0.0.1/values: request failed: not a web address: \"http://127.0.0.1/values\"");
    auto broken = parkour::sim::loadRemoteValues({base + "/broken", 2});
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().message.find("/broken"), std::string::npos);
    // https to a server that speaks plain http: the TLS handshake fails, no answer is taken.
    auto tls = parkour::sim::loadRemoteValues({"https://127.0.0.1:" + std::to_string(port) + "/values", 2});
    EXPECT_FALSE(tls);
    // A server that sends the values a byte at a time: the whole fetch has one deadline.
    test_support::SlowServer slow(test_support::SlowServer::Mode::TrickleBody);
    auto late = parkour::sim::loadRemoteValues({slow.url("/values"), 0.3});
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().message,
              slow.url("/values") + ": request failed: Request timed out: no complete answer within 0.3 s");

    server.stop();
    serving.join();
}

// Headless, the fetch's outcome comes at the frame its latency says, however
// slow the server; in the window (no settle) frames go on meanwhile. Either
// way the deadline ends it, and the service going away cuts a fetch short.
TEST(SimRemoteConfig, AFetchFromASlowAddressEndsAtItsDeadlineWithoutHoldingTheWindow) {
    using test_support::SlowServer;
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        SlowServer slow(SlowServer::Mode::TrickleBody, std::string(63, ' '), std::chrono::milliseconds(400));
        ServiceWorld s({}, parkour::sim::RemoteValuesSource{slow.url("/values"), 0.3});
        if (window) s.w.sdk().mainThread->setSettle(nullptr);
        s.remoteConfig["latency"] = 0.05;
        auto task = s.w.sdk().remoteConfig->fetchAsync(0);
        long long endedAt = -1;
        task.continueWithOnMainThread([&](const engine::sdk::Task<>&) { endedAt = s.w.time().frameCount(); });
        while (endedAt < 0 && s.w.time().frameCount() < 100000) {
            s.w.frame(test_support::kFrame);
            if (window) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (window)
            EXPECT_GT(endedAt, 10) << "frames ran while the values were on their way";
        else
            EXPECT_EQ(endedAt, 3) << "0.05 s at 60 fps, the same frame in every run";
        EXPECT_TRUE(task.isFaulted());
        EXPECT_TRUE(s.logged("Request timed out: no complete answer within 0.3 s"));
    }
    SlowServer silent(SlowServer::Mode::Silent);
    {
        ServiceWorld s({}, parkour::sim::RemoteValuesSource{silent.url("/values"), 3600});
        s.w.sdk().mainThread->setSettle(nullptr);
        auto task = s.w.sdk().remoteConfig->fetchAsync(0);
        while (silent.accepted() == 0) s.w.frame(test_support::kFrame);
        EXPECT_FALSE(task.isCompleted());
        // Going out of scope joins the service's worker: an hour if the fetch were not cut short.
    }
}

TEST(ServiceProfiles, BadSectionsAreRefusedNamingTheField) {
    struct Case {
        const char* section;
        const char* message;
    };
    // The rows cover a misspelt value, a number out of range, a wrong type, an array in place of
    // an object, and a misspelt key. The last one matters because an ignored key would leave a
    // scenario running on defaults.
    const Case cases[] = {
        {R"({"status": "sucess"})", "\"status\" must be one of \"success\", \"failure\", \"pending\", \"throw\""},
        {R"({"latency": -1})", "\"latency\" must be a number of seconds"},
        {R"({"reason": 3})", "\"reason\" must be one of"},
        {R"({"values": [1]})", "\"values\" must be an object"},
        {R"({"valus": {}})", "unknown key \"valus\""},
    };
    for (const auto& c : cases) {
        auto p = parkour::sim::readRemoteConfigProfile(nlohmann::json::parse(c.section), "s.json: \"remote_config\"");
        ASSERT_FALSE(p) << c.section;
        EXPECT_NE(p.error().message.find(c.message), std::string::npos) << p.error().message;
        // rfind with position 0 matches only at the start, so the message must open with the place
        // text given to the reader.
        EXPECT_EQ(p.error().message.rfind("s.json: \"remote_config\"", 0), 0u);
    }
    auto a = parkour::sim::readAnalyticsProfile(nlohmann::json{{"dependencies", "maybe"}}, "analytics");
    ASSERT_FALSE(a);
    EXPECT_NE(a.error().message.find("\"available\", \"unavailable\", \"throw\""), std::string::npos);
}

}  // namespace
