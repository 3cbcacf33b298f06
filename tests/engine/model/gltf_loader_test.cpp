#include <gtest/gtest.h>

#include <functional>

#include "engine/model/gltf_loader.hpp"
#include "engine/model/skeleton_pose.hpp"
#include "gltf_fixture.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

using test_support::GltfFixture;
using test_support::TempDir;
using test_support::writeFile;

std::string joined(const Model& m) {
    std::string all;
    for (const auto& p : m.problems) all += p + "\n";
    return all;
}

ModelRef loadText(const TempDir& dir, const std::string& name, const std::string& bytes) {
    writeFile(dir / name, bytes);
    return loadModelFile(dir / name, name, dir.path());
}

// The same arm as .gltf with the buffer inline, as .gltf with the buffer
// beside it, and as .glb reads the same, in the engine's axes.
TEST(GltfLoader, ReadsMeshesSkinsAndClipsFromEachFormInTheEnginesAxes) {
    TempDir dir;
    const GltfFixture arm = GltfFixture::arm();
    writeFile(dir / "arm.bin", arm.bin);
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"inline.gltf", arm.gltf()}, {"beside.gltf", arm.gltf("arm.bin")}, {"arm.glb", arm.glb()}}) {
        SCOPED_TRACE(name);
        ModelRef m = loadText(dir, name, bytes);
        ASSERT_FALSE(m->broken()) << joined(*m);
        EXPECT_TRUE(m->problems.empty()) << joined(*m);
        ASSERT_EQ(m->meshes.size(), 1u);
        const ModelPrimitive& p = m->meshes[0].primitives[0];
        ASSERT_EQ(p.vertices.size(), 6u);
        EXPECT_TRUE(p.skinned);
        // x mirrored: the file's +0.1 is the engine's -0.1; the normal keeps facing +Z.
        EXPECT_FLOAT_EQ(p.vertices[0].position.x, -0.1f);
        EXPECT_FLOAT_EQ(p.vertices[0].normal.z, 1.0f);
        // Each triangle turned over with the mirror: (0, 1, 2) reads (0, 2, 1).
        EXPECT_EQ((std::vector<std::uint32_t>(p.indices.begin(), p.indices.begin() + 3)), (std::vector<std::uint32_t>{0, 2, 1}));
        // The file's linear factor (0.2, 0.4, 0.8) in the display colours the game shades in.
        EXPECT_NEAR(m->materials[0].baseColor.r, 0.4845f, 1e-3f);
        EXPECT_NEAR(m->materials[0].baseColor.g, 0.6651f, 1e-3f);
        EXPECT_NEAR(m->materials[0].baseColor.b, 0.9063f, 1e-3f);
        EXPECT_EQ(m->materials[0].baseColor.a, 1.0f);
        EXPECT_EQ(m->mainSkin(), 0);
        EXPECT_EQ(m->nodeIndex("Hand"), 1);
        EXPECT_EQ(m->skeletonRoots, std::vector<int>{0});
        ASSERT_EQ(m->clipIndex("Wave"), 0);
        EXPECT_FLOAT_EQ(m->clips[0].duration, 1.0f);
        EXPECT_FLOAT_EQ(m->boundsMax.y, 2.0f);
    }
}

// A model a 3D artist's tool wrote (Blender, tools/blender/make_test_arm.py):
// its skin, clip and material come through.
TEST(GltfLoader, ReadsAFileBlenderExported) {
    const std::filesystem::path data = PARKOUR_DATA_DIR;
    ModelRef m = loadModelFile(data / "test/models/blender_arm.glb", "test/models/blender_arm.glb", data);
    ASSERT_FALSE(m->broken()) << joined(*m);
    EXPECT_TRUE(m->problems.empty()) << joined(*m);
    ASSERT_GE(m->mainSkin(), 0);
    EXPECT_EQ(m->skins[static_cast<std::size_t>(m->mainSkin())].joints.size(), 2u);
    EXPECT_GE(m->nodeIndex("Hand"), 0);
    ASSERT_GE(m->clipIndex("Wave"), 0);
    EXPECT_NEAR(m->clips[static_cast<std::size_t>(m->clipIndex("Wave"))].duration, 1.0f, 0.01f);
    EXPECT_NEAR(m->boundsMax.y - m->boundsMin.y, 2.0f, 0.01f);  // Blender's Z-up arm stands along Y
    ASSERT_FALSE(m->materials.empty());
    EXPECT_EQ(m->materials[0].name, "Sleeve");
    // The hand is 1 m up at rest and bends halfway through the clip, in
    // model space, through Blender's own bind matrices.
    std::vector<NodePose> pose;
    std::vector<glm::mat4> nodes;
    restPose(*m, pose);
    nodeMatrices(*m, pose, nodes);
    const int hand = m->nodeIndex("Hand");
    EXPECT_NEAR(nodes[static_cast<std::size_t>(hand)][3].y, 1.0f, 1e-3f);
    sampleClip(*m, m->clips[static_cast<std::size_t>(m->clipIndex("Wave"))], 0.5f, pose);
    nodeMatrices(*m, pose, nodes);
    const glm::vec3 tip = nodes[static_cast<std::size_t>(hand)] * glm::vec4(0, 1, 0, 1);  // the bone's tail
    EXPECT_NEAR(tip.y, 1.0f, 0.05f);  // bent 90°: the tip is level with the elbow
}

