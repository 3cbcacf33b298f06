#pragma once
// Asks for Android 13's notification permission on a rhythm of starts: at
// the 1st, 6th, 11th, ... start of this component on a device that needs it
// (SDK 33 or later), unless it is already granted. The answer is not
// examined; a refusal is asked again five starts later. No fields.
//
// Prefs: "PremissionCount" (int, default 0), the starts counted so far.

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/static_state.hpp"

namespace parkour {

class Orvo_NotificationPermission : public engine::Component {
public:
    static constexpr int kFirstSdkWithPermission = 33;
    static constexpr int kAskEvery = 5;

    static int PremissionCount();
    static void SetPremissionCount(int value);

    // Runs just before the system dialog is requested. The game's boot sets it
    // to raise the ad layer's resume flag, so the return from the dialog brings
    // no app-open ad.
    static std::function<void()> beforeSystemDialog;

    void start() override;
    PARKOUR_STATICS(Orvo_NotificationPermission, beforeSystemDialog);
};

}  // namespace parkour
