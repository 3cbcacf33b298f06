/*
 * Turns animation clips into matrices for drawing. Poses are vectors of local transforms parallel
 * to the model's nodes: restPose fills one, sampleClip overwrites the animated nodes, and
 * blendPose mixes two, optionally limited by a mask from clipMask. nodeMatrices then chains the
 * local transforms down the tree, and skinPalette combines its result with the bind matrices. No
 * state is kept between calls; the caller owns each buffer and passes it on.
 */
#include "engine/model/skeleton_pose.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// The key pair around `t` and the fraction between them.
struct Span {
    // Equal a and b mean no interpolation: the time lies at or beyond an end, or there are fewer
    // than two keys.
    std::size_t a = 0, b = 0;
    float f = 0, dt = 0;
};

// Expects ascending times. With times 0, 1, 3 and t = 1.5 it gives a = 1, b = 2, dt = 2 and f =
// 0.25.
Span find(const std::vector<float>& times, float t) {
    Span s;
    if (times.size() < 2 || t <= times.front()) return s;
    if (t >= times.back()) {
        s.a = s.b = times.size() - 1;
        return s;
    }
    // The early returns leave t strictly between the first and last key, so upper_bound can return
    // neither begin nor end and b - 1 is valid. A t exactly on a key makes that key a, with f = 0.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    s.b = static_cast<std::size_t>(it - times.begin());
    s.a = s.b - 1;
    s.dt = times[s.b] - times[s.a];
    s.f = s.dt > 0 ? (t - times[s.a]) / s.dt : 0;
    return s;
}

// Needs at least one key, and three values per key for a cubic spline; sampleClip skips channels
// without times before calling.
glm::vec4 sample(const ClipChannel& c, float t) {
    const Span s = find(c.times, t);
    using I = ClipChannel::Interpolation;
    if (c.interpolation == I::CubicSpline) {
        // Keys are (in-tangent, value, out-tangent) triples.
        const glm::vec4 p0 = c.values[s.a * 3 + 1], p1 = c.values[s.b * 3 + 1];
        if (s.a == s.b) return p0;
        // The stored tangents are rates per second, so they are scaled by the key spacing to suit
        // a fraction running from 0 to 1.
        const glm::vec4 m0 = c.values[s.a * 3 + 2] * s.dt, m1 = c.values[s.b * 3] * s.dt;
        const float f = s.f, f2 = f * f, f3 = f2 * f;
        // Cubic Hermite blend: f = 0 gives exactly p0 and f = 1 exactly p1. A rotation leaves here
        // unnormalised, which sampleClip corrects.
        return (2 * f3 - 3 * f2 + 1) * p0 + (f3 - 2 * f2 + f) * m0 + (-2 * f3 + 3 * f2) * p1 + (f3 - f2) * m1;
    }
    const glm::vec4 a = c.values[s.a], b = c.values[s.b];
    if (c.interpolation == I::Step || s.a == s.b) return a;
    if (c.path == ClipChannel::Path::Rotation) {
        // glm's quaternion constructor takes w first, while the keys store x, y, z, w. slerp goes
        // the shorter way round even when the two keys have opposite signs.
        const glm::quat q = glm::slerp(glm::quat(a.w, a.x, a.y, a.z), glm::quat(b.w, b.x, b.y, b.z), s.f);
        return {q.x, q.y, q.z, q.w};
    }
    return a + (b - a) * s.f;
}

bool isSkeletonRoot(const Model& model, int node) {
    return std::find(model.skeletonRoots.begin(), model.skeletonRoots.end(), node) != model.skeletonRoots.end();
}

}  // namespace

