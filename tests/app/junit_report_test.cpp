// The JUnit report must parse whatever a scenario's message quotes: CI
// systems drop a report that is not well-formed XML, and every result with it.

#include <string>

#include <gtest/gtest.h>

#include "app/batch_run.hpp"

namespace app_test {
namespace {

using parkour::app::BatchCase;
using parkour::app::junitReport;
using parkour::app::RunStatus;

// The escaped message as the report's failure attribute carries it.
std::string reportedMessage(const std::string& message) {
    BatchCase c;
    c.scenario = "qa/a.json";
    c.outcome.status = RunStatus::StepFailed;
    c.outcome.exitCode = 5;
    c.outcome.message = message;
    const std::string x = junitReport({c});
    const std::string open = "message=\"";
    const auto from = x.find(open);
    EXPECT_NE(from, std::string::npos) << x;
    const auto to = x.find('"', from + open.size());
    return x.substr(from + open.size(), to - from - open.size());
}

TEST(JunitReport, MessagesBecomeWellFormedUtf8ThatXmlAllows) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        std::string message, reported;
    };
    for (const Case& c : {
             Case{"caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC", "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC"},
             Case{"a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c", "a" + r + "b" + r + "c"},  // U+FFFE, U+FFFF
             Case{"x\xFFy\x80z", "x" + r + "y" + r + "z"},                        // stray bytes
             Case{"\xC0\xAF", r + r},                                             // overlong '/'
             Case{"\xED\xA0\x80", r + r + r},                                     // a surrogate
             Case{"cut \xE2\x82", "cut " + r + r},                                // truncated at the end
             Case{"\x01<&>\"'\t", "?&lt;&amp;&gt;&quot;&apos;\t"},
         }) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(reportedMessage(c.message), c.reported);
    }
}

}  // namespace
}  // namespace app_test
