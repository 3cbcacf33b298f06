#pragma once
// Makes the UI components known to scene files, event lists and QA scripts.

namespace engine {

class TypeRegistry;

void registerUiTypes(TypeRegistry& types);

}  // namespace engine
