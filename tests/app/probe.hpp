#pragma once
// A test-only component the runner's tests put in their scenes: it logs what
// a QA run needs to see (pauses with the frame and real time, a line after a
// delay, random draws) and exposes methods a scenario can call or a button
// can fire.

#include <atomic>
#include <string>

#include <sqlite3.h>

#include "app/interrupt.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/random.hpp"
#include "engine/sdk/ad_common/ad_sdks.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "platform/dialogs/native_popups.hpp"

namespace app_test {

// Set by Probe.Ready, for a test's own thread that waits for the run to get there.
inline std::atomic<bool> g_probeReady{false};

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
        if (alertAt_ >= 0 && world().time().time() >= alertAt_) {
            alertAt_ = -1;
            Alert("Probe alert");
        }
        if (wantAd_) showAdWhenLoaded();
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
    // ... and at once, between two steps that run no frame.
    void SignalNow() { parkour::app::requestInterrupt(15); }
    void Ready() { g_probeReady = true; }
    // A long line every frame from now on: a journal that grows with the run.
    void Chat() { chat_ = true; }
    // The phone's screens over the game: a native alert (not cancelable), one
    // `seconds` of game time from now, a confirmation (cancelable), and a
    // mediation interstitial asked for as a break would (shown once loaded).
    void Alert(std::string title) { parkour::NativePopups::ShowAlert(title, "probe message", "OK", {}); }
    void AlertIn(float seconds) { alertAt_ = world().time().time() + seconds; }
    void Confirm(std::string title) { parkour::NativePopups::ShowConfirm(title, "probe question", "Yes", "No", {}); }
    void ShowAd() {
        world().adSdks().mediation->initializeSdk();
        wantAd_ = true;
    }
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
    void showAdWhenLoaded() {
        using engine::sdk::mediation::AdFormat;
        auto& sdk = *world().adSdks().mediation;
        if (!sdk.isInitialized()) return;
        if (!adAsked_) {
            sdk.loadAd(AdFormat::Interstitial, "probe-unit");
            adAsked_ = true;
        }
        if (!sdk.isAdReady(AdFormat::Interstitial, "probe-unit")) return;
        sdk.showAd(AdFormat::Interstitial, "probe-unit", "Probe_break");
        wantAd_ = false;
    }

    bool said_ = false;
    double alertAt_ = -1;
    bool wantAd_ = false, adAsked_ = false;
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
        .method("SignalNow", &Probe::SignalNow)
        .method("Ready", &Probe::Ready)
        .method("Chat", &Probe::Chat)
        .method("Alert", &Probe::Alert)
        .method("AlertIn", &Probe::AlertIn)
        .method("Confirm", &Probe::Confirm)
        .method("ShowAd", &Probe::ShowAd);
}

}  // namespace app_test
