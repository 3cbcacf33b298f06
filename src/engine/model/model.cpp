/*
 * Looks up a Model's clips, materials and nodes by exact, case-sensitive name with linear scans in
 * which the first of several equal names wins, picks the main skin, and joins the problems into
 * one line.
 */
#include "engine/model/model.hpp"

namespace engine {

int Model::clipIndex(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

int Model::materialIndex(std::string_view name) const {
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return static_cast<int>(i);
    return -1;
}

int Model::nodeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// A node needs both a mesh and a skin to count; the skin's usable flag is not consulted.
int Model::mainSkin() const {
    for (const ModelNode& n : nodes)
        if (n.mesh >= 0 && n.skin >= 0) return n.skin;
    return -1;
}

std::string Model::describeProblems() const {
    std::string text = source + ": ";
    for (std::size_t i = 0; i < problems.size(); ++i) text += (i ? "; " : "") + problems[i];
    if (broken()) text += " (drawn as a capsule)";
    return text;
}

}  // namespace engine
