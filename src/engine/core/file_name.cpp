/*
 * Explains in words why a name or path cannot serve as a file. An empty result or a success status
 * means no objection, and names quoted in messages have their control characters escaped first.
 */
#include "engine/core/file_name.hpp"

#include <cstdio>

namespace engine {

Status checkFileName(std::string_view name) {
    if (name.find('\0') == std::string_view::npos) return Status::success();
    return Error{"\"" + printableFileName(name) + "\" holds a NUL character (\\u0000), which no file name may contain"};
}

std::string printableFileName(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the < 0x20
        // test, so compare unsigned.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> notAFile(const std::filesystem::path& file, const std::string& missing) {
    namespace fs = std::filesystem;
    // With an error code, status() reports failure through it instead of throwing. It follows
    // symbolic links, so a link to a regular file passes.
    std::error_code ec;
    switch (fs::status(file, ec).type()) {
        case fs::file_type::regular: return std::nullopt;
        case fs::file_type::directory: return "is a folder, not a file";
        case fs::file_type::fifo: return "is a named pipe (FIFO), not a file";
        case fs::file_type::character:
        case fs::file_type::block: return "is a device, not a file";
        case fs::file_type::socket: return "is a socket, not a file";
        case fs::file_type::not_found: return missing;
        default: return "is not a file that can be read" + (ec ? " (" + ec.message() + ")" : std::string());
    }
}

}  // namespace engine
