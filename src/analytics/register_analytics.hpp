#pragma once

namespace engine {
class TypeRegistry;
}

namespace parkour {

// The analytics layer's component types and enumerations.
void registerAnalyticsTypes(engine::TypeRegistry& types);

}  // namespace parkour
