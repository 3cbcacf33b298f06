#pragma once

namespace engine {

// How a looping tween starts its next round: from the beginning again, or
// running back the way it came (a pulsing button, a bobbing star).
enum class LoopType { Restart, Yoyo };

}  // namespace engine
