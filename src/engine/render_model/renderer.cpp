/*
 * Gives a renderer its own material on demand, finds the animator that drives its model and keeps
 * the resulting pose. Warnings about a model go through one record per world, shared by its
 * renderers, so each model is reported once for its problems and once for a missing skin.
 */
#include "engine/render_model/renderer.hpp"

#include <set>

#include "engine/animation/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render_model/model_pose.hpp"
#include "engine/world/world.hpp"

namespace engine {

namespace {
// The models of a world already warned about: one warning a file, however
// many renderers name it.
struct ModelWarnings {
    explicit ModelWarnings(World&) {}
    std::set<const Model*> warned, unskinned;
};
}  // namespace

Renderer::Renderer() = default;
// Defined here because destroying `pose_` needs the complete ModelPose, which the header only
// forward-declares.
Renderer::~Renderer() = default;

Material& Renderer::material() {
    if (!own_) {
        own_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        own_->instance = true;
        // With a source left in place, the material codec would write the shared file's path
        // instead of this copy's colours.
        own_->source.clear();
        own_->name += " (Instance)";
    }
    return *own_;
}

void Renderer::setModel(ModelRef m) {
    model = std::move(m);
    pose_.reset();
    warnAboutModel();
}

void Renderer::awake() { warnAboutModel(); }

void Renderer::start() {
    // A character's model exported without its armature: the animator's
    // clips can move whole meshes at most, never bend them.
    if (!model || model->broken() || model->mainSkin() >= 0) return;
    Animator* a = poseDriver();
    // The insert comes last, so a renderer without a controlled animator does not use up the
    // model's one warning.
    if (!a || !a->controller || !world().service<ModelWarnings>().unskinned.insert(model.get()).second) return;
    world().logger().warning(model->source + ": has no skin, so the animator on \"" + a->gameObject().path() +
                             "\" cannot bend it (drawn rigid)");
}

void Renderer::warnAboutModel() {
    if (!model || model->problems.empty()) return;
    if (!world().service<ModelWarnings>().warned.insert(model.get()).second) return;
    world().logger().warning(model->describeProblems());
}

Animator* Renderer::poseDriver() const {
    // Starts at this object, so the nearest animator wins; a destroyed one is passed over and the
    // search goes on upwards.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* a = t->gameObject().getComponent<Animator>(); a && !a->destroyed()) return a;
    return nullptr;
}

const ModelPose* Renderer::pose() {
    if (!model || model->broken()) return nullptr;
    if (!pose_) pose_ = std::make_unique<ModelPose>();
    // The driver is looked up on each call, so a changed parent or a destroyed animator is
    // noticed.
    pose_->update(model, poseDriver(), &world().logger(), clip, world().time().time());
    return pose_.get();
}

}  // namespace engine
