#pragma once
// Five groups of set dressing switched together by one remote flag
// (OrvoRemoteConfig.Im_all): before the level's first frame every object of
// Batch1 … Batch5 is made active when it is on and inactive when it is off.
//
// Scene fields: Batch1 … Batch5 (object lists).

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace parkour {

class ImmersiveManager : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> Batch1, Batch2, Batch3, Batch4, Batch5;

    void start() override;
};

}  // namespace parkour
