#pragma once
// The object system: every scene object and component, their lifecycle, the
// frame loop with its passes, time, logger, journal, routines, invokes and
// scene bookkeeping. engine::World (engine/world) builds the services on top
// of it and is the only kind of Runtime there is; passes owned by upper
// floors (tweens, physics, drawing) are reached through hooks declared here.
//
// One frame (see docs/frame.md):
//   fixed steps (0.02 s each, as many as game time has covered: fixedUpdate,
//   physics, trigger and contact callbacks) -> update -> routines and invokes
//   -> tweens and delayed calls -> lateUpdate -> draw -> end of frame
//   (deferred destruction, then a requested scene switch).

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/journal.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"

namespace engine {

class InvokeQueue;
class TypeCatalog;

class Runtime {
public:
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // ---- services
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Logger& logger() { return logger_; }
    Journal& journal() { return journal_; }
    RoutineScheduler& routines() { return *routines_; }
    SceneManager& scenes() { return *scenes_; }
    InvokeQueue& invokes() { return *invokes_; }
    // Type names and invoke-by-name; the world installs its type registry.
    const TypeCatalog& typeCatalog() const { return *catalog_; }

    // ---- objects
    // A new active object in the active scene (or under `parent`); its
    // components get their created and enabled callbacks as they are added.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // For scene and template loaders: an object whose components get no
    // callbacks until activateBuilt() is called on its root.
    GameObject* createBuildingObject(std::string name, GameObject* parent, SceneId scene);
    void activateBuilt(const std::vector<GameObject*>& roots);

    void destroy(GameObject* object);  // at the end of the frame, with its children
    void destroy(Component* component);
    void dontDestroyOnLoad(GameObject* object);
    // Destroys at once every root object outside scene `keepOnly`, with its
    // children; a scene switch passes kKeptScene.
    void destroyScene(SceneId keepOnly);

    // By slash-separated path of names from a root object; roots of loaded
    // scenes first (scene order), then objects kept across loads.
    GameObject* find(std::string_view path) const;
    // The object with this instance id, unless it is destroyed (or being).
    GameObject* findByInstanceId(long long id) const;
    // The first active object with this name anywhere.
    GameObject* findByName(std::string_view name) const;
    std::vector<GameObject*> rootObjects() const;          // every root, scene order
    void rootObjects(std::vector<GameObject*>& into) const;  // the same into the caller's list (a frame's, kept)
    std::vector<GameObject*> rootObjects(SceneId scene) const;
    std::vector<GameObject*> objectsWithTag(std::string_view tag) const;  // active only

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto* r : rootObjects())
            if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* r : rootObjects())
            for (auto* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    std::size_t objectCount() const { return objects_.size(); }

    // ---- the loop
    // Runs one frame that covered `realDelta` seconds of real time.
    void frame(double realDelta);
    // The app goes to the background (pause callbacks with true) or returns
    // (false). While paused the driver runs no frames; real time still passes
    // through advanceRealTime.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // True while frame() runs; requests made between frames belong to the next one.
    bool inFrame() const { return inFrame_; }
    void advanceRealTime(double seconds);
    int addPauseListener(std::function<void(bool)> l);
    void removePauseListener(int id);

    // Hooks for later layers: physics stepping, drawing.
    std::function<void(double)> physicsStep;  // after the fixedUpdate callbacks of a step
    std::function<void()> draw;

    // Runs a component callback from a higher layer (trigger and contact
    // callbacks) with the same exception guard as the world's own.
    template <class Fn>
    void callGuarded(Component* c, const char* what, Fn&& fn) {
        guarded(c, what, std::forward<Fn>(fn));
    }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

protected:
    Runtime();
    virtual ~Runtime();
    void setTypeCatalog(const TypeCatalog& catalog) { catalog_ = &catalog; }
    // The tween pass, between routines and lateUpdate.
    virtual void tweenPass(double /*unscaledDelta*/, double /*delta*/) {}
    // Destroys every object (their onDisable/onDestroy run) and drops the
    // routines; the world calls it while its services still exist.
    void shutdown();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    GameObject* newObject(std::string name, GameObject* parent, SceneId scene, bool building);
    void registerComponent(Component* c);
    void awakeAndEnable(GameObject* o);
    void callEnable(Component* c);
    void callDisable(Component* c);
    void onActiveChanged(GameObject* o, bool wasActive);
    void runPendingStarts();
    void fixedSteps();
    void endOfFrame();
    void destroyNow(GameObject* o);
    void destroyNow(Component* c);
    void purge();
    void drainDestroyQueues(std::size_t maxRounds = SIZE_MAX);
    // One callback on every component of the pass (`ready` says which);
    // runningPass takes the started, enabled and active ones.
    template <class Ready, class Call>
    void componentPass(const char* what, Ready ready, Call call);
    template <class Call>
    void runningPass(const char* what, Call call);

    // Runs one component callback; an exception is logged at exception level
    // with the object's path and the game carries on, as it would on a phone.
    template <class Fn>
    void guarded(Component* c, const char* what, Fn&& fn);
    void reportException(Component* c, const char* what, const char* message);

    Time time_;
    Logger logger_;
    Journal journal_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<InvokeQueue> invokes_;
    const TypeCatalog* catalog_ = nullptr;
    bool shutDown_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> components_;                // creation order
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;  // runPendingStarts' working list, kept for its capacity
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    long long nextSerial_ = 1;
    bool paused_ = false;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool purgeNeeded_ = false;  // something was destroyed since the last purge
    int nextPauseListener_ = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
};

template <class Fn>
void Runtime::guarded(Component* c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportException(c, what, e.what());
    } catch (...) {
        reportException(c, what, "unknown exception");
    }
}

}  // namespace engine
