#pragma once
// A QA scenario: the run's settings and the steps a tester would take, read
// from a JSON file and checked as a whole before anything runs, so a typo in
// step 40 fails in a second instead of after a long run. See docs/automation.md
// for the file format.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/clock_start.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

// What run_until waits for.
struct Condition {
    enum class Kind { Scene, Active, Inactive, Log, Journal };
    Kind kind = Kind::Scene;
    std::string value;  // scene name, object path, log text or journal kind
    // As written, for messages: {"scene":"MainMenu"}.
    std::string describe() const;
};

struct RunStep {
    double seconds = 0;
};
struct RunUntilStep {
    Condition condition;
    double timeout = 0;
};
struct ClickStep {
    std::string path;
};
struct CallStep {
    std::optional<std::string> object;  // none: the first enabled component of the type
    std::string component;
    std::string method;
    nlohmann::json args = nlohmann::json::array();
};
struct TypeStep {
    std::string object;
    std::string text;
};
struct BackgroundStep {
    double seconds = 0;
};
struct DumpStep {
    std::string what;  // "prefs", "ui" or "scene"
};
struct SetStep {
    nlohmann::json sections = nlohmann::json::object();  // section name -> value, checked
};
struct AdStep {
    std::string action;  // "close" or "click"
};
struct DialogStep {
    std::string button;
};
struct LoadStep {
    std::variant<std::string, int> scene;  // build-list name or index
};
struct QuitStep {};

using StepAction = std::variant<RunStep, RunUntilStep, ClickStep, CallStep, TypeStep, BackgroundStep, DumpStep, SetStep,
                                AdStep, DialogStep, LoadStep, QuitStep>;

struct Step {
    std::size_t index = 0;  // position in "steps", from 0 as in the file
    std::string kind;       // the action key: "run", "run_until", ...
    StepAction action;
};

// The service sections later layers read (remote config, analytics, ...).
// Values are kept as written; "set" steps merge into them.
inline constexpr std::string_view kServiceSections[] = {"remote_config", "analytics", "network",
                                                        "geo",           "review",    "ads"};

struct Scenario {
    std::string file;  // as given, for messages
    std::optional<nlohmann::json> device;
    std::optional<std::uint64_t> seed;
    std::optional<int> fps;
    std::optional<std::filesystem::path> dataDir;  // relative paths resolved against the file's folder
    std::optional<ClockStart> startTime;
    nlohmann::json services = nlohmann::json::object();  // section -> value, only those given
    std::vector<Step> steps;
};

inline constexpr int kMaxFps = 1000;

// Checks a scenario's text. Errors read "FILE: step N (\"kind\"): problem" or
// "FILE: \"key\": problem" (or the JSON position for malformed text).
engine::Result<Scenario> parseScenario(std::string_view text, const std::string& file);
// Reads and checks a scenario file.
engine::Result<Scenario> loadScenario(const std::filesystem::path& path);

// Merges a "set" value into a stored section: objects merge key by key
// (JSON merge patch), anything else replaces it.
void mergeSection(nlohmann::json& sections, const std::string& name, const nlohmann::json& value);

}  // namespace parkour::app
