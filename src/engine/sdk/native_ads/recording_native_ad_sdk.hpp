#pragma once
// Journals the native-ad holders' requests and impressions around any back end.

#include <memory>

#include "engine/core/journal.hpp"
#include "engine/sdk/native_ads/native_ad_holder.hpp"

namespace engine::sdk::native_ads {

class RecordingNativeAdSdk final : public NativeAdSdk {
public:
    RecordingNativeAdSdk(std::shared_ptr<NativeAdSdk> inner, Journal& journal)
        : inner_(std::move(inner)), journal_(journal) {}
    std::shared_ptr<NativeAdHolder> createHolder(const std::string& adUnitId) override;

private:
    std::shared_ptr<NativeAdSdk> inner_;
    Journal& journal_;
};

}  // namespace engine::sdk::native_ads
