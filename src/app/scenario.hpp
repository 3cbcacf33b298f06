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
#include "app/condition.hpp"
#include "app/service_sections.hpp"
#include "app/step_kind.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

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
struct ExpectStep {
    Condition condition;
};
struct DumpStep {
    std::string what;  // "prefs", "ui", "scene", "device" or "clock"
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
struct ScreenshotStep {
    std::string file;  // a .png; relative ones go to the run's screenshot folder
};
struct QuitStep {};
struct MoveStep {
    float x = 0, y = 0;  // the stick, y forward
    double seconds = 0;
    std::vector<double> jumpAt;  // seconds into the hold at which jump is pressed, rising
};
struct TeleportStep {
    std::string target;  // the object whose place the player takes
    std::optional<std::string> player;  // the CharacterActor's object; none: the first enabled one
};
struct JumpStep {};
struct BackStep {};  // the phone's back key (Esc)
struct OrbitStep {
    float yaw = 0, pitch = 0;  // degrees the player turns the follow camera by
};
// {"repeat": N, "steps": [...]}: the steps N times over, checked once before the run.
struct RepeatStep {
    std::size_t count = 1;
    std::vector<Step> steps;
};

inline constexpr std::size_t kMaxRepeat = 100000;  // rounds of one repeat
inline constexpr int kMaxRepeatDepth = 4;          // repeats inside repeats

// Calls fn(step) for every step, the steps inside repeats too, in file order.
template <class Fn>
void forEachStep(const std::vector<Step>& steps, Fn&& fn) {
    for (const Step& s : steps) {
        fn(s);
        if (const auto* r = s.get<RepeatStep>()) forEachStep(r->steps, fn);
    }
}

// One value of the scenario's "prefs" section, typed as the store keeps it.
using PrefsSeed = std::variant<int, float, std::string>;

struct Scenario {
    std::string file;  // as given, for messages
    std::optional<nlohmann::json> device;
    std::optional<std::uint64_t> seed;
    std::optional<int> fps;
    std::optional<std::filesystem::path> dataDir;  // relative paths resolved against the file's folder
    std::optional<ClockStart> startTime;
    nlohmann::json services = nlohmann::json::object();  // section -> value, only those given
    std::vector<std::pair<std::string, PrefsSeed>> prefs;  // written to the store before the first frame
    std::vector<Step> steps;
};

inline constexpr int kMaxFps = 1000;

// Checks a scenario's text. Errors read "FILE: step N (\"kind\"): problem" or
// "FILE: \"key\": problem" (or the JSON position for malformed text).
engine::Result<Scenario> parseScenario(std::string_view text, const std::string& file);
// Reads and checks a scenario file.
engine::Result<Scenario> loadScenario(const std::filesystem::path& path);

}  // namespace parkour::app
