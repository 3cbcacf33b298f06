#pragma once
// Marks its object (its whole root, in fact) to survive scene loads, for
// services a scene author places once in the start-up scene and wants for
// the whole run (the internet watch). No fields.

#include "engine/core/component.hpp"

namespace parkour {

class DontDestroyOnLoad : public engine::Component {
public:
    void awake() override;
};

}  // namespace parkour
