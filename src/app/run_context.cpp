#include "app/run_context.hpp"

#include "app/interrupt.hpp"
#include "engine/world/world.hpp"

namespace parkour::app {

RunContext::RunContext(engine::World& world, JournalRecorder& journal, int fps)
    : RunContext(world, journal, std::make_unique<engine::VirtualClock>(fps), fps) {}

RunContext::RunContext(engine::World& world, JournalRecorder& journal, std::unique_ptr<engine::FrameClock> clock,
                       int fps)
    : world_(world), journal_(journal), fps_(fps > 0 ? fps : 60), clock_(std::move(clock)) {
    world_.time().setTicksPerSecond(clock_->ticksPerSecond());
}

engine::Time::Ticks RunContext::realTicks() const { return world_.time().realTicks(); }

bool RunContext::covered(engine::Time::Ticks since, double seconds) const {
    // Whole ticks: {"run": 2000} at 60 fps is exactly 120,000 frames.
    return realTicks() - since >= world_.time().ticksFor(seconds);
}

std::optional<Stop> RunContext::frame() {
    if (aroundFrame) aroundFrame();
    world_.frame(clock_->nextFrame(world_.time()));
    if (aroundFrame) aroundFrame();
    return check();
}

std::optional<Stop> RunContext::check() {
    if (int sig = pendingInterrupt())
        return Stop{RunStatus::Interrupted, "stopped by signal " + std::to_string(sig) + " at the end of a frame", sig};
    if (loadError_) return Stop{RunStatus::LoadFailed, loadError_->message};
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
    nlohmann::json merged = services_;
    mergeSection(merged, name, value);
    setServices(std::move(merged));
}

void RunContext::noteSaveFailure(const std::string& what) { saveFailures_.push_back(what); }

void RunContext::noteLoadError(const engine::Error& e) {
    if (!loadError_) loadError_ = e;  // the first failure is the cause; later ones follow from it
}

}  // namespace parkour::app
