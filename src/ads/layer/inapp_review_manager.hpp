#pragma once
// The in-app review: asks the review service for a review flow and launches
// it. The ad controller takes this component from its own object at
// start-up (adding one when missing) and keeps it as iapInstance; the rate-us
// popup and the store-rating dialog start its routine after a high rating.
// Errors are only logged (in orange); a completed launch logs
// "Rate Us operation successfull" in green. Whether a review sheet was shown,
// and what the player gave there, the game never learns.

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace parkour {

class InappReviewManager : public engine::Component {
public:
    // The review routine; run it with startRoutine on this component.
    engine::Routine requireRate();
    // Runs the review routine here.
    void showRateMenu();
};

}  // namespace parkour
