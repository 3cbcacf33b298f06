/*
 * Keeps an object placed on a named bone of the nearest model above it in the hierarchy. The local
 * position and rotation it had on waking become its offset from the bone, and each late update
 * recomputes its world transform from the model's current pose.
 */
#include "engine/render_model/bone_attachment.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/transform.hpp"
#include "engine/render_model/model_pose.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/world/world.hpp"

namespace engine {

// Must run before the first follow, which overwrites the transform these offsets come from.
void BoneAttachment::awake() {
    offsetPosition_ = transform().localPosition();
    offsetRotation_ = transform().localRotation();
}

Renderer* BoneAttachment::findModel() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().getComponent<Renderer>(); r && !r->destroyed() && r->model) return r;
    return nullptr;
}

bool BoneAttachment::follow() {
    Renderer* r = findModel();
    // The bone name is looked up only when the model changes, which also allows one new warning.
    if (r && r->model.get() != model_) {
        model_ = r->model.get();
        node_ = r->model->nodeIndex(bone);
        warned_ = false;
    }
    if (!r || node_ < 0) {
        if (!warned_) {
            warned_ = true;
            world().logger().warning("BoneAttachment on \"" + gameObject().path() + "\": " +
                                     (r ? r->model->source + " has no bone \"" + bone + "\""
                                        : std::string("no model above it to find bone \"") + bone + "\" in"));
        }
        return false;
    }
    const ModelPose* pose = r->pose();
    // No pose yet: leave the transform alone, without a warning.
    if (!pose || static_cast<std::size_t>(node_) >= pose->nodes().size()) return false;
    const glm::mat4 world = r->transform().localToWorldMatrix() * pose->nodes()[static_cast<std::size_t>(node_)];
    // Rotation without the bone's and the model's scale.
    glm::mat3 axes(world);
    for (int c = 0; c < 3; ++c) {
        const float len = glm::length(axes[c]);
        // Written as a negation so NaN is refused along with zero-length axes.
        if (!(len > 1e-9f)) return false;
        axes[c] /= len;
    }
    // The offset goes through the full matrix, so scale stretches it: 0.1 under a scale of 2 lands
    // 0.2 away.
    transform().setPosition(glm::vec3(world * glm::vec4(offsetPosition_, 1)));
    transform().setRotation(glm::quat_cast(axes) * offsetRotation_);
    return true;
}

void BoneAttachment::lateUpdate() { follow(); }

}  // namespace engine
