/*
 * Pauses the game, turns a tapped star into a 0-based rating in `index`, and acts on that rating
 * when the player presses rate. Both ways out end in laterBtnClicked, which restores the time
 * scale before destroying the dialog.
 */
#include "platform/dialogs/rating/native_android_rate_dialog_listener.hpp"

#include <charconv>

#include "ads/policy/ad_constants.hpp"
#include "ads/layer/ad_controller.hpp"
#include "ads/layer/inapp_review_manager.hpp"
#include "engine/platform/device.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/world.hpp"

namespace parkour {

void NativeAndroidRateDialogListener::start() {
    world().time().setTimeScale(0);
    // Locked until starsClicked accepts a star, so the initial `index` is not submitted as a
    // rating.
    if (auto* b = rateButton.get()) b->interactable = false;
    if (auto* t = title.get()) t->setText("Enjoying " + world().device().productName());
}

void NativeAndroidRateDialogListener::starsClicked(engine::GameObject* star) {
    if (!star) return;
    // The stars are named by their positions; a star named otherwise is a
    // scene mistake, reported and ignored rather than read as some rating.
    const std::string& name = star->name();
    int chosen = 0;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), chosen);
    // The whole name must be a number: "3" passes, while "3a", "star3" and "-1" are refused and
    // leave the earlier choice as it was.
    if (err != std::errc{} || end != name.data() + name.size() || chosen < 0) {
        world().logger().warning("Rate dialog: star object '" + star->path() + "' is not named by its position");
        return;
    }
    index = chosen;
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (auto* img = stars[i].get()) img->sprite = static_cast<int>(i) <= index ? activeStar : passiveStar;
    if (auto* b = rateButton.get()) b->interactable = true;
    // Index 3 is the fourth star, so this means four stars or more.
    if (index >= 3)
        if (auto* p = finalPanel.get()) p->setActive(true);
}

void NativeAndroidRateDialogListener::rateInStoreClicked() {
    if (index >= 3) {
        AdConstants::IsAdWasShowing = true;
        // The routine is started on the review manager, not on this dialog, because the dialog is
        // destroyed just below.
        if (auto* ads = AdController::instance.get())
            if (auto* review = ads->iapInstance.get()) review->startRoutine(review->requireRate());
        AdConstants::userHasRatedApp();
    }
    laterBtnClicked();
}

void NativeAndroidRateDialogListener::laterBtnClicked() {
    world().time().setTimeScale(1);
    world().destroy(&gameObject());
}

}  // namespace parkour
