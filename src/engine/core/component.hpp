#pragma once
// Base class of every behaviour attached to a scene object.
//
// Callbacks, in the order the world calls them:
//   awake      once, when the object is first active (at creation for active objects)
//   onEnable   every time the component becomes enabled and active in the hierarchy
//   start      once, later, before the first update; never inside the creating call
//   fixedUpdate per 0.02 s physics step; update per frame; lateUpdate after tweens
//   onDisable  when it stops being enabled and active (also before destruction)
//   onDestroy  once, at the end of the frame in which it was destroyed
//   onApplicationPause(true/false) when the app goes to and returns from the background
//   onTriggerEnter/Stay/Exit, onCollisionEnter  after a physics step (engine/physics),
//              on every component of both objects involved, enabled or not

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/core/packed_pool.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Collider;
class GameObject;
class Runtime;
class Transform;
struct Collision;
class World;

class Component : public Object {
public:
    ~Component() override;

    // Components are packed by size (packed_pool.hpp), so a frame's passes
    // walk them nearly in a line. Deleting through a Component pointer frees
    // the whole object: the destructor is virtual, so the size is the real one.
    static void* operator new(std::size_t size) { return detail::allocatePacked(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::freePacked(p, size); }
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    // The unsized global forms: clang enables sized deallocation only on request.
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Runtime& runtime() const;
    World& world() const;  // defined by the world floor; include engine/world/world.hpp

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && !destroyRequested_ && ownerLive_; }
    bool destroyed() const { return destroyRequested_; }

    // Registered type name ("LoadSceneManager"), or the C++ name when unregistered.
    std::string typeName() const;

    RoutineHandle startRoutine(Routine r);
    void stopRoutine(RoutineHandle& h);  // clears the handle
    void stopAllRoutines();

    // Calls a registered method of this component by name after `delay`
    // seconds of game time; a zero delay runs it on the next frame.
    void invoke(std::string method, double delay);
    // The same with a callable, for code that has no registered name.
    void invokeAfter(std::function<void()> fn, double delay);
    void cancelInvoke();
    bool isInvoking() const;

protected:
    Component() = default;

public:
    // Lifecycle callbacks (called by the world only).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onTriggerEnter(const Collider& /*other*/) {}
    virtual void onTriggerStay(const Collider& /*other*/) {}
    virtual void onTriggerExit(const Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not since
    bool destroyRequested_ = false;
    bool destroyedCalled_ = false;
    // Its object is active in the hierarchy and not being built: kept here by
    // the object, so the frame's passes read the component alone.
    bool ownerLive_ = false;
};

}  // namespace engine
