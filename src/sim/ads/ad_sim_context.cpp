/*
 * Holds the callbacks the simulated SDKs have promised and runs them once the world's real clock
 * reaches them. An SDK posts a callback with a latency; a tick inside a frame picks out those that
 * are due, orders them and runs them, while cancel and clear drop the ones no longer wanted. Small
 * helpers answer what a load needs to know: whether it fills, whether the device is offline, and
 * the next creative id.
 */
#include "sim/ads/ad_sim_context.hpp"

#include <algorithm>

#include "engine/platform/device.hpp"
#include "engine/platform/random.hpp"
#include "engine/world/world.hpp"

namespace sim::ads {

AdSimContext::AdSimContext(engine::World& world) : world_(world), screen_(world) {}

void AdSimContext::post(double delaySeconds, CallbackTag tag, std::function<void()> fn) {
    const auto& t = world_.time();
    entries_.push_back(
        Entry{t.realTicks() + t.ticksFor(delaySeconds), nextSeq_++, t.frameCount(), std::move(tag), std::move(fn)});
}

void AdSimContext::cancel(const std::string& sdk, const std::string& format, const std::string& unit) {
    // The event is not compared, so a load and a close of the same ad go together.
    std::erase_if(entries_,
                  [&](const Entry& e) { return e.tag.sdk == sdk && e.tag.format == format && e.tag.unit == unit; });
}

void AdSimContext::deliver() {
    if (!world_.inFrame()) return;
    const auto& t = world_.time();
    std::vector<Entry> due;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Both tests are needed: a zero delay is due at once, but posted in frame 10 it still
        // waits for frame 11.
        if (it->due <= t.realTicks() && it->postedFrame < t.frameCount()) {
            // Moved out of the queue before anything runs, because a callback may post or cancel
            // and so change entries_ under the loop.
            due.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    // Callbacks posted by these wait for a later frame.
    for (auto& e : due) e.fn();
}

std::vector<AdSimContext::PendingView> AdSimContext::pending() const {
    std::vector<PendingView> out;
    const double tps = static_cast<double>(world_.time().ticksPerSecond());
    for (const auto& e : entries_) out.push_back({e.tag, static_cast<double>(e.due) / tps});
    return out;
}

bool AdSimContext::drawFill(double probability) {
    if (probability >= 1) return true;
    if (probability <= 0) return false;
    return world_.random().value() < probability;
}

bool AdSimContext::offline() const { return world_.device().profile().network == "offline"; }

double AdSimContext::realSeconds() const { return world_.time().realtimeSinceStartup(); }

std::string AdSimContext::nextCreativeId() { return "sim-creative-" + std::to_string(++creatives_); }

}  // namespace sim::ads
