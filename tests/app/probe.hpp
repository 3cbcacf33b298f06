#pragma once
// A test-only component the runner's tests put in their scenes: it logs what
// a QA run needs to see (pauses with the frame and real time, a line after a
// delay, random draws) and exposes methods a scenario can call or a button
// can fire.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"

namespace app_test {

class Probe : public engine::Component {
public:
    float sayAfter = -1;  // game seconds; negative: never
    std::string say = "probe: said";
    engine::Handle<engine::GameObject> panel;

    void update() override {
        if (quitAt_ >= 0 && world().time().time() >= quitAt_) world().requestQuit();
        if (sayAfter >= 0 && !said_ && world().time().time() >= sayAfter) {
            said_ = true;
            world().logger().log(say);
        }
    }
    void onApplicationPause(bool paused) override {
        world().logger().log(std::string(paused ? "probe: paused" : "probe: resumed") + " frame " +
                             std::to_string(world().time().frameCount()) + " rt " +
                             std::to_string(world().time().realtimeSinceStartup()));
    }
    void Show() {
        if (auto* o = panel.get()) o->setActive(true);
    }
    void Roll() {
        int v = world().random().range(0, 1000000);
        world().prefs().setInt("roll", v);
        world().logger().log("probe: rolled " + std::to_string(v) + " on " + world().device().deviceModel() +
                             " at unix " + std::to_string(world().time().unixNow()));
    }
    void Quit() { world().requestQuit(); }
    // As a quit button whose press animation plays first.
    void QuitSoon() { quitAt_ = world().time().time() + 0.1; }
    // As a release build does: only warnings and worse get through.
    void Mute() {
        world().logger().setFilter(engine::LogLevel::Warning);
        world().logger().log("probe: a muted line");
    }
    void Warn(std::string text) { world().logger().warning(text); }

private:
    bool said_ = false;
    double quitAt_ = -1;
};

inline void registerProbe(engine::TypeRegistry& types) {
    types.component<Probe>("Probe")
        .field("sayAfter", &Probe::sayAfter)
        .field("say", &Probe::say)
        .field("panel", &Probe::panel)
        .method("Show", &Probe::Show)
        .method("Roll", &Probe::Roll)
        .method("Quit", &Probe::Quit)
        .method("QuitSoon", &Probe::QuitSoon)
        .method("Mute", &Probe::Mute)
        .method("Warn", &Probe::Warn);
}

}  // namespace app_test
