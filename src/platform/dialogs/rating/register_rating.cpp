/*
 * Describes the three rating components to the type registry, giving each a string name, its
 * fields and the methods that can be called by name. The strings are separate from the C++
 * identifiers: renaming a member leaves its string as it is, while changing a string breaks
 * whatever refers to the old one. A new scene field or button handler needs an entry here as well
 * as in its class.
 */
#include "platform/dialogs/rating/register_rating.hpp"

#include "engine/scene/type_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "platform/dialogs/rating/ios_rate_menu_support_manager.hpp"
#include "platform/dialogs/rating/native_android_rate_dialog_listener.hpp"
#include "platform/dialogs/rating/rate_us_popup.hpp"

namespace parkour {

void registerRatingTypes(engine::TypeRegistry& types) {
    // StarClick takes the star's index, whereas the listener's starsClicked below takes the star
    // object itself, so the two handlers need different arguments. Delay is private and is reached
    // only through StarClick.
    types.component<RateUsPopup>("RateUsPopup")
        .field("rateUsBG", &RateUsPopup::rateUsBG)
        .field("rateUsPanel", &RateUsPopup::rateUsPanel)
        .field("thankYouPanel", &RateUsPopup::thankYouPanel)
        .field("stars", &RateUsPopup::stars)
        .field("timerCount", &RateUsPopup::timerCount)
        .method("StarClick", &RateUsPopup::StarClick)
        .method("ShowRateUI", &RateUsPopup::ShowRateUI);
    types.component<NativeAndroidRateDialogListener>("NativeAndroidRateDialogListener")
        .field("passiveStar", &NativeAndroidRateDialogListener::passiveStar)
        .field("activeStar", &NativeAndroidRateDialogListener::activeStar)
        .field("title", &NativeAndroidRateDialogListener::title)
        .field("stars", &NativeAndroidRateDialogListener::stars)
        .field("finalPanel", &NativeAndroidRateDialogListener::finalPanel)
        .field("rateButton", &NativeAndroidRateDialogListener::rateButton)
        .field("exitButton", &NativeAndroidRateDialogListener::exitButton)
        .field("index", &NativeAndroidRateDialogListener::index)
        .method("starsClicked", &NativeAndroidRateDialogListener::starsClicked)
        .method("rateInStoreClicked", &NativeAndroidRateDialogListener::rateInStoreClicked)
        .method("laterBtnClicked", &NativeAndroidRateDialogListener::laterBtnClicked);
    // The capital L in "okButtonCLicked" matches the member's own spelling; a caller using the
    // name must spell it the same way.
    types.component<IOSRateMenuSupportManager>("IOSRateMenuSupportManager")
        .field("txt_Loading", &IOSRateMenuSupportManager::txt_Loading)
        .field("txt_Ok", &IOSRateMenuSupportManager::txt_Ok)
        .field("timer", &IOSRateMenuSupportManager::timer)
        .method("okButtonCLicked", &IOSRateMenuSupportManager::okButtonCLicked);
}

}  // namespace parkour
