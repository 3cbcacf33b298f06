#pragma once
// A renderer: what draws an object's mesh with a material. Headless it is a
// model the window's renderer draws later; the game reads and fades its
// material colour.
//
// Scene fields: "material" (the shared material: a file under data/, inline,
// or null), "castShadows", "mesh" (a built-in mesh: Cube, Sphere, Capsule,
// Cylinder, Plane; Cube when absent), "model" (a glTF file under data/ drawn
// instead of the built-in mesh, or null).
//
// A model is drawn through the object's transform in its own materials,
// tinted by this renderer's "_Color" (white leaves them as authored). A
// skinned model is posed by the Animator on this object, or else on the
// nearest ancestor that has one: each animator state plays the model's clip
// of the same name as the state's clip (model_pose.hpp). Scene fields for
// models: "clip" and "recolor" (below).

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/model/model.hpp"
#include "engine/render_model/material.hpp"

namespace engine {

class Animator;
class ModelPose;

// The built-in meshes, each centred on its object and drawn through the
// object's transform (scale included): a unit cube; a sphere of diameter 1; a
// capsule and a cylinder 1 across and 2 tall along Y; a plane 10 × 10 in XZ
// facing +Y.
enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Plane };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    MaterialRef sharedMaterial;
    bool castShadows = true;
    MeshKind mesh = MeshKind::Cube;
    ModelRef model;  // drawn instead of `mesh` when set; a broken one draws the capsule
    // A clip of the model that loops on game time while no animator drives
    // it (lava's flow, a flag's wave): pieces that only ever play one clip
    // need no controller. Empty: none.
    std::string clip;
    // The glTF material whose base colour this renderer's "_Color" replaces
    // (the police uniform's "Uniform", repainted with the player's colour);
    // the rest of the model keeps its own. Empty: "_Color" tints the whole model.
    std::string recolor;

    // This renderer's own material: made as a copy of the shared one on first
    // call (or an empty one when there is none) and kept from then on.
    Material& material();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // The material drawn: the own copy when there is one, else the shared one (may be null).
    const Material* drawnMaterial() const { return own_ ? own_.get() : sharedMaterial.get(); }

    // Replaces the model (from code), with the same one warning as a scene's.
    void setModel(ModelRef m);
    // The animator that poses the model: on this object or the nearest ancestor (null for none).
    Animator* poseDriver() const;
    // The model's pose as its animator stands now, computed when asked (the
    // headless run asks only for bone attachments) and kept until the
    // animator moves on; null without a usable model.
    const ModelPose* pose();

    void awake() override;
    void start() override;

private:
    void warnAboutModel();
    MaterialRef own_;
    std::unique_ptr<ModelPose> pose_;
};

}  // namespace engine
