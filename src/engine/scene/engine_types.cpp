#include "engine/scene/engine_types.hpp"

#include "engine/scene/type_registry.hpp"

namespace engine {

void registerEngineTypes(TypeRegistry& types) {
    // The scene layer defines no component of its own yet; the call is the
    // one place the app wires engine-level types in, so it stays.
    (void)types;
}

}  // namespace engine