// Every kind of bad file: one list of problems naming what was wrong, a
// broken model (drawn as the capsule) or a usable one with the fault
// contained, and never a crash.
TEST(GltfLoader, BadFilesSayWhatWasWrongAndNeverCrash) {
    TempDir dir;
    writeFile(dir / "outside.bin", GltfFixture::arm().bin);
    writeFile(dir / "data/textures/cuff.png", "a texture the NUL case must not read");
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        bool broken;
        const char* says;
    };
    auto edited = [](std::function<void(nlohmann::json&)> edit) {
        return [edit] {
            GltfFixture f = GltfFixture::arm();
            edit(f.doc);
            return f.gltf();
        };
    };
    const std::vector<Case> cases{
        {"empty", [] { return std::string(); }, true, "is empty"},
        {"not glTF", [] { return std::string("\x89PNG\r\n\x1a\n not a model"); }, true, "is not a glTF file"},
        {"plain JSON", [] { return std::string(R"({"hello": 1})"); }, true, "glTF"},
        {"truncated glb", [] { std::string b = GltfFixture::arm().glb(); return b.substr(0, b.size() / 2); }, true, "glTF"},
        {"truncated gltf", [] { std::string b = GltfFixture::arm().gltf(); return b.substr(0, b.size() - 40); }, true, "glTF"},
        {"accessor past its buffer", edited([](auto& d) { d["accessors"][0]["count"] = 600; }), true, "lies outside its buffer"},
        {"index past the vertices", edited([](auto& d) { d["accessors"][4]["byteOffset"] = 0; d["accessors"][4]["count"] = 2;
                                                          d["accessors"][4]["componentType"] = 5125; d["accessors"][4]["bufferView"] = 0; }),
         true, "index"},
        {"node its own ancestor", edited([](auto& d) { d["nodes"][1]["children"] = {0}; d["scenes"][0]["nodes"] = {2}; }), true,
         "ancestor"},
        {"a child twice", edited([](auto& d) { d["nodes"][2]["children"] = {1}; }), true, "two parents"},
        {"no skin on the mesh", edited([](auto& d) { d["nodes"][2].erase("skin"); }), false, ""},
        {"joints past the skin", edited([](auto& d) { d["skins"][0]["joints"] = {0}; }), false, "joints past the 1"},
        {"more joints than the palette", edited([](auto& d) {
             for (int i = 0; i < 130; ++i) d["nodes"].push_back({{"name", "Extra" + std::to_string(i)}});
             auto joints = nlohmann::json::array();
             for (int i = 0; i < 133; ++i) joints.push_back(i);
             d["skins"][0]["joints"] = joints;
         }),
         false, "more than the 128 a bone palette holds"},
        {"missing texture", edited([](auto& d) {
             d["images"] = {{{"uri", "textures/sleeve.png"}}};
             d["textures"] = {{{"source", 0}}};
             d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         }),
         false, "texture \"textures/sleeve.png\" is not there"},
        // The file calls would stop at the NUL and read cuff.png (which is there).
        {"texture uri holding a NUL", edited([](auto& d) {
             d["images"] = {{{"uri", std::string("textures/cuff.png") + '\0' + ".jpg"}}};
             d["textures"] = {{{"source", 0}}};
             d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         }),
         false, "texture \"textures/cuff.png\\u0000.jpg\" holds a NUL character"},
        // An inline PNG whose IDAT chunk claims 2 GB in a 49-byte image: left
        // to the decoder it would ask for all of it (found by fuzzing).
        {"texture whose chunk lies", edited([](auto& d) {
             d["images"] = {{{"uri", "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAYAAACddGYaf//wAElEQVR4nAEAqbofoQ=="}}};
             d["textures"] = {{{"source", 0}}};
             d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         }),
         false, "is not a readable PNG: chunk \"IDAT\" at byte 33 claims 2147479552 bytes, past the end of the file"},
        {"buffer outside the data folder", [] { return GltfFixture::arm().gltf("../outside.bin"); }, true, "glTF"},
        {"keys of the wrong type", edited([](auto& d) { d["animations"][0]["samplers"][0]["output"] = 0; }), false,
         "clip \"Wave\": accessor 0 has the wrong type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("data/") + c.name + ".gltf";
        writeFile(dir / name, c.bytes());
        ModelRef m = loadModelFile(dir / name, name, dir / "data");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->broken(), c.broken) << joined(*m);
        EXPECT_NE(joined(*m).find(c.says), std::string::npos) << joined(*m);
        if (c.broken) {
            EXPECT_FALSE(m->problems.empty());
        }
    }
    ModelRef missing = loadModelFile(dir / "nowhere.glb", "models/nowhere.glb", dir.path());
    EXPECT_TRUE(missing->broken());
    EXPECT_EQ(missing->describeProblems(), "models/nowhere.glb: is not there (drawn as a capsule)");
}

