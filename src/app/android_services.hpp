#pragma once
// The platform services a run of the game talks to, set up by the runner:
// the simulated Android runtime (Java bridge, UI thread, dialogs, the
// permission request) on the run's device profile, the web client, and in
// headless runs the loopback geolocation server of the "geo" section.
//
// Around every frame the runner calls sync(): it waits for the Android UI
// thread to be idle, hands it the device profile as "set" steps left it,
// journals what the Android side did ("dialog", "permission") and logs its
// failures, and follows "geo" changes.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/device_profile.hpp"

namespace engine {
class World;
}
namespace engine::web {
class HttpClient;
}
namespace sim::android {
class SimAndroid;
struct SimEvent;
}

namespace parkour::app {

class GeoServer;
class RunContext;

class AndroidServices {
public:
    // `services`: the scenario's service sections. An Error (exit 2) for a
    // bad "geo" section, or a loopback server that cannot start.
    static engine::Result<std::unique_ptr<AndroidServices>> start(RunContext& ctx, bool headless,
                                                                  const engine::DeviceProfile& device,
                                                                  const std::string& scenarioFile);
    ~AndroidServices();

    void sync();
    // The "dialog" step: presses the button of that text on the dialog on show.
    engine::Status pressDialog(const std::string& text);
    // The player in the window: types into the prompt on show, or presses the back key on it.
    engine::Status typeDialog(const std::string& text);
    engine::Status backDialog();
    // The toast on show: one lasts 2 s of real time, a long one 3.5 s, as on Android.
    std::optional<std::string> toastShowing() const;
    sim::android::SimAndroid& android() { return *android_; }

private:
    explicit AndroidServices(RunContext& ctx);
    engine::Status followGeo();
    // Runs `act` on the dialogs between two syncs, so what it did is journaled at once.
    template <class Act>
    engine::Status synced(Act&& act) {
        sync();
        engine::Status st = act();
        sync();
        return st;
    }

    RunContext& ctx_;
    std::string scenarioFile_;
    std::unique_ptr<sim::android::SimAndroid> android_;
    std::unique_ptr<engine::web::HttpClient> web_;
    std::unique_ptr<GeoServer> geo_;
    nlohmann::json lastGeo_;
    engine::DeviceProfile lastProfile_;
    std::string toast_;
    engine::Time::Ticks toastUntil_ = 0;
    // The system's permission dialog is up: the app is in the background since then.
    std::optional<engine::Time::Ticks> permissionSince_;
    void followPermissionDialog(const sim::android::SimEvent& e);
    void answerPermissionUnattended();
};

}  // namespace parkour::app
