#include "app/run_context.hpp"

#include <cmath>

#include "engine/world/world.hpp"

namespace parkour::app {

RunContext::RunContext(engine::World& world, JournalRecorder& journal, int fps)
    : RunContext(world, journal, std::make_unique<engine::VirtualClock>(fps), fps) {}

RunContext::RunContext(engine::World& world, JournalRecorder& journal, std::unique_ptr<engine::FrameClock> clock,
                       int fps)
    : world_(world), journal_(journal), fps_(fps > 0 ? fps : 60), clock_(std::move(clock)) {}

double RunContext::realTime() const { return world_.time().realtimeSinceStartup(); }

bool RunContext::covered(double since, double seconds) const {
    // The same tolerance as framesFor: 120 frames of 1/60 s cover 2 s.
    return realTime() - since + 1e-9 >= seconds;
}

long long RunContext::framesFor(double seconds) const {
    if (!(seconds > 0)) return 0;
    // The epsilon keeps 2 s at 60 fps at 120 frames despite rounding in the product.
    return static_cast<long long>(std::ceil(seconds * fps_ - 1e-9));
}

std::optional<Stop> RunContext::frame() {
    world_.frame(clock_->nextFrame(world_.time()));
    return check();
}

std::optional<Stop> RunContext::check() {
    if (loadError_) return Stop{RunStatus::LoadFailed, loadError_->message};
    if (world_.quitRequested()) return Stop{RunStatus::Quit, "the game quit"};
    return std::nullopt;
}

void RunContext::noteLoadError(const engine::Error& e) {
    if (!loadError_) loadError_ = e;  // the first failure is the cause; later ones follow from it
}

}  // namespace parkour::app
