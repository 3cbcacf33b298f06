#pragma once
// Shown half a second after a death, with the "Mrec_lvl_fail" MREC. Restart
// respawns at the last checkpoint (then the "Intr_lvl_fail" interstitial
// when that remote flag is on); Skip with an ad watches the "chck_poin_skip"
// rewarded ad and, once it is earned, respawns one checkpoint further on
// (without the reward the panel stays and the player stays dead); Skip with
// tickets does the same skip for free. Closed any other way (the back key)
// while the player is still dead, it restarts at the last checkpoint.
//
// No scene fields of its own (see UiPanel).

#include "ui/panels/ui_panel.hpp"

namespace parkour {

class FailPanel : public UiPanel {
public:
    void OpenPanel() override;
    void ClosePanel() override;

    void RestartButton();
    void SkipWithAdButton();
    void SkipWithTicketsButton();
};

}  // namespace parkour
