// The PNG chunk check that runs before stb_image sees a sprite or a model
// texture: every chunk inside the file, from IHDR to IEND.

#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/png_chunks.hpp"

namespace {

using Bytes = std::string;

// A chunk with a length field of `claimed` (its real length by default); the
// check reads no CRC, so it is left zero.
Bytes chunk(const char* type, const Bytes& data, std::uint32_t claimed = UINT32_MAX) {
    // UINT32_MAX stands for "use the real size", so it cannot itself be claimed; any other value
    // changes only the length field, never the data that follows.
    const std::uint32_t n = claimed == UINT32_MAX ? static_cast<std::uint32_t>(data.size()) : claimed;
    Bytes out;
    // PNG stores lengths most significant byte first, whatever the host's byte order.
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>((n >> shift) & 0xff);
    return out + type + data + Bytes(4, '\0');
}
const Bytes kSignature("\x89PNG\r\n\x1a\n", 8);
// The explicit 13 is needed because the data starts with a NUL, which would end a plain literal at
// once. The chunk takes 4 + 4 + 13 + 4 = 25 bytes, so whatever follows the signature and header
// starts at byte 33.
const Bytes kHeader = chunk("IHDR", Bytes("\0\0\0\3\0\0\0\2\x08\x06\0\0\0", 13));

std::optional<std::string> problemOf(const Bytes& b) {
    return engine::pngChunkProblem({reinterpret_cast<const std::uint8_t*>(b.data()), b.size()});
}

TEST(PngChunks, EveryChunkMustFitInTheFileFromIhdrToIend) {
    const Bytes good = kSignature + kHeader + chunk("IDAT", "xyz") + chunk("IEND", "");
    struct Case {
        const char* name;
        Bytes bytes;
        const char* says;  // nullptr: holds together
    };
    // In the good file IDAT covers bytes 33 to 47. Cutting at 46 keeps its three data bytes (41 to
    // 43) but splits the CRC, so the CRC must fit too; cutting at 37 leaves only half of the
    // 8-byte chunk header.
    const Case cases[] = {
        {"a whole file", good, nullptr},
        {"bytes after IEND", good + "trailing", nullptr},
        // The one fuzzing found: stb_image would have asked for 2 GB.
        {"IDAT claiming 2 GB", kSignature + kHeader + chunk("IDAT", "xyz", 0x7ffff000),
         "chunk \"IDAT\" at byte 33 claims 2147479552 bytes, past the end of the file"},
        {"cut inside a chunk", good.substr(0, 46), "chunk \"IDAT\" at byte 33 claims 3 bytes, past the end"},
        {"cut inside a chunk header", good.substr(0, 37), "the file ends inside a chunk header at byte 33"},
        {"no IEND", kSignature + kHeader + chunk("IDAT", "xyz"), "no \"IEND\" chunk"},
        {"data before the header", kSignature + chunk("IDAT", "xyz") + kHeader, "the first chunk is \"IDAT\", not \"IHDR\""},
        {"a type that is not letters", kSignature + chunk("\x01\x02zz", "") + kHeader, "\"\\x01\\x02zz\""},
        {"not a PNG", "GIF89a", "not a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto problem = problemOf(c.bytes);
        if (!c.says) {
            EXPECT_FALSE(problem) << *problem;
        } else {
            // Stops the test before an empty result is dereferenced below.
            ASSERT_TRUE(problem);
            // A substring match, so a case may give just the telling part of a message.
            EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
        }
    }
}

TEST(PngChunks, AnImageFileIsReadWhenItsChunksHold) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "parkour_png_chunks_test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const Bytes& b) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the path is handed to the reader.
        std::ofstream(dir / name, std::ios::binary) << b;
        return dir / name;
    };
    // With no IDAT this still passes: 8 + 25 + 12 = 45 bytes, well under the 1024 limit.
    const Bytes good = kSignature + kHeader + chunk("IEND", "");
    auto read = engine::readImageFile(write("good.png", good), 1024);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read.value().size(), good.size());
    EXPECT_TRUE(engine::readImageFile(write("photo.jpg", "\xff\xd8\xff not checked here"), 1024));

    // The file is really 45 bytes, so the claimed length is what gets it refused, not the size
    // limit.
    auto lying = engine::readImageFile(write("lying.png", kSignature + kHeader + chunk("IDAT", "", 1u << 30)), 1024);
    ASSERT_FALSE(lying);
    EXPECT_NE(lying.error().message.find("not a readable PNG: chunk \"IDAT\""), std::string::npos);
    // The same file that was read above now fails, as 45 bytes exceed a limit of 8.
    auto big = engine::readImageFile(dir / "good.png", 8);
    ASSERT_FALSE(big);
    EXPECT_NE(big.error().message.find("too large"), std::string::npos);
    EXPECT_FALSE(engine::readImageFile(dir / "missing.png", 1024));
    std::filesystem::remove_all(dir);
}

}  // namespace
