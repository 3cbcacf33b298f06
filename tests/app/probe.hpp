#pragma once
// A test-only component the runner's tests put in their scenes: it logs what
// a QA run needs to see (pauses with the frame and real time, a line after a
// delay, random draws) and exposes methods a scenario can call or a button
// can fire.

#include <string>

#include <sqlite3.h>

#include "app/interrupt.hpp"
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
    float speed = 0.7f;   // a float that is not exact in binary
    std::string say = "probe: said";
    engine::Handle<engine::GameObject> panel;

    void update() override {
        if (chat_) world().logger().log("probe: chat at frame " + std::to_string(world().time().frameCount()) + " " +
                                        std::string(200, 'x'));
        if (signalNextFrame_) {
            signalNextFrame_ = false;
            parkour::app::requestInterrupt(15);
        }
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
    // As SIGTERM from outside would, minus the process boundary: in the
    // middle of the next frame.
    void SignalSoon() { signalNextFrame_ = true; }
    // A long line every frame from now on: a journal that grows with the run.
    void Chat() { chat_ = true; }
    void Keep(int coins) { world().prefs().setInt("Coins", coins); }
    // A reward handed out with no ad at all, as a broken reward path would.
    void Reward(std::string placement) { world().journal().record("reward", {{"placement", placement}}); }
    // As a full disk or a locked file would: every later save of the store fails.
    void JamStore() {
        sqlite3* db = nullptr;
        const std::string file = world().prefs().path().string();
        if (sqlite3_open(file.c_str(), &db) == SQLITE_OK)
            sqlite3_exec(db,
                         "CREATE TRIGGER jam_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'jammed'); END;"
                         "CREATE TRIGGER jam_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'jammed'); END;",
                         nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

private:
    bool said_ = false;
    double quitAt_ = -1;
    bool signalNextFrame_ = false;
    bool chat_ = false;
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
        .field("speed", &Probe::speed)
        .method("Warn", &Probe::Warn)
        .method("Keep", &Probe::Keep)
        .method("Reward", &Probe::Reward)
        .method("JamStore", &Probe::JamStore)
        .method("SignalSoon", &Probe::SignalSoon)
        .method("Chat", &Probe::Chat);
}

}  // namespace app_test
