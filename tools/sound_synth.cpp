/*
 * Turns text patterns into timed notes and computes sound one sample at a time. The oscillators
 * and the filter keep their state between calls, so each voice needs its own object and one call
 * per output sample at kRate. Pitch runs from parseNote through noteHz to an oscillator's hz;
 * noteEnvelope and mixLooped hold no state.
 */
#include "sound_synth.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace synth {

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

int parseNote(std::string_view name) {
    // Semitones count from C, so A and B are 9 and 11 within the same octave: "A4" gives 12 * 5 +
    // 9 = 69.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int note = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') ++note, ++i;
    else if (name[i] == 'b') --note, ++i;
    // The length test comes first, so "C#" with no octave digit fails before name[i] is read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return -1;
    return 12 * (name[i] - '0' + 1) + note;
}

namespace {

// The polyBLEP correction near a step of the naive wave at phase 0.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

double Pulse::next(double hz, double duty) {
    const double dt = hz / kRate;
    double v = phase_ < duty ? 1.0 : -1.0;
    v += blep(phase_, dt);
    // The falling edge lies at duty, so the phase is shifted to put it at 0, and the correction is
    // subtracted because the step goes down.
    v -= blep(wrap(phase_ - duty + 1.0), dt);
    phase_ = wrap(phase_ + dt);
    return v - (2.0 * duty - 1.0);  // a thin pulse sits off centre: take its average out
}

double Triangle::next(double hz) {
    const double v = 4.0 * std::abs(phase_ - 0.5) - 1.0;
    phase_ = wrap(phase_ + hz / kRate);
    return v;
}

double Noise::next(double hz) {
    phase_ += hz / kRate;
    while (phase_ >= 1.0) {
        phase_ -= 1.0;
        // Bits 0 and 1 feed bit 14. The register must start nonzero, since zero would only ever
        // produce zero.
        const std::uint32_t bit = (reg_ ^ (reg_ >> 1)) & 1u;
        reg_ = (reg_ >> 1) | (bit << 14);
        value_ = (reg_ & 1u) ? 1.0 : -1.0;
    }
    return value_;
}

double LowPass::next(double in, double cutoffHz) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
    y_ += a * (in - y_);
    return y_;
}

double noteEnvelope(double t, double length, double sustain) {
    constexpr double kAttack = 0.004, kDecay = 0.08, kRelease = 0.03;
    if (t < 0 || t >= length) return 0.0;
    double a = t < kAttack ? t / kAttack : (t < kAttack + kDecay ? 1.0 - (1.0 - sustain) * (t - kAttack) / kDecay : sustain);
    const double left = length - t;
    // Release scales whatever level was reached, so a note shorter than kRelease never gets to
    // full level.
    if (left < kRelease) a *= left / kRelease;
    return a;
}

void mixLooped(Buffer& track, std::size_t at, const Buffer& sound) {
    // An empty track would make the modulo below divide by zero.
    if (track.empty()) return;
    for (std::size_t i = 0; i < sound.size(); ++i) track[(at + i) % track.size()] += sound[i];
}

std::vector<Note> notesOf(std::string_view pattern) {
    std::vector<Note> notes;
    int step = 0;
    bool holding = false;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        if (pattern[pos] == ' ') {
            ++pos;
            continue;
        }
        std::size_t end = pattern.find(' ', pos);
        if (end == std::string_view::npos) end = pattern.size();
        const std::string_view token = pattern.substr(pos, end - pos);
        pos = end;
        if (token == ".") {
            // After a rest or at the start, "." only takes up a step: "C4 . - ." yields one note
            // of 2 steps, while stepCount gives 4.
            if (holding) ++notes.back().steps;
        } else if (token == "-") {
            holding = false;
        } else {
            const int midi = parseNote(token);
            if (midi < 0) {
                // The patterns are this tool's own: a typo is a bug to fix here.
                std::fprintf(stderr, "make_sounds: bad note \"%.*s\" at step %d\n", int(token.size()), token.data(), step);
                std::exit(2);
            }
            notes.push_back({step, 1, midi});
            holding = true;
        }
        ++step;
    }
    return notes;
}

int stepCount(std::string_view pattern) {
    int steps = 0;
    bool inToken = false;
    for (char c : pattern) {
        if (c != ' ' && !inToken) ++steps;
        inToken = c != ' ';
    }
    return steps;
}

}  // namespace synth
