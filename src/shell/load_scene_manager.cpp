#include "shell/load_scene_manager.hpp"

#include "engine/world/world.hpp"

namespace parkour {

void LoadSceneManager::start() { invoke("LoadScene", delay); }

void LoadSceneManager::LoadScene() {
    // A failed request is logged and reported by the scene manager itself.
    (void)world().scenes().loadSceneAsync(sceneName);
}

}  // namespace parkour
