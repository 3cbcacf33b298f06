/*
 * Keeps one skin object active and hands the animation state over when the skin changes. SetSkin
 * and NextSkin only choose an index; changeTo does the work for both. Listeners to OnSkinChanged
 * are expected to read the animator again, since each skin has its own.
 */
#include "menu/character_skin_switcher.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/runtime.hpp"

namespace parkour {

void CharacterSkinSwitcher::start() {
    for (int i = 0; i < SkinCount(); ++i)
        if (CharacterSkin* s = characterSkins[i].get()) s->gameObject().setActive(i == currentSkinIndex);
    // Called only for its warning; the result is not needed.
    if (currentSkinIndex < 0 || currentSkinIndex >= SkinCount()) GetCurrentSkin();  // says so
}

CharacterSkin* CharacterSkinSwitcher::GetCurrentSkin() const {
    if (currentSkinIndex >= 0 && currentSkinIndex < SkinCount())
        if (CharacterSkin* s = characterSkins[currentSkinIndex].get()) return s;
    // Remembering the index keeps repeated reads of the same bad index from filling the log.
    if (warnedIndex_ != currentSkinIndex) {
        warnedIndex_ = currentSkinIndex;
        runtime().logger().warning("CharacterSkinSwitcher '" + gameObject().path() + "': current skin " +
                                   std::to_string(currentSkinIndex) + " is not one of its " +
                                   std::to_string(SkinCount()) + " skins (or is gone): no skin");
    }
    return nullptr;
}

void CharacterSkinSwitcher::SetSkin(int index) {
    if (index < 0 || index >= SkinCount()) {
        runtime().logger().warning("CharacterSkinSwitcher '" + gameObject().path() + "': SetSkin(" +
                                   std::to_string(index) + ") is outside its " + std::to_string(SkinCount()) +
                                   " skins; the skin stays " + std::to_string(currentSkinIndex));
        return;
    }
    // NextSkin has no such check: with a single skin it runs changeTo on the current index and
    // raises OnSkinChanged.
    if (index == currentSkinIndex) return;
    changeTo(index);
}

void CharacterSkinSwitcher::NextSkin() {
    if (SkinCount() == 0) return;
    // A negative authored index still lands inside the list.
    const int n = SkinCount();
    // With three skins, index 2 gives 3 % 3 = 0. An index of -5 gives -4 % 3 = -1, and adding 3
    // before the second remainder turns that into 2.
    changeTo(((currentSkinIndex + 1) % n + n) % n);
}

void CharacterSkinSwitcher::changeTo(int index) {
    CharacterSkin* old = (currentSkinIndex >= 0 && currentSkinIndex < SkinCount())
                             ? characterSkins[currentSkinIndex].get()
                             : nullptr;
    // The old animator is fetched before currentSkinIndex moves, as afterwards the index leads to
    // the new skin.
    engine::Animator* oldAnimator = old ? old->animator.get() : nullptr;
    if (old) old->gameObject().setActive(false);
    currentSkinIndex = index;
    CharacterSkin* next = characterSkins[index].get();
    engine::Animator* newAnimator = next ? next->animator.get() : nullptr;
    // Every skin ends up driven by the controller of the first one, so the
    // state machine (and what its parameters mean) never changes under the
    // character. An old skin with no controller leaves the new one its own.
    if (oldAnimator && newAnimator && oldAnimator != newAnimator && oldAnimator->runtimeAnimatorController())
        newAnimator->setController(oldAnimator->runtimeAnimatorController());
    // Parameters follow the controller, because they are matched by name and type against what the
    // target has at that point. Both steps come before the new object is activated, so it appears
    // with the carried state. The same animator on both sides needs no copy.
    if (oldAnimator != newAnimator) CopyParameters(oldAnimator, newAnimator);
    if (next) next->gameObject().setActive(true);
    // Raised last, so a listener calling currentAnimator() already gets the new skin's animator.
    OnSkinChanged.invoke();
}

void CharacterSkinSwitcher::CopyParameters(engine::Animator* source, engine::Animator* target) {
    if (!source || !target) return;
    target->copyParametersFrom(*source);
}

engine::Handle<engine::Animator> CharacterSkinSwitcher::currentAnimator() const {
    CharacterSkin* s = GetCurrentSkin();
    // With no current skin the caller receives an empty handle and must check it.
    return s ? s->animator : engine::Handle<engine::Animator>();
}

void CharacterSkinSwitcher::onAnimatorChanged(std::function<void()> listener) {
    OnSkinChanged.addListener(std::move(listener));
}

}  // namespace parkour
