#pragma once
namespace engine {
class TypeRegistry;
}
namespace parkour {
// Registers the screens over the panel queue ("OpenPanelButton",
// "ProgressBar", "InGameAds", "AdBreakPanel") with their scene fields and
// methods. The queue itself comes with the menu's types.
void registerPanelTypes(engine::TypeRegistry& types);
}  // namespace parkour
