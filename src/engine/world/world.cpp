#include "engine/world/world.hpp"

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/logger.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

namespace {
thread_local World* currentWorld = nullptr;
}  // namespace

World::World()
    : types_(std::make_unique<TypeRegistry>()),
      tweens_(std::make_unique<TweenManager>()),
      random_(std::make_unique<Random>(0)),
      device_(std::make_unique<Device>(DeviceProfile::defaults())) {
    setTypeCatalog(*types_);
    setPrefs(PrefsStore::inMemory());
}

World::~World() {
    shutdown();
    tweens_->killAll();
    if (currentWorld == this) {
        currentWorld = nullptr;
        setCurrentLogger(nullptr);
    }
}

void World::setPrefs(std::unique_ptr<PrefsStore> p) {
    prefs_ = std::move(p);
    if (!prefs_) prefs_ = PrefsStore::inMemory();
    prefs_->setObserver(journalObserver(journal()));
}

void World::makeCurrent() {
    currentWorld = this;
    setCurrentLogger(&logger());
}

World* World::current() { return currentWorld; }

void World::tweenPass(double unscaledDelta, double delta) { tweens_->update(unscaledDelta, delta); }

// Every Runtime is a World (Runtime's constructor is only reachable from
// here), so the object system's back-reference can be handed out as one.
World& GameObject::world() const { return static_cast<World&>(runtime_); }
World& Component::world() const { return static_cast<World&>(owner_->runtime()); }

}  // namespace engine
