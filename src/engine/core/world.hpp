#pragma once
// The world: every scene object, the frame loop and the services a running
// game needs. One world per game process (tests make as many as they like).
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
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/journal.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"

namespace engine {

class PrefsStore;
class Random;
class Device;
class TypeRegistry;
class TweenManager;
class InvokeQueue;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- services
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Logger& logger() { return logger_; }
    Journal& journal() { return journal_; }
    RoutineScheduler& routines() { return *routines_; }
    SceneManager& scenes() { return *scenes_; }
    TypeRegistry& types() { return *types_; }
    TweenManager& tweens() { return *tweens_; }
    Random& random() { return *random_; }
    Device& device() { return *device_; }
    PrefsStore& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<PrefsStore> p);
    InvokeQueue& invokes() { return *invokes_; }

    // Makes this world the one static game code reaches (logger, prefs, ...).
    void makeCurrent();
    static World* current();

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

    // By slash-separated path of names from a root object; roots of loaded
    // scenes first (scene order), then objects kept across loads.
    GameObject* find(std::string_view path) const;
    // The first active object with this name anywhere.
    GameObject* findByName(std::string_view name) const;
    std::vector<GameObject*> rootObjects() const;          // every root, scene order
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

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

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
    void destroyScene(SceneId keepOnly);  // destroys every root not kept across loads
    void purge();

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
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<InvokeQueue> invokes_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> components_;                // creation order
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    long long nextSerial_ = 1;
    bool paused_ = false;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    int nextPauseListener_ = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
};

template <class Fn>
void World::guarded(Component* c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportException(c, what, e.what());
    } catch (...) {
        reportException(c, what, "unknown exception");
    }
}

}  // namespace engine
