#pragma once
// A skin pickup in a level: it displays the offered skin and, when the
// player walks into it (its trigger's scene event calls SetUpPanel), queues
// the skin offer panel. After the panel closes the pickup is away for 5 s of
// real time and then offers again.
//
// Scene fields: skinIndex (the offered skin), skins (one SkinData per skin,
// in skin order), collider (the pickup's trigger volume).

#include <vector>

#include "engine/core/component.hpp"
#include "engine/physics/collider.hpp"
#include "menu/skin_data.hpp"

namespace parkour {

class RewardedSkin : public engine::Component {
public:
    int skinIndex = 0;
    std::vector<engine::Handle<SkinData>> skins;
    engine::Handle<engine::Collider> collider;

    void awake() override { EnableSkin(); }
    // Hides every skin's display model, then shows the offered one.
    void EnableSkin();
    // Collider off, the offer panel set up for this pickup and queued.
    void SetUpPanel();
    // The offered skin's data, or nullptr with a warning naming this pickup.
    SkinData* OfferedSkin();
};

}  // namespace parkour