// A skin whose vertices would read past it or a palette too small is drawn
// rigid, never skinned with joints it does not have.
TEST(GltfLoader, AnUnusableSkinLeavesItsMeshesRigid) {
    TempDir dir;
    GltfFixture f = GltfFixture::arm();
    f.doc["skins"][0]["joints"] = {0};
    ModelRef m = loadText(dir, "arm.gltf", f.gltf());
    ASSERT_FALSE(m->broken());
    EXPECT_FALSE(m->skins[0].usable);
    EXPECT_FALSE(m->meshes[0].primitives[0].skinned);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every model the game ships reads without a single problem.
TEST(GltfLoader, EveryShippedModelReadsCleanly) {
    const std::filesystem::path data = PARKOUR_DATA_DIR;
    int read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "models")) {
        const auto ext = entry.path().extension();
        if (ext != ".glb" && ext != ".gltf") continue;
        const std::string name = entry.path().lexically_relative(data).generic_string();
        SCOPED_TRACE(name);
        ModelRef m = loadModelFile(entry.path(), name, data);
        EXPECT_FALSE(m->broken());
        EXPECT_TRUE(m->problems.empty()) << m->describeProblems();
        for (const ModelSkin& s : m->skins) EXPECT_TRUE(s.usable) << s.name;
        ++read;
    }
    EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A mesh in plain colours is one primitive whatever its number of materials
// (each vertex names its own); a textured material keeps a primitive of its own.
TEST(GltfLoader, PlainMaterialsOfAMeshShareOnePrimitive) {
    TempDir dir;
    GltfFixture f = GltfFixture::arm();
    nlohmann::json second = f.doc["meshes"][0]["primitives"][0];
    second["material"] = 1;
    nlohmann::json textured = second;
    textured["material"] = 2;
    f.doc["meshes"][0]["primitives"].push_back(second);
    f.doc["meshes"][0]["primitives"].push_back(textured);
    f.doc["materials"].push_back({{"name", "Cuff"}});
    f.doc["materials"].push_back({{"name", "Badge"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}});
    f.doc["images"] = {{{"uri", "badge.png"}}};
    f.doc["textures"] = {{{"source", 0}}};
    ModelRef m = loadText(dir, "arm.gltf", f.gltf());
    ASSERT_FALSE(m->broken());
    const auto& prims = m->meshes[0].primitives;
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].materials, (std::vector<int>{0, 1}));
    ASSERT_EQ(prims[0].vertices.size(), 12u);
    EXPECT_EQ(prims[0].vertices[0].material, 0);
    EXPECT_EQ(prims[0].vertices[6].material, 1);
    EXPECT_EQ(prims[0].indices.size(), 24u);
    EXPECT_GE(*std::min_element(prims[0].indices.begin() + 12, prims[0].indices.end()), 6u);  // the second's, moved up
    EXPECT_EQ(prims[1].materials, std::vector<int>{2});
}

// A normal-mapped material gets tangents: the file's, or made from the uvs
// where it has none, the same either way. The X mirror turns glTF's +X
// tangent to the engine's -X and the basis over (w -1), so the bitangent
// still points up the picture (+Y here).
TEST(GltfLoader, NormalMappedMaterialsHaveTangentsFromTheFileOrMadeFromTheUvs) {
    TempDir dir;
    writeFile(dir / "bumps.png", std::string("\x89PNG\r\n\x1a\n", 8));  // bytes only: the window decodes them
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "the file's tangents" : "made from the uvs");
        ModelRef m = loadText(dir, "square.gltf", GltfFixture::quad("bumps.png", fromFile).gltf());
        ASSERT_FALSE(m->broken()) << joined(*m);
        EXPECT_EQ(m->materials[0].normalTexture, 0);
        EXPECT_EQ(m->materials[0].normalScale, 1.0f);
        for (const ModelVertex& v : m->meshes[0].primitives[0].vertices) {
            EXPECT_NEAR(v.tangent.x, -1, 1e-5);
            EXPECT_NEAR(v.tangent.y, 0, 1e-5);
            EXPECT_NEAR(v.tangent.z, 0, 1e-5);
            EXPECT_EQ(v.tangent.w, -1);
            const glm::vec3 up = glm::cross(v.normal, glm::vec3(v.tangent)) * v.tangent.w;
            EXPECT_NEAR(up.y, 1, 1e-5);
        }
    }
    // Degenerate uvs (every corner the same) still give a tangent across the normal.
    GltfFixture flat = GltfFixture::quad("bumps.png");
    const std::vector<float> same(8, 0.5f);
    flat.doc["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] = flat.accessor(same, 5126, "VEC2", 4);
    ModelRef m = loadText(dir, "flat.gltf", flat.gltf());
    ASSERT_FALSE(m->broken()) << joined(*m);
    for (const ModelVertex& v : m->meshes[0].primitives[0].vertices) {
        EXPECT_NEAR(glm::length(glm::vec3(v.tangent)), 1, 1e-5);
        EXPECT_NEAR(glm::dot(glm::vec3(v.tangent), v.normal), 0, 1e-5);
    }
}

}  // namespace
}  // namespace engine
