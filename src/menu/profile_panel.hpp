#pragma once
// The profile panel (name, age, gender; saved as "PlayerName", "PlayerAge",
// "PlayerGender", then a save flow back to the main menu) and the main
// menu's name label. An empty name or age saves the defaults "user_1978" and
// "18"; the stored profile is not read back into the inputs.
//
// ProfilePanel scene fields: nameInput, ageInput, genderText, blackscren,
// LoadingPanel, loadingAnimator. MenuProfileDisplay: nameText.

#include <array>
#include <string>

#include "engine/animation/animator.hpp"
#include "menu/save_flow.hpp"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace parkour {

class ProfilePanel : public SaveFlowScreen {
public:
    static constexpr std::array<const char*, 2> genders{"Male", "Female"};
    static constexpr const char* defaultName = "user_1978";
    static constexpr const char* defaultAge = "18";

    engine::Handle<engine::InputField> nameInput;
    engine::Handle<engine::InputField> ageInput;
    engine::Handle<engine::Text> genderText;
    engine::Handle<engine::GameObject> blackscren;
    engine::Handle<engine::GameObject> LoadingPanel;
    engine::Handle<engine::Animator> loadingAnimator;
    int currentGenderIndex = 0;

    void start() override;
    void NextGender();
    void PreviousGender();
    void SaveProfile();

private:
    void showGender();
    engine::Routine SaveFlow();
};

class MenuProfileDisplay : public engine::Component {
public:
    engine::Handle<engine::Text> nameText;

    void onEnable() override { LoadProfileName(); }
    void LoadProfileName();
};

}  // namespace parkour
