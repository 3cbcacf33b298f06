#pragma once

namespace engine {
class TypeRegistry;
}

namespace parkour {

// The ad layer's component types and enumerations.
void registerAdsTypes(engine::TypeRegistry& types);

}  // namespace parkour
