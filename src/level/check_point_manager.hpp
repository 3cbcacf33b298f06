#pragma once
// The course's ordered checkpoints (the last is the finish), the saved
// checkpoint index, the guiding arrows and the progress bar.
//
// The saved index ("currentCheckPointIndex", default 0) is one value for the
// whole game: the position, in the level being played, of the last checkpoint
// reached; reaching a finish sets it back to 0. A level opened with an index
// above 0 resumes at that checkpoint. An index the opened level cannot resume
// at (it is shared by levels of different lengths) is clamped to the last
// checkpoint before the finish, with a warning: resuming standing on the
// finish would leave it current, and a current checkpoint cannot be taken
// again, so the level could never be won.
//
// One per level scene; `instance` is the newest. Scene fields: checkPoints
// (in course order, at least two), progressBar, startPoint (object whose
// position and facing start the level). Read by QA: currentCheckPoint,
// CurrentPosition.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/static_state.hpp"
#include "level/check_point.hpp"
#include "level/level_point.hpp"

namespace parkour {

class ProgressBar;

class CheckPointManager : public engine::Component {
public:
    static constexpr const char* kIndexKey = "currentCheckPointIndex";
    static inline engine::Handle<CheckPointManager> instance;

    engine::Handle<CheckPoint> currentCheckPoint;
    std::vector<engine::Handle<CheckPoint>> checkPoints;
    engine::Handle<ProgressBar> progressBar;
    engine::Handle<engine::GameObject> startPoint;

    int currentCheckPointIndex() const;
    void setCurrentCheckPointIndex(int index);  // written, not flushed

    void awake() override;
    void start() override;
    void onDestroy() override;

    // A checkpoint volume was entered: taken only forwards in course order.
    void SetCheckPoint(CheckPoint* checkPoint);
    // The skip: makes the checkpoint on `checkPoint` current without the entry
    // effects (no order check, sound, panel or particle).
    void SetCheckPoint(engine::GameObject* checkPoint);
    // The current checkpoint's point, or the start point while none is current.
    std::optional<LevelPoint> GetCheckPoint() const;
    // The checkpoint after the current one (the first when none is current,
    // which it then makes current; the finish stays the finish).
    std::optional<LevelPoint> GetNextPoint();

    // Position of `checkPoint` in checkPoints, or -1.
    int PositionOf(const CheckPoint* checkPoint) const;
    // Position of the current checkpoint, or -1 when none is current.
    int CurrentPosition() const { return PositionOf(currentCheckPoint.get()); }

private:
    void showArrowAfter(int position);
    void setProgress(int position);
    void warn(const std::string& what) const;
    PARKOUR_STATICS(CheckPointManager, instance);
};

}  // namespace parkour
