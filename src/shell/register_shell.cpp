/*
 * Ties the string names of three components, their fields and their methods to the C++ members.
 * The strings do not follow a rename of the member.
 */
#include "shell/register_shell.hpp"

#include "engine/scene/type_registry.hpp"
#include "shell/load_scene_manager.hpp"
#include "shell/showwinpanel.hpp"
#include "shell/splash_image_fade_switcher.hpp"

namespace parkour {

void registerShellTypes(engine::TypeRegistry& types) {
    // switchCoroutine is left out: it is a running handle, not scene data.
    types.component<SplashImageFadeSwitcher>("SplashImageFadeSwitcher")
        .field("loadingImage", &SplashImageFadeSwitcher::loadingImage)
        .field("backgroundSprites", &SplashImageFadeSwitcher::backgroundSprites)
        .field("switchTime", &SplashImageFadeSwitcher::switchTime)
        .field("fadeDuration", &SplashImageFadeSwitcher::fadeDuration)
        .field("currentIndex", &SplashImageFadeSwitcher::currentIndex);
    // LoadSceneManager::start passes "LoadScene" to invoke as a string, so both spellings have to
    // agree.
    types.component<LoadSceneManager>("LoadSceneManager")
        .field("delay", &LoadSceneManager::delay)
        .field("sceneName", &LoadSceneManager::sceneName)
        .method("LoadScene", &LoadSceneManager::LoadScene);
    types.component<showwinpanel>("showwinpanel")
        .field("winpanel", &showwinpanel::winpanel)
        .method("completesceneLevel", &showwinpanel::completesceneLevel);
}

}  // namespace parkour
