#pragma once
// The store-rating dialog: a modal row of stars that pauses the game while it
// is up. Tapping a star fills the stars up to it and lets the player rate;
// four or five stars show the final panel, and "rate" then hands the player
// to the in-app review (marking the return as no app-open occasion) and
// records that the app was rated. "Later" and every rate resume the game and
// remove the dialog. Placed by the scenes; nothing in code creates it.
//
// Scene fields: passiveStar, activeStar (empty and filled star pictures),
// title, stars (the star images in order; each star object is named by its
// 0-based position), finalPanel, rateButton, exitButton.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/sprite.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace parkour {

class NativeAndroidRateDialogListener : public engine::Component {
public:
    engine::SpriteRef passiveStar;
    engine::SpriteRef activeStar;
    engine::Handle<engine::Text> title;
    std::vector<engine::Handle<engine::Image>> stars;
    engine::Handle<engine::GameObject> finalPanel;
    engine::Handle<engine::Button> rateButton;
    engine::Handle<engine::Button> exitButton;
    int index = 1;

    void start() override;
    void starsClicked(engine::GameObject* star);
    void rateInStoreClicked();
    void laterBtnClicked();
};

}  // namespace parkour
