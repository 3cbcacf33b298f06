/*
 * Turns the bytes of a glTF file, JSON or binary, into the engine's Model, mirroring X on the way
 * and noting faults as text in Model::problems. loadModelFile reads a file and hands its bytes to
 * loadModelBytes, which lets tinygltf parse them through callbacks that keep other files below a
 * root folder, then runs Reader over the result. Reader fills the Model step by step, and later
 * steps check their numbers against what earlier ones stored. Accessor data is reached through
 * accessorView, which checks it against its buffer and returns a View to read from. A broken node
 * tree ends the reading, while a bad texture, skin, primitive or clip channel costs just that
 * part.
 */
#include "engine/model/gltf_loader.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>
#include <tiny_gltf.h>

#include "engine/core/file_name.hpp"
#include "engine/core/png_chunks.hpp"
#include "engine/model/coarse_detail.hpp"
#include "engine/model/tangents.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Beyond these a file is refused: nothing the game ships comes near them, and
// a hostile file must not make us allocate without bound.
constexpr std::size_t kMaxVertices = 1u << 22;
// Limits the key times of one clip channel to 1048576; readChannel lets the values go to three
// times that, since a cubic spline has three for each time.
constexpr std::size_t kMaxKeys = 1u << 20;

// ---- files, kept below the data root -------------------------------------

struct FileRoot {
    fs::path root;  // absolute, normal form
};

// A uri holding a NUL ("\u0000" or "%00") would open the file named by its
// part before the NUL: it is not a file below the root.
bool below(const fs::path& root, const std::string& file) {
    if (!checkFileName(file)) return false;
    std::error_code ec;
    // Links and dots are resolved, so a path is judged by where it leads: with root /data,
    // /data/../etc/x becomes /etc/x and is refused. The weak form accepts a path whose tail does
    // not exist, so a missing file still gets an answer.
    fs::path p = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) return false;
    auto r = root.begin(), q = p.begin();
    // Compared piece by piece, not as text: /database/x begins with the letters of /data, yet its
    // first folder differs. The root must already be absolute and in normal form, or its pieces
    // would not line up.
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *r != *q) return false;
    return true;
}

// user is the FileRoot given to SetFsCallbacks. A folder counts as absent, and a file outside the
// root looks the same as one that is not there.
bool fileExists(const std::string& file, void* user) {
    std::error_code ec;
    return below(static_cast<FileRoot*>(user)->root, file) && fs::is_regular_file(file, ec);
}

std::string expandPath(const std::string& file, void*) { return file; }  // no ~ or variables in a uri

// Serves both tinygltf and loadModelFile, which passes a root of its own. loadModelFile compares
// err with "too big" to choose its message, so that text must stay the same in both places.
bool readWhole(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    if (!below(static_cast<FileRoot*>(user)->root, file)) {
        if (err) *err = "outside the data folder";
        return false;
    }
    std::error_code ec;
    // The size is asked before the buffer is made, so a huge file is turned away without
    // allocating for it.
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxModelFileBytes) {
        if (err) *err = ec ? ec.message() : "too big";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out->resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with an empty vector. A file that has become
    // shorter since its size was taken fails, as read wants exactly size bytes.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size))) {
        if (err) *err = "unreadable";
        return false;
    }
    return true;
}

bool writeNothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "models are never written";
    return false;
}

// Images stay encoded: the headless run never needs their pixels, the window
// decodes them when it uploads the model.
bool keepEncoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                 int size, void*) {
    // A negative size would put the end before the start, so it counts as 0. The function returns
    // true whatever the bytes are: readTextures judges them later, so a bad picture costs one
    // texture and not the whole model.
    image->image.assign(bytes, bytes + std::max(size, 0));
    image->as_is = true;
    return true;
}

// ---- accessors, checked against their buffers ----------------------------

struct View {
    // A View owns nothing: data points into a buffer of the tinygltf::Model, which must outlive it
    // unchanged. accessorView proves that count elements fit, so get and index make no range
    // checks of their own.
    const unsigned char* data = nullptr;
    std::size_t stride = 0, count = 0;
    int componentType = 0, components = 0;
    bool normalized = false;

    // Gives component c of element i as a float. Normalized integers come out as 0 to 1, or -1 to
    // 1 when signed. Unsigned int is not handled and gives 0; such numbers are read through index.
    float get(std::size_t i, int c) const {
        const unsigned char* p = data + i * stride;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied rather than cast, because offset and stride come from the file and need
                // not leave p aligned for a float.
                std::memcpy(&v, p + 4 * c, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                float v = p[c];
                return normalized ? v / 255.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                float v = static_cast<signed char>(p[c]);
                // Signed types reach one step further below zero than above: -128 / 127 is about
                // -1.008, so the result is held at -1. Shorts get the same treatment.
                return normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p + 2 * c, 2);
                return normalized ? v / 65535.0f : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, p + 2 * c, 2);
                return normalized ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
            }
            default: return 0;
        }
    }
    // Reads whole numbers without passing through float, which cannot hold every integer above
    // 16777216. Whatever is not an unsigned byte or short is taken as four bytes, so the caller
    // must rule out other types first, as readPrimitive does.
    std::uint32_t index(std::size_t i) const {
        const unsigned char* p = data + i * stride;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            default: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
        }
    }
};

