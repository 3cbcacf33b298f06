#pragma once
// Path comparisons for the files the program writes (journal, report,
// screenshots): after resolving symlinks and "..", so two spellings of one
// file compare equal.

#include <filesystem>

namespace parkour::app {

// The absolute, normalised path with every symlink on it resolved, as opening
// it would follow them: those of the folders on the way and that of the file
// itself, also where the path does not exist (yet). A dangling link resolves
// to the file that writing through it would create; a ".." after a link steps
// up from the link's target, as the system does.
std::filesystem::path resolvedPath(const std::filesystem::path& p);

// True when `inner` is `outer` or lies below it (both resolved).
bool isWithinFolder(const std::filesystem::path& inner, const std::filesystem::path& outer);

}  // namespace parkour::app
