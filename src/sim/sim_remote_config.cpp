/*
 * Answers remote-config calls from a profile that sets each fetch's outcome and latency.
 * fetchAsync loads values on the worker thread and posts a main-thread callback, in which deliver
 * updates the fetch information and settles the task. Delivered values wait in fetched_ until
 * activateAsync moves them to active_, the map that keys and getValue read. A caller therefore has
 * to await the fetch and then the activation before new values show.
 */
#include "sim/sim_remote_config.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/world/world.hpp"
#include "engine/sdk/sdk_services.hpp"
#include "engine/web/http_get.hpp"

namespace parkour::sim {

using engine::sdk::FetchFailureReason;
using engine::sdk::LastFetchStatus;
using engine::sdk::TaskSource;

namespace {

const char* reasonName(FetchFailureReason r) {
    switch (r) {
        case FetchFailureReason::Invalid: return "invalid";
        case FetchFailureReason::Throttled: return "throttled";
        case FetchFailureReason::Error: return "error";
    }
    // A value with no case above is journaled as a plain error.
    return "error";
}

const char* statusName(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success: return "success";
        case LastFetchStatus::Failure: return "failure";
        case LastFetchStatus::Pending: return "pending";
    }
    return "failure";
}

}  // namespace

// What the worker thread produced for one fetch. Written by the worker before
// its future is ready, read on the main thread after.
struct SimRemoteConfig::Fetched {
    // Stays empty when error is set, because the source is loaded before the first key is written.
    std::map<std::string, std::string> values;
    std::optional<std::string> error;
};

SimRemoteConfig::SimRemoteConfig(engine::World& world, std::function<RemoteConfigProfile()> profile,
                                 std::optional<RemoteValuesSource> source)
    : world_(world),
      profile_(std::move(profile)),
      source_(std::move(source)),
      cancel_(std::make_shared<engine::web::HttpCancel>()) {}

// A fetch still running is cut short, so the worker joins at once.
SimRemoteConfig::~SimRemoteConfig() { cancel_->cancel(); }

engine::sdk::Task<> SimRemoteConfig::fetchAsync(double cacheExpirySeconds) {
    // One copy serves the whole fetch, so a profile changed during the latency affects later
    // fetches only.
    const RemoteConfigProfile p = profile_();
    world_.journal().record("remote_config", {{"op", "fetch"}, {"cache_expiry", cacheExpirySeconds}});
    // Thrown before a task exists, so the caller gets an exception instead; the request is already
    // journaled. A Throw profile aimed elsewhere goes on, and info() throws after delivery.
    if (p.status == RemoteConfigProfile::Outcome::Throw && p.throwIn == RemoteConfigProfile::ThrowIn::Fetch)
        throw std::runtime_error("remote config: the fetch could not be started (simulated)");

    auto queue = world_.sdk().mainThread;
    TaskSource<> src(queue);
    auto job = std::make_shared<Fetched>();
    std::shared_future<void> ready;
    if (p.status == RemoteConfigProfile::Outcome::Success) {
        // The job captures copies and shared pointers, not this, so it touches no member from the
        // worker thread.
        ready = worker_.submit([job, source = source_, overlay = p.values, cancel = cancel_] {
            if (source) {
                auto loaded = loadRemoteValues(*source, cancel.get());
                // A failed load also drops the profile's own values, since the overlay is not
                // reached.
                if (!loaded) {
                    job->error = loaded.error().message;
                    return;
                }
                for (auto it = loaded.value().begin(); it != loaded.value().end(); ++it)
                    job->values[it.key()] = remoteValueText(it.value());
            }
            // Applied last so that the profile wins: a=1, b=2 from the source with b=3 here gives
            // a=1, b=3.
            for (auto it = overlay.begin(); it != overlay.end(); ++it) job->values[it.key()] = remoteValueText(it.value());
        });
    } else {
        ready = worker_.submit([] {});
    }
    // Weak, so a waiting fetch does not keep the service alive. The service must be owned by a
    // shared_ptr, or this is empty and deliver is not called.
    std::weak_ptr<SimRemoteConfig> self = weak_from_this();
    // Due in real time: a fetch at 10.0 with latency 1.5 is due at 11.5. The future goes along
    // because deliver reads what the worker wrote.
    queue->post(
        [self, p, job, src] {
            if (auto s = self.lock()) s->deliver(p, *job, src);
        },
        world_.time().realtimeSinceStartup() + p.latency, ready);
    return src.task();
}

