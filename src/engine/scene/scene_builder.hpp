#pragma once
// Builds checked scene and template documents into a world, inert: every
// object and component first, then plain field values, then the fields that
// name other objects. The world activates the result (Runtime::activateBuilt).

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/scene/scene_document.hpp"

namespace engine {

class Runtime;

// The scene's root objects, in file order.
std::vector<GameObject*> buildScene(Runtime& world, const SceneDocument& doc, SceneId scene);
// The template's root, under `parent` (or a root of `scene` when null), with
// the template's own local placement; the caller places and activates it.
GameObject* buildTemplate(Runtime& world, const TemplateDocument& doc, GameObject* parent, SceneId scene);

}  // namespace engine
