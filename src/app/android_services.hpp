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
#include "engine/platform/device_profile.hpp"

namespace engine {
class World;
}
namespace engine::web {
class HttpClient;
}
namespace sim::android {
class SimAndroid;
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
    sim::android::SimAndroid& android() { return *android_; }

private:
    explicit AndroidServices(RunContext& ctx);
    engine::Status followGeo();

    RunContext& ctx_;
    std::string scenarioFile_;
    std::unique_ptr<sim::android::SimAndroid> android_;
    std::unique_ptr<engine::web::HttpClient> web_;
    std::unique_ptr<GeoServer> geo_;
    nlohmann::json lastGeo_;
    engine::DeviceProfile lastProfile_;
};

}  // namespace parkour::app
