/*
 * Runs a review as one routine with two asynchronous steps, where the launch uses the info
 * returned by the request. Each task reports on the main thread into a shared optional, and the
 * routine waits until that is filled. An error in the request ends the routine before the launch.
 */
#include "ads/layer/inapp_review_manager.hpp"

#include <memory>
#include <optional>

#include "ads/policy/ad_constants.hpp"
#include "engine/sdk/sdk_services.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace {

using engine::sdk::ReviewOutcome;
using engine::sdk::Task;

// A faulted or cancelled task counts as an error of that name.
ReviewOutcome outcomeOf(const Task<ReviewOutcome>& t) {
    // The result is read only from a task that succeeded; other endings are turned into an error
    // text.
    if (t.isCompletedSuccessfully()) return t.result();
    ReviewOutcome o;
    o.error = t.isFaulted() ? "Internal" : "Canceled";
    return o;
}

}  // namespace

engine::Routine InappReviewManager::requireRate() {
    co_await engine::WaitForSecondsRealtime(0.1);
    auto review = world().sdk().review;
    if (!review) co_return;

    // Held jointly with the callback, so the slot stays valid even if the routine is stopped
    // before the task finishes.
    auto requested = std::make_shared<std::optional<ReviewOutcome>>();
    review->requestReviewFlow().continueWithOnMainThread(
        [requested](const Task<ReviewOutcome>& t) { *requested = outcomeOf(t); });
    engine::WaitUntil requestDone([requested] { return requested->has_value(); });
    co_await requestDone;
    if ((*requested)->hasError()) {
        world().logger().log(AdConstants::Colorize((*requested)->error, "orange", false));
        co_return;
    }

    auto launched = std::make_shared<std::optional<ReviewOutcome>>();
    review->launchReviewFlow((*requested)->info)
        .continueWithOnMainThread([launched](const Task<ReviewOutcome>& t) { *launched = outcomeOf(t); });
    engine::WaitUntil launchDone([launched] { return launched->has_value(); });
    co_await launchDone;
    // A launch with neither an error nor isSuccessful logs nothing.
    if ((*launched)->hasError())
        world().logger().log(AdConstants::Colorize((*launched)->error, "orange", false));
    else if ((*launched)->isSuccessful)
        world().logger().log(AdConstants::Colorize("Rate Us operation successfull", "green", false));
}

void InappReviewManager::showRateMenu() { startRoutine(requireRate()); }

}  // namespace parkour
