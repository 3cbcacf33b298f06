/*
 * Plays the review service in two steps, a request that grants an id and a launch that needs one.
 * Request answers are posted to the main-thread queue, while a successful launch is held in
 * pending_ until tick() finds its time up. The outcome is fixed when the call is made, not when it
 * is delivered.
 */
#include "sim/sim_review.hpp"

#include <nlohmann/json.hpp>

#include "engine/sdk/sdk_services.hpp"
#include "engine/world/world.hpp"

namespace parkour::sim {

using engine::sdk::ReviewOutcome;
using engine::sdk::TaskSource;

SimReview::SimReview(engine::World& world, std::function<ReviewProfile()> profile)
    : world_(world), profile_(std::move(profile)) {
    tickId_ = world_.addServiceTick([this] { tick(); });
}

// The tick's lambda holds a raw this, so it must be removed before the object goes.
SimReview::~SimReview() { world_.removeServiceTick(tickId_); }

void SimReview::record(const char* op, const ReviewOutcome* outcome) {
    engine::ojson fields{{"op", op}};
    if (outcome) {
        fields["error"] = outcome->error;
        fields["success"] = outcome->isSuccessful;
    }
    world_.journal().record("review", fields);
}

engine::sdk::Task<ReviewOutcome> SimReview::requestReviewFlow() {
    record("request", nullptr);
    const ReviewProfile p = profile_();
    ReviewOutcome out;
    // An error equal to kReviewNoError counts as success, just like no error.
    if (p.requestError && *p.requestError != engine::sdk::kReviewNoError) {
        out.error = *p.requestError;
    } else {
        out.isSuccessful = true;
        // Ids start at 1, which leaves 0 for launchReviewFlow to refuse.
        out.info.id = nextInfo_++;
    }
    TaskSource<ReviewOutcome> src(world_.sdk().mainThread);
    std::weak_ptr<SimReview> self = weak_from_this();
    world_.sdk().mainThread->post([self, src, out]() mutable {
        if (auto s = self.lock()) s->record("request_done", &out);
        src.complete(out);
    });
    return src.task();
}

engine::sdk::Task<ReviewOutcome> SimReview::launchReviewFlow(const engine::sdk::ReviewInfo& info) {
    record("launch", nullptr);
    const ReviewProfile p = profile_();
    ReviewOutcome out;
    if (info.id == 0) {
        out.error = "InvalidRequest";  // no flow was granted for this launch
    } else if (p.launchError && *p.launchError != engine::sdk::kReviewNoError) {
        out.error = *p.launchError;
    } else {
        out.isSuccessful = true;
    }
    TaskSource<ReviewOutcome> src(world_.sdk().mainThread);
    // A refused launch ends at once and leaves a sheet already up untouched.
    if (out.hasError()) {
        record("launch_done", &out);
        src.complete(out);
        return src.task();
    }
    if (pending_) pending_->source.complete(pending_->outcome);  // one sheet at a time: the old one ends
    // A launch at 5.0 is due at 7.0.
    pending_ = Pending{src, world_.time().realtimeSinceStartup() + kSheetSeconds, out};
    return src.task();
}

void SimReview::tick() {
    if (!pending_ || world_.time().realtimeSinceStartup() < pending_->due) return;
    // Taken out and cleared before completing, so code that launches again on completion does not
    // have its new sheet wiped.
    Pending p = std::move(*pending_);
    pending_.reset();
    record("launch_done", &p.outcome);
    p.source.complete(p.outcome);
}

}  // namespace parkour::sim
