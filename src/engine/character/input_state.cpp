/*
 * Keeps each key's state with the number of the frame it went down in, so keyDown just compares
 * frame numbers and nothing needs clearing at frame end.
 */
#include "engine/character/input_state.hpp"

#include "engine/world/world.hpp"

namespace engine {

InputState& InputState::of(World& world) { return world.service<InputState>(); }

void InputState::setKey(Key k, bool down) {
    KeyState& s = keys_[index(k)];
    // Repeated downs keep the first stamp. A press between frames, with the count at 10, is
    // stamped 11.
    if (down && !s.down) s.downFrame = world_.time().frameCount() + (world_.inFrame() ? 0 : 1);
    s.down = down;
}

bool InputState::keyDown(Key k) const { return keys_[index(k)].downFrame == world_.time().frameCount(); }

glm::vec2 InputState::moveAxis() const {
    glm::vec2 v(static_cast<float>(key(Key::Right)) - static_cast<float>(key(Key::Left)),
                static_cast<float>(key(Key::Forward)) - static_cast<float>(key(Key::Back)));
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

}  // namespace engine