void restPose(const Model& model, std::vector<NodePose>& out) {
    out.resize(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
        out[i] = {model.nodes[i].translation, model.nodes[i].rotation, model.nodes[i].scale};
}

void sampleClip(const Model& model, const ModelClip& clip, float time, std::vector<NodePose>& pose) {
    // A pose of the wrong size, such as a new empty vector, starts from rest; one of the right
    // size keeps its values, so clips can be layered.
    if (pose.size() != model.nodes.size()) restPose(model, pose);
    for (const ClipChannel& c : clip.channels) {
        if (c.node < 0 || static_cast<std::size_t>(c.node) >= pose.size() || c.times.empty()) continue;
        NodePose& p = pose[static_cast<std::size_t>(c.node)];
        const glm::vec4 v = sample(c, time);
        switch (c.path) {
            case ClipChannel::Path::Translation: {
                p.translation = glm::vec3(v);
                if (isSkeletonRoot(model, c.node)) {
                    // A root resting at (0, 1, 0) with a key of (2, 1.3, 5) ends at (0, 1.3, 0).
                    const glm::vec3 rest = model.nodes[static_cast<std::size_t>(c.node)].translation;
                    p.translation.x = rest.x;
                    p.translation.z = rest.z;
                }
                break;
            }
            case ClipChannel::Path::Rotation: {
                const glm::quat q(v.w, v.x, v.y, v.z);
                const float len = glm::length(q);
                // Interpolated spline values are not unit length, and a near-zero one has no
                // direction to normalise, so it becomes the identity.
                p.rotation = len > 1e-6f ? q / len : glm::quat(1, 0, 0, 0);
                break;
            }
            case ClipChannel::Path::Scale: p.scale = glm::vec3(v); break;
        }
    }
}

void blendPose(std::vector<NodePose>& pose, const std::vector<NodePose>& other, float weight, const std::vector<bool>& mask) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    if (w <= 0) return;
    const std::size_t n = std::min(pose.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        // An empty mask admits every node, but a mask shorter than the pose excludes the nodes
        // beyond its end.
        if (!mask.empty() && (i >= mask.size() || !mask[i])) continue;
        NodePose& p = pose[i];
        const NodePose& o = other[i];
        if (w >= 1) {
            p = o;
            continue;
        }
        p.translation = glm::mix(p.translation, o.translation, w);
        p.rotation = glm::slerp(p.rotation, o.rotation, w);
        p.scale = glm::mix(p.scale, o.scale, w);
    }
}

void clipMask(const Model& model, const ModelClip& clip, std::vector<bool>& mask) {
    mask.assign(model.nodes.size(), false);
    for (const ClipChannel& c : clip.channels)
        if (c.node >= 0 && static_cast<std::size_t>(c.node) < mask.size()) mask[static_cast<std::size_t>(c.node)] = true;
}

void nodeMatrices(const Model& model, const std::vector<NodePose>& pose, std::vector<glm::mat4>& out) {
    // Nodes not reached from a parentless node keep the identity, as all do when the pose does not
    // match the model.
    out.assign(model.nodes.size(), glm::mat4(1.0f));
    if (pose.size() != model.nodes.size()) return;
    // From the roots down, so a parent is done before its children (the file may list them in any order).
    std::vector<int> stack;
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
        if (model.nodes[i].parent < 0) stack.push_back(static_cast<int>(i));
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const NodePose& p = pose[static_cast<std::size_t>(i)];
        // Scale applies first, then rotation, then translation.
        const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), p.translation) * glm::mat4_cast(p.rotation), p.scale);
        const int parent = model.nodes[static_cast<std::size_t>(i)].parent;
        out[static_cast<std::size_t>(i)] = parent >= 0 ? out[static_cast<std::size_t>(parent)] * local : local;
        for (int c : model.nodes[static_cast<std::size_t>(i)].children) stack.push_back(c);
    }
}

// An out-of-range skin gives an empty palette. `nodes` must come from nodeMatrices for the same
// model, and the skin needs an inverse bind matrix for each joint. The inverse bind matrix acts
// first, taking a vertex from its bind position into the joint's space.
void skinPalette(const Model& model, int skin, const std::vector<glm::mat4>& nodes, std::vector<glm::mat4>& out) {
    out.clear();
    if (skin < 0 || static_cast<std::size_t>(skin) >= model.skins.size()) return;
    const ModelSkin& s = model.skins[static_cast<std::size_t>(skin)];
    out.resize(s.joints.size());
    for (std::size_t j = 0; j < s.joints.size(); ++j)
        out[j] = nodes[static_cast<std::size_t>(s.joints[j])] * s.inverseBind[j];
}

}  // namespace engine
