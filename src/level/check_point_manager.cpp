/*
 * Keeps the current checkpoint, the saved index, the arrows and the progress bar in step along the
 * course. awake publishes the instance and lights the first arrow; start then reads the saved
 * index and, if it can be resumed, moves the checkpoint, arrows and bar to it. During play both
 * SetCheckPoint overloads write this same state, and GetCheckPoint and GetNextPoint turn it into a
 * position and facing. At the last position the saved index goes back to 0 before GameWon is
 * called.
 */
#include "level/check_point_manager.hpp"

#include <algorithm>

#include "engine/character/floating_joystick.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"
#include "level/level_manager.hpp"
#include "menu/sound_controller.hpp"
#include "ui/panels/panel_manager.hpp"
#include "ui/panels/screens/progress_bar.hpp"

namespace parkour {

namespace {

void showArrow(const CheckPoint* c, bool on) {
    if (c && c->arrow) c->arrow->setActive(on);
}

}  // namespace

LevelPoint LevelPoint::of(engine::GameObject& o) {
    return LevelPoint{o.transform().position(), o.transform().forward(), engine::Handle<engine::GameObject>(&o)};
}

int CheckPointManager::currentCheckPointIndex() const { return world().prefs().getInt(kIndexKey, 0); }

void CheckPointManager::setCurrentCheckPointIndex(int index) { world().prefs().setInt(kIndexKey, index); }

void CheckPointManager::warn(const std::string& what) const {
    world().logger().warning("CheckPointManager on \"" + gameObject().path() + "\": " + what);
}

void CheckPointManager::awake() {
    instance = engine::Handle<CheckPointManager>(this);
    for (std::size_t i = 0; i < checkPoints.size(); ++i)
        if (!checkPoints[i]) warn("checkPoints[" + std::to_string(i) + "] is missing");
    if (checkPoints.size() < 2)
        warn("needs at least two checkpoints (the last is the finish), has " + std::to_string(checkPoints.size()));
    for (auto& c : checkPoints) showArrow(c.get(), false);
    if (!checkPoints.empty()) {
        if (!checkPoints[0] || !checkPoints[0]->arrow) warn("the first checkpoint has no arrow");
        showArrow(checkPoints[0].get(), true);
    }
}

void CheckPointManager::onDestroy() {
    // A newer manager may already have taken the slot; without this test its handle would be
    // cleared.
    if (instance.get() == this) instance.reset();
}

void CheckPointManager::start() {
    int i = currentCheckPointIndex();
    // 0 stands both for nothing saved and for the first checkpoint reached, so neither resumes:
    // the arrow lit in awake stays on and no respawn is queued.
    if (i <= 0) {
        if (i < 0) warn("saved checkpoint index " + std::to_string(i) + " is negative; the level starts fresh");
        return;
    }
    const int count = static_cast<int>(checkPoints.size());
    if (count < 2) {
        warn("saved checkpoint index " + std::to_string(i) + " cannot be resumed with " + std::to_string(count) +
             " checkpoints; the level starts fresh");
        return;
    }
    // With 5 checkpoints the highest index resumed is 3: a saved 4 becomes 3, arrow 4 is lit and
    // the bar shows 3/4 = 0.75. The saved value itself is not rewritten.
    if (i > count - 2) {
        warn("saved checkpoint index " + std::to_string(i) + " does not fit " + std::to_string(count) +
             " checkpoints; resuming at " + std::to_string(count - 2) + ", the last before the finish");
        i = count - 2;
    }
    if (!checkPoints[i]) {
        warn("saved checkpoint index " + std::to_string(i) + " names a missing checkpoint; the level starts fresh");
        return;
    }
    currentCheckPoint = checkPoints[i];
    // awake has lit the first arrow, so all are put out before the next goal's is lit.
    for (auto& c : checkPoints) showArrow(c.get(), false);
    showArrow(checkPoints[std::min(i + 1, count - 1)].get(), true);
    setProgress(i);
    engine::Handle<LevelManager> level = LevelManager::instance;
    world().tweens().delayedCall(0.1, [level] {
        if (level) level->StartFromLastCheckPoint();
    });
}

int CheckPointManager::PositionOf(const CheckPoint* checkPoint) const {
    // An empty slot in the list also reads as null, so a null argument would match it and return a
    // real position.
    if (!checkPoint) return -1;
    for (std::size_t i = 0; i < checkPoints.size(); ++i)
        if (checkPoints[i].get() == checkPoint) return static_cast<int>(i);
    return -1;
}

void CheckPointManager::showArrowAfter(int position) {
    const int count = static_cast<int>(checkPoints.size());
    if (position < 0 || position >= count) return;
    if (!checkPoints[position]->arrow) return;
    showArrow(checkPoints[position].get(), false);
    if (position + 1 < count) showArrow(checkPoints[position + 1].get(), true);
}

void CheckPointManager::setProgress(int position) {
    if (!progressBar) return;
    // A one-checkpoint level (an authoring fault, warned at load) reads as done.
    const int count = static_cast<int>(checkPoints.size());
    // Divides by the last position, so the finish reads 1: with 5 checkpoints, position 1 gives
    // 0.25. Without the casts the integer division would give 0 until the finish.
    progressBar->SetProgress(count > 1 ? static_cast<float>(position) / static_cast<float>(count - 1) : 1.0f);
}

void CheckPointManager::SetCheckPoint(CheckPoint* checkPoint) {
    // Entering the current checkpoint's volume again ends here, so its sound, particle and panel
    // are not repeated.
    if (checkPoints.empty() || !checkPoint || currentCheckPoint.get() == checkPoint) return;
    const int position = PositionOf(checkPoint);
    if (position < 0) {
        warn("checkpoint \"" + checkPoint->gameObject().path() + "\" is not in checkPoints; ignored");
        return;
    }
    // With none current, CurrentPosition is -1 and any listed checkpoint passes. Jumps ahead pass
    // too, for example from 1 to 3.
    if (position < CurrentPosition()) return;  // going back never moves progress backwards

    currentCheckPoint = engine::Handle<CheckPoint>(checkPoint);
    setCurrentCheckPointIndex(position);
    SoundController::CheckPointSound();
    if (PanelManager* panels = PanelManager::instance.get())
        if (panels->Joystick) panels->Joystick->reset();
    // Captured now, so a level left within the half second does not queue
    // its panel in the next level.
    engine::Handle<LevelManager> level = LevelManager::instance;
    world().tweens().delayedCall(0.5, [level] {
        if (level) level->CheckPointPanel();
    });
    showArrowAfter(position);
    if (checkPoint->particle) checkPoint->particle->Play();
    setProgress(position);
    if (position == static_cast<int>(checkPoints.size()) - 1) {
        // Has to come after the write of position above; the other way round the finish would stay
        // saved and the next level would try to resume from it.
        setCurrentCheckPointIndex(0);
        if (LevelManager* l = LevelManager::instance.get()) l->GameWon();
    }
}

void CheckPointManager::SetCheckPoint(engine::GameObject* checkPoint) {
    CheckPoint* c = checkPoint ? checkPoint->getComponent<CheckPoint>() : nullptr;
    // A null object and one without a CheckPoint both arrive here as null and give -1, so one test
    // refuses them along with unlisted ones.
    const int position = PositionOf(c);
    if (position < 0) {
        warn(std::string("skip target \"") + (checkPoint ? checkPoint->path() : "(none)") +
             "\" is not a listed checkpoint; ignored");
        return;
    }
    currentCheckPoint = engine::Handle<CheckPoint>(c);
    showArrowAfter(position);
    setCurrentCheckPointIndex(position);
    setProgress(position);
    if (position == static_cast<int>(checkPoints.size()) - 1) {
        setCurrentCheckPointIndex(0);
        if (LevelManager* l = LevelManager::instance.get()) l->GameWon();
    }
}

std::optional<LevelPoint> CheckPointManager::GetCheckPoint() const {
    if (CheckPoint* c = currentCheckPoint.get()) return LevelPoint::of(c->gameObject());
    if (startPoint) return LevelPoint::of(*startPoint);
    return std::nullopt;
}

// Changes state only when none is current: entry 0 becomes current, while the saved index, arrows
// and bar stay as they were. Otherwise it just looks ahead: in a list of 5, position 2 gives 3,
// and 4 stays 4.
std::optional<LevelPoint> CheckPointManager::GetNextPoint() {
    if (checkPoints.empty()) return std::nullopt;
    if (!currentCheckPoint) {
        currentCheckPoint = checkPoints[0];
        return currentCheckPoint ? std::optional(LevelPoint::of(currentCheckPoint->gameObject())) : std::nullopt;
    }
    const int count = static_cast<int>(checkPoints.size());
    const int next = std::min(CurrentPosition() + 1, count - 1);
    CheckPoint* c = next >= 0 ? checkPoints[next].get() : nullptr;
    return c ? std::optional(LevelPoint::of(c->gameObject())) : std::nullopt;
}

}  // namespace parkour
