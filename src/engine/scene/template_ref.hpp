#pragma once
// A reference to a template (a reusable object tree in its own JSON file, what
// other engines call a prefab). A scene field of this type holds the template
// already read and checked, so instantiating it later cannot fail on the file.

#include <memory>
#include <string>

namespace engine {

struct TemplateDocument;  // defined in engine/scene/scene_document.hpp

struct TemplateRef {
    std::string path;                               // relative to the data root, as authored
    std::shared_ptr<const TemplateDocument> doc;    // null until read (or for a template that names itself)

    bool empty() const { return path.empty(); }
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const TemplateRef& o) const { return path == o.path; }
};

}  // namespace engine