// 0 marks a type this reader does not take; accessorView refuses the accessor on seeing it.
int componentBytes(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Types not listed, such as 2x2 and 3x3 matrices, give 0. Callers ask for at least one component,
// so these never match and are refused.
int typeComponents(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

// The accessor `index` as `components` values an element, or why not.
std::optional<View> accessorView(const tinygltf::Model& m, int index, int components, std::string& why,
                                 std::size_t maxCount = kMaxVertices) {
    const std::string name = "accessor " + std::to_string(index);
    if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size()) {
        why = name + " does not exist";
        return std::nullopt;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor keeps replacement elements in lists of their own. A View is one pointer
    // and a stride and cannot express that, so reading on would give the values without their
    // replacements.
    if (a.sparse.isSparse) {
        why = name + " is sparse, which is not supported";
        return std::nullopt;
    }
    const int bytes = componentBytes(a.componentType);
    if (bytes == 0 || typeComponents(a.type) != components) {
        why = name + " has the wrong type";
        return std::nullopt;
    }
    // Callers size their vectors by count, so the cap has to come before a View is handed out.
    if (a.count > maxCount) {
        why = name + " has " + std::to_string(a.count) + " elements, more than " + std::to_string(maxCount);
        return std::nullopt;
    }
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size()) {
        why = name + " has no buffer view";
        return std::nullopt;
    }
    const tinygltf::BufferView& bv = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<std::size_t>(bv.buffer) >= m.buffers.size()) {
        why = name + "'s buffer view names no buffer";
        return std::nullopt;
    }
    const std::vector<unsigned char>& buffer = m.buffers[static_cast<std::size_t>(bv.buffer)].data;
    const std::size_t element = static_cast<std::size_t>(bytes) * static_cast<std::size_t>(components);
    // A stride of 0 means tightly packed: three floats then step by 12 bytes. A stride smaller
    // than one element would make neighbours overlap and is refused below.
    const std::size_t stride = bv.byteStride ? bv.byteStride : element;
    // Uses a subtraction because offset + length could wrap round with huge numbers and seem to
    // fit. The first test keeps size - offset from wrapping in turn.
    const auto fits = [](std::size_t offset, std::size_t length, std::size_t size) {
        return offset <= size && length <= size - offset;
    };
    if (stride < element || !fits(bv.byteOffset, bv.byteLength, buffer.size())) {
        why = name + " lies outside its buffer";
        return std::nullopt;
    }
    if (a.count > 0) {
        // Both factors are capped above, so the product cannot overflow.
        const std::size_t span = stride * (a.count - 1) + element;
        // The last element needs its own bytes, not a whole stride. Three float positions
        // interleaved at 32 bytes span 32 * 2 + 12 = 76 bytes, so a buffer view ending right after
        // the last position passes, where 3 * 32 = 96 would refuse it.
        if (!fits(a.byteOffset, span, bv.byteLength)) {
            why = name + " lies outside its buffer";
            return std::nullopt;
        }
    }
    View v;
    v.data = buffer.data() + bv.byteOffset + a.byteOffset;
    v.stride = stride;
    v.count = a.count;
    v.componentType = a.componentType;
    v.components = components;
    v.normalized = a.normalized;
    return v;
}

// Integers cannot be NaN or infinite, so only float data is walked. Callers refuse what fails
// here, as one NaN would spread into every sum it enters.
bool allFinite(const View& v) {
    if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return true;
    for (std::size_t i = 0; i < v.count; ++i)
        for (int c = 0; c < v.components; ++c)
            if (!std::isfinite(v.get(i, c))) return false;
    return true;
}

// ---- the engine's axes: X mirrored ---------------------------------------

// glTF's colour factors are linear; the game shades in display (sRGB)
// colours, as its JSON materials and textures are, so factors are encoded on
// reading (textures are sRGB already and stay as they are).
float toDisplay(float linear) {
    // The test is negated so that NaN gives 0 too. Values above 1 are not cut off: linear 0.5
    // becomes about 0.735, and an emissive 4 about 1.82.
    if (!(linear > 0)) return 0;
    return linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A rotation mirrored in X keeps its turn about X and reverses those about Y and Z: a quarter turn
// about Y becomes a quarter turn the other way. This constructor takes w first.
glm::quat mirror(glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); }
glm::mat4 mirror(const glm::mat4& m) {
    const glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    // The flip is its own inverse, so s * m * s applied to a mirrored point gives the mirror image
    // of what m gave for the original point. Flipping on one side only would leave a reflection in
    // the matrix.
    return s * m * s;
}

// ---- the parts ------------------------------------------------------------

class Reader {
public:
    Reader(const tinygltf::Model& in, Model& out) : in_(in), out_(out) {}

    // The order matters. Materials check image numbers against out_.textures, primitives look up
    // materials, skins and clips check node numbers, and bounds needs the skinned flags that
    // checkSkinnedVertices settles. If the nodes fail, the model keeps just its textures and
    // materials.
    void read() {
        readTextures();
        readMaterials();
        if (!readNodes()) return;
        readSkins();
        readMeshes();
        checkSkinnedVertices();
        readClips();
        bounds();
        buildCoarseDetail(out_);
        if (const int skin = out_.mainSkin(); skin >= 0) {
            const auto& joints = out_.skins[static_cast<std::size_t>(skin)].joints;
            for (int j : joints) {
                // A skeleton root is a joint whose parent is not a joint of the same skin. With
                // joints 4, 5 and 9, where 4 hangs from node 2, 5 from 4 and 9 from 5, only 4 is
                // recorded. Joints in separate trees give several roots.
                const int parent = out_.nodes[static_cast<std::size_t>(j)].parent;
                if (parent < 0 || std::find(joints.begin(), joints.end(), parent) == joints.end())
                    out_.skeletonRoots.push_back(j);
            }
        }
    }

private:
    void problem(std::string text) { out_.problems.push_back(std::move(text)); }

