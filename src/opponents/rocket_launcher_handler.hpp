#pragma once
// The player's rocket launcher. While switched on (a level volume's
// RockerLauncherSwitcher) the reticle fills over 1 s of game time; once full,
// the first frame the screen centre is over something on `targetLayerMask`
// within 100 units a rocket is fired from the launcher's first child toward
// the point hit, and the reticle empties. Over empty sky it stays full and
// tries again every frame. The launcher model and the animator whose layer
// `layerIndex` holds the launcher pose are the current skin's, so a skin
// change mid-level carries the launcher with it.
//
// Scene fields: "skinSwitcher", "layerIndex", "reticle", "reticleFiller",
// "isActive", "targetLayerMask", "cam", "shootPoint", "rocketPrefab".
// Method: "EnableRocketLauncher" (bool).

#include <glm/glm.hpp>

#include "engine/animation/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/scene/template_ref.hpp"
#include "engine/ui/image.hpp"

namespace parkour {

class CharacterSkinSwitcher;

class RocketLauncherHandler : public engine::Component {
public:
    static constexpr float kAimDistance = 100;
    static constexpr float kLaunchForce = 1000;

    engine::Handle<CharacterSkinSwitcher> skinSwitcher;
    int layerIndex = 1;
    engine::Handle<engine::GameObject> reticle;
    engine::Handle<engine::Image> reticleFiller;
    bool isActive = false;
    engine::LayerMask targetLayerMask;
    engine::Handle<engine::Camera> cam;
    engine::Handle<engine::GameObject> shootPoint;
    engine::TemplateRef rocketPrefab;

    // The current skin's launcher model and animator (absent without a skin).
    engine::GameObject* rocketLauncher() const;
    engine::Animator* animator() const;

    void EnableRocketLauncher(bool enable);

    void update() override;

private:
    // Fires when something is under the screen centre; false over empty sky.
    bool TryShoot();
    void warnOnce(bool& flag, const std::string& what);

    bool warnedNoFiller_ = false;
    bool warnedNoCamera_ = false;
    bool warnedNoLauncher_ = false;
    bool warnedNoRocket_ = false;
};

}  // namespace parkour
