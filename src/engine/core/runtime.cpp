#include "engine/core/runtime.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/invoke_queue.hpp"
#include "engine/core/object_path.hpp"
#include "engine/core/type_catalog.hpp"

namespace engine {

namespace {

// `root` and everything below it, parents before children, in authored order.
// `skip` prunes a subtree (it is tested on every object but the root).
template <class Skip>
std::vector<GameObject*> subtree(GameObject* root, Skip skip) {
    // The result is a snapshot: callers run callbacks while walking it, and those may add, move or
    // destroy children without upsetting the walk.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* x = stack.back();
        stack.pop_back();
        if (x != root && skip(x)) continue;
        order.push_back(x);
        const auto& ch = x->children();
        // Pushed in reverse so that the first child is popped first. A root A with children B and
        // C, and D below B, gives A, B, D, C.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return order;
}
std::vector<GameObject*> subtree(GameObject* root) {
    return subtree(root, [](GameObject*) { return false; });
}

}  // namespace

Runtime::Runtime()
    : routines_(std::make_unique<RoutineScheduler>(time_)),
      scenes_(std::make_unique<SceneManager>(*this)),
      invokes_(std::make_unique<InvokeQueue>(time_)) {
    // The callbacks set here capture this, so the Runtime has to stay at one address while they
    // can be called.
    journal_.setStampSource([this] {
        return JournalStamp{time_.frameCount(), time_.time(), time_.realtimeSinceStartup()};
    });
    time_.onTimeScaleChanged = [this](double s) { journal_.record("time_scale", {{"value", s}}); };
    time_.onFrameRateChanged = [this](int target, int vsync) {
        journal_.record("frame_rate", {{"target", target}, {"vsync", vsync}});
    };
}

Runtime::~Runtime() { shutdown(); }

void Runtime::shutdown() {
    // The destructor calls this too, so after an explicit shutdown the second call must do
    // nothing.
    if (shutDown_) return;
    shutDown_ = true;
    // Objects first, while every service they may touch in onDisable/onDestroy still exists.
    for (auto& o : objects_)
        if (!o->dead_ && !o->parent_) destroy(o.get());
    drainDestroyQueues(8);  // an onDestroy that keeps making and destroying objects cannot hold up the exit
    routines_.reset();  // coroutine frames may hold handles; drop them before the objects
    // Both lists hold raw pointers to components that the objects own, so they are emptied before
    // the objects are freed.
    components_.clear();
    pendingStart_.clear();
    objects_.clear();
}

void Runtime::reportException(Component* c, const char* what, const char* message) {
    std::string where = c && c->owner_ ? c->owner_->path() : std::string("?");
    logger_.exception(std::string(message) + " (in " + what + " of " + catalog_->nameOf(*c) + " on \"" + where + "\")");
}

// ---------------------------------------------------------------- objects

GameObject* Runtime::newObject(std::string name, GameObject* parent, SceneId scene, bool building) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = o.get();
    // Serials count up and objects are appended below, which keeps objects_ sorted for the binary
    // search in findByInstanceId.
    raw->serial_ = nextSerial_++;
    // Anything made under a parent still being built counts as being built too, so the lookups by
    // name and tag skip it until activateBuilt clears the flag for the whole subtree.
    raw->building_ = building || (parent && parent->building_);
    // A parent's scene overrides the argument, which counts only for roots.
    raw->scene_ = parent ? parent->scene_ : scene;
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    objects_.push_back(std::move(o));
    return raw;
}

GameObject* Runtime::createObject(std::string name, GameObject* parent) {
    return newObject(std::move(name), parent, scenes_->activeScene().id, false);
}

GameObject* Runtime::createBuildingObject(std::string name, GameObject* parent, SceneId scene) {
    return newObject(std::move(name), parent, scene, true);
}

void Runtime::activateBuilt(const std::vector<GameObject*>& roots) {
    // Flags first for the whole set, then callbacks: every object of a scene
    // exists and knows whether it is active before any awake runs.
    for (auto* r : roots) {
        for (auto* o : subtree(r)) o->building_ = false;
        r->refreshHierarchyActive(r->parent_ ? r->parent_->activeInHierarchy_ : true);
    }
    // An awake may deactivate objects further along the list, so the flags are read again just
    // before each object's turn.
    for (auto* r : roots)
        for (auto* o : subtree(r))
            if (!o->dead_ && o->activeInHierarchy_) awakeAndEnable(o);
}

