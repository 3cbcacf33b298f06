#pragma once
// Random ad scenarios from a seed: a player's timing and a flaky SDK thrown
// at the ad layer through the ads facade, as QA would script them. Each is
// an ordinary scenario file (docs/automation.md) that boots the game, sets
// the simulated SDKs' fills, latencies, show times and faults, and then
// mixes rewarded and interstitial requests (one at a time, twice in one
// moment or a frame apart, one right after a return from the background),
// home presses between a request and its ad, long and short backgrounds,
// banner and MREC requests and changes of the SDKs' behaviour. It ends with
// the ad invariants, then a healthy stretch that must still show a rewarded
// ad (and an interstitial, when ads are on): an ad layer stuck on an ad that
// never closed fails there.
//
// The same seed gives the same scenario on every machine: the generator's
// own random numbers, no standard distributions, and only numbers from
// fixed lists.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace ad_fuzz {

using Json = nlohmann::ordered_json;

Json generateAdScenario(std::uint64_t seed);

// The scenario as a file a person can read: one step a line.
std::string scenarioText(const Json& scenario);

}  // namespace ad_fuzz
