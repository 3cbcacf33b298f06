#include "opponents/timed_destroy.hpp"

#include "engine/world/world.hpp"

namespace parkour {

void TimedDestroy::Schedule(engine::GameObject& object, double seconds) {
    auto* timer = object.addComponent<TimedDestroy>();
    // The call is dropped with its owner, so the raw pointer is never stale.
    timer->invokeAfter([timer] { timer->world().destroy(&timer->gameObject()); }, seconds);
}

}  // namespace parkour