    // One entry is stored for each image, even a missing one, because materials refer to images by
    // position: leaving one out would shift all that follow.
    void readTextures() {
        for (const tinygltf::Image& img : in_.images) {
            ModelTexture t;
            // A data: uri holds the picture itself rather than a name, so such an image goes by
            // its name field, as does one with no uri.
            const std::string& named = !img.uri.empty() && img.uri.rfind("data:", 0) != 0 ? img.uri : img.name;
            t.name = printableFileName(named);
            t.encoded = img.image;
            const auto& e = t.encoded;
            // The kind is told by the leading bytes, not by the extension or the stated type. The
            // lengths are tested first, or a shorter image would be read past its end.
            const bool png = e.size() >= 8 && std::memcmp(e.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
            const bool jpeg = e.size() >= 3 && e[0] == 0xFF && e[1] == 0xD8 && e[2] == 0xFF;
            // A bad name counts only when no bytes came with it; an image that did load is judged
            // by its content.
            if (Status name = checkFileName(named); !name && e.empty()) {
                t.missing = true;
                problem("texture " + name.error().message);
            } else if (!png && !jpeg) {
                t.missing = true;
                t.encoded.clear();
                problem("texture \"" + t.name + "\" " + (e.empty() ? "is not there" : "is not a PNG or JPEG image"));
            } else if (auto broken = png ? pngChunkProblem(e) : std::nullopt) {
                // Left to the decoder, a lying chunk length costs gigabytes.
                t.missing = true;
                t.encoded.clear();
                problem("texture \"" + t.name + "\" is not a readable PNG: " + *broken);
            }
            out_.textures.push_back(std::move(t));
        }
    }

    void readMaterials() {
        for (const tinygltf::Material& mat : in_.materials) {
            ModelMaterial m;
            m.name = mat.name;
            const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) {
                // A factor that is not finite becomes 1, the value glTF gives a factor that is
                // left out. Alpha is not a colour, so below it is clamped but not encoded.
                auto c = [](double v) { return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 1.0f; };
                m.baseColor = {toDisplay(c(f[0])), toDisplay(c(f[1])), toDisplay(c(f[2])), c(f[3])};
            }
            // A material names a texture, the texture names an image, and the image's place is the
            // number used in out_.textures: if texture 2 has source 0, the result is 0. A negative
            // number means none was wanted and stays silent, a broken link is reported, and both
            // give -1.
            auto image = [&](int tex) {
                if (tex < 0) return -1;
                if (static_cast<std::size_t>(tex) < in_.textures.size() && in_.textures[static_cast<std::size_t>(tex)].source >= 0 &&
                    static_cast<std::size_t>(in_.textures[static_cast<std::size_t>(tex)].source) < out_.textures.size())
                    return in_.textures[static_cast<std::size_t>(tex)].source;
                problem("material \"" + mat.name + "\" names texture " + std::to_string(tex) + ", which is not there");
                return -1;
            };
            m.baseColorTexture = image(mat.pbrMetallicRoughness.baseColorTexture.index);
            m.emissiveTexture = image(mat.emissiveTexture.index);
            m.normalTexture = image(mat.normalTexture.index);
            if (std::isfinite(mat.normalTexture.scale)) m.normalScale = static_cast<float>(std::clamp(mat.normalTexture.scale, -10.0, 10.0));
            if (mat.emissiveFactor.size() == 3) {
                auto c = [](double v) { return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 16.0)) : 0.0f; };
                m.emissive = {c(mat.emissiveFactor[0]), c(mat.emissiveFactor[1]), c(mat.emissiveFactor[2])};
                // KHR_materials_emissive_strength scales it past 1.
                if (auto it = mat.extensions.find("KHR_materials_emissive_strength"); it != mat.extensions.end()) {
                    const auto& strength = it->second.Get("emissiveStrength");
                    // Get returns a null value when the key is missing; IsNumber turns it down,
                    // and the factor stays as read.
                    if (strength.IsNumber() && std::isfinite(strength.GetNumberAsDouble()))
                        m.emissive *= static_cast<float>(std::clamp(strength.GetNumberAsDouble(), 0.0, 100.0));
                }
                // Encoding must follow the strength, because the curve is not a straight line: 0.5
                // at strength 4 is 2 and encodes to about 1.35, while encoding first would give
                // 0.735 * 4 = 2.94.
                m.emissive = {toDisplay(m.emissive.x), toDisplay(m.emissive.y), toDisplay(m.emissive.z)};
            }
            m.doubleSided = mat.doubleSided;
            m.blend = mat.alphaMode == "BLEND";
            out_.materials.push_back(std::move(m));
        }
    }

    // Copies the nodes and proves that they form trees: each child exists, no node has two parents
    // and there are no loops. Later walks rely on this and carry no guards against loops. A fault
    // is reported, and false tells read to stop.
    bool readNodes() {
        const std::size_t n = in_.nodes.size();
        out_.nodes.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const tinygltf::Node& src = in_.nodes[i];
            ModelNode& node = out_.nodes[i];
            node.name = src.name;
            if (src.matrix.size() == 16) {
                glm::mat4 m;
                // The file lists the matrix column by column and glm indexes columns first, so k /
                // 4 is the column and k % 4 the row: entries 12, 13 and 14 land in m[3], the
                // translation.
                for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<float>(src.matrix[static_cast<std::size_t>(k)]);
                glm::vec3 skew;
                glm::vec4 perspective;
                // A node holds translation, rotation and scale apart, as clip channels target them
                // one at a time; skew and perspective are dropped. A matrix that cannot be
                // inverted, such as one with a zero scale, makes decompose fail.
                if (!glm::decompose(m, node.scale, node.rotation, node.translation, skew, perspective)) {
                    problem("node \"" + src.name + "\" has a matrix that is not a transform");
                    return fail();
                }
            } else {
                if (src.translation.size() == 3)
                    node.translation = {src.translation[0], src.translation[1], src.translation[2]};
                // glTF stores a quaternion as x, y, z, w, while this constructor wants w first.
                // Parts that the file leaves out keep the defaults of ModelNode.
                if (src.rotation.size() == 4)
                    node.rotation = glm::quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                              static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]));
                if (src.scale.size() == 3) node.scale = {src.scale[0], src.scale[1], src.scale[2]};
            }
            // A sum of squares is finite only if each component is, so one test covers the whole
            // vector. It also refuses components so large that their square overflows a float,
            // such as 1e20.
            if (!std::isfinite(glm::dot(node.translation, node.translation)) || !std::isfinite(glm::dot(node.scale, node.scale)) ||
                !std::isfinite(glm::dot(node.rotation, node.rotation))) {
                problem("node \"" + src.name + "\" has a transform that is not finite");
                return fail();
            }
            // A rotation needs length 1 to turn without stretching. One of almost no length has no
            // direction to keep, so it becomes the identity instead of being divided by nearly
            // zero.
            const float len = glm::length(node.rotation);
            node.rotation = len > 1e-6f ? node.rotation / len : glm::quat(1, 0, 0, 0);
            // Scale needs no mirroring: flipping X on both sides of a scale matrix gives the same
            // matrix back.
            node.translation = mirror(node.translation);
            node.rotation = mirror(node.rotation);
            // A mesh or skin number that does not exist becomes -1, meaning none. The node itself
            // stays, as its children still depend on its transform.
            node.mesh = src.mesh >= 0 && static_cast<std::size_t>(src.mesh) < in_.meshes.size() ? src.mesh : -1;
            node.skin = src.skin >= 0 && static_cast<std::size_t>(src.skin) < in_.skins.size() ? src.skin : -1;
            for (int c : src.children) {
                if (c < 0 || static_cast<std::size_t>(c) >= n) {
                    problem("node \"" + src.name + "\" has child " + std::to_string(c) + ", which does not exist");
                    return fail();
                }
                // A parent already set means that another node, or an earlier entry in this same
                // list, has claimed the child.
                if (out_.nodes[static_cast<std::size_t>(c)].parent >= 0 || static_cast<std::size_t>(c) == i) {
                    problem("node " + std::to_string(c) + " has two parents");
                    return fail();
                }
                out_.nodes[static_cast<std::size_t>(c)].parent = static_cast<int>(i);
                node.children.push_back(c);
            }
        }
        // With one parent each, a loop is a chain that never reaches a root.
        for (std::size_t i = 0; i < n; ++i) {
            int at = static_cast<int>(i);
            std::size_t steps = 0;
            // A chain of n nodes gets past its root to -1 in at most n steps: with three nodes, 2,
            // 1, 0, -1. A walk still on a node after n + 1 steps is going round in a loop.
            while (at >= 0 && steps <= n) {
                at = out_.nodes[static_cast<std::size_t>(at)].parent;
                ++steps;
            }
            if (at >= 0) {
                problem("node \"" + out_.nodes[i].name + "\" is its own ancestor");
                return fail();
            }
        }
        // The scene says which trees are drawn: the default one, or the first if none is named.
        // Without such a scene, every node that has no parent is a root. Entries that have a
        // parent or come twice are skipped, so a walk from the roots meets no node twice.
        const int scene = in_.defaultScene >= 0 ? in_.defaultScene : 0;
        if (static_cast<std::size_t>(scene) < in_.scenes.size()) {
            for (int r : in_.scenes[static_cast<std::size_t>(scene)].nodes)
                if (r >= 0 && static_cast<std::size_t>(r) < n && out_.nodes[static_cast<std::size_t>(r)].parent < 0 &&
                    std::find(out_.roots.begin(), out_.roots.end(), r) == out_.roots.end())
                    out_.roots.push_back(r);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (out_.nodes[i].parent < 0) out_.roots.push_back(static_cast<int>(i));
        }
        return true;
    }

    // Nodes linked before the fault was found must not reach the caller half finished, so both
    // lists are emptied.
    bool fail() {
        out_.nodes.clear();
        out_.roots.clear();
        return false;
    }

    // An unusable skin is still stored, because nodes refer to skins by position. Its joint list
    // may stop short at a bad number, but each joint that is stored exists in out_.nodes, which
    // read relies on when it looks up their parents.
    void readSkins() {
        for (const tinygltf::Skin& src : in_.skins) {
            ModelSkin s;
            s.name = src.name;
            for (int j : src.joints) {
                if (j < 0 || static_cast<std::size_t>(j) >= out_.nodes.size()) {
                    problem("skin \"" + src.name + "\" names joint node " + std::to_string(j) + ", which does not exist");
                    s.usable = false;
                    break;
                }
                s.joints.push_back(j);
            }
            if (s.usable && s.joints.size() > static_cast<std::size_t>(kMaxPaletteJoints)) {
                problem("skin \"" + src.name + "\" has " + std::to_string(s.joints.size()) + " joints, more than the " +
                        std::to_string(kMaxPaletteJoints) + " a bone palette holds");
                s.usable = false;
            }
            // A skin without inverse bind matrices means identity for each joint. The list is kept
            // as long as joints in either case.
            s.inverseBind.assign(s.joints.size(), glm::mat4(1.0f));
            if (s.usable && src.inverseBindMatrices >= 0) {
                std::string why;
                auto v = accessorView(in_, src.inverseBindMatrices, 16, why);
                // More matrices than joints are accepted and the surplus is ignored; with fewer,
                // some joints would have none.
                if (!v || v->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || v->count < s.joints.size() || !allFinite(*v)) {
                    problem("skin \"" + src.name + "\": " + (v ? "its inverse bind matrices do not match its joints" : why));
                    s.usable = false;
                } else {
                    for (std::size_t j = 0; j < s.joints.size(); ++j) {
                        glm::mat4 m;
                        for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = v->get(j, k);
                        // Mirrored in the same way as the node transforms, so that a joint's
                        // global matrix times its inverse bind still cancels out in the bind pose.
                        s.inverseBind[j] = mirror(m);
                    }
                }
            }
            out_.skins.push_back(std::move(s));
        }
    }

    void readMeshes() {
        std::size_t total = 0;
        for (const tinygltf::Mesh& src : in_.meshes) {
            ModelMesh mesh;
            mesh.name = src.name;
            for (std::size_t p = 0; p < src.primitives.size(); ++p) {
                std::string why;
                ModelPrimitive prim;
                // A refused primitive is reported and left out, and the rest of the mesh is still
                // read.
                if (!readPrimitive(src.primitives[p], prim, why)) {
                    problem("mesh \"" + src.name + "\" primitive " + std::to_string(p) + ": " + why);
                    continue;
                }
                // accessorView caps each accessor alone, but many primitives can name the same one
                // and each makes its own copy, so the sum is limited as well.
                total += prim.vertices.size();
                if (total > kMaxVertices) {
                    problem("more than " + std::to_string(kMaxVertices) + " vertices in all");
                    out_.meshes.clear();
                    return;
                }
                mesh.primitives.push_back(std::move(prim));
            }
            mergePlain(mesh);
            // Stored even if all its primitives were refused, because node.mesh is the mesh's
            // position in the file.
            out_.meshes.push_back(std::move(mesh));
        }
    }

    // Fills prim, or returns false with the cause in why. After a failure prim may be half filled
    // and must be thrown away, as readMeshes does.
    bool readPrimitive(const tinygltf::Primitive& src, ModelPrimitive& prim, std::string& why) {
        if (src.mode != TINYGLTF_MODE_TRIANGLES) {
            why = "mode " + std::to_string(src.mode) + " is not triangles";
            return false;
        }
        auto attr = [&](const char* name) {
            auto it = src.attributes.find(name);
            return it == src.attributes.end() ? -1 : it->second;
        };
        const int pos = attr("POSITION");
        if (pos < 0) {
            why = "no POSITION";
            return false;
        }
        auto positions = accessorView(in_, pos, 3, why);
        if (!positions) return false;
        if (positions->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || !allFinite(*positions)) {
            why = "POSITION is not finite floats";
            return false;
        }
        const std::size_t n = positions->count;
        prim.vertices.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            prim.vertices[i].position = mirror(glm::vec3(positions->get(i, 0), positions->get(i, 1), positions->get(i, 2)));

        // Optional attributes must match the vertex count when present.
        auto optional = [&](const char* name, int components) -> std::optional<View> {
            const int a = attr(name);
            if (a < 0) return std::nullopt;
            std::string w;
            auto v = accessorView(in_, a, components, w);
            if (!v || v->count != n || !allFinite(*v)) {
                why = std::string(name) + (v ? " does not match POSITION" : ": " + w);
                return std::nullopt;
            }
            return v;
        };
        // optional returns nothing both for an absent attribute and for a bad one. These flags
        // tell the two apart, so that a bad one refuses the primitive and an absent one does not.
        // Joints and weights mean nothing alone, so a primitive with just one of them counts as
        // unskinned.
        const bool hasNormals = attr("NORMAL") >= 0, hasUv = attr("TEXCOORD_0") >= 0;
        const bool hasJoints = attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0;
        const bool hasTangents = attr("TANGENT") >= 0;
        auto normals = optional("NORMAL", 3);
        auto uvs = optional("TEXCOORD_0", 2);
        auto tangents = optional("TANGENT", 4);
        std::optional<View> joints, weights;
        if (hasJoints) {
            joints = optional("JOINTS_0", 4);
            // With the flag left on, joint 5 stored as a byte would be read as 5 / 255 and cut
            // down to joint 0.
            if (joints) joints->normalized = false;  // joint numbers, whatever the flag says
            weights = optional("WEIGHTS_0", 4);
        }
        if ((hasNormals && !normals) || (hasUv && !uvs) || (hasTangents && !tangents) ||
            (hasJoints && (!joints || !weights)))
            return false;
        // The two types let through convert to 16 bits without loss, even by way of float. Floats
        // or signed numbers could bring negative or fractional joints.
        if (joints && joints->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            joints->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            why = "JOINTS_0 is not unsigned bytes or shorts";
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            ModelVertex& v = prim.vertices[i];
            if (normals) {
                // Normals are brought to length 1, and one of almost no length points straight up
                // instead of being divided by nearly zero.
                glm::vec3 nrm = mirror(glm::vec3(normals->get(i, 0), normals->get(i, 1), normals->get(i, 2)));
                const float len = glm::length(nrm);
                v.normal = len > 1e-6f ? nrm / len : glm::vec3(0, 1, 0);
            }
            if (uvs) v.uv = {uvs->get(i, 0), uvs->get(i, 1)};
            if (tangents) {
                // Mirroring X turns the basis over: the bitangent's sign turns with it.
                const glm::vec3 t = mirror(glm::vec3(tangents->get(i, 0), tangents->get(i, 1), tangents->get(i, 2)));
                const float len = glm::length(t);
                v.tangent = glm::vec4(len > 1e-6f ? t / len : glm::vec3(1, 0, 0), tangents->get(i, 3) < 0 ? 1.0f : -1.0f);
            }
            if (joints) {
                float sum = 0;
                for (int c = 0; c < 4; ++c) {
                    v.joints[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(joints->get(i, c));
                    // Negative weights are cut to 0 before adding up, or they could cancel the
                    // others. The division by the sum also settles whole-number weights: 192 and
                    // 64 add up to 256 and become 0.75 and 0.25.
                    v.weights[c] = std::max(weights->get(i, c), 0.0f);
                    sum += v.weights[c];
                }
                // Exporters round weights; a vertex with none follows its first joint.
                if (sum > 1e-6f) v.weights /= sum;
                else v.weights = {1, 0, 0, 0};
            }
        }
        prim.skinned = joints.has_value();
        if (prim.skinned)
            for (const ModelVertex& v : prim.vertices) {
                // Counts the joints that really pull on the vertex: weights 0.7, 0.3, 0, 0 give 2.
                // The count is at least 1, since a vertex without weights was given one above. The
                // primitive keeps the largest count.
                int k = 0;
                for (int c = 0; c < 4; ++c) k += v.weights[c] > 0 ? 1 : 0;
                prim.influences = std::max(prim.influences, k);
            }

        if (src.indices >= 0) {
            // Triangles share vertices, so indices may outnumber them; they get four times the
            // vertex cap, 16777216.
            auto idx = accessorView(in_, src.indices, 1, why, kMaxVertices * 4);
            if (!idx) return false;
            if (idx->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                idx->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                idx->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
                why = "indices are not unsigned integers";
                return false;
            }
            prim.indices.resize(idx->count);
            for (std::size_t i = 0; i < idx->count; ++i) {
                prim.indices[i] = idx->index(i);
                // smoothNormals indexes the vertices without looking, so no index past the end may
                // get beyond this point.
                if (prim.indices[i] >= n) {
                    why = "index " + std::to_string(prim.indices[i]) + " is past the " + std::to_string(n) + " vertices";
                    return false;
                }
            }
        } else {
            prim.indices.resize(n);
            for (std::size_t i = 0; i < n; ++i) prim.indices[i] = static_cast<std::uint32_t>(i);
        }
        // Leftover indices make no triangle and are dropped: 8 become 6. The steps to t + 1 and t
        // + 2, here and in smoothNormals, need a multiple of 3.
        prim.indices.resize(prim.indices.size() / 3 * 3);
        // Mirroring X turns faces inside out: turn each triangle back.
        for (std::size_t t = 0; t < prim.indices.size(); t += 3) std::swap(prim.indices[t + 1], prim.indices[t + 2]);
        // Must come after the swap: the face direction follows the winding, and with the old order
        // on mirrored positions the normals would point inwards.
        if (!hasNormals) smoothNormals(prim);
        // A material that does not exist becomes -1, meaning none. Later lookups in out_.materials
        // test only for a negative number, so anything else stored here must be a valid position.
        prim.materials = {src.material >= 0 && static_cast<std::size_t>(src.material) < out_.materials.size() ? src.material : -1};
        // A normal map needs tangents: the file's, else made from the uvs.
        const int material = prim.mainMaterial();
        if (material >= 0 && out_.materials[static_cast<std::size_t>(material)].normalTexture >= 0 && !tangents)
            generateTangents(prim);
        return true;
    }

    // A primitive with no material counts as plain too, so it can be merged with the untextured
    // ones.
    bool plain(int material) const {
        if (material < 0) return true;
        const ModelMaterial& m = out_.materials[static_cast<std::size_t>(material)];
        return m.baseColorTexture < 0 && m.emissiveTexture < 0 && m.normalTexture < 0;
    }

    // Primitives whose materials have no textures, the same sidedness and
    // blending and the same kind of vertices become one (ModelVertex::material).
    void mergePlain(ModelMesh& mesh) const {
        std::vector<ModelPrimitive> merged;
        // Packs both switches into one number for comparing: double sided adds 1 and blended adds
        // 2. No material gives 0, the same as an opaque, single-sided one.
        auto flags = [&](int material) {
            if (material < 0) return 0;
            const ModelMaterial& m = out_.materials[static_cast<std::size_t>(material)];
            return (m.doubleSided ? 1 : 0) | (m.blend ? 2 : 0);
        };
        // Each plain primitive joins the first merged one that will take it; a textured one stays
        // whole. A merged primitive whose material list is full still accepts materials it already
        // holds.
        for (ModelPrimitive& p : mesh.primitives) {
            const int material = p.mainMaterial();
            ModelPrimitive* into = nullptr;
            if (plain(material))
                for (ModelPrimitive& m : merged)
                    if (plain(m.mainMaterial()) && m.skinned == p.skinned && flags(m.mainMaterial()) == flags(material) &&
                        (std::find(m.materials.begin(), m.materials.end(), material) != m.materials.end() ||
                         m.materials.size() < static_cast<std::size_t>(kMaxPrimitiveMaterials))) {
                        into = &m;
                        break;
                    }
            if (!into) {
                merged.push_back(std::move(p));
                continue;
            }
            // Each material gets one slot in a merged primitive: materials 3, 5, 3 in turn give
            // the list 3, 5, and the vertices of the last primitive get slot 0.
            auto slot = std::find(into->materials.begin(), into->materials.end(), material);
            if (slot == into->materials.end()) slot = into->materials.insert(into->materials.end(), material);
            const auto index = static_cast<std::uint16_t>(slot - into->materials.begin());
            // Taken before the new vertices go in: with 100 there already, index 2 of the newcomer
            // becomes 102.
            const auto base = static_cast<std::uint32_t>(into->vertices.size());
            for (ModelVertex v : p.vertices) {
                v.material = index;
                into->vertices.push_back(v);
            }
            for (std::uint32_t i : p.indices) into->indices.push_back(base + i);
            into->influences = std::max(into->influences, p.influences);
        }
        mesh.primitives = std::move(merged);
    }

    // The cross product is twice as long as the triangle's area, so large faces weigh more in the
    // sum. Smoothing happens only where triangles share an index; vertices that merely lie at the
    // same place keep separate normals, so a primitive without indices comes out flat shaded.
    static void smoothNormals(ModelPrimitive& prim) {
        std::vector<glm::vec3> sum(prim.vertices.size(), glm::vec3(0.0f));
        for (std::size_t t = 0; t < prim.indices.size(); t += 3) {
            const auto a = prim.indices[t], b = prim.indices[t + 1], c = prim.indices[t + 2];
            const glm::vec3 face = glm::cross(prim.vertices[b].position - prim.vertices[a].position,
                                              prim.vertices[c].position - prim.vertices[a].position);
            sum[a] += face;
            sum[b] += face;
            sum[c] += face;
        }
        for (std::size_t i = 0; i < sum.size(); ++i) {
            const float len = glm::length(sum[i]);
            // A vertex in no triangle, or one whose faces cancel out, has no direction of its own
            // and points straight up, as does one whose sum overflowed.
            prim.vertices[i].normal = len > 1e-12f && std::isfinite(len) ? sum[i] / len : glm::vec3(0, 1, 0);
        }
    }

    // Vertices that name joints their skin lacks would read past the palette.
    void checkSkinnedVertices() {
        for (const ModelNode& node : out_.nodes) {
            if (node.mesh < 0) continue;
            ModelMesh& mesh = out_.meshes[static_cast<std::size_t>(node.mesh)];
            ModelSkin* skin = node.skin >= 0 ? &out_.skins[static_cast<std::size_t>(node.skin)] : nullptr;
            for (ModelPrimitive& prim : mesh.primitives) {
                if (!prim.skinned) continue;
                if (!skin) continue;
                for (const ModelVertex& v : prim.vertices) {
                    // A joint number counts only if its weight is above 0, so unused slots may
                    // hold any number without spoiling the skin.
                    bool bad = false;
                    for (int c = 0; c < 4; ++c)
                        if (v.weights[c] > 0 && v.joints[static_cast<std::size_t>(c)] >= skin->joints.size()) bad = true;
                    // The first bad vertex settles the matter for this primitive. Testing usable
                    // keeps it to one message for each skin here, and a skin that readSkins
                    // already reported is not named again.
                    if (bad && skin->usable) {
                        problem("mesh \"" + mesh.name + "\" names joints past the " + std::to_string(skin->joints.size()) +
                                " of skin \"" + skin->name + "\"");
                        skin->usable = false;
                    }
                    if (bad) break;
                }
            }
        }
        // A primitive is drawn skinned only through a usable skin.
        for (const ModelNode& node : out_.nodes) {
            if (node.mesh < 0) continue;
            // The flag belongs to the primitive, not to the node, so a mesh placed by several
            // nodes stays skinned only if each of them has a usable skin.
            const bool usable = node.skin >= 0 && out_.skins[static_cast<std::size_t>(node.skin)].usable;
            for (ModelPrimitive& prim : out_.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                prim.skinned = prim.skinned && usable;
        }
    }

    void readClips() {
        for (const tinygltf::Animation& src : in_.animations) {
            ModelClip clip;
            clip.name = src.name;
            for (const tinygltf::AnimationChannel& ch : src.channels) {
                std::string why;
                ClipChannel c;
                // readChannel refuses a channel without times, so back() is valid, and it is the
                // channel's latest time because times never fall. A false with why left empty
                // means the channel was skipped on purpose, and nothing is reported.
                if (readChannel(src, ch, c, why)) {
                    clip.duration = std::max(clip.duration, c.times.back());
                    clip.channels.push_back(std::move(c));
                } else if (!why.empty()) {
                    problem("clip \"" + src.name + "\": " + why);
                }
            }
            out_.clips.push_back(std::move(clip));
        }
    }

    bool readChannel(const tinygltf::Animation& anim, const tinygltf::AnimationChannel& ch, ClipChannel& c,
                     std::string& why) {
        if (ch.target_path == "weights") return false;  // morph targets are not drawn; not a fault
        if (ch.target_path == "translation") c.path = ClipChannel::Path::Translation;
        else if (ch.target_path == "rotation") c.path = ClipChannel::Path::Rotation;
        else if (ch.target_path == "scale") c.path = ClipChannel::Path::Scale;
        else {
            why = "channel path \"" + ch.target_path + "\" is unknown";
            return false;
        }
        if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= out_.nodes.size()) {
            why = "a channel targets node " + std::to_string(ch.target_node) + ", which does not exist";
            return false;
        }
        c.node = ch.target_node;
        if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= anim.samplers.size()) {
            why = "a channel names sampler " + std::to_string(ch.sampler) + ", which does not exist";
            return false;
        }
        const tinygltf::AnimationSampler& s = anim.samplers[static_cast<std::size_t>(ch.sampler)];
        int per = 1;
        // Any other word leaves the default of ClipChannel in place. A cubic spline stores an
        // in-tangent, a value and an out-tangent for each time, so 10 times must come with 30
        // values.
        if (s.interpolation == "STEP") c.interpolation = ClipChannel::Interpolation::Step;
        else if (s.interpolation == "CUBICSPLINE") c.interpolation = ClipChannel::Interpolation::CubicSpline, per = 3;
        auto times = accessorView(in_, s.input, 1, why, kMaxKeys);
        if (!times) return false;
        const int comps = c.path == ClipChannel::Path::Rotation ? 4 : 3;
        auto values = accessorView(in_, s.output, comps, why, kMaxKeys * 3);
        if (!values) return false;
        if (times->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || times->count == 0 ||
            values->count != times->count * static_cast<std::size_t>(per) || !allFinite(*times) || !allFinite(*values)) {
            why = "a sampler's keys do not match its times";
            return false;
        }
        c.times.resize(times->count);
        for (std::size_t i = 0; i < times->count; ++i) {
            c.times[i] = times->get(i, 0);
            // Equal times in a row are let through, so the span between two keys can be 0, and
            // code that divides by it must allow for that.
            if (c.times[i] < 0 || (i > 0 && c.times[i] < c.times[i - 1])) {
                why = "a sampler's times go backwards";
                return false;
            }
        }
        c.values.resize(values->count);
        for (std::size_t i = 0; i < values->count; ++i) {
            // Rotations keep the order x, y, z, w and are not brought to length 1 here. Spline
            // tangents take the same sign changes as the values, since mirroring acts alike on a
            // value and its slope. Scale stays as read.
            glm::vec4 v(values->get(i, 0), values->get(i, 1), values->get(i, 2), comps == 4 ? values->get(i, 3) : 0.0f);
            if (c.path == ClipChannel::Path::Rotation) v = {v.x, -v.y, -v.z, v.w};  // mirrored X, as the nodes
            else if (c.path == ClipChannel::Path::Translation) v.x = -v.x;
            c.values[i] = v;
        }
        return true;
    }

    void bounds() {
        bool any = false;
        // The box starts inside out, so the first vertex replaces both corners.
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        std::vector<glm::mat4> global(out_.nodes.size(), glm::mat4(1.0f));
        // Parents come before children in no guaranteed order: walk from the roots.
        std::vector<int> stack(out_.roots.rbegin(), out_.roots.rend());
        std::vector<bool> drawn(out_.nodes.size(), false);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const ModelNode& n = out_.nodes[static_cast<std::size_t>(i)];
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) *
                                    glm::scale(glm::mat4(1.0f), n.scale);
            // The parent's matrix is ready at this point, because a node goes onto the stack only
            // while its parent is being handled.
            global[static_cast<std::size_t>(i)] = n.parent >= 0 ? global[static_cast<std::size_t>(n.parent)] * local : local;
            drawn[static_cast<std::size_t>(i)] = true;
            for (int c : n.children) stack.push_back(c);
        }
        for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
            const ModelNode& n = out_.nodes[i];
            // Nodes that cannot be reached from the roots got no matrix of their own, and their
            // meshes must not widen the box.
            if (!drawn[i] || n.mesh < 0) continue;
            for (const ModelPrimitive& p : out_.meshes[static_cast<std::size_t>(n.mesh)].primitives)
                for (const ModelVertex& v : p.vertices) {
                    // A skinned mesh's vertices are already where its bind pose puts them.
                    const glm::vec3 at = p.skinned ? v.position : glm::vec3(global[i] * glm::vec4(v.position, 1));
                    lo = glm::min(lo, at);
                    hi = glm::max(hi, at);
                    any = true;
                }
        }
        // Without a single vertex, lo and hi still hold the inside-out start, so the model keeps
        // the bounds it came with.
        if (any) {
            out_.boundsMin = lo;
            out_.boundsMax = hi;
        }
    }

    // Reader only borrows both, so the parsed file and the model must outlive it.
    const tinygltf::Model& in_;
    Model& out_;
};

