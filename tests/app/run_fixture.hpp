#pragma once
// Whole headless runs against a small game of the tests' own, in a temp
// folder: two scenes ("First": a canvas with a Play button that shows a
// hidden panel, a locked button, a name field whose text the Echo label
// repeats, and a Probe; "Second": one marker object).
// Each run gets a fresh data folder unless told otherwise.

#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/headless_run.hpp"
#include "probe.hpp"
#include "temp_dir.hpp"

namespace app_test {

inline constexpr const char* kFirstScene = R"({
  "name": "First",
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform"},
        {"type": "Button", "onClick": [{"target": "Logic", "component": "Probe", "method": "Show"}]}]},
      {"name": "Locked", "components": [{"type": "RectTransform"}, {"type": "Button", "interactable": false}]},
      {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Hello"}]},
      {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "InputField",
        "onEndEdit": [{"target": "Canvas/Echo", "component": "Text", "method": "SetText", "dynamic": true}]}]},
      {"name": "Echo", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""}]}
    ]},
    {"name": "Logic", "components": [
      {"type": "Probe", "panel": "Canvas/Panel", "sayAfter": 0.5, "say": "probe: half a second in"}]}
  ]
})";

inline constexpr const char* kSecondScene = R"({"name": "Second", "objects": [{"name": "Marker"}]})";

struct RunResult {
    parkour::app::RunOutcome outcome;
    std::string out;
    std::string err;
    std::string journalText;  // the journal file's bytes
};

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(root() / "scenes" / "build.json",
                  R"({"scenes": [{"name": "First", "file": "scenes/first.json"},
                                 {"name": "Second", "file": "scenes/second.json"}]})");
        writeFile(root() / "scenes" / "first.json", kFirstScene);
        writeFile(root() / "scenes" / "second.json", kSecondScene);
    }

    std::filesystem::path root() const { return tmp_ / "game"; }
    std::filesystem::path dataDir(int n) const { return tmp_ / ("data" + std::to_string(n)); }

    // Runs `scenario` (JSON text) with a fresh data folder, the journal in a
    // file; `tweak` may change the options first.
    RunResult run(const std::string& scenario, const std::function<void(parkour::app::RunOptions&)>& tweak = {}) {
        // With samePaths_ every run has the same file names and a fresh data
        // folder at the same path, so journals (which name them) compare.
        const int n = samePaths_ ? 0 : ++runs_;
        const auto file = tmp_ / ("scenario" + std::to_string(n) + ".json");
        writeFile(file, scenario);
        if (samePaths_) std::filesystem::remove_all(dataDir(n));
        parkour::app::RunOptions o;
        o.scenario = file;
        o.journal = tmp_ / ("journal" + std::to_string(n) + ".jsonl");
        o.dataDir = dataDir(n);
        o.dataRoot = root();
        o.logToStderr = false;
        o.extraTypes = registerProbe;
        o.keepJournal = true;
        if (tweak) tweak(o);
        std::ostringstream out, err;
        RunResult r;
        r.outcome = parkour::app::runScenario(o, out, err);
        r.out = out.str();
        r.err = err.str();
        if (o.journal && std::filesystem::is_regular_file(*o.journal)) r.journalText = readFile(*o.journal);
        return r;
    }

    TempDir tmp_;
    int runs_ = 0;
    bool samePaths_ = false;
};

// The journal lines of one kind (and, when given, one "event").
inline std::vector<engine::ojson> linesOf(const parkour::app::RunOutcome& r, const std::string& kind,
                                          const std::string& event = {}) {
    std::vector<engine::ojson> out;
    for (const auto& l : r.journal)
        if (l["kind"] == kind && (event.empty() || (l.contains("event") && l["event"] == event))) out.push_back(l);
    return out;
}

inline double num(const engine::ojson& line, const char* key) { return line.at(key).get<double>(); }
inline long long frameOf(const engine::ojson& line) { return line.at("frame").get<long long>(); }

inline bool logged(const parkour::app::RunOutcome& r, const std::string& text) {
    for (const auto& l : r.journal)
        if (l["kind"] == "log" && l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

}  // namespace app_test
