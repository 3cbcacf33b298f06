/*
 * Caches a model's pose and recomputes it when its inputs change. update compares the model,
 * controller, animator id and revision (or, for a looped clip, its time) with the previous call,
 * then builds local node poses in base_, either from that one clip or layer by layer through
 * compute. finish turns base_ into node matrices and skin palettes. The layer buffers and masks
 * are scratch members reused between calls, and the lookups in clips_ hold for one pair of model
 * and controller only.
 */
#include "engine/render_model/model_pose.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/logger.hpp"

namespace engine {

void ModelPose::update(const ModelRef& model, const Animator* animator, Logger* logger, std::string_view autoClip,
                       double time) {
    if (!model) return;
    if (animator && !animator->controller) animator = nullptr;
    if (!animator && !autoClip.empty()) {
        const int clip = model->clipIndex(autoClip);
        if (clip >= 0) {
            if (model.get() == model_ && clip == autoClip_ && time == autoTime_ && !nodes_.empty()) return;
            model_ = model.get();
            // The all-ones revision matches neither the 0 used without an animator nor an ordinary
            // animator revision, so leaving the loop recomputes the pose instead of keeping the
            // last looped one.
            controller_ = nullptr;
            animatorId_ = 0;
            revision_ = ~std::uint64_t(0);
            autoClip_ = clip;
            autoTime_ = time;
            ++computed_;
            const ModelClip& c = model->clips[static_cast<std::size_t>(clip)];
            restPose(*model, base_);
            // A 2 s clip at game time 5 samples at 1 s. The remainder is taken in double, before
            // narrowing, so a long running time does not cost precision. A clip without length
            // samples at 0.
            sampleClip(*model, c, c.duration > 0 ? static_cast<float>(std::fmod(time, static_cast<double>(c.duration))) : 0,
                       base_);
            finish(*model);
            return;
        }
        if (logger && std::find(warned_.begin(), warned_.end(), std::string(autoClip)) == warned_.end()) {
            warned_.emplace_back(autoClip);
            logger->warning(model->source + ": has no clip \"" + std::string(autoClip) + "\" to loop");
        }
    }
    // No found clip has index -1, so coming back to a loop recomputes even at an unchanged time.
    autoClip_ = -1;
    const void* controller = animator ? animator->controller.get() : nullptr;
    const std::uint64_t id = animator ? static_cast<std::uint64_t>(animator->gameObject().instanceId()) : 0;
    const std::uint64_t revision = animator ? animator->revision() : 0;
    if (model.get() == model_ && controller == controller_ && id == animatorId_ && revision == revision_ &&
        !nodes_.empty())
        return;
    // The cached values index this model's clips by this controller's layers and states. A new
    // revision alone keeps them, since only what is playing has changed.
    if (model.get() != model_ || controller != controller_) clips_.clear();
    model_ = model.get();
    controller_ = controller;
    animatorId_ = id;
    revision_ = revision;
    compute(*model, animator, logger);
}

int ModelPose::clipFor(const Model& model, const Animator& animator, int layer, int state, Logger* logger) {
    const AnimatorController& ctl = *animator.controller;
    if (clips_.size() != ctl.layers.size()) {
        clips_.assign(ctl.layers.size(), {});
        for (std::size_t l = 0; l < ctl.layers.size(); ++l) clips_[l].assign(ctl.layers[l].states.size(), -2);
    }
    int& slot = clips_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    if (slot != -2) return slot;
    // Stored before the lookup, so an empty state is remembered as having no clip and is not
    // looked up again.
    slot = -1;
    const AnimatorState& st = ctl.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    if (st.clip < 0) return slot;  // an empty state holds the pose below it
    const std::string& name = ctl.clips[static_cast<std::size_t>(st.clip)].name;
    slot = model.clipIndex(name);
    if (slot < 0 && logger && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        std::string have;
        for (const ModelClip& c : model.clips) have += (have.empty() ? "" : ", ") + c.name;
        logger->warning(model.source + ": has no clip \"" + name + "\" for the animator on \"" +
                        animator.gameObject().path() + "\" (clips: " + (have.empty() ? "none" : have) + ")");
    }
    return slot;
}

void ModelPose::sampleState(const Model& model, const Animator& animator, int layer, int state, float time,
                            std::vector<NodePose>& into, Logger* logger) {
    // Without a clip, both the target pose and mask_ stay untouched, so the pose from the layers
    // below shows through.
    const int clip = clipFor(model, animator, layer, state, logger);
    if (clip < 0) return;
    const ModelClip& mc = model.clips[static_cast<std::size_t>(clip)];
    const AnimatorState& st =
        animator.controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    const bool loop = animator.controller->clips[static_cast<std::size_t>(st.clip)].loop;
    float t = std::max(time, 0.0f);
    // The loop flag comes from the controller's clip but the length from the model's. With a 2 s
    // model clip at state time 5, a looping state samples at 1 s and any other holds at 2 s.
    if (mc.duration > 0) t = loop ? std::fmod(t, mc.duration) : std::min(t, mc.duration);
    else t = 0;
    sampleClip(model, mc, t, into);
    clipMask(model, mc, clipMask_);
    // Added to the mask rather than replacing it: during a cross-fade both states are sampled, and
    // nodes moved by either one must reach the layers below.
    for (std::size_t i = 0; i < mask_.size() && i < clipMask_.size(); ++i) mask_[i] = mask_[i] || clipMask_[i];
}

void ModelPose::compute(const Model& model, const Animator* animator, Logger* logger) {
    ++computed_;
    restPose(model, base_);
    const bool animated = animator && animator->controller && !model.clips.empty();
    if (animated) {
        const int layers = animator->layerCount();
        for (int l = 0; l < layers; ++l) {
            const Animator::LayerPlayback p = animator->playback(l);
            const float weight = l == 0 ? 1.0f : p.weight;
            if (weight <= 0) continue;
            // A layer starts from the pose below it, so nodes its clips leave alone stay as they were.
            mask_.assign(model.nodes.size(), false);
            layer_ = base_;
            sampleState(model, *animator, l, p.state, p.time, layer_, logger);
            // The blend goes from the state being left towards the current one, so a fade of 0.25
            // is a quarter of the current state. The result lands in scratch_, and the swap puts
            // it back in layer_ without a copy.
            if (p.previousState >= 0 && p.fade < 1) {
                scratch_ = base_;
                sampleState(model, *animator, l, p.previousState, p.previousTime, scratch_, logger);
                blendPose(scratch_, layer_, p.fade);
                layer_.swap(scratch_);
            }
            // The base layer has full weight and started as a copy of base_, so it can replace it
            // whole. Higher layers change only the nodes marked in mask_.
            if (l == 0) base_.swap(layer_);
            else blendPose(base_, layer_, weight, mask_);
        }
    }
    finish(model);
}

void ModelPose::finish(const Model& model) {
    // The node matrices come first because the palettes are built from them. An unusable skin gets
    // its palette cleared, so no matrices of an earlier model remain.
    nodeMatrices(model, base_, nodes_);
    palettes_.resize(model.skins.size());
    for (std::size_t s = 0; s < model.skins.size(); ++s) {
        if (model.skins[s].usable) skinPalette(model, static_cast<int>(s), nodes_, palettes_[s]);
        else palettes_[s].clear();
    }
}

const std::vector<glm::mat4>& ModelPose::palette(int skin) const {
    // Static, so the reference returned for a skin index out of range stays valid.
    static const std::vector<glm::mat4> none;
    return skin >= 0 && static_cast<std::size_t>(skin) < palettes_.size() ? palettes_[static_cast<std::size_t>(skin)] : none;
}

}  // namespace engine
