#pragma once
// The level's one panel queue: whoever wants a modal screen hands it to
// AddPanel, and panels are shown one at a time in request order, the next
// only after the previous one has invoked its onClose. So a win panel and a
// checkpoint panel asked for in the same frame never overlap.
//
// The wait for a close is checked once per frame and does not depend on the
// time scale: the queue keeps working while the game is frozen (a timed ad
// break, a rating screen).
//
// The phone's back key (Esc in the window) goes to the panel showing (its
// BackButton: by default its ClosePanel, as its own close button would;
// a panel whose way out is another button overrides it); with none showing it runs
// onBackWithNothingOpen (a level binds its pause panel there), else nothing.
//
// One per level scene; `instance` is the newest. Scene fields: Joystick (the
// on-screen stick, released whenever a panel opens; left out, the scene's
// stick when the manager starts) and characterSkinPanel (the skin offer's
// panel, opened by skin pickups; a CharacterSkinPanel offers itself when
// this is left out).

#include <deque>
#include <vector>

#include "engine/character/floating_joystick.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/static_state.hpp"
#include "ui/panels/ui_panel.hpp"

namespace parkour {

class PanelManager : public engine::Component {
public:
    static inline engine::Handle<PanelManager> instance;

    // Panels waiting to be shown, head first (the one showing is no longer in it).
    std::deque<engine::Handle<UiPanel>> uiPanels;
    // The running opening routine; empty while idle.
    engine::RoutineHandle panelOpenCoroutine;
    engine::Handle<engine::FloatingJoystick> Joystick;
    // A CharacterSkinPanel (src/menu); typed as the base so the queue needs nothing of the menu.
    engine::Handle<UiPanel> characterSkinPanel;
    engine::EventList onBackWithNothingOpen;

    void awake() override;
    void start() override;
    void update() override;
    // What the back key does: close the showing panel, else onBackWithNothingOpen.
    void Back();
    // While `screen` is active the back key does nothing: a screen that is not
    // a panel and waits for its own control (the timed ad break, the ad
    // overlay) keeps it from reaching the panels and the pause under it.
    void HoldBack(engine::GameObject* screen);
    void onDestroy() override;

    // Queues `panel`; when nothing is showing it opens within this call. The
    // same panel queued twice is shown twice in a row.
    void AddPanel(UiPanel* panel);
    // Whether a panel is showing (or the queue is otherwise not idle).
    bool IsBusy() const;
    // The panel showing now, or absent.
    UiPanel* CurrentPanel() const { return current_.get(); }

private:
    engine::Routine StartOpeningPanels();

    engine::Handle<UiPanel> current_;
    std::vector<engine::Handle<engine::GameObject>> backHolders_;
    PARKOUR_STATICS(PanelManager, instance);
};

}  // namespace parkour