// Updates info_ before it settles the task, so code resumed by the task reads the new state.
void SimRemoteConfig::deliver(const RemoteConfigProfile& p, const Fetched& job, TaskSource<> src) {
    using O = RemoteConfigProfile::Outcome;
    const std::int64_t now = world_.time().unixNow();
    engine::ojson line = {{"event", "fetched"}};
    // Set again at each delivery, so a later fetch with another outcome makes info() readable
    // again.
    infoThrows_ = p.status == O::Throw;
    switch (p.status) {
        case O::Success:
            // A source error turns the requested success into a failure; fetchTime and any values
            // awaiting activation stay as they were.
            if (job.error) {
                world_.logger().warning("Remote config values could not be read: " + *job.error);
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Error;
                line["error"] = *job.error;
                break;
            }
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.fetchTime = now;
            fetched_ = job.values;
            break;
        case O::Failure:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = p.reason;
            // With now at 1000 and throttleEnd at 60 this gives 1060. Other failures leave the
            // earlier end time in place.
            if (p.reason == FetchFailureReason::Throttled)
                info_.throttledEndTime = now + static_cast<std::int64_t>(p.throttleEnd);
            break;
        // Both complete the task although the status is Pending, so a completed task alone does
        // not mean that values arrived.
        case O::Pending:
        case O::Throw:
            info_.lastFetchStatus = LastFetchStatus::Pending;
            break;
    }
    const bool failed = info_.lastFetchStatus == LastFetchStatus::Failure;
    line["task"] = failed ? "faulted" : "completed";
    line["status"] = statusName(info_.lastFetchStatus);
    if (failed) line["reason"] = reasonName(info_.lastFetchFailureReason);
    if (p.status == O::Throw) line["throws"] = "info";
    world_.journal().record("remote_config", line);
    if (failed)
        src.fault(job.error ? *job.error : std::string("fetch failed: ") + reasonName(info_.lastFetchFailureReason));
    else
        src.complete();
}

engine::sdk::ConfigInfo SimRemoteConfig::info() const {
    if (infoThrows_) throw std::runtime_error("remote config: the fetch information could not be read (simulated)");
    return info_;
}

engine::sdk::Task<bool> SimRemoteConfig::activateAsync() {
    world_.journal().record("remote_config", {{"op", "activate"}});
    auto queue = world_.sdk().mainThread;
    TaskSource<bool> src(queue);
    std::weak_ptr<SimRemoteConfig> self = weak_from_this();
    queue->post([self, src]() mutable {
        auto s = self.lock();
        if (!s) return;
        // Tells whether a fetch was waiting, not whether values differ: two activations after one
        // fetch report true, then false.
        const bool changed = s->fetched_.has_value();
        // Replaces the whole map, so keys absent from the new fetch disappear.
        if (s->fetched_) s->active_ = std::move(*s->fetched_);
        // A moved-from optional still holds a value; without the reset the next activation would
        // overwrite active_ with the moved-from map.
        s->fetched_.reset();
        engine::ojson keys = engine::ojson::array();
        for (auto& [k, v] : s->active_) keys.push_back(k);
        s->world_.journal().record("remote_config", {{"event", "activated"}, {"changed", changed}, {"keys", keys}});
        src.complete(changed);
    });
    return src.task();
}

std::vector<std::string> SimRemoteConfig::keys() const {
    std::vector<std::string> out;
    out.reserve(active_.size());
    for (auto& [k, v] : active_) out.push_back(k);
    return out;
}

std::optional<engine::sdk::ConfigValue> SimRemoteConfig::getValue(std::string_view key) const {
    auto it = active_.find(std::string(key));
    if (it == active_.end()) return std::nullopt;
    return engine::sdk::ConfigValue(it->second);
}

}  // namespace parkour::sim
