#pragma once
// A self-creating singleton reserved for the direct network's rewarded
// interstitial; it has no behaviour, and nothing reads hasGaveReward.

#include "platform/generic_singleton_class.hpp"

namespace parkour {

class AdmobRewardedInterstitialManager : public GenericSingletonClass<AdmobRewardedInterstitialManager> {
public:
    bool hasGaveReward = false;
};

}  // namespace parkour
