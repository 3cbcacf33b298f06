#pragma once
// Keeps the direct ad-network controller's object across scene loads: each
// time its object becomes active it marks it (its root, in fact) to survive
// them. The controller itself keeps nothing alive. No fields.

#include "engine/core/component.hpp"

namespace parkour::OrvoAdmobOpenAds {

class AppOpenAdLauncher : public engine::Component {
public:
    void onEnable() override;
};

}  // namespace parkour::OrvoAdmobOpenAds
