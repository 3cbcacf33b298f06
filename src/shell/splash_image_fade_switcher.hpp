#pragma once
// The start-up splash: shows each picture for `switchTime` seconds, then
// cross-fades to the next (out over `fadeDuration`, in over the same), in
// order and round again. Only the image's alpha changes; its colour stays white.
//
// Scene fields: loadingImage (Image), backgroundSprites (sprite list),
// switchTime (s, default 2), fadeDuration (s, default 0.5).

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/sprite.hpp"
#include "engine/ui/image.hpp"

namespace parkour {

class SplashImageFadeSwitcher : public engine::Component {
public:
    engine::Handle<engine::Image> loadingImage;
    std::vector<engine::SpriteRef> backgroundSprites;
    float switchTime = 2.0f;
    float fadeDuration = 0.5f;
    int currentIndex = 0;
    engine::RoutineHandle switchCoroutine;
    engine::RoutineHandle fadeCoroutine;

    void onEnable() override;
    void onDisable() override;

    engine::Routine SwitchLoop();
    engine::Routine FadeToNextSprite(engine::SpriteRef nextSprite);

private:
    void stopSwitching();
    void setAlpha(float a);
};

}  // namespace parkour
