#pragma once
// The pieces tools/make_sounds builds the game's effects and music from:
// chip-style oscillators (band-limited pulse, triangle, a noise register),
// note envelopes, and a step sequencer that writes into a looping buffer so a
// tail that runs past the end comes in again at the start and the track loops
// without a seam. Everything is double arithmetic with no random source
// beyond the fixed noise register: the same program writes the same bytes.

#include <cstdint>
#include <string_view>
#include <vector>

namespace synth {

inline constexpr int kRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

// A MIDI note number to Hertz (A4 = 69 = 440 Hz).
double noteHz(int midi);
// "C4", "F#5", "Bb2" to a MIDI note number; -1 for anything else.
int parseNote(std::string_view name);

// A pulse wave with the given duty (0.5 square, 0.25 and 0.125 thinner),
// band-limited at its edges (polyBLEP) so high notes do not alias harshly,
// centred on zero whatever the duty.
class Pulse {
public:
    double next(double hz, double duty);
private:
    double phase_ = 0;
};

class Triangle {
public:
    double next(double hz);
private:
    double phase_ = 0;
};

// The 15-bit noise register of old consoles: -1 or 1 at each clock.
class Noise {
public:
    double next(double hz);
private:
    std::uint32_t reg_ = 1;
    double phase_ = 0;
    double value_ = 1;
};

// A one-pole low-pass filter, its cut-off in Hertz.
class LowPass {
public:
    double next(double in, double cutoffHz);
private:
    double y_ = 0;
};

// Amplitude of a note `t` seconds in, `length` long: a short attack, a decay
// to the sustain level and a release that ends with the note.
double noteEnvelope(double t, double length, double sustain = 0.6);

// Samples of mono sound in -1..1 as it is built up.
using Buffer = std::vector<double>;

// Adds `sound` into `track` at `at`, wrapping past the end to the start.
void mixLooped(Buffer& track, std::size_t at, const Buffer& sound);

// A pattern is one token a step, spaces between: a note name starts a note,
// "." holds the one before, "-" rests. Its notes, in order.
struct Note {
    int step, steps, midi;
};
std::vector<Note> notesOf(std::string_view pattern);
int stepCount(std::string_view pattern);

}  // namespace synth
