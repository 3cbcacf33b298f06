#pragma once

namespace engine {
class TypeRegistry;
}

namespace parkour {

// The direct-network controllers, the facade and the native-ad handler:
// their scene-authored fields, enumerations and the methods event lists and
// QA scenarios may call.
void registerDirectAdTypes(engine::TypeRegistry& types);

}  // namespace parkour
