#pragma once
// The keyboard as the game reads it (world.service<InputState>()): the window
// sets keys as they go down and up; the QA runner presses them headless. A
// key pressed between frames counts as pressed in the next frame.

#include <array>

#include <glm/glm.hpp>

namespace engine {

class World;

// Escape is the phone's back button (Esc on the desktop): back or pause.
enum class Key { Left, Right, Forward, Back, Jump, Escape };
inline constexpr int kKeyCount = 6;

class InputState {
public:
    explicit InputState(World& world) : world_(world) {}
    static InputState& of(World& world);

    void setKey(Key k, bool down);
    bool key(Key k) const { return keys_[index(k)].down; }
    // True only in the frame in which the key went down.
    bool keyDown(Key k) const;
    // The movement keys as a stick: x to the right, y forward, length at most 1.
    glm::vec2 moveAxis() const;

private:
    struct KeyState {
        bool down = false;
        long long downFrame = -1;
    };
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }

    World& world_;
    std::array<KeyState, kKeyCount> keys_{};
};

}  // namespace engine
