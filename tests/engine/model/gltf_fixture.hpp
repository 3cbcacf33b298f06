#pragma once
// Small glTF files written by the tests themselves: a two-joint skinned arm
// ("Upper" at the origin, "Hand" 1 m above it, a ribbon 2 m tall whose top
// follows the hand) with the clips "Wave" (the hand turns 90° about Z over
// 1 s) and "Walk" (the root moves 1 m along X, 0.5 m up and 2 m along Z over
// 1 s, which root motion being off must keep in place across the ground).
// Tests change the JSON to make broken files, and write it as .gltf (buffer
// inline or beside it) or as .glb.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test_support {

struct GltfFixture {
    nlohmann::json doc;
    std::string bin;

    // Appends raw values as a buffer view and an accessor; returns the accessor.
    template <class T>
    int accessor(const std::vector<T>& values, int componentType, const char* type, std::size_t count) {
        while (bin.size() % 4) bin.push_back('\0');
        const std::size_t offset = bin.size();
        bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                    {"componentType", componentType},
                                    {"type", type},
                                    {"count", count}});
        return static_cast<int>(doc["accessors"].size() - 1);
    }

    static GltfFixture arm() {
        GltfFixture f;
        f.doc = {{"asset", {{"version", "2.0"}, {"generator", "parkour tests"}}}, {"scene", 0}};
        f.doc["scenes"] = {{{"nodes", {0, 2}}}};
        // Ribbon: three rows of two vertices at heights 0, 1, 2, with x = +0.1 and -0.1.
        std::vector<float> pos, nrm;
        std::vector<std::uint8_t> joints;
        std::vector<float> weights;
        for (int row = 0; row < 3; ++row)
            for (float x : {0.1f, -0.1f}) {
                pos.insert(pos.end(), {x, float(row), 0});
                nrm.insert(nrm.end(), {0, 0, 1});
                const std::uint8_t j = row == 2 ? 1 : 0;
                joints.insert(joints.end(), {j, 0, 0, 0});
                weights.insert(weights.end(), {1, 0, 0, 0});
            }
        std::vector<std::uint16_t> idx{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4};
        const int p = f.accessor(pos, 5126, "VEC3", 6);
        f.doc["accessors"][p]["min"] = {-0.1, 0, 0};
        f.doc["accessors"][p]["max"] = {0.1, 2, 0};
        const int n = f.accessor(nrm, 5126, "VEC3", 6);
        const int j = f.accessor(joints, 5121, "VEC4", 6);
        const int w = f.accessor(weights, 5126, "VEC4", 6);
        const int i = f.accessor(idx, 5123, "SCALAR", 12);
        nlohmann::json prim = {{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"JOINTS_0", j}, {"WEIGHTS_0", w}}},
                               {"indices", i},
                               {"material", 0}};
        nlohmann::json mesh = {{"name", "Ribbon"}, {"primitives", nlohmann::json::array({prim})}};
        f.doc["meshes"] = nlohmann::json::array({mesh});
        f.doc["materials"] = {{{"name", "Sleeve"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.2, 0.4, 0.8, 1}}}}}};
        // Inverse bind matrices: the inverse of each joint's rest placement.
        std::vector<float> ibm(32, 0);
        for (int k = 0; k < 2; ++k)
            for (int d = 0; d < 4; ++d) ibm[k * 16 + d * 5] = 1;
        ibm[16 + 13] = -1;  // Hand: translate(0, -1, 0)
        const int b = f.accessor(ibm, 5126, "MAT4", 2);
        f.doc["nodes"] = {{{"name", "Upper"}, {"children", {1}}},
                          {{"name", "Hand"}, {"translation", {0, 1, 0}}},
                          {{"name", "Ribbon"}, {"mesh", 0}, {"skin", 0}}};
        f.doc["skins"] = {{{"name", "Rig"}, {"joints", {0, 1}}, {"inverseBindMatrices", b}}};
        // Clips.
        const int t = f.accessor(std::vector<float>{0, 1}, 5126, "SCALAR", 2);
        f.doc["accessors"][t]["min"] = {0};
        f.doc["accessors"][t]["max"] = {1};
        const float s = 0.70710678f;
        const int rot = f.accessor(std::vector<float>{0, 0, 0, 1, 0, 0, s, s}, 5126, "VEC4", 2);
        const int move = f.accessor(std::vector<float>{0, 0, 0, 1, 0.5f, 2}, 5126, "VEC3", 2);
        f.doc["animations"] = {
            {{"name", "Wave"},
             {"samplers", {{{"input", t}, {"output", rot}, {"interpolation", "LINEAR"}}}},
             {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}},
            {{"name", "Walk"},
             {"samplers", {{{"input", t}, {"output", move}, {"interpolation", "LINEAR"}}}},
             {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}}}};
        return f;
    }

    // A 2 × 2 m square in glTF's XY plane facing +Z, uv (0, 0) at its top
    // left (x -1, y 1) and (1, 1) at its bottom right, material 0 "Face" in
    // light grey. `normalMapUri` names its normal map (none: plain);
    // `tangents` adds the file's own TANGENT, (1, 0, 0, 1) at every corner.
    static GltfFixture quad(const std::string& normalMapUri = "", bool tangents = false) {
        GltfFixture f;
        f.doc = {{"asset", {{"version", "2.0"}, {"generator", "parkour tests"}}}, {"scene", 0}};
        f.doc["scenes"] = {{{"nodes", {0}}}};
        const std::vector<float> pos{-1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0};
        const std::vector<float> nrm{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        const std::vector<float> uv{0, 0, 1, 0, 0, 1, 1, 1};
        const std::vector<std::uint16_t> idx{0, 2, 3, 0, 3, 1};
        const int p = f.accessor(pos, 5126, "VEC3", 4);
        f.doc["accessors"][p]["min"] = {-1, -1, 0};
        f.doc["accessors"][p]["max"] = {1, 1, 0};
        nlohmann::json attributes = {{"POSITION", p}, {"NORMAL", f.accessor(nrm, 5126, "VEC3", 4)},
                                     {"TEXCOORD_0", f.accessor(uv, 5126, "VEC2", 4)}};
        if (tangents)
            attributes["TANGENT"] = f.accessor(std::vector<float>{1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 5126, "VEC4", 4);
        nlohmann::json prim = {{"attributes", attributes}, {"indices", f.accessor(idx, 5123, "SCALAR", 6)}, {"material", 0}};
        f.doc["meshes"] = {{{"name", "Square"}, {"primitives", nlohmann::json::array({prim})}}};
        f.doc["materials"] = {{{"name", "Face"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.3, 0.3, 0.3, 1}}}}}};
        if (!normalMapUri.empty()) {
            f.doc["images"] = {{{"uri", normalMapUri}}};
            f.doc["textures"] = {{{"source", 0}}};
            f.doc["materials"][0]["normalTexture"] = {{"index", 0}};
        }
        f.doc["nodes"] = {{{"name", "Square"}, {"mesh", 0}}};
        return f;
    }

    static std::string base64(const std::string& in) {
        static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        std::size_t i = 0;
        for (; i + 2 < in.size(); i += 3) {
            const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
            for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
        }
        if (i + 1 == in.size()) {
            const unsigned v = (unsigned char)in[i] << 16;
            out += std::string{k[v >> 18], k[(v >> 12) & 63], '=', '='};
        } else if (i + 2 == in.size()) {
            const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
            out += std::string{k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
        }
        return out;
    }

    // The .gltf text with the buffer inline as a data URI, or named `binUri` (written by the caller).
    std::string gltf(const std::string& binUri = "") const {
        nlohmann::json d = doc;
        d["buffers"] = {{{"byteLength", bin.size()},
                         {"uri", binUri.empty() ? "data:application/octet-stream;base64," + base64(bin) : binUri}}};
        return d.dump();
    }

    std::string glb() const {
        nlohmann::json d = doc;
        d["buffers"] = {{{"byteLength", bin.size()}}};
        std::string json = d.dump();
        while (json.size() % 4) json += ' ';
        std::string data = bin;
        while (data.size() % 4) data.push_back('\0');
        std::string out = "glTF";
        auto u32 = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        u32(2);
        u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + data.size()));
        u32(static_cast<std::uint32_t>(json.size()));
        u32(0x4E4F534A);  // JSON
        out += json;
        u32(static_cast<std::uint32_t>(data.size()));
        u32(0x004E4942);  // BIN
        out += data;
        return out;
    }
};

}  // namespace test_support
