#pragma once
// The engine's fixed layer table. Scene files may name a layer or give its
// number (0..31); numbers without a name are free for later use.

#include <optional>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

struct LayerName {
    int index;
    std::string_view name;
};

inline constexpr LayerName kLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
    {8, "Player"},  {9, "Enemy"},         {10, "Ground"},
};

constexpr std::optional<int> layerByName(std::string_view name) {
    for (const auto& l : kLayers)
        if (l.name == name) return l.index;
    return std::nullopt;
}

// Empty for a number without a name.
constexpr std::string_view layerName(int index) {
    for (const auto& l : kLayers)
        if (l.index == index) return l.name;
    return {};
}

}  // namespace engine
