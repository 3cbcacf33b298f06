#pragma once

namespace engine {
class TypeRegistry;
}

namespace parkour {

// The ad layer's controllers: their scene-authored fields, enumerations and
// the methods event lists and QA scenarios may call.
void registerAdLayerTypes(engine::TypeRegistry& types);

}  // namespace parkour
