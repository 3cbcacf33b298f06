#pragma once

namespace engine {
class TypeRegistry;
}

namespace parkour {

// The analytics layer's component types and enumerations.
void registerAnalyticsTypes(engine::TypeRegistry& types);
// Every static of the ad and analytics layers back to its launch value, as a
// new process would have it (a new run in the same process starts here).
void resetServiceStatics();

}  // namespace parkour
