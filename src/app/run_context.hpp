#pragma once
// The state of one headless run the steps share: the world, its journal, the
// virtual clock's frame length and the service sections, plus what ends a
// run early (a failed scene load, the game asking to quit).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/exit_codes.hpp"
#include "app/journal_recorder.hpp"
#include "app/service_sections.hpp"
#include "app/static_calls.hpp"
#include "engine/core/frame_clock.hpp"
#include "engine/core/result.hpp"
#include "render/front_end.hpp"

namespace engine {
class World;
}
namespace sim::ads {
class AdSim;
}

namespace parkour::app {

// Why a run ends before its last step.
struct Stop {
    RunStatus status = RunStatus::StepFailed;
    std::string message;
    int signal = 0;  // for Interrupted
};

class RunContext {
public:
    // The virtual clock for headless runs; a real one (paced to the frame-rate
    // settings) when the game plays in real time.
    RunContext(engine::World& world, JournalRecorder& journal, int fps);
    RunContext(engine::World& world, JournalRecorder& journal, std::unique_ptr<engine::FrameClock> clock, int fps);
    ~RunContext();

    engine::World& world() { return world_; }
    JournalRecorder& journal() { return journal_; }
    int fps() const { return fps_; }
    double frameSeconds() const { return 1.0 / fps_; }
    // Whether `seconds` of real time (in whole clock ticks) have passed since
    // the real-time tick count `since`.
    bool covered(engine::Time::Ticks since, double seconds) const;
    engine::Time::Ticks realTicks() const;
    engine::FrameClock& clock() { return *clock_; }
    // Local time is UTC plus this, for clock dumps.
    std::int64_t utcOffset() const { return utcOffset_; }
    void setUtcOffset(std::int64_t seconds) { utcOffset_ = seconds; }
    const StaticCalls& statics() const { return *statics_; }

    // The service sections as the scenario gave them and "set" steps merged,
    // as JSON and read into the form the service layers use.
    const nlohmann::json& serviceJson() const { return services_; }
    const ServiceSections& services() const { return parsedServices_; }
    void setServices(nlohmann::json sections);
    void mergeServices(const std::string& name, const nlohmann::json& value);

    // The simulated ad SDKs installed in the world (none in a bare context).
    ::sim::ads::AdSim* adSim() { return adSim_.get(); }
    void setAdSim(std::unique_ptr<::sim::ads::AdSim> sim);

    // Runs one frame (exactly 1/fps s on the virtual clock), then reports
    // whether the run must end. While the app is paused (a full-screen ad is
    // up) no frame runs: a frame's length of real time passes instead. With a
    // window, the frame takes the player's input first and is shown after.
    std::optional<Stop> frame();

    // The app goes to the background and comes back `seconds` later, as on
    // the phone: pause callbacks, the real clock let through, journal lines.
    void enterBackground();
    // A scripted return: `seconds` of real time pass now (waited out on the real clock).
    void leaveBackground(double seconds);
    // The player's return after `seconds` that have already passed (F8 in the window).
    void returnFromBackground(double seconds);
    // Back from a system screen (the permission dialog) that was up `seconds`,
    // which the frames meanwhile already counted as real time.
    void returnFromSystemScreen(double seconds);

    // The window the run plays in, if any.
    void setFrontEnd(std::unique_ptr<render::FrontEnd> f);
    // What the SDKs and the system put over the game, for every front end
    // (the window's and the screenshots'); it must outlive them.
    void setOverlays(render::OverlaySource* overlays);
    // The same, as the runner's touch steps ask what holds the screen (screen_hold.hpp); may be null.
    render::OverlaySource* overlays() { return overlays_; }
    render::FrontEnd* frontEnd() { return frontEnd_.get(); }
    bool hasWindow() const { return frontEnd_ && frontEnd_->visible(); }
    // The window, or an offscreen surface opened on first use (a headless
    // run's screenshots); an Error when neither can open.
    void setOffscreenOptions(render::FrontEndOptions o) { offscreen_ = std::move(o); }
    engine::Result<render::FrontEnd*> drawingFrontEnd();
    // A scene load failed, the journal could not be written, the game quit or
    // a signal asked the run to stop since the last look.
    std::optional<Stop> check();
    void noteLoadError(const engine::Error& e);
    // A save of the prefs failed (going to the background): the run ends
    // with status save_failed unless it fails otherwise.
    void noteSaveFailure(const std::string& what);
    const std::vector<std::string>& saveFailures() const { return saveFailures_; }

    // Runs just before and just after every frame (the platform services' sync).
    std::function<void()> aroundFrame;
    // The "dialog" step's way to the dialog on show; none: no dialog layer.
    std::function<engine::Status(const std::string& button)> pressDialog;

private:
    engine::World& world_;
    JournalRecorder& journal_;
    int fps_;
    std::unique_ptr<engine::FrameClock> clock_;
    nlohmann::json services_ = nlohmann::json::object();
    ServiceSections parsedServices_;
    std::optional<engine::Error> loadError_;
    std::int64_t utcOffset_ = 0;
    std::vector<std::string> saveFailures_;
    const StaticCalls* statics_ = &gameStaticCalls();
    std::unique_ptr<::sim::ads::AdSim> adSim_;
    std::unique_ptr<render::FrontEnd> frontEnd_;
    render::FrontEndOptions offscreen_;
    render::OverlaySource* overlays_ = nullptr;

    // F8 in the window: the app stays in the background until F8 again (or the window closes).
    std::optional<Stop> playInBackground();
    void resume(double seconds);
};

}  // namespace parkour::app
