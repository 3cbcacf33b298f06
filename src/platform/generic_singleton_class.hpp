#pragma once
// Base of the game's self-creating singleton components: the first one
// registers itself and survives scene loads; later duplicates remove their
// object. Instance() finds one in the loaded scenes, or makes one on an
// object named T::kTypeName.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/world/world.hpp"

namespace parkour {

template <class T>
class GenericSingletonClass : public engine::Component {
public:
    static inline engine::Handle<T> instance;

    static T* Instance() {
        if (!instance) {
            engine::World* w = engine::World::current();
            if (!w) return nullptr;
            if (T* found = w->findObjectOfType<T>()) {
                instance = found;
            } else {
                engine::GameObject* o = w->createObject(T::kTypeName);
                instance = o->addComponent<T>();
            }
        }
        return instance.get();
    }

    void awake() override { Awake(); }
    // The creation step; derived classes may extend it.
    virtual void Awake() {
        world().dontDestroyOnLoad(&gameObject());
        if (instance && instance.get() != static_cast<T*>(this)) {
            world().destroy(&gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }
};

}  // namespace parkour
