#pragma once
// A melee character's two hit boxes, switched by its animations' clip events:
// LeftBoxEnable(1) / RightBoxEnable(1) turn a box on, any other value off,
// so a swing is dangerous only for the frames its animation says.
//
// Scene fields: leftBox, rightBox (BoxColliders).

#include "engine/core/component.hpp"
#include "engine/physics/collider.hpp"

namespace parkour {

class DamageBox : public engine::Component {
public:
    engine::Handle<engine::BoxCollider> leftBox;
    engine::Handle<engine::BoxCollider> rightBox;

    void LeftBoxEnable(int on);
    void RightBoxEnable(int on);
};

}  // namespace parkour
