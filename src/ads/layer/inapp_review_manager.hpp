#pragma once
// The in-app review component the rate-us popup uses: the ad controller
// takes it from its own object at start-up (adding one when missing) and
// keeps it as iapInstance. The review flow itself goes with the review
// service and the rate-us popup.

#include "engine/core/component.hpp"

namespace parkour {

class InappReviewManager : public engine::Component {};

}  // namespace parkour
