/*
 * Renders the step and condition tables in two forms: indented plain text for the terminal and
 * markdown tables for the docs. Both are made from the same usage and help strings, which are
 * written as markdown. The terminal form strips the markup and keeps only the first sentence,
 * while the markdown form copies the strings unchanged.
 */
#include "app/scenario_help.hpp"

#include "app/condition.hpp"
#include "app/step_kind.hpp"

namespace parkour::app {

namespace {

// Markdown as a terminal shows it: no code quotes, no table escapes.
std::string plain(std::string_view md) {
    std::string out;
    for (std::size_t i = 0; i < md.size(); ++i) {
        if (md[i] == '`') continue;
        // Drops only the backslash; the next round adds the bar, so "a \| b" becomes "a | b".
        if (md[i] == '\\' && i + 1 < md.size() && md[i + 1] == '|') continue;
        out += md[i];
    }
    return out;
}

// Up to the first ". " outside brackets: the help's opening sentence.
std::string_view firstSentence(std::string_view help) {
    int depth = 0;
    for (std::size_t i = 0; i + 1 < help.size(); ++i) {
        if (help[i] == '(') ++depth;
        if (help[i] == ')') --depth;
        // The period is left out of the result. In "Waits (e.g. a load). Then stops" the one after
        // "e.g" is at depth 1 and skipped, which gives "Waits (e.g. a load)".
        if (help[i] == '.' && help[i + 1] == ' ' && depth == 0) return help.substr(0, i);
    }
    return help;
}

template <class Kinds>
std::string helpList(const char* title, const Kinds& kinds) {
    std::string out = title;
    for (const auto& k : kinds) out += "\n  " + plain(k.usage) + "\n      " + plain(firstSentence(k.help));
    return out;
}

template <class Kinds>
std::string table(const char* head, const Kinds& kinds) {
    std::string out = std::string("| ") + head + " |\n|---|---|\n";
    for (const auto& k : kinds) out += "| `" + std::string(k.usage) + "` | " + std::string(k.help) + " |\n";
    return out;
}

}  // namespace

std::string scenarioHelp() {
    return helpList("Scenario steps (one action key each; docs/automation.md has the details):", stepKinds()) +
           "\n\n" + helpList("Conditions of run_until and expect:", conditionKinds());
}

std::string stepsMarkdown() { return table("step | what it does", stepKinds()); }
std::string conditionsMarkdown() { return table("condition | holds when", conditionKinds()); }

}  // namespace parkour::app
