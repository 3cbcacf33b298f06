/*
 * Binds the names that scenes use to the C++ members of four screen types, each in one builder
 * chain. Strings and member pointers are paired by hand, so renaming a member does not rename what
 * scenes refer to.
 */
#include "ui/panels/screens/register_panels.hpp"

#include "engine/scene/type_registry.hpp"
#include "ui/panels/screens/ad_break_panel.hpp"
#include "ui/panels/screens/in_game_ads.hpp"
#include "ui/panels/screens/open_panel_button.hpp"
#include "ui/panels/screens/progress_bar.hpp"

namespace parkour {

void registerPanelTypes(engine::TypeRegistry& types) {
    types.component<OpenPanelButton>("OpenPanelButton")
        .field("panel", &OpenPanelButton::panel)
        .field("analyticEvent", &OpenPanelButton::analyticEvent)
        .method("OnClick", &OpenPanelButton::OnClick);
    // Only SetProgress is exposed by name; start is an override of the component's own hook.
    types.component<ProgressBar>("ProgressBar")
        .field("filler", &ProgressBar::filler)
        .field("progressText", &ProgressBar::progressText)
        .field("progressStartEventString", &ProgressBar::progressStartEventString)
        .field("progressEndEventString", &ProgressBar::progressEndEventString)
        .field("progressEventPrefix", &ProgressBar::progressEventPrefix)
        .field("progressEventSuffix", &ProgressBar::progressEventSuffix)
        .field("progressEvents", &ProgressBar::progressEvents)
        .method("SetProgress", &ProgressBar::SetProgress);
    types.component<InGameAds>("InGameAds")
        .field("adBreakPanel", &InGameAds::adBreakPanel)
        .field("adBreakUI", &InGameAds::adBreakUI)
        .method("CheckScenerio", &InGameAds::CheckScenerio)
        .method("ShowTimerInterstitial", &InGameAds::ShowTimerInterstitial)
        .method("ResetTimer", &InGameAds::ResetTimer);
    // No fields are listed here: panelUi, onOpen and onClose belong to the base, UiPanel, which
    // this function names but does not register.
    types.component<AdBreakPanel>("AdBreakPanel").base<UiPanel>();
}

}  // namespace parkour
