#pragma once
// The simulated in-app review service. A request answers in the next frame;
// a launch puts the review sheet up for kSheetSeconds of real time (the
// window draws it over the game) and then ends. The profile is read at each
// call, so a QA run's "set" step changes the answers from then on. Every
// call and outcome is journaled as kind "review": {"op": "request" |
// "request_done" | "launch" | "launch_done", "error", "success"}.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/review_service.hpp"

namespace engine {
class World;
}

namespace parkour::sim {

struct ReviewProfile {
    std::optional<std::string> requestError;  // an error code name; none: the request succeeds
    std::optional<std::string> launchError;
};

class SimReview final : public engine::sdk::ReviewService, public std::enable_shared_from_this<SimReview> {
public:
    static constexpr double kSheetSeconds = 2.0;

    SimReview(engine::World& world, std::function<ReviewProfile()> profile);
    ~SimReview() override;

    engine::sdk::Task<engine::sdk::ReviewOutcome> requestReviewFlow() override;
    engine::sdk::Task<engine::sdk::ReviewOutcome> launchReviewFlow(const engine::sdk::ReviewInfo& info) override;

    // True while the review sheet is up (between a launch and its end).
    bool sheetShowing() const { return pending_.has_value(); }

private:
    struct Pending {
        engine::sdk::TaskSource<engine::sdk::ReviewOutcome> source;
        double due;
        engine::sdk::ReviewOutcome outcome;
    };
    void tick();
    void record(const char* op, const engine::sdk::ReviewOutcome* outcome);

    engine::World& world_;
    std::function<ReviewProfile()> profile_;
    std::optional<Pending> pending_;
    long long nextInfo_ = 1;
    int tickId_ = 0;
};

}  // namespace parkour::sim
