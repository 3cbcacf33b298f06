#pragma once
// Port of the in-app review service (Android's in-app review): ask for a
// review flow, then launch it with the information the request returned.
// Both operations end with an outcome carrying an error code name ("NoError"
// when there was none) and a success flag; they come back as tasks whose
// continuations run on the main thread. Whether the review sheet is shown,
// and what the player rates there, the game never learns.

#include <string>

#include "engine/sdk/task.hpp"

namespace engine::sdk {

inline constexpr const char* kReviewNoError = "NoError";

// What a review-flow request hands on to its launch.
struct ReviewInfo {
    long long id = 0;  // 0: none (the request failed)
};

struct ReviewOutcome {
    std::string error = kReviewNoError;
    bool isSuccessful = false;
    ReviewInfo info;
    bool hasError() const { return error != kReviewNoError; }
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual Task<ReviewOutcome> requestReviewFlow() = 0;
    virtual Task<ReviewOutcome> launchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace engine::sdk
