/*
 * Shows queued panels one after another through a single routine. AddPanel appends to uiPanels and
 * starts StartOpeningPanels when none is running; the routine takes the head, opens it and waits
 * for its onClose or its destruction. The panel in turn is kept in current_, which Back uses to
 * route the back key. Panels are held by handles, so each is checked again after a wait.
 */
#include "ui/panels/panel_manager.hpp"

#include <memory>
#include <string>

#include "engine/character/input_state.hpp"
#include "engine/core/logger.hpp"
#include "engine/world/world.hpp"
#include "engine/core/runtime.hpp"

namespace parkour {

void PanelManager::awake() { instance = this; }

void PanelManager::start() {
    // A stick bound in the scene is kept; the search is only the fallback.
    if (!Joystick) Joystick = runtime().findObjectOfType<engine::FloatingJoystick>(true);
}

// Per-frame callbacks run at time scale 0 too: back works while frozen.
void PanelManager::update() {
    if (engine::InputState::of(world()).keyDown(engine::Key::Escape)) Back();
}

void PanelManager::HoldBack(engine::GameObject* screen) {
    if (screen) backHolders_.emplace_back(screen);
}

void PanelManager::Back() {
    // Screens destroyed since they were added must go first, because the loop below dereferences
    // each handle.
    std::erase_if(backHolders_, [](const auto& h) { return !h; });
    for (const auto& h : backHolders_)
        if (h->activeInHierarchy()) return;
    if (UiPanel* p = current_.get(); p && p->IsOpen()) {
        runtime().logger().log("Back: " + p->gameObject().name());
        p->BackButton();
        return;
    }
    onBackWithNothingOpen.invoke();
}

void PanelManager::onDestroy() {
    // A newer manager may have taken over instance, so only its current owner clears it.
    if (instance.get() == this) instance.reset();
}

bool PanelManager::IsBusy() const { return runtime().routines().running(panelOpenCoroutine); }

void PanelManager::AddPanel(UiPanel* panel) {
    if (!panel) {
        runtime().logger().warning("PanelManager '" + gameObject().path() + "': AddPanel was given no panel");
        return;
    }
    uiPanels.emplace_back(panel);
    // The handle outlives its routine (deactivation ends routines too), so
    // ask the scheduler rather than trusting the handle alone.
    if (!IsBusy()) {
        // The panel stays in uiPanels here; a later AddPanel on the active manager starts with it.
        if (!gameObject().activeInHierarchy()) {
            runtime().logger().warning("PanelManager '" + gameObject().path() +
                                       "' is inactive: the queued panel waits until it is active and another is queued");
            return;
        }
        panelOpenCoroutine = startRoutine(StartOpeningPanels());
    }
}

engine::Routine PanelManager::StartOpeningPanels() {
    engine::Logger& log = runtime().logger();
    while (!uiPanels.empty()) {
        // Popped before it opens, so a panel added during OpenPanel simply joins the queue behind
        // the others.
        engine::Handle<UiPanel> panel = uiPanels.front();
        uiPanels.pop_front();
        UiPanel* p = panel.get();
        if (!p) {
            log.warning("PanelManager '" + gameObject().path() + "': a queued panel was destroyed before its turn; skipped");
            continue;
        }
        // Copied now because the panel may be gone when the closing message is written.
        const std::string name = p->gameObject().name();
        log.log("Panel Opened: " + name);
        current_ = panel;
        // Listen before opening: a panel may close inside its own open.
        auto closed = std::make_shared<bool>(false);
        const std::size_t token = p->onClose.addListener([closed] { *closed = true; });
        p->OpenPanel();
        if (engine::FloatingJoystick* stick = Joystick.get()) stick->reset();
        engine::WaitUntil closedOrGone([closed, panel] { return *closed || !panel.get(); });
        co_await closedOrGone;
        current_.reset();
        if (UiPanel* still = panel.get()) {
            // Without this, a panel shown repeatedly would gather one stale listener per showing.
            still->onClose.removeListener(token);
            log.log("Panel Closed: " + name);
        } else {
            log.warning("PanelManager '" + gameObject().path() + "': panel '" + name +
                        "' was destroyed while showing; the queue goes on");
        }
    }
    panelOpenCoroutine = {};
}

}  // namespace parkour
