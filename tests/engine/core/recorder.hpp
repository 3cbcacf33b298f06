/*
 * Each overridden callback hands a short word to rec(), which prefixes the tag, if there is one,
 * and appends the line to a CallLog owned by the test.
 */
#pragma once
// A component that writes every callback it receives into a shared log, so
// tests can check the order the world calls them in.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine::test {

struct CallLog {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    void clear() { lines.clear(); }
};

class Recorder : public Component {
public:
    explicit Recorder(CallLog& log, std::string tag = {}) : log_(log), tag_(std::move(tag)) {}
    void awake() override { rec("awake"); }
    void onEnable() override { rec("enable"); }
    void start() override { rec("start"); }
    void fixedUpdate() override { rec("fixed"); }
    void update() override {
        rec("update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { rec("late"); }
    void onDisable() override { rec("disable"); }
    void onDestroy() override { rec("destroy"); }
    void onApplicationPause(bool p) override { rec(p ? "pause" : "resume"); }
    // Runs after "update" is logged, so the line is there even if the hook throws.
    std::function<void()> onUpdate;
    // False mutes the per-frame lines only; onUpdate still runs.
    bool recordFrames = true;

private:
    void rec(const std::string& what) {
        if (!recordFrames && (what == "update" || what == "late" || what == "fixed")) return;
        log_.add(tag_.empty() ? what : tag_ + ":" + what);
    }
    // Held by reference: the log must outlive the recorder, whose onDestroy writes to it.
    CallLog& log_;
    std::string tag_;
};

}  // namespace engine::test
