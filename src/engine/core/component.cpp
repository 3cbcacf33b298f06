/*
 * Connects a component to the runtime that its owning object belongs to. Routines and delayed
 * calls are registered under the component's own pointer, which is how they can later be stopped
 * or queried together. Most calls reach the runtime through owner_, so the component must already
 * be attached; setEnabled and startRoutine also cope with having no owner.
 */
#include "engine/core/component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/invoke_queue.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/type_catalog.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // The flag is stored even when no callback may run yet; GameObject::attach reads it after
    // awake to decide on onEnable.
    if (!owner_ || owner_->building_ || destroyRequested_ || !owner_->activeInHierarchy_ || !awoken_) return;
    if (on)
        runtime().callEnable(this);
    else
        runtime().callDisable(this);
}

std::string Component::typeName() const { return runtime().typeCatalog().nameOf(*this); }

RoutineHandle Component::startRoutine(Routine r) {
    if (!owner_) {
        // No object, so no world to run it or to log through: the current logger says so.
        logger().warning("Routine not started: the component is on no object");
        return {};
    }
    // Only the object's activity counts here: a disabled component on an active object can still
    // start a routine.
    if (!owner_->activeInHierarchy_ || destroyRequested_) {
        runtime().logger().warning("Routine not started: \"" + owner_->path() + "\" is inactive");
        return {};
    }
    return runtime().routines().start(std::move(r), this);
}

void Component::stopRoutine(RoutineHandle& h) {
    runtime().routines().stop(h);
    h = RoutineHandle();
}

void Component::stopAllRoutines() { runtime().routines().stopAllOf(this); }

void Component::invoke(std::string method, double delay) { runtime().invokes().add(this, std::move(method), delay); }
void Component::invokeAfter(std::function<void()> fn, double delay) { runtime().invokes().add(this, std::move(fn), delay); }
void Component::cancelInvoke() { runtime().invokes().cancel(this); }
bool Component::isInvoking() const { return runtime().invokes().pending(this); }

}  // namespace engine
