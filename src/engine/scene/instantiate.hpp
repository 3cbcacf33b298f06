#pragma once
// New objects from templates or from existing objects, at run time. The new
// tree is built inert, then activated inside the call: for an active result
// the created and enabled callbacks have run when instantiate returns, and the
// start callbacks run later, before the next update (the world sees to that).
//
// With a position and rotation the new root is placed there in world space;
// without, it keeps the template's (or original's) own local placement, under
// `parent` when given. New roots go into the active scene (or the parent's).

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/result.hpp"
#include "engine/scene/template_ref.hpp"

namespace engine {

class Runtime;

Result<GameObject*> instantiate(Runtime& world, const TemplateRef& ref, glm::vec3 position, glm::quat rotation,
                                GameObject* parent = nullptr);
Result<GameObject*> instantiate(Runtime& world, const TemplateRef& ref, GameObject* parent = nullptr);
// A template by its path under the data root (read once per world).
Result<GameObject*> instantiate(Runtime& world, std::string_view templatePath, glm::vec3 position, glm::quat rotation,
                                GameObject* parent = nullptr);
Result<GameObject*> instantiate(Runtime& world, std::string_view templatePath, GameObject* parent = nullptr);

// A copy of `original` and everything below it. Components are copied through
// their registered fields (an unregistered component type is an error and
// nothing is made); references to objects and components inside the copied
// tree point into the copy, references outside it stay as they are. Run-time
// event listeners are not copied.
Result<GameObject*> instantiate(Runtime& world, const GameObject& original, glm::vec3 position, glm::quat rotation,
                                GameObject* parent = nullptr);
Result<GameObject*> instantiate(Runtime& world, const GameObject& original, GameObject* parent = nullptr);

}  // namespace engine
