/*
 * Sets flag and visibility first, so listeners see the new state; with no panelUi the event still
 * goes out.
 */
#include "ui/panels/ui_panel.hpp"

namespace parkour {

void UiPanel::OpenPanel() {
    isOpen = true;
    if (engine::GameObject* ui = panelUi.get()) ui->setActive(true);
    onOpen.invoke();
}

void UiPanel::ClosePanel() {
    isOpen = false;
    if (engine::GameObject* ui = panelUi.get()) ui->setActive(false);
    onClose.invoke();
}

}  // namespace parkour
