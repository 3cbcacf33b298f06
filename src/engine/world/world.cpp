#include "engine/world/world.hpp"

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/logger.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/sdk/sdk_services.hpp"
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
      device_(std::make_unique<Device>(DeviceProfile::defaults())),
      sdk_(std::make_unique<sdk::SdkServices>()) {
    setTypeCatalog(*types_);
    device_->setJournal(&journal());
    setPrefs(PrefsStore::inMemory());
}

World::~World() {
    shutdown();
    serviceTicks_.clear();
    adSdks_ = {};
    tweens_->killAll();
    sdk_.reset();  // back ends may hold callbacks into game code; join their threads now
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

void World::tweenPass(double unscaledDelta, double delta) {
    sdk_->mainThread->drain(time().realtimeSinceStartup(),
                            [this](const char* what) { logger().exception(std::string(what) + " (in an SDK callback)"); });
    tickServices();
    tweens_->update(unscaledDelta, delta);
}

int World::addServiceTick(std::function<void()> tick) {
    int id = nextServiceTick_++;
    serviceTicks_.emplace_back(id, std::move(tick));
    return id;
}

void World::removeServiceTick(int id) {
    for (auto& t : serviceTicks_)
        if (t.first == id) t.second = nullptr;  // dropped after the walk, if one is on
    if (!tickingServices_) std::erase_if(serviceTicks_, [](const auto& t) { return !t.second; });
}

// By index, without a copy (this runs every frame): a tick may add ticks,
// which wait for the next walk, or remove them, which are skipped.
void World::tickServices() {
    tickingServices_ = true;
    const std::size_t n = serviceTicks_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (auto tick = serviceTicks_[i].second) tick();  // a copy: the tick may grow the list
    tickingServices_ = false;
    std::erase_if(serviceTicks_, [](const auto& t) { return !t.second; });
}

// Every Runtime is a World (Runtime's constructor is only reachable from
// here), so the object system's back-reference can be handed out as one.
World& GameObject::world() const { return static_cast<World&>(runtime_); }
World& Component::world() const { return static_cast<World&>(owner_->runtime()); }

}  // namespace engine
