#pragma once
// The ordered list of the player's skins (list position = the character
// index everywhere, "SelectedCharacter" included), the one shown, and the
// change from one to another that carries the animation state across: the
// new skin's animator takes the old one's controller and parameter values,
// so a death or a run in progress goes on in the new look.
//
// The character controller takes its animator from here (AnimatorSource):
// the current skin's animator, read again after every OnSkinChanged.
//
// Scene fields: characterSkins (list of CharacterSkin), currentSkinIndex
// (the skin shown first). OnSkinChanged runs after every completed change.

#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/character/animator_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "menu/character_skin.hpp"

namespace parkour {

class CharacterSkinSwitcher : public engine::Component, public engine::AnimatorSource {
public:
    std::vector<engine::Handle<CharacterSkin>> characterSkins;
    int currentSkinIndex = 0;
    engine::EventList OnSkinChanged;

    void start() override;

    // The skin at currentSkinIndex, or nullptr (with a warning naming this
    // object, once per index) when the index is outside the list or the skin
    // is gone. Callers check.
    CharacterSkin* GetCurrentSkin() const;
    // Changes to skin `index`; an index outside the list (a warning) or the
    // current one changes nothing and raises nothing.
    void SetSkin(int index);
    // The next skin, wrapping after the last; nothing with an empty list.
    void NextSkin();
    int SkinCount() const { return static_cast<int>(characterSkins.size()); }

    // Copies source's parameter values into target by name and type (a
    // trigger only when it is set on the source); nothing if either is absent.
    static void CopyParameters(engine::Animator* source, engine::Animator* target);

    // AnimatorSource: what the character controller drives.
    engine::Handle<engine::Animator> currentAnimator() const override;
    void onAnimatorChanged(std::function<void()> listener) override;

private:
    void changeTo(int index);
    mutable int warnedIndex_ = -1;
};

}  // namespace parkour
