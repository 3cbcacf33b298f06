/*
 * Stands in for native ad holders that report an impression when a collider enters their trigger.
 * Each holder keeps its own armed flag and listeners, and sends the impression through the shared
 * context's queue, so that it arrives after the trigger call.
 */
#include "sim/ads/sim_native_ad_sdk.hpp"

#include "engine/sdk/ad_common/callback_list.hpp"

namespace sim::ads {

namespace {

namespace nat = engine::sdk::native_ads;

class SimHolder final : public nat::NativeAdHolder, public std::enable_shared_from_this<SimHolder> {
public:
    SimHolder(std::shared_ptr<AdSimContext> ctx, std::string unit) : ctx_(std::move(ctx)), unit_(std::move(unit)) {}

    engine::sdk::Subscription onAdImpression(ImpressionHandler handler) override {
        return listeners_.add(std::move(handler));
    }
    void triggerEntered() override {
        if (!armed_) return;
        armed_ = false;
        // The queued callback holds the holder weakly: if the game drops it before the event runs,
        // the impression is lost and the holder is not kept alive for it.
        std::weak_ptr<SimHolder> self = weak_from_this();
        ctx_->post(0, CallbackTag{"native", "native", unit_, "impression"}, [self] {
            auto me = self.lock();
            if (!me) return;
            const nat::AdImpressionEventArgs e{me->unit_, "SimNetwork"};
            me->listeners_.each([&](const ImpressionHandler& h) {
                if (h) h(*me, e);
            });
        });
    }
    void resetTriggerByColliderAdFetchCondition() override { armed_ = true; }
    const std::string& adUnitId() const override { return unit_; }

private:
    std::shared_ptr<AdSimContext> ctx_;
    std::string unit_;
    bool armed_ = true;
    engine::sdk::CallbackList<ImpressionHandler> listeners_;
};

}  // namespace

std::shared_ptr<nat::NativeAdHolder> SimNativeAdSdk::createHolder(const std::string& adUnitId) {
    return std::make_shared<SimHolder>(ctx_, adUnitId);
}

}  // namespace sim::ads
