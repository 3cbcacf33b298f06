/*
 * Journals the creation, re-arming and impressions of native-ad holders. The SDK wrapper has the
 * inner SDK make a holder and returns a RecordingHolder around it, which subscribes its own
 * impression listener before the game can add one.
 */
#include "engine/sdk/native_ads/recording_native_ad_sdk.hpp"

#include "engine/sdk/ad_common/ad_journal.hpp"

namespace engine::sdk::native_ads {

namespace {

constexpr const char* kSdk = "native";

void request(Journal& j, const char* op, const std::string& unit) {
    AdRequestLine line;
    line.sdk = kSdk;
    line.op = op;
    line.format = "native";
    line.unit = unit;
    recordAdRequest(j, line);
}

class RecordingHolder final : public NativeAdHolder, public std::enable_shared_from_this<RecordingHolder> {
public:
    RecordingHolder(std::shared_ptr<NativeAdHolder> inner, Journal& journal)
        : inner_(std::move(inner)), journal_(journal) {
        Journal* j = &journal_;
        // Captures the journal's address instead of this, so the listener does not depend on the
        // wrapper; the journal must outlive it.
        own_ = inner_->onAdImpression([j](const NativeAdHolder&, const AdImpressionEventArgs&) {
            recordAdEvent(*j, kSdk, "native", "impression");
        });
    }
    // Handlers see this wrapper as the sender, as they would the SDK's holder.
    Subscription onAdImpression(ImpressionHandler handler) override {
        // Weak, because a strong pointer could form a cycle: the wrapper owns the inner holder,
        // which may keep the handler.
        std::weak_ptr<RecordingHolder> self = weak_from_this();
        return inner_->onAdImpression(
            [self, handler = std::move(handler)](const NativeAdHolder& sender, const AdImpressionEventArgs& e) {
                // Keeps the wrapper alive while the handler runs; if it is already gone, the inner
                // holder is passed as the sender.
                auto me = self.lock();
                handler(me ? static_cast<const NativeAdHolder&>(*me) : sender, e);
            });
    }
    void triggerEntered() override { inner_->triggerEntered(); }
    // Re-arming the fetch condition is the holder's load request.
    void resetTriggerByColliderAdFetchCondition() override {
        request(journal_, "load", inner_->adUnitId());
        inner_->resetTriggerByColliderAdFetchCondition();
    }
    const std::string& adUnitId() const override { return inner_->adUnitId(); }

private:
    std::shared_ptr<NativeAdHolder> inner_;
    Journal& journal_;
    Subscription own_;
};

}  // namespace

std::shared_ptr<NativeAdHolder> RecordingNativeAdSdk::createHolder(const std::string& adUnitId) {
    request(journal_, "create", adUnitId);
    // The wrapper must be owned by a shared_ptr, or weak_from_this would be empty.
    return std::make_shared<RecordingHolder>(inner_->createHolder(adUnitId), journal_);
}

}  // namespace engine::sdk::native_ads
