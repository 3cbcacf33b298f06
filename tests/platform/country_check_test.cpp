// The country check against the QA runner's loopback geolocation server.
#include "game_run.hpp"
#include "platform/country_checker.hpp"

namespace platform_test {
namespace {

using parkour::CountryCheck::CountryChecker;

// Each case is a whole game run, checked by the static flag and by the exact log lines, so a new
// or reworded line about the country fails here too.
TEST_F(GameRun, CountryAnswersSetTheFlagOnlyForRU) {
    struct Case {
        const char* name;
        // This is JSON text pasted unquoted into the scenario, so escapes such as \n inside the
        // raw strings become real control characters only when the scenario is parsed.
        std::string geo;
        bool russia;
        std::vector<std::string> lines;  // the checker's log lines, in order
    };
    const std::string huge(4096, 'R');
    // Blanks around an answer are trimmed before it is judged, but case is kept: "ru" passes as a
    // two-letter code and still does not count as RU. The portal page is 65 bytes long, of which
    // the log quotes the first 40 and then gives the full size.
    const Case cases[] = {
        {"RU and a line break", R"({"answer": "RU\n"})", true, {"log: Current country: RU"}},
        {"padded DE", R"({"answer": "  DE \t"})", false, {"log: Current country: DE", "log: My country is not Russia"}},
        {"lowercase", R"({"answer": "ru"})", false, {"log: Current country: ru", "log: My country is not Russia"}},
        {"error status", R"({"status": 503})", false, {"error: Error fetching country: HTTP/1.1 503 Service Unavailable"}},
        {"unreachable", R"({"unreachable": true})", false,
         {"error: Error fetching country: Cannot connect to destination host"}},
        {"huge answer", R"({"answer": ")" + huge + R"("})", false,
         {"error: Error fetching country: answer larger than 1024 bytes"}},
        // Not a country code: an error that quotes what came, on one line, never raw bytes in the log.
        {"control characters", R"({"answer": "\u0000RU\u001b"})", false,
         {R"(error: Error fetching country: the answer is not a two-letter country code: "\x00RU\x1b")"}},
        {"a portal's page", R"({"answer": "<html>\n<title>Sign in to the Wi-Fi</title>\n<body>RU</body></html>"})", false,
         {R"(error: Error fetching country: the answer is not a two-letter country code: "<html>\n<title>Sign in to the Wi-Fi</titl" (65 bytes))"}},
        {"empty", R"({"answer": " \n"})", false,
         {"error: Error fetching country: the answer is empty, not a two-letter country code"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run(R"({"geo": )" + c.geo + R"(, "steps": [{"run": 0.2}]})");
        EXPECT_EQ(r.exitCode, 0) << r.message;
        // The flag is static and outlives a run. With RU as the first case, the later ones also
        // show that an earlier true does not carry over.
        EXPECT_EQ(CountryChecker::russiaCountry, c.russia);
        // Leaving out the first letter lets the filter match both "Country" and "country".
        std::vector<std::string> seen = logs(r, "ountry");
        EXPECT_EQ(seen, c.lines);
    }
}

// A bad section ends the run with exit code 2 and a message that quotes the field, whether its
// value is unacceptable or, like "country", the field itself is not accepted.
TEST_F(GameRun, ABadGeoSectionIsRefusedNamingTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"status": 42})", "\"status\""},
        {R"({"answer": 5})", "\"answer\""},
        {R"({"unreachable": "yes"})", "\"unreachable\""},
        {R"({"country": "RU"})", "\"country\""},
    };
    for (const auto& [geo, mentions] : cases) {
        SCOPED_TRACE(geo);
        auto r = run(std::string(R"({"geo": )") + geo + R"(, "steps": []})");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.message.find(mentions), std::string::npos) << r.message;
    }
}

TEST_F(GameRun, ASetStepChangesTheAnswerForLaterChecks) {
    // The start-up check has asked already; a later one (as a level's would) sees the change.
    auto r = run(R"({"geo": {"answer": "DE"}, "steps": [
        {"run": 0.1},
        {"set": {"geo": {"answer": null, "status": 404}}},
        {"load": "Startup"},
        {"run": 0.1}
    ]})");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    // Loading "Startup" again brings a second check. The first one logs two lines for DE; the
    // second finds the answer set to null and the status 404, and logs only the error.
    EXPECT_EQ(logs(r, "ountry"), (std::vector<std::string>{"log: Current country: DE", "log: My country is not Russia",
                                                            "error: Error fetching country: HTTP/1.1 404 Not Found"}));
}

}  // namespace
}  // namespace platform_test
