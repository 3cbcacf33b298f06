/*
 * Puts a motionless copy of the player character into the menu and offers its skin switcher to
 * other screens. start makes the copy at this object's position and rotation, looks up the
 * switcher, and then turns off the parts that would move or animate it. When there is no prefab or
 * the copy cannot be made, a warning is logged and previewSwitcher stays empty, so its users must
 * check it.
 */
#include "menu/menu_character_preview.hpp"

#include "engine/animation/animator.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/character/character_body.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/instantiate.hpp"

namespace parkour {

void MenuCharacterPreview::start() {
    if (!playerCharacterPrefab) {
        runtime().logger().warning("MenuCharacterPreview '" + gameObject().path() +
                                   "' has no playerCharacterPrefab: no preview");
        return;
    }
    auto made = engine::instantiate(runtime(), playerCharacterPrefab, transform().position(), transform().rotation(),
                                    &gameObject());
    if (!made.ok()) {
        runtime().logger().warning("MenuCharacterPreview '" + gameObject().path() + "': " + made.error().message);
        return;
    }
    engine::GameObject& copy = *made.value();
    CharacterSkinSwitcher* s = copy.getComponent<CharacterSkinSwitcher>();
    // The switcher may sit on the root or deeper down; the root is tried first.
    if (!s) s = copy.getComponentInChildren<CharacterSkinSwitcher>(true);
    previewSwitcher = s;
    DisableGameplay(copy);
    DisableAnimators(copy);
}

// Looks at the copy's root only, and skips whichever of these components it lacks.
void MenuCharacterPreview::DisableGameplay(engine::GameObject& copy) {
    if (auto* actor = copy.getComponent<engine::CharacterActor>()) actor->setEnabled(false);
    if (auto* body = copy.getComponent<engine::CharacterBody>()) body->setEnabled(false);
    if (auto* rb = copy.getComponent<engine::Rigidbody>()) {
        // The rigidbody stays but becomes kinematic, so forces and collisions no longer move it.
        rb->useGravity = false;
        rb->isKinematic = true;
    }
}

void MenuCharacterPreview::DisableAnimators(engine::GameObject& copy) {
    for (engine::Animator* a : copy.getComponentsInChildren<engine::Animator>(true)) a->setEnabled(false);
}

}  // namespace parkour