// The component is in components_ at once, but runningPass skips it until runPendingStarts has set
// started_, so start comes before its first update.
void Runtime::registerComponent(Component* c) {
    components_.push_back(c);
    pendingStart_.push_back(c);
}

void Runtime::awakeAndEnable(GameObject* o) {
    // Walked by index because an awake may add components and move the vector's storage. The
    // object's flags are tested again each time round, as a callback may have deactivated or
    // destroyed it.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        if (!o->activeInHierarchy_ || o->destroyRequested_) return;
        Component* c = o->components_[i].get();
        if (c->destroyRequested_) continue;
        if (!c->awoken_) {
            // Set before the call, so an awake that switches its own object off and on cannot be
            // entered a second time.
            c->awoken_ = true;
            guarded(c, "awake", [c] { c->awake(); });
        }
        if (o->activeInHierarchy_ && c->enabled_ && !c->enabledCalled_ && !c->destroyRequested_) callEnable(c);
    }
}

void Runtime::callEnable(Component* c) {
    if (c->enabledCalled_) return;
    // This flag pairs the callbacks: onDisable runs only after an onEnable, and neither runs twice
    // in a row. It changes before the call so that a nested change sees the new state.
    c->enabledCalled_ = true;
    guarded(c, "onEnable", [c] { c->onEnable(); });
}

void Runtime::callDisable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    guarded(c, "onDisable", [c] { c->onDisable(); });
}

// The object itself is exempt from the skip test below. On deactivation it may already read as
// inactive, and testing it would prune the whole list and leave its components without onDisable.
void Runtime::onActiveChanged(GameObject* o, bool wasActive) {
    bool now = o->activeInHierarchy_;
    if (now == wasActive) return;
    // Everything below `o` changed the same way, except subtrees that are
    // inactive themselves (they were and stay inactive).
    std::vector<GameObject*> order = subtree(o, [](GameObject* x) { return !x->activeSelf(); });
    if (now) {
        for (auto* x : order)
            if (x->activeInHierarchy_ && !x->dead_) awakeAndEnable(x);
    } else {
        for (auto* x : order) {
            for (std::size_t i = 0; i < x->components_.size(); ++i) callDisable(x->components_[i].get());
            // Deactivating an object ends its routines; disabling a component does not.
            routines_->stopAllOf(x);
        }
    }
}

void Runtime::destroy(GameObject* object) {
    if (!object || object->destroyRequested_ || object->dead_) return;
    // The whole subtree is marked at once, so lookups stop returning it, but only the top is
    // queued because destroyNow walks down from there. A later destroy of a marked child does
    // nothing.
    for (auto* x : subtree(object)) x->destroyRequested_ = true;
    destroyQueue_.push_back(object);
}

void Runtime::destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    componentDestroyQueue_.push_back(component);
}

void Runtime::destroyNow(GameObject* o) {
    if (o->dead_) return;
    std::vector<GameObject*> order = subtree(o);
    // Every onDisable in the subtree runs before the first onDestroy, so no object below is dead
    // yet while components are being disabled.
    for (auto* x : order) {
        x->destroyRequested_ = true;
        for (std::size_t i = 0; i < x->components_.size(); ++i) callDisable(x->components_[i].get());
    }
    for (auto* x : order) {
        routines_->stopAllOf(x);
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            c->destroyRequested_ = true;
            routines_->stopAllOf(c);
            invokes_->cancel(c);
            // A component that never awoke gets no onDestroy, yet it is flagged below all the
            // same, since purge goes by that flag.
            if (c->awoken_ && !c->destroyedCalled_) guarded(c, "onDestroy", [c] { c->onDestroy(); });
            c->destroyedCalled_ = true;
        }
        x->dead_ = true;
    }
    purgeNeeded_ = true;
    // The parent's child list holds raw pointers, so the link is cut before purge frees the
    // object. Links inside the subtree can stay, as both ends go together.
    if (o->parent_) {
        std::erase(o->parent_->children_, o);
        o->parent_ = nullptr;
    }
}

void Runtime::destroyNow(Component* c) {
    // If the component's object was destroyed earlier in the same round, that walk has already run
    // its callbacks.
    if (c->destroyedCalled_ || !c->owner_ || c->owner_->dead_) return;
    callDisable(c);
    routines_->stopAllOf(c);
    invokes_->cancel(c);
    if (c->awoken_) guarded(c, "onDestroy", [c] { c->onDestroy(); });
    c->destroyedCalled_ = true;
    purgeNeeded_ = true;
}

