#include "engine/core/component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/invoke_queue.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!owner_ || owner_->building_ || destroyRequested_ || !owner_->activeInHierarchy_ || !awoken_) return;
    if (on)
        world().callEnable(this);
    else
        world().callDisable(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyRequested_ && owner_ && owner_->activeInHierarchy_ && !owner_->building_;
}

std::string Component::typeName() const { return world().types().nameOf(*this); }

RoutineHandle Component::startRoutine(Routine r) {
    if (!owner_ || !owner_->activeInHierarchy_ || destroyRequested_) {
        world().logger().warning("Routine not started: \"" + owner_->path() + "\" is inactive");
        return {};
    }
    return world().routines().start(std::move(r), this);
}

void Component::stopRoutine(RoutineHandle& h) {
    world().routines().stop(h);
    h = RoutineHandle();
}

void Component::stopAllRoutines() { world().routines().stopAllOf(this); }

void Component::invoke(std::string method, double delay) { world().invokes().add(this, std::move(method), delay); }
void Component::invokeAfter(std::function<void()> fn, double delay) { world().invokes().add(this, std::move(fn), delay); }
void Component::cancelInvoke() { world().invokes().cancel(this); }
bool Component::isInvoking() const { return world().invokes().pending(this); }

}  // namespace engine
