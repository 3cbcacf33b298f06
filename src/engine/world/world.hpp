#pragma once
// The world: the object system (engine::Runtime) with the services a running
// game needs: type registry, tweens, random, device and prefs. One world per
// game process (tests make as many as they like).
//
// One frame (see docs/frame.md):
//   fixed steps (0.02 s each, as many as game time has covered: fixedUpdate,
//   physics, trigger and contact callbacks) -> update -> routines and invokes
//   -> tweens and delayed calls -> lateUpdate -> draw -> end of frame
//   (deferred destruction, then a requested scene switch).

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/sdk/ad_common/ad_sdks.hpp"

namespace engine {

class PrefsStore;
class Random;
class Device;
class TypeRegistry;
class TweenManager;
namespace sdk {
struct SdkServices;
}

class World final : public Runtime {
public:
    World();
    ~World() override;

    TypeRegistry& types() { return *types_; }
    TweenManager& tweens() { return *tweens_; }
    Random& random() { return *random_; }
    Device& device() { return *device_; }
    PrefsStore& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<PrefsStore> p);
    // One object per type for the areas above the world (the audio system,
    // ...), made on first use as T(World&) and destroyed after every object.
    template <class T>
    T& service() {
        for (auto& s : services_)
            if (s.first == std::type_index(typeid(T))) return *static_cast<T*>(s.second.get());
        auto made = std::make_shared<T>(*this);
        services_.emplace_back(std::type_index(typeid(T)), made);
        return *made;
    }
    // The SDK back ends (null ones until the program installs others). Their
    // main-thread queue is drained in every frame's tween pass, before the tweens.
    sdk::SdkServices& sdk() { return *sdk_; }

    // The ad SDKs (none until the program installs them).
    sdk::AdSdks& adSdks() { return adSdks_; }

    // Back ends that hand results to the main thread (the simulated SDKs) are
    // ticked once per frame, in the tween pass before the tweens, and by the
    // driver between frames (tickServices), so an app paused by a full-screen
    // ad still sees real time pass. A tick runs on the main thread.
    int addServiceTick(std::function<void()> tick);
    void removeServiceTick(int id);
    void tickServices();

    // Makes this world the one static game code reaches (logger, prefs, ...).
    void makeCurrent();
    static World* current();

private:
    void tweenPass(double unscaledDelta, double delta) override;

    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<PrefsStore> prefs_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    std::unique_ptr<sdk::SdkServices> sdk_;

    sdk::AdSdks adSdks_;
    std::vector<std::pair<int, std::function<void()>>> serviceTicks_;
    int nextServiceTick_ = 1;
    bool tickingServices_ = false;
};

}  // namespace engine