void Runtime::drainDestroyQueues(std::size_t maxRounds) {
    // Destruction callbacks may destroy more; run until the queues are empty.
    for (std::size_t round = 0; round < maxRounds && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        // The queue is moved out first, so a destroy called from a callback fills the emptied
        // queue for the next round instead of growing the vector being walked. Requests left when
        // maxRounds is reached stay queued for the next drain.
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto* o : objects) destroyNow(o);
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto* c : comps) destroyNow(c);
    }
}

void Runtime::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, even when given a child, because destroyScene decides by the scene of
    // the root.
    for (auto* x : subtree(object->root())) x->scene_ = kKeptScene;
}

// The argument names the scene that stays: live roots of the others are destroyed with their
// trees. Callbacks and freeing happen within this call, not at the end of the frame.
void Runtime::destroyScene(SceneId keepOnly) {
    for (auto& o : objects_)
        if (!o->dead_ && !o->parent_ && o->scene_ != keepOnly) destroy(o.get());
    drainDestroyQueues();
    purge();
}

void Runtime::purge() {
    // Every frame ends with a purge; most frames destroy nothing.
    if (!purgeNeeded_) return;
    // Purging shrinks components_, so it must not run inside a componentPass, which indexes up to
    // a count taken at its start.
    purgeNeeded_ = false;
    auto gone = [](Component* c) { return c->destroyedCalled_; };
    // The raw lists are pruned first: the test reads the component, which the later steps free.
    std::erase_if(components_, gone);
    std::erase_if(pendingStart_, gone);
    for (auto& o : objects_)
        if (!o->dead_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyedCalled_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
}

namespace {
bool sceneBefore(const std::vector<Scene>& loaded, SceneId a, SceneId b) {
    // With two scenes loaded, their objects rank 0 and 1, an id not in the list ranks 2 and the
    // kept scene 3, so kept objects come last.
    auto rank = [&](SceneId id) -> std::size_t {
        if (id == kKeptScene) return loaded.size() + 1;
        for (std::size_t i = 0; i < loaded.size(); ++i)
            if (loaded[i].id == id) return i;
        return loaded.size();  // objects made before any scene was loaded
    };
    return rank(a) < rank(b);
}
}  // namespace

std::vector<GameObject*> Runtime::rootObjects() const {
    std::vector<GameObject*> roots;
    rootObjects(roots);
    return roots;
}

void Runtime::rootObjects(std::vector<GameObject*>& roots) const {
    roots.clear();
    for (auto& o : objects_)
        if (!o->dead_ && !o->parent_) roots.push_back(o.get());
    // Stable, in place (a stable_sort would take a buffer each call): roots are few, mostly in order already.
    const auto& loaded = scenes_->loadedScenes();
    for (std::size_t i = 1; i < roots.size(); ++i) {
        GameObject* o = roots[i];
        std::size_t j = i;
        for (; j > 0 && sceneBefore(loaded, o->scene_, roots[j - 1]->scene_); --j) roots[j] = roots[j - 1];
        roots[j] = o;
    }
}

std::vector<GameObject*> Runtime::rootObjects(SceneId scene) const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->dead_ && !o->parent_ && o->scene_ == scene) roots.push_back(o.get());
    return roots;
}

GameObject* Runtime::find(std::string_view path) const { return findFromRoots(rootObjects(), path); }

GameObject* Runtime::findByInstanceId(long long id) const {
    // objects_ is in creation order, and so in id order.
    auto it = std::lower_bound(objects_.begin(), objects_.end(), id,
                               [](const std::unique_ptr<GameObject>& o, long long v) { return o->serial_ < v; });
    // The search stops at the first serial not below id, which may be another object: with serials
    // 1, 2 and 5, id 3 lands on 5 and yields null.
    if (it == objects_.end() || (*it)->serial_ != id || (*it)->dead_ || (*it)->destroyRequested_) return nullptr;
    return it->get();
}

