// libFuzzer target: the glTF model loader on any bytes (.glb when they start
// with "glTF", glTF JSON otherwise). It must give a model, broken or not,
// never crash; a model it keeps must hold together: indices within their
// vertices, skinned vertices within their skin's joints, and a pose of its
// every clip computed from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/model/gltf_loader.hpp"
#include "engine/model/skeleton_pose.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No folder the input may name files in: buffers and images must be inline.
    static const std::filesystem::path nowhere = "/nonexistent-parkour-fuzz";
    auto model = engine::loadModelBytes(data, size, "fuzz.glb", nowhere, nowhere);
    if (!model) std::abort();
    if (model->broken()) {
        if (model->problems.empty()) std::abort();
        return 0;
    }
    for (const auto& mesh : model->meshes)
        for (const auto& prim : mesh.primitives)
            for (std::uint32_t i : prim.indices)
                if (i >= prim.vertices.size()) std::abort();
    for (const auto& node : model->nodes) {
        if (node.mesh < 0 || node.skin < 0) continue;
        const auto& skin = model->skins[static_cast<std::size_t>(node.skin)];
        for (const auto& prim : model->meshes[static_cast<std::size_t>(node.mesh)].primitives) {
            if (!prim.skinned) continue;
            if (!skin.usable || skin.joints.size() > static_cast<std::size_t>(engine::kMaxPaletteJoints)) std::abort();
            for (const auto& v : prim.vertices)
                for (int c = 0; c < 4; ++c)
                    if (v.weights[c] > 0 && v.joints[static_cast<std::size_t>(c)] >= skin.joints.size()) std::abort();
        }
    }
    std::vector<engine::NodePose> pose;
    std::vector<glm::mat4> nodes, palette;
    engine::restPose(*model, pose);
    for (const auto& clip : model->clips) {
        engine::sampleClip(*model, clip, clip.duration * 0.5f, pose);
        engine::sampleClip(*model, clip, clip.duration + 1, pose);
    }
    engine::nodeMatrices(*model, pose, nodes);
    for (std::size_t s = 0; s < model->skins.size(); ++s)
        if (model->skins[s].usable) engine::skinPalette(*model, static_cast<int>(s), nodes, palette);
    return 0;
}
