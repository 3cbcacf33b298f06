#pragma once
// A line through points (the laser beam). Drawn only while the component is
// enabled; headless the points are the model.
//
// Scene fields: "positions", "width", "useWorldSpace", "color".

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"

namespace engine {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;
    float width = 0.1f;
    bool useWorldSpace = true;
    Color color = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }
    // An index outside 0..count-1 is ignored.
    void setPosition(int index, glm::vec3 p) {
        if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
    }
    glm::vec3 getPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : glm::vec3(0);
    }
};

}  // namespace engine
