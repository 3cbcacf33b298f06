#pragma once
// The player's sound switches as stored: "IsSfxOn" and "IsMusicOn", integers,
// on only for exactly 1 and on when absent. The setters do not flush the
// store; a change is durable at its next save. The settings panel's switches
// and the sound controller's start-up read the same keys through these.

namespace parkour {

class SoundSettings {
public:
    static bool IsSfxOn();
    static void IsSfxOn(bool on);
    static bool IsMusicOn();
    static void IsMusicOn(bool on);
};

}  // namespace parkour
