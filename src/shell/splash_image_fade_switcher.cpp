#include "shell/splash_image_fade_switcher.hpp"

#include "engine/world/world.hpp"

namespace parkour {

void SplashImageFadeSwitcher::onEnable() {
    if (!loadingImage || backgroundSprites.empty()) {
        world().logger().warning("Assign Image and Sprites in the inspector!");
        return;
    }
    stopSwitching();
    currentIndex = 0;
    loadingImage->sprite = backgroundSprites[0];
    loadingImage->color = engine::Color::white();
    switchCoroutine = startRoutine(SwitchLoop());
}

void SplashImageFadeSwitcher::onDisable() {
    // Disabling the component alone would leave the loop running; stop it here.
    stopSwitching();
}

// The fade runs as a routine of its own: stopping the loop that waits on it
// would leave it swapping the picture, so both go.
void SplashImageFadeSwitcher::stopSwitching() {
    if (switchCoroutine) stopRoutine(switchCoroutine);
    if (fadeCoroutine) stopRoutine(fadeCoroutine);
}

engine::Routine SplashImageFadeSwitcher::SwitchLoop() {
    while (true) {
        co_await engine::WaitForSeconds(switchTime);
        currentIndex++;
        if (currentIndex >= static_cast<int>(backgroundSprites.size())) currentIndex = 0;
        fadeCoroutine = startRoutine(FadeToNextSprite(backgroundSprites[currentIndex]));
        co_await fadeCoroutine;
    }
}

engine::Routine SplashImageFadeSwitcher::FadeToNextSprite(engine::SpriteRef nextSprite) {
    float t = 0;
    // With 0.5 s, t = 0.1 gives alpha 0.8. A zero duration skips both loops, so the division is
    // not reached.
    while (t < fadeDuration) {
        setAlpha(1.0f - t / fadeDuration);
        co_await engine::NextFrame{};
        t += static_cast<float>(world().time().deltaTime());
    }
    // The loop leaves before drawing its end value; this hides the image fully before the swap.
    setAlpha(0);
    if (loadingImage) loadingImage->sprite = nextSprite;
    t = 0;
    while (t < fadeDuration) {
        setAlpha(t / fadeDuration);
        co_await engine::NextFrame{};
        t += static_cast<float>(world().time().deltaTime());
    }
    setAlpha(1);
}

void SplashImageFadeSwitcher::setAlpha(float a) {
    if (loadingImage) loadingImage->color = engine::Color{1, 1, 1, a};
}

}  // namespace parkour
