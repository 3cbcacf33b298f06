#pragma once
// Switches from the start-up scene to the menu: `delay` seconds of game time
// after its first frame it starts an asynchronous single-mode load of
// `sceneName`. One-shot; the splash keeps cycling while the menu loads.
//
// Scene fields: delay (s, default 3), sceneName (default "MainMenu").

#include <string>

#include "engine/core/component.hpp"

namespace parkour {

class LoadSceneManager : public engine::Component {
public:
    float delay = 3.0f;
    std::string sceneName = "MainMenu";

    void start() override;
    void LoadScene();
};

}  // namespace parkour
