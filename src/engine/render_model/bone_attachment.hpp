#pragma once
// Keeps its object on a bone of a model: a laser's muzzle or a rocket
// launcher in a character's hand. The object is a child (at any depth) of the
// object whose Renderer draws the model; each late update, after the
// character's animator has advanced (the scene creates it first), it is
// placed at the bone's pose with its authored local position and rotation as
// the offset from the bone. Everything under it follows through the
// transform hierarchy, so game code reads the muzzle's world position as
// usual, headless too: asking for the bone is what makes a headless run
// compute that character's pose at all.
//
// A bone the model does not have, or no model above the object, is one
// warning naming both; the object then stays where it was authored.
//
// Scene fields: "bone" (the node's name in the glTF file).

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Renderer;

class BoneAttachment : public Component {
public:
    std::string bone;

    // Places the object now (lateUpdate does this every frame); false when
    // there is no such bone to follow.
    bool follow();

    void awake() override;
    void lateUpdate() override;

private:
    Renderer* findModel() const;
    glm::vec3 offsetPosition_{0.0f};
    glm::quat offsetRotation_{1, 0, 0, 0};
    const void* model_ = nullptr;
    int node_ = -1;
    bool warned_ = false;
};

}  // namespace engine
