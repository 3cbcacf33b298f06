// The runner's steps and conditions come from one table each: the names a
// scenario may use, the names its error messages list, and the tables of
// docs/automation.md are the same entries.

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "app/scenario.hpp"
#include "app/scenario_help.hpp"
#include "engine/platform/paths.hpp"

namespace app_test {
namespace {

// The markdown table that starts with `header` in docs/automation.md, up to its first blank line.
std::string docsTable(const std::string& header) {
    std::ifstream in(engine::dataRoot().parent_path() / "docs" / "automation.md");
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == header) inside = true;
        if (!inside) continue;
        if (line.empty()) break;
        out += line + "\n";
    }
    return out;
}

TEST(StepTable, DocsListEveryStepAndConditionAsTheTablesDo) {
    EXPECT_EQ(docsTable("| step | what it does |"), parkour::app::stepsMarkdown())
        << "docs/automation.md's steps table differs from the runner's; it should read:\n"
        << parkour::app::stepsMarkdown();
    EXPECT_EQ(docsTable("| condition | holds when |"), parkour::app::conditionsMarkdown())
        << "docs/automation.md's conditions table differs from the runner's; it should read:\n"
        << parkour::app::conditionsMarkdown();
}

TEST(StepTable, NamesAreUniqueAndMessagesListThem) {
    std::set<std::string_view> steps, conditions;
    for (const auto& k : parkour::app::stepKinds()) EXPECT_TRUE(steps.insert(k.name).second) << k.name;
    for (const auto& k : parkour::app::conditionKinds()) EXPECT_TRUE(conditions.insert(k.name).second) << k.name;

    auto step = parkour::app::parseScenario(R"({"steps": [{"leap": 1}]})", "s.json");
    ASSERT_FALSE(step.ok());
    auto cond = parkour::app::parseScenario(R"({"steps": [{"expect": {"sceen": "Menu"}}]})", "s.json");
    ASSERT_FALSE(cond.ok());
    for (auto name : steps) EXPECT_NE(step.error().message.find("\"" + std::string(name) + "\""), std::string::npos) << name;
    for (auto name : conditions)
        EXPECT_NE(cond.error().message.find("\"" + std::string(name) + "\""), std::string::npos) << name;
}

}  // namespace
}  // namespace app_test
