#include "level/trigger_scene_events.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"

namespace parkour {

void TriggerSceneEvents::onTriggerEnter(const engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.compareTag(playerTag)) return;
    // The entering object may be destroyed by the first list; the handle says so.
    engine::Handle<engine::GameObject> entering(&o);
    onTriggerEnterEvents.invoke();
    if (entering) onTriggerEnterWithObject.invoke(entering.get());
}

void TriggerSceneEvents::onTriggerExit(const engine::Collider& other) {
    if (other.gameObject().compareTag(playerTag)) onTriggerExitEvents.invoke();
}

}  // namespace parkour
