#pragma once
// Reads glTF 2.0 files (.gltf with its buffers and images beside it, or one
// .glb) into a Model, through Debian's tinygltf. It never fails and never
// throws: a file that cannot be read gives a broken() model whose problems
// say why, and lesser faults are listed on a usable one (model.hpp).
//
// Outside data is checked before it is used: every accessor against its
// buffer view and buffer, every index against its vertex count, joints
// against their skin, node links for cycles and second parents, keyframe
// counts against their times. Files a model names (buffers, images) are
// read only from below `root`, never from elsewhere on the machine.

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/model/model.hpp"

namespace engine {

// The largest model file read (bigger ones are refused, not read whole).
inline constexpr std::size_t kMaxModelFileBytes = 128u << 20;

// `display` names the file in problems (the authored path); `root` bounds the
// files it may name (the data root).
std::shared_ptr<Model> loadModelFile(const std::filesystem::path& file, const std::string& display, const std::filesystem::path& root);

// The same from bytes already in memory (.glb when they start with "glTF",
// else glTF JSON); files it names are looked for in `baseDir`, below `root`.
std::shared_ptr<Model> loadModelBytes(const unsigned char* bytes, std::size_t size, const std::string& display,
                        const std::filesystem::path& baseDir, const std::filesystem::path& root);

}  // namespace engine
