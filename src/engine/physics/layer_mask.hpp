#pragma once
// A set of the 32 object layers, for ray casts and scene fields. Scene files
// write it as an integer bit mask or as a list of layer names:
//   "targetLayerMask": ["Enemy", "Ground"]

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/scene/field_codec.hpp"
#include "engine/scene/layers.hpp"

namespace engine {

struct LayerMask {
    std::uint32_t bits = 0xFFFFFFFFu;

    bool contains(int layer) const { return layer >= 0 && layer < kLayerCount && (bits >> layer & 1u); }
    // Unknown names add nothing; scene files are checked by the codec instead.
    static LayerMask of(std::initializer_list<std::string_view> names);
    static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

// What a ray cast tests when not told otherwise: everything but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};

template <>
struct FieldCodec<LayerMask> : PlainCodec<LayerMask> {
    static Status parse(const nlohmann::json& j, LayerMask& out, ParseContext& ctx);
    static ojson dump(const LayerMask& v, const TypeRegistry& types);
};

}  // namespace engine
