#include "app/run_context.hpp"

#include "app/interrupt.hpp"
#include "engine/world/world.hpp"
#include "sim/ads/ad_sim.hpp"
#include "engine/core/journal.hpp"
#include <nlohmann/json.hpp>

namespace parkour::app {

// Delegates to the constructor below with a virtual clock, so headless and real-time runs share
// one setup.
RunContext::RunContext(engine::World& world, JournalRecorder& journal, int fps)
    : RunContext(world, journal, std::make_unique<engine::VirtualClock>(fps), fps) {}

RunContext::RunContext(engine::World& world, JournalRecorder& journal, std::unique_ptr<engine::FrameClock> clock,
                       int fps)
    : world_(world), journal_(journal), fps_(fps > 0 ? fps : 60), clock_(std::move(clock)) {
    // The world counts time in the clock's ticks, so this must come before anything calls ticksFor
    // or compares tick counts, as covered() does.
    world_.time().setTicksPerSecond(clock_->ticksPerSecond());
}

// Defined here because the header only forward-declares AdSim, and the unique_ptr needs the
// complete type to delete it.
RunContext::~RunContext() = default;

void RunContext::setAdSim(std::unique_ptr<::sim::ads::AdSim> sim) {
    adSim_.reset();  // one simulation per world at a time
    adSim_ = std::move(sim);
}

engine::Time::Ticks RunContext::realTicks() const { return world_.time().realTicks(); }

bool RunContext::covered(engine::Time::Ticks since, double seconds) const {
    // Whole ticks: {"run": 2000} at 60 fps is exactly 120,000 frames.
    return realTicks() - since >= world_.time().ticksFor(seconds);
}

std::optional<Stop> RunContext::frame() {
    if (hasWindow()) {
        frontEnd_->pumpEvents();
        if (frontEnd_->closed()) return Stop{RunStatus::Quit, "the window was closed"};
        if (frontEnd_->takeBackgroundToggle())
            if (auto stop = playInBackground()) return stop;
    }
    if (aroundFrame) aroundFrame();
    if (world_.applicationPaused()) {
        clock_->away(frameSeconds());
        world_.advanceRealTime(frameSeconds());
        // The full-screen ad that took the app away stays on the screen, counting down.
        if (hasWindow()) frontEnd_->present();
    } else {
        world_.frame(clock_->nextFrame(world_.time()));
        if (hasWindow()) {
            frontEnd_->present();
            clock_->setDisplayPaced(frontEnd_->displayPacesFrames());
        }
    }
    // Between frames: a full-screen ad takes the app away or brings it back.
    world_.tickServices();
    if (aroundFrame) aroundFrame();
    // The frame's lines reach the file now, so a full disk ends the run at
    // this frame rather than after hours of lines that are lost.
    (void)journal_.flush();
    return check();
}

void RunContext::enterBackground() {
    // Recorded before the pause is set, so whatever the pause callbacks journal comes after this
    // line.
    world_.journal().record("run", {{"event", "pause"}});
    world_.setApplicationPaused(true);
}

void RunContext::leaveBackground(double seconds) {
    clock_->away(seconds);
    resume(seconds);
}

void RunContext::returnFromBackground(double seconds) {
    clock_->resumed();  // the time was spent waiting in the background loop: not again
    resume(seconds);
}

void RunContext::returnFromSystemScreen(double seconds) {
    clock_->resumed();
    world_.journal().record("run", {{"event", "resume"}, {"away", seconds}});
    world_.setApplicationPaused(false);
}

void RunContext::resume(double seconds) {
    world_.advanceRealTime(seconds);
    world_.journal().record("run", {{"event", "resume"}, {"away", seconds}});
    world_.setApplicationPaused(false);
}

std::optional<Stop> RunContext::playInBackground() {
    enterBackground();
    frontEnd_->setInBackground(true);
    const double since = engine::RealClock::steadySeconds();
    std::optional<Stop> stop;
    for (;;) {
        engine::RealClock::sleepSeconds(0.05);  // no frames while away; the window still answers
        frontEnd_->pumpEvents();
        if (frontEnd_->closed()) {
            stop = Stop{RunStatus::Quit, "the window was closed"};
            break;
        }
        if (frontEnd_->takeBackgroundToggle()) break;
        frontEnd_->present();
    }
    frontEnd_->setInBackground(false);
    returnFromBackground(engine::RealClock::steadySeconds() - since);
    return stop;
}

engine::Result<render::FrontEnd*> RunContext::drawingFrontEnd() {
    if (!frontEnd_) {
        // A copy with visibility forced off, so hasWindow() stays false and frames don't start
        // polling or presenting this surface.
        render::FrontEndOptions o = offscreen_;
        o.visible = false;
        auto f = render::FrontEnd::open(world_, o);
        if (!f) return f.error();
        setFrontEnd(std::move(f.value()));
    }
    return frontEnd_.get();
}

void RunContext::setFrontEnd(std::unique_ptr<render::FrontEnd> f) {
    frontEnd_ = std::move(f);
    // The overlays are handed on here and in setOverlays, so the two setters may be called in
    // either order.
    if (frontEnd_) frontEnd_->setOverlays(overlays_);
}

void RunContext::setOverlays(render::OverlaySource* overlays) {
    overlays_ = overlays;
    if (frontEnd_) frontEnd_->setOverlays(overlays_);
}

std::optional<Stop> RunContext::check() {
    if (int sig = pendingInterrupt())
        return Stop{RunStatus::Interrupted, "stopped by signal " + std::to_string(sig) + " at the end of a frame", sig};
    if (loadError_) return Stop{RunStatus::LoadFailed, loadError_->message};
    if (const auto& lost = journal_.writeError()) return Stop{RunStatus::SaveFailed, "saved data was lost: " + lost->message};
    if (world_.quitRequested()) return Stop{RunStatus::Quit, "the game quit"};
    return std::nullopt;
}

void RunContext::setServices(nlohmann::json sections) {
    services_ = std::move(sections);
    // Checked when the scenario was read; a failure here would be a reader bug.
    auto parsed = readServiceSections(services_, "services");
    if (parsed) parsedServices_ = std::move(parsed.value());
}

void RunContext::mergeServices(const std::string& name, const nlohmann::json& value) {
    // The merge works on a copy and goes through setServices, which reads the sections again so
    // the typed form follows the JSON.
    nlohmann::json merged = services_;
    mergeSection(merged, name, value);
    setServices(std::move(merged));
}

void RunContext::noteSaveFailure(const std::string& what) { saveFailures_.push_back(what); }

void RunContext::noteLoadError(const engine::Error& e) {
    if (!loadError_) loadError_ = e;  // the first failure is the cause; later ones follow from it
}

}  // namespace parkour::app
