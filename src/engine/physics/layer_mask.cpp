/*
 * Converts layer masks between bits, layer names and JSON, where a mask is either an integer or a
 * list of names.
 */
#include "engine/physics/layer_mask.hpp"

#include <string>

namespace engine {

LayerMask LayerMask::of(std::initializer_list<std::string_view> names) {
    LayerMask m{0};
    for (auto n : names)
        if (auto l = layerByName(n)) m.bits |= 1u << *l;
    return m;
}

Status FieldCodec<LayerMask>::parse(const nlohmann::json& j, LayerMask& out, ParseContext&) {
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        // Spans both the signed and the unsigned 32-bit range, so -1 and 4294967295 are both
        // accepted and the cast below gives all 32 bits for either.
        if (v < -2147483648LL || v > 4294967295LL)
            return Error{"expected a 32-bit layer mask, got " + j.dump()};
        out.bits = static_cast<std::uint32_t>(v);
        return {};
    }
    if (!j.is_array()) return Error{"expected a layer mask (an integer or a list of layer names), got " + j.dump()};
    // A default mask has every bit set, so it must be cleared before names are added; an empty
    // list therefore selects no layer.
    out.bits = 0;
    for (const auto& n : j) {
        std::optional<int> l;
        if (n.is_string()) l = layerByName(n.get<std::string>());
        if (!l) {
            std::string names;
            for (const auto& k : kLayers) names += (names.empty() ? "\"" : ", \"") + std::string(k.name) + "\"";
            return Error{"unknown layer " + n.dump() + " (layers: " + names + ")"};
        }
        out.bits |= 1u << *l;
    }
    return {};
}

ojson FieldCodec<LayerMask>::dump(const LayerMask& v, const TypeRegistry&) {
    ojson names = ojson::array();
    for (int i = 0; i < kLayerCount; ++i)
        if (v.contains(i)) {
            auto n = layerName(i);
            // One unnamed layer turns the whole mask into an integer, dropping the names gathered
            // so far.
            if (n.empty()) return ojson(v.bits);  // a numbered layer: only the integer says it
            names.push_back(std::string(n));
        }
    return names;
}

}  // namespace engine
