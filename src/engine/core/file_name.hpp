#pragma once
// File names that data spells: a scene's sprite, model or template, a scene
// file in the build list, a scenario's screenshot or data folder.
//
// JSON can spell a NUL character ("\u0000") inside a string, and the system's
// file calls end a name at its first NUL: "sprites/a.png\u0000.json" would
// open "sprites/a.png", another file than the one named, and pass any check
// made on the whole name. Such a name is refused before it becomes a path.

#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace engine {

// Error ("holds a NUL character ...") when `name` cannot name a file.
Status checkFileName(std::string_view name);

// `name` for a message, each NUL shown as \u0000 so the message stays plain text.
std::string printableFileName(std::string_view name);

}  // namespace engine
