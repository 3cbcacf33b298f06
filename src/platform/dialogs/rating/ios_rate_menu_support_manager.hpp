#pragma once
// A modal wait-then-OK screen: it holds the game at time scale 0, shows its
// loading text for about 0.83 s of real time (the timer runs down at 1.2 per
// second), then its OK text; the OK button resumes the game and removes the
// screen. Placed by the scenes; nothing in code creates it.
//
// Scene fields: txt_Loading, txt_Ok (the two labels' objects).

#include "engine/core/component.hpp"

namespace parkour {

class IOSRateMenuSupportManager : public engine::Component {
public:
    engine::Handle<engine::GameObject> txt_Loading;
    engine::Handle<engine::GameObject> txt_Ok;
    float timer = 1;

    void start() override;
    void update() override;
    void okButtonCLicked();
};

}  // namespace parkour
