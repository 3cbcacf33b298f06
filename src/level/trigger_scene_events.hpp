#pragma once
// The general bridge from a trigger volume to scene-authored calls: when an
// object tagged `playerTag` enters, onTriggerEnter runs and then
// onTriggerEnterWithObject with the entering object; when it leaves,
// onTriggerExit runs. Other tags are ignored. Levels bind their deaths
// (LevelManager.PlayerDead), boosts and animation triggers here.
//
// Scene fields: playerTag, onTriggerEnter, onTriggerExit,
// onTriggerEnterWithObject. (In C++ the lists carry an "Events" suffix: the
// plain names are the engine's trigger callbacks.)

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"

namespace engine {
class GameObject;
}

namespace parkour {

class TriggerSceneEvents : public engine::Component {
public:
    std::string playerTag = "Player";
    engine::EventList onTriggerEnterEvents;
    engine::EventList onTriggerExitEvents;
    engine::BasicEventList<engine::GameObject*> onTriggerEnterWithObject;

    void onTriggerEnter(const engine::Collider& other) override;
    void onTriggerExit(const engine::Collider& other) override;
};

}  // namespace parkour
