#pragma once
// Scene types of the main menu's screens: the panel switcher, character
// selection, the main-menu panel, avatar and profile, police colour and the
// daily-reward panel.

namespace engine {
class TypeRegistry;
}

namespace parkour {
void registerMainMenuTypes(engine::TypeRegistry& types);
}
