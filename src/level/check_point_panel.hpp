#pragma once
// Shown a second after a checkpoint is taken. Opening asks for the
// "Mrec_Checkpoint" MREC. Its Continue button runs the panel's own close:
// the base close, the button sound, the MREC hidden, and, when the remote
// flag Intr_chk_poin_cmplt is on, the "Intr_chk_poin_cmplt" interstitial
// (after the ad-break overlay) and a restart of the in-level ad timer, so a
// timed ad break does not follow straight after.
//
// No scene fields of its own (see UiPanel).

#include "ui/panels/ui_panel.hpp"

namespace parkour {

class CheckPointPanel : public UiPanel {
public:
    void OpenPanel() override;
    void ContinueButton();
    // The Continue button's close.
    void CloseCheckPointPanel();
    // The same close when the panel is closed from outside (the back key),
    // so its MREC never stays up over the level.
    void ClosePanel() override { CloseCheckPointPanel(); }
};

}  // namespace parkour
