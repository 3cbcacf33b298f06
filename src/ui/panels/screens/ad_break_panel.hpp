#pragma once
// An ad-break screen as a queued panel, with its own MREC ("Mrec_timr_ad")
// while it is open.

#include "ui/panels/ui_panel.hpp"

namespace parkour {

class AdBreakPanel : public UiPanel {
public:
    void OpenPanel() override;
    void ClosePanel() override;
};

}  // namespace parkour
