#include "engine/core/file_name.hpp"

namespace engine {

Status checkFileName(std::string_view name) {
    if (name.find('\0') == std::string_view::npos) return Status::success();
    return Error{"\"" + printableFileName(name) + "\" holds a NUL character (\\u0000), which no file name may contain"};
}

std::string printableFileName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '\0')
            out += "\\u0000";
        else
            out += c;
    }
    return out;
}

}  // namespace engine
