#pragma once
// The police colour, blue or red ("PoliceColor": 0 blue, any other value
// red). PoliceColorSelector is the colour panel's two buttons and the save
// flow on to the mode selection; PoliceMaterialApplier paints a model once,
// before its first frame: every renderer on the police model's uniform (the
// object and its active descendants) takes the chosen material. A model that
// has started keeps its colour when the choice changes later.
//
// PoliceColorSelector scene fields: loadingPanel, loadingAnimator,
// blackscrene. PoliceMaterialApplier: blueMaterial, redMaterial.

#include "engine/animation/animator.hpp"
#include "engine/render_model/material.hpp"
#include "menu/save_flow.hpp"

namespace parkour {

class PoliceColorSelector : public SaveFlowScreen {
public:
    static constexpr const char* kColorKey = "PoliceColor";

    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<engine::Animator> loadingAnimator;
    engine::Handle<engine::GameObject> blackscrene;

    void SelectBlue();
    void SelectRed();

private:
    void choose(int color);
    engine::Routine SaveFlow();
};

class PoliceMaterialApplier : public engine::Component {
public:
    engine::MaterialRef blueMaterial;
    engine::MaterialRef redMaterial;

    void start() override;
};

}  // namespace parkour