GameObject* Runtime::findByName(std::string_view name) const {
    // With several matches the oldest object wins, as objects_ is in creation order.
    for (auto& o : objects_)
        if (!o->dead_ && !o->destroyRequested_ && o->activeInHierarchy_ && !o->building_ && o->name() == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Runtime::objectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->dead_ && !o->destroyRequested_ && o->activeInHierarchy_ && !o->building_ && o->tag() == tag)
            out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- the loop

template <class Ready, class Call>
void Runtime::componentPass(const char* what, Ready ready, Call call) {
    // Components added during the pass wait for the next one. Components sit
    // far apart in memory, each beside its own object, so the ones a few
    // places ahead are fetched while this one runs.
    constexpr std::size_t kAhead = 8;
    std::size_t n = components_.size();
    // An index survives a call that appends to components_ and moves its storage. Readiness is
    // tested right before each call, so a component disabled earlier in the pass is skipped.
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(components_[i + kAhead]);
        Component* c = components_[i];
        if (ready(c)) guarded(c, what, [c, &call] { call(c); });
    }
}

template <class Call>
void Runtime::runningPass(const char* what, Call call) {
    componentPass(
        what, [](Component* c) { return c->started_ && !c->destroyRequested_ && c->isActiveAndEnabled(); },
        call);
}

void Runtime::runPendingStarts() {
    if (pendingStart_.empty()) return;
    // The list is walked as it was when the pass began; components created by
    // these starts go to the (now empty) pending list and wait for the next
    // pass. Both vectors keep their capacity, so a frame with components that
    // wait to start (on inactive objects) allocates nothing.
    std::vector<Component*>& list = startScratch_;
    list.swap(pendingStart_);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Dropped from the list for good, as is a component whose destruction has been requested
        // but not yet carried out.
        if (c->destroyedCalled_ || c->started_) continue;
        if (c->isActiveAndEnabled() && c->awoken_ && !c->destroyRequested_) {
            c->started_ = true;
            guarded(c, "start", [c] { c->start(); });
        } else if (!c->destroyRequested_) {
            list[kept++] = c;  // starts when first enabled and active
        }
    }
    // Those still waiting go ahead of the newcomers. If the list was A, B, C with B inactive, and
    // A's start created D, the pending list becomes B, D.
    list.resize(kept);
    list.insert(list.end(), pendingStart_.begin(), pendingStart_.end());
    list.swap(pendingStart_);
    list.clear();
}

void Runtime::fixedSteps() {
    // A frame runs as many steps as the clock grants, possibly none. The inFixedStep_ flag covers
    // both the callbacks and the physics step.
    while (time_.takeFixedStep()) {
        time_.inFixedStep_ = true;
        runningPass("fixedUpdate", [](Component* c) { c->fixedUpdate(); });
        if (physicsStep) physicsStep(time_.fixedDeltaTime());
        time_.inFixedStep_ = false;
    }
}

void Runtime::frame(double realDelta) {
    // Returning before beginFrame means a paused world starts no new frame on its clock.
    if (paused_) return;
    if (realDelta < 0) realDelta = 0;
    time_.beginFrame(realDelta);
    inFrame_ = true;

    runPendingStarts();
    fixedSteps();
    // Components made during the fixed steps start here and so get their update in this same
    // frame. Those made in update wait for the next frame.
    runPendingStarts();
    runningPass("update", [](Component* c) { c->update(); });
    invokes_->update();
    routines_->update();
    tweenPass(time_.unscaledDeltaTime(), time_.deltaTime());
    // Runs after invokes, routines and tweens, so lateUpdate sees what they changed, and before
    // draw.
    runningPass("lateUpdate", [](Component* c) { c->lateUpdate(); });
    if (draw) draw();
    endOfFrame();
    inFrame_ = false;
}

void Runtime::endOfFrame() {
    // Callbacks first, then freeing; the scene manager gets its turn once the destroyed objects
    // are gone from the lists.
    drainDestroyQueues();
    purge();
    scenes_->endOfFrame();
}

void Runtime::setApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    componentPass(
        "onApplicationPause",
        [](Component* c) { return !c->destroyRequested_ && c->isActiveAndEnabled() && c->awoken_; },
        [paused](Component* c) { c->onApplicationPause(paused); });
    // A copy is walked, so a listener may add or remove listeners. One removed during the walk is
    // still called this time, and one added waits for the next change.
    auto listeners = pauseListeners_;
    for (auto& [id, l] : listeners) l(paused);
}

void Runtime::advanceRealTime(double seconds) {
    time_.addRealTime(seconds);
}

int Runtime::addPauseListener(std::function<void(bool)> l) {
    // Ids are not reused, so a stale id cannot remove a newer listener.
    int id = nextPauseListener_++;
    pauseListeners_.emplace_back(id, std::move(l));
    return id;
}

void Runtime::removePauseListener(int id) {
    std::erase_if(pauseListeners_, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
