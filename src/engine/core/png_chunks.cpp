/*
 * Walks a PNG's chunks by their headers alone, without decoding data or comparing checksums, and
 * loads image files for a decoder. The reader checks the size limit before it allocates, takes in
 * the whole file, then runs the chunk walk on bytes that open with the PNG signature. Other
 * formats go back to the caller unexamined.
 */
#include "engine/core/png_chunks.hpp"

#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// PNG stores lengths high byte first; shifting gives the same value on any host: 0, 0, 1, 2 reads
// as 258.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// A chunk type as the message shows it: its four letters, or its bytes in hex
// when they are not letters.
std::string typeName(const std::uint8_t* t) {
    std::string out = "\"";
    for (int i = 0; i < 4; ++i) {
        if (std::isalpha(t[i])) {
            out += static_cast<char>(t[i]);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[t[i] >> 4];
            out += hex[t[i] & 15];
        }
    }
    return out + "\"";
}

}  // namespace

std::optional<std::string> pngChunkProblem(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return "not a PNG file";
    std::size_t at = sizeof kSignature;
    bool first = true;
    while (at < bytes.size()) {
        // Twelve bytes are the least a chunk takes: length, type and CRC, four each, with no data.
        // Passing this test also keeps the subtraction in the length check below from wrapping.
        if (bytes.size() - at < 12) return "the file ends inside a chunk header at byte " + std::to_string(at);
        const std::uint8_t* h = bytes.data() + at;
        const std::uint32_t length = be32(h);
        const std::string type = typeName(h + 4);
        if (first && std::memcmp(h + 4, "IHDR", 4) != 0) return "the first chunk is " + type + ", not \"IHDR\"";
        first = false;
        // Length, type, data, CRC.
        if (length > bytes.size() - at - 12)
            return "chunk " + type + " at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes, past the end of the file";
        // Bytes after this chunk are never looked at, so trailing data is accepted.
        if (std::memcmp(h + 4, "IEND", 4) == 0) return std::nullopt;
        // An IHDR at 8 with 13 data bytes puts the next chunk at 33.
        at += 12 + std::size_t(length);
    }
    return "no \"IEND\" chunk: the file is cut short";
}

Result<std::vector<std::uint8_t>> readImageFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return Error{"cannot be read: " + ec.message()};
    if (size > maxBytes)
        return Error{std::to_string(size) + " bytes is too large (at most " + std::to_string(maxBytes) + ")"};
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read fails too, as when the file shrank after it was measured.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return Error{"cannot be read"};
    if (bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0)
        if (auto problem = pngChunkProblem(bytes)) return Error{"not a readable PNG: " + *problem};
    return bytes;
}

}  // namespace engine
