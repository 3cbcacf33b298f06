#pragma once
// Path comparisons for the files the program writes (journal, report,
// screenshots): after resolving symlinks and "..", so two spellings of one
// file compare equal.

#include <filesystem>
#include <system_error>

namespace parkour::app {

// The absolute, normalised path, symlinks resolved as far as the path exists.
inline std::filesystem::path resolvedPath(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path r = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
    return ec ? std::filesystem::absolute(p).lexically_normal() : r;
}

// True when `inner` is `outer` or lies below it (both resolved).
inline bool isWithinFolder(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace parkour::app
