#pragma once
// File names that data spells: a scene's sprite, model or template, a scene
// file in the build list, a scenario's screenshot or data folder.
//
// JSON can spell a NUL character ("\u0000") inside a string, and the system's
// file calls end a name at its first NUL: "sprites/a.png\u0000.json" would
// open "sprites/a.png", another file than the one named, and pass any check
// made on the whole name. Such a name is refused before it becomes a path.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace engine {

// Error ("holds a NUL character ...") when `name` cannot name a file.
Status checkFileName(std::string_view name);

// `name` for a message, each control character (a NUL, a line break, an
// escape ...) shown as \u00XX, so the message stays one line of plain text
// and a name cannot move the terminal's cursor or split a log line.
std::string printableFileName(std::string_view name);

// What stands at `file` when it is not a regular file, said so that the
// reader does not go looking for a missing file that is there: `missing`
// when nothing is, "is a folder, not a file", "is a named pipe (FIFO), not a
// file", ...; none for a regular file.
std::optional<std::string> notAFile(const std::filesystem::path& file, const std::string& missing);

}  // namespace engine
