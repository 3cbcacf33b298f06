#pragma once
// The avatar panel: one AvatarItem per picture; AvatarSelectionManager
// highlights the tapped one, restores the stored choice ("SelectedAvatar",
// the item's avatarIndex, not its place in the list), saves it with
// "HasSelectedAvatar" = 1, shows the picture on the mode-selection panel and
// moves on to the profile panel through a save flow. Nothing highlighted at
// first (a fresh install, or a stored index no item has) means the first item.
//
// AvatarItem scene fields: avatarIndex, selectedObject, avatarSprite.
// AvatarSelectionManager scene fields: avatars, LoadingPanel, loadingAnimator,
// modeSelectionAvatarImage (optional), blackscene.

#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/core/sprite.hpp"
#include "menu/save_flow.hpp"

namespace engine {
class Image;
}

namespace parkour {

class AvatarSelectionManager;

class AvatarItem : public engine::Component {
public:
    int avatarIndex = 0;
    engine::Handle<engine::GameObject> selectedObject;
    engine::SpriteRef avatarSprite;
    engine::Handle<AvatarSelectionManager> manager;

    void start() override;
    void OnAvatarClicked();
};

class AvatarSelectionManager : public SaveFlowScreen {
public:
    static constexpr const char* kSelectedAvatarKey = "SelectedAvatar";

    std::vector<engine::Handle<AvatarItem>> avatars;
    engine::Handle<engine::GameObject> LoadingPanel;
    engine::Handle<engine::Animator> loadingAnimator;
    engine::Handle<engine::Image> modeSelectionAvatarImage;
    engine::Handle<engine::GameObject> blackscene;
    int currentSelectedIndex = -1;

    void start() override;

    void SelectAvatar(AvatarItem* avatar);
    void LoadSavedAvatar();
    void SaveSelection();
    void UpdateModeSelectionAvatar();

private:
    engine::Routine SaveFlow();
};

}  // namespace parkour
