#pragma once
// Base of the game's self-creating singleton components:
//
//   class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> { ... };
//   AnalyticsManager::Instance()->...;
//
// Instance() returns the registered T, else the first T in the loaded scenes,
// else a new object named after T's registered type with a T on it. The
// registered one survives scene loads; a later duplicate destroys its own
// object when it wakes. A derived awake() that overrides this one calls it
// first.

#include <string>
#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"
#include "engine/scene/type_registry.hpp"

namespace parkour {

template <class T>
class GenericSingletonClass : public engine::Component {
public:
    static T* Instance() {
        if (!instance) {
            engine::World* w = engine::World::current();
            if (!w) return nullptr;
            if (T* found = w->findObjectOfType<T>()) {
                instance = found;
            } else {
                const engine::TypeInfo* info = w->types().template find<T>();
                std::string name = info ? info->name() : std::string(typeid(T).name());
                // Registers itself in awake, which runs inside addComponent.
                T* made = w->createObject(std::move(name))->template addComponent<T>();
                if (!instance) instance = made;
            }
        }
        return instance.get();
    }

    void awake() override {
        world().dontDestroyOnLoad(&gameObject());
        if (instance && instance.get() != this) {
            world().destroy(&gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }

protected:
    static inline engine::Handle<T> instance;
};

}  // namespace parkour