// Line ends at the back go first, then the text is cut at the first one left, so that a message of
// several lines takes one line in problems.
std::string firstLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (auto nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
    return text;
}

}  // namespace

// Does not return null: on failure the caller gets a model that carries its source and the reasons
// in problems. Relative uris start from baseDir, and root is the folder they may not leave.
std::shared_ptr<Model> loadModelBytes(const unsigned char* bytes, std::size_t size, const std::string& display,
                        const fs::path& baseDir, const fs::path& root) {
    auto model = std::make_shared<Model>();
    model->source = display;
    if (size > kMaxModelFileBytes) {
        model->problems.push_back("is bigger than " + std::to_string(kMaxModelFileBytes >> 20) + " MB");
        return model;
    }
    std::error_code ec;
    FileRoot fileRoot{fs::weakly_canonical(fs::absolute(root, ec), ec)};
    tinygltf::TinyGLTF gltf;
    // The callbacks receive a plain pointer to fileRoot, so it has to live until loading is done.
    gltf.SetFsCallbacks(tinygltf::FsCallbacks{&fileExists, &expandPath, &readWhole, &writeNothing, &fileRoot});
    gltf.SetImageLoader(&keepEncoded, nullptr);
    tinygltf::Model in;
    std::string err, warn;
    bool ok = false;
    // The binary form begins with these four bytes, and anything else goes to the JSON reader. The
    // size is tested first, so a shorter input is not read past its end.
    const bool binary = size >= 4 && std::memcmp(bytes, "glTF", 4) == 0;
    try {
        if (binary)
            ok = gltf.LoadBinaryFromMemory(&in, &err, &warn, bytes, static_cast<unsigned int>(size), baseDir.string());
        else
            ok = gltf.LoadASCIIFromString(&in, &err, &warn, reinterpret_cast<const char*>(bytes),
                                          static_cast<unsigned int>(size), baseDir.string());
    } catch (const std::exception&) {
        // The JSON parser underneath throws on text that is not JSON; nothing of it may escape.
        ok = false;
        err.clear();
    }
    if (!ok) {
        // err goes before warn. If neither says anything, the message below is chosen by the kind
        // of file.
        std::string why = firstLine(err.empty() ? warn : err);
        if (why.find("json.exception") != std::string::npos) why.clear();  // the parser's words, not the reader's
        model->problems.push_back(size == 0     ? std::string("is empty")
                                  : why.empty() ? std::string(binary ? "is not a glTF file (a broken .glb)"
                                                                     : "is not a glTF file (neither glTF JSON nor .glb)")
                                                : "is not a readable glTF file (" + why + ")");
        return model;
    }
    Reader(in, *model).read();
    // Meshes whose primitives were all refused are still in the list, so an empty list is not the
    // only sign that there is nothing to draw.
    if (model->meshes.empty() || std::all_of(model->meshes.begin(), model->meshes.end(),
                                             [](const ModelMesh& m) { return m.primitives.empty(); })) {
        model->meshes.clear();
        model->problems.push_back("has no mesh to draw");
    }
    return model;
}

// Reads the file and leaves the rest to loadModelBytes, with the file's own folder as the start
// for relative uris. root limits the files that the model names, not this file. Here too a failure
// gives a model with its reason in problems.
std::shared_ptr<Model> loadModelFile(const fs::path& file, const std::string& display, const fs::path& root) {
    if (auto what = notAFile(file, "is not there")) {
        auto model = std::make_shared<Model>();
        model->source = display;
        model->problems.push_back(*what);
        return model;
    }
    std::vector<unsigned char> bytes;
    std::string err;
    FileRoot anywhere{fs::path("/")};  // the file itself was checked against the data root by the caller
    if (!readWhole(&bytes, &err, file.string(), &anywhere)) {
        auto model = std::make_shared<Model>();
        model->source = display;
        model->problems.push_back(err == "too big" ? "is bigger than " + std::to_string(kMaxModelFileBytes >> 20) + " MB"
                                                   : "cannot be read (" + err + ")");
        return model;
    }
    return loadModelBytes(bytes.data(), bytes.size(), display, file.parent_path(), root);
}

}  // namespace engine
