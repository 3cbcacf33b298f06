#pragma once
// A model posed by an Animator: what the window skins with and bone
// attachments follow. Layer by layer, the state playing samples the model's
// clip named like the state's controller clip at the state's time (wrapped by
// the model clip's length when the controller clip loops, held at its end
// otherwise); while a transition cross-fades, the state it leaves is sampled
// too and mixed out over the transition's duration. Layers above the base
// override the nodes their clips animate, by the layer's weight.
//
// A state whose clip the model lacks leaves the nodes where the layers below
// put them (the rest pose on the base layer), with one warning naming the
// model and the clip. Without an animator, the rest pose. Clips move the
// nodes of meshes without a skin too (rigid parts, props).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/model/model.hpp"
#include "engine/model/skeleton_pose.hpp"

namespace engine {

class Animator;
class Logger;

class ModelPose {
public:
    // Recomputes the pose when the model, the animator or what it plays
    // changed since the last call. `logger` (may be null) takes the warnings.
    // Without an animator (or one with no controller), `autoClip` loops at
    // game time `time` when the model has it.
    void update(const ModelRef& model, const Animator* animator, Logger* logger, std::string_view autoClip = {},
                double time = 0);

    // Model-space matrix of every node, and a skin's palette (one matrix a
    // joint: joint × inverse bind; empty for an unusable skin).
    const std::vector<glm::mat4>& nodes() const { return nodes_; }
    const std::vector<glm::mat4>& palette(int skin) const;
    // How often the pose was computed (tests check that an unchanged
    // animator costs nothing).
    int computed() const { return computed_; }

private:
    void compute(const Model& model, const Animator* animator, Logger* logger);
    void finish(const Model& model);  // matrices and palettes from base_
    int clipFor(const Model& model, const Animator& animator, int layer, int state, Logger* logger);
    void sampleState(const Model& model, const Animator& animator, int layer, int state, float time,
                     std::vector<NodePose>& into, Logger* logger);

    const Model* model_ = nullptr;
    const void* controller_ = nullptr;
    std::uint64_t animatorId_ = 0, revision_ = ~std::uint64_t(0);
    double autoTime_ = -1;
    int autoClip_ = -1;
    // By layer and state: the model clip it plays (-1 none, -2 not looked up yet).
    std::vector<std::vector<int>> clips_;
    std::vector<std::string> warned_;
    std::vector<NodePose> base_, layer_, scratch_;
    std::vector<bool> mask_, clipMask_;
    std::vector<glm::mat4> nodes_;
    std::vector<std::vector<glm::mat4>> palettes_;
    int computed_ = 0;
};

}  // namespace engine
