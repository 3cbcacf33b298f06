#pragma once
// Base of every modal screen of a level (checkpoint, fail, pause, win,
// settings, skin offer, ad break). A panel is opened by the PanelManager's
// queue, never by another screen directly. Subclasses add their ad
// placements and sounds around the base open and close.
//
// Scene fields: panelUi (the panel's visual root), onOpen and onClose (event
// lists; onClose is what the panel queue listens to, so whatever closes a
// panel must end by invoking it, as ClosePanel does).

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/game_object.hpp"

namespace parkour {

class UiPanel : public engine::Component {
public:
    engine::Handle<engine::GameObject> panelUi;
    engine::EventList onOpen;
    engine::EventList onClose;

    // Sets isOpen, shows panelUi, then invokes onOpen.
    virtual void OpenPanel();
    // Clears isOpen, hides panelUi, then invokes onClose.
    virtual void ClosePanel();
    // What the phone's back key does while this panel shows (PanelManager
    // calls it): by default ClosePanel. A panel whose real way out is another
    // button (continue, restart, next) overrides it with that button.
    virtual void BackButton() { ClosePanel(); }
    bool IsOpen() const { return isOpen; }

protected:
    bool isOpen = false;
};

}  // namespace parkour
