#pragma once

namespace engine {
class StaticCalls;
class TypeRegistry;
}

namespace parkour {

// The ad layer's controllers: their scene-authored fields, enumerations and
// the methods event lists and QA scenarios may call.
void registerAdLayerTypes(engine::TypeRegistry& types);
// The ads facade's requests a scenario may call, as a screen makes them
// (ads_manager_calls.cpp).
void registerAdLayerCalls(engine::StaticCalls& calls);

}  // namespace parkour
