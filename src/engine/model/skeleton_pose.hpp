#pragma once
// Posing a model's node tree: the rest pose from the file, clips sampled at a
// time into it, poses blended, and the model-space matrices and bone palette
// a pose gives. Plain functions over a Model; the animator glue decides which
// clips at which times and weights (render_model/model_pose.hpp).

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/model/model.hpp"

namespace engine {

struct NodePose {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
};

// Every node as the file places it.
void restPose(const Model& model, std::vector<NodePose>& out);

// Writes the clip's values at `time` (seconds, clamped to its keys) into the
// nodes it animates; the others keep what `pose` held. Root motion stays off:
// the skeleton's root keeps its rest position across the ground (X and Z;
// its height moves), since the character controller moves the body.
void sampleClip(const Model& model, const ModelClip& clip, float time, std::vector<NodePose>& pose);

// pose = mix(pose, other, weight) for every node, or only for the nodes
// `mask` marks when it is not empty.
void blendPose(std::vector<NodePose>& pose, const std::vector<NodePose>& other, float weight,
               const std::vector<bool>& mask = {});

// Marks the nodes a clip animates.
void clipMask(const Model& model, const ModelClip& clip, std::vector<bool>& mask);

// Model-space matrix of every node.
void nodeMatrices(const Model& model, const std::vector<NodePose>& pose, std::vector<glm::mat4>& out);

// The skin's palette: joint matrix × inverse bind matrix, one per joint.
void skinPalette(const Model& model, int skin, const std::vector<glm::mat4>& nodes, std::vector<glm::mat4>& out);

}  // namespace engine
