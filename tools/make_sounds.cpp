// Writes the game's synthesised effects and music into data/sounds/ (from
// the repository root: build/dev/tools/make_sounds data/sounds). The
// SoundsUpToDate test runs it into a scratch folder and compares: the
// committed files are exactly what this program writes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/wav.hpp"
#include "sound_synth.hpp"

namespace {

using synth::Buffer;
using synth::kPi;
using synth::kRate;

// `wave(t)` in -1..1 over `seconds`, with a short attack and a linear release.
engine::AudioClip synthClip(double seconds, const std::function<double(double)>& wave) {
    engine::AudioClip c;
    c.sampleRate = kRate;
    c.channels = 1;
    int n = static_cast<int>(seconds * kRate);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::fmin(1.0, t / 0.005) * (1.0 - static_cast<double>(i) / n);
        c.samples.push_back(static_cast<std::int16_t>(std::lround(0.6 * env * wave(t) * 32767.0)));
    }
    return c;
}

// A buffer scaled so its loudest sample is `peak`, as a 16-bit clip.
engine::AudioClip clipOf(const Buffer& b, double peak) {
    double top = 0;
    for (double s : b) top = std::max(top, std::abs(s));
    const double k = top > 0 ? peak / top : 0;
    engine::AudioClip c;
    c.sampleRate = kRate;
    c.channels = 1;
    c.samples.reserve(b.size());
    for (double s : b) c.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s * k, -1.0, 1.0) * 32767.0)));
    return c;
}

// `seconds` of `f(t)`.
Buffer sound(double seconds, const std::function<double(double)>& f) {
    Buffer b(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = f(static_cast<double>(i) / kRate);
    return b;
}

// Notes one after another on a pulse wave: (midi, seconds) pairs; the last rings out.
Buffer pulseNotes(std::initializer_list<std::pair<int, double>> notes, double duty, double ring) {
    Buffer out;
    synth::Pulse pulse;
    synth::Triangle body;
    std::size_t n = 0;
    for (auto [midi, seconds] : notes) {
        const double hz = synth::noteHz(midi);
        const bool last = ++n == notes.size();
        const double length = last ? seconds + ring : seconds;
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double amp = last ? std::exp(-t * 6.0) * std::min(1.0, (length - t) / 0.03)
                                    : synth::noteEnvelope(t, length, 0.8);
            out.push_back(amp * (0.7 * pulse.next(hz, duty) + 0.3 * body.next(hz / 2)));
        }
    }
    return out;
}

// ---- the effects

Buffer button() {
    synth::Pulse p;
    return sound(0.06, [&](double t) { return std::min(1.0, t / 0.002) * std::exp(-t * 60) * p.next(1600 - 4000 * t, 0.25); });
}

Buffer coin() { return pulseNotes({{83, 0.07}, {88, 0.05}}, 0.5, 0.3); }  // B5, E6

Buffer checkpoint() { return pulseNotes({{72, 0.07}, {76, 0.07}, {79, 0.07}, {84, 0.1}}, 0.25, 0.35); }  // C E G C

// A falling wail: the player is down.
Buffer die() {
    synth::Pulse p;
    return sound(0.75, [&](double t) {
        const double hz = 700 * std::exp(-t * 2.4) * (1 + 0.03 * std::sin(2 * kPi * 12 * t));
        return (1 - t / 0.75) * p.next(hz, 0.5);
    });
}

// Three sinking steps and a long wobbling low note.
Buffer fail() {
    Buffer out;
    synth::Pulse p;
    synth::Triangle tri;
    const std::pair<int, double> notes[] = {{67, 0.28}, {66, 0.28}, {65, 0.28}, {64, 0.9}};  // G4 F#4 F4 E4
    for (auto [midi, seconds] : notes) {
        const bool last = midi == 64;
        for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double hz = synth::noteHz(midi) * (last ? 1 + 0.015 * std::sin(2 * kPi * 6 * t) : 1.0);
            out.push_back(synth::noteEnvelope(t, seconds - 0.02, 0.7) * (0.6 * p.next(hz, 0.5) + 0.4 * tri.next(hz)));
        }
    }
    return out;
}

// Filtered noise that darkens as it dies, over a falling thump.
Buffer blast(double seconds, double bright, double fade, double thumpHz, double secondBurst) {
    synth::Noise noise;
    synth::LowPass filter;
    double phase = 0;
    return sound(seconds, [&](double t) {
        double amp = std::exp(-t * fade);
        if (secondBurst > 0 && t >= secondBurst) amp += 0.8 * std::exp(-(t - secondBurst) * fade * 1.5);
        const double n = filter.next(noise.next(9000), bright * std::exp(-t * 3) + 90);
        phase += 2 * kPi * thumpHz * (1 + std::exp(-t * 12)) / kRate;
        const double thump = std::exp(-t * 7) * std::sin(phase);
        const double edges = std::min({1.0, t / 0.003, (seconds - t) / 0.05});  // no click at either end
        return std::tanh(1.6 * (amp * n * 2.5 + 0.8 * thump)) * edges;
    });
}

Buffer explosion() { return blast(0.9, 3200, 4.5, 45, 0); }
Buffer bigExplosion() { return blast(1.8, 2200, 2.2, 32, 0.18); }

// ---- the music: chip voices on a 16th-note grid, four bars that loop

struct Track {
    int bpm;                   // 22050 * 15 / bpm must be whole: every step the same length
    std::string_view lead;     // pulse, 25% duty
    std::string_view arp;      // a quiet thin pulse, 12.5%
    std::string_view bass;     // triangle
    std::string_view drums;    // per step: k kick, s snare, h hat, in any mix; "." nothing
};

Buffer kick() {
    double phase = 0;
    return sound(0.15, [&](double t) {
        phase += 2 * kPi * (50 + 110 * std::exp(-t * 30)) / kRate;
        return 0.7 * std::exp(-t * 18) * std::sin(phase);
    });
}

Buffer snare() {
    synth::Noise noise;
    return sound(0.14, [&](double t) {
        return 0.45 * std::exp(-t * 25) * noise.next(11025) + 0.3 * std::exp(-t * 35) * std::sin(2 * kPi * 190 * t);
    });
}

Buffer hat() {
    synth::Noise noise;
    synth::LowPass low;
    return sound(0.04, [&](double t) {
        const double n = noise.next(22050);
        return 0.25 * std::exp(-t * 90) * (n - low.next(n, 6000));
    });
}

void addVoice(Buffer& track, std::string_view pattern, std::size_t stepLength, double gain,
              const std::function<double(double hz, double t)>& wave) {
    for (const synth::Note& n : synth::notesOf(pattern)) {
        const double hz = synth::noteHz(n.midi);
        const double length = static_cast<double>(n.steps * stepLength) / kRate;
        Buffer note = sound(length, [&](double t) { return gain * synth::noteEnvelope(t, length) * wave(hz, t); });
        synth::mixLooped(track, static_cast<std::size_t>(n.step) * stepLength, note);
    }
}

Buffer music(const Track& tr) {
    const std::size_t stepLength = static_cast<std::size_t>(kRate * 15 / tr.bpm);
    Buffer track(static_cast<std::size_t>(synth::stepCount(tr.bass)) * stepLength);
    synth::Pulse lead, arp;
    synth::Triangle bass;
    addVoice(track, tr.lead, stepLength, 0.30, [&](double hz, double t) {
        // A little vibrato on held notes.
        return lead.next(hz * (1 + (t > 0.15 ? 0.004 * std::sin(2 * kPi * 5.5 * t) : 0.0)), 0.25);
    });
    addVoice(track, tr.arp, stepLength, 0.10, [&](double hz, double) { return arp.next(hz, 0.125); });
    addVoice(track, tr.bass, stepLength, 0.45, [&](double hz, double) { return bass.next(hz); });
    const Buffer hits[] = {kick(), snare(), hat()};
    std::size_t step = 0, pos = 0;
    while (pos < tr.drums.size()) {
        if (tr.drums[pos] == ' ') {
            ++pos;
            continue;
        }
        for (; pos < tr.drums.size() && tr.drums[pos] != ' '; ++pos) {
            const std::size_t which = std::string_view("ksh").find(tr.drums[pos]);
            if (which != std::string_view::npos) synth::mixLooped(track, step * stepLength, hits[which]);
        }
        ++step;
    }
    return track;
}

// The menu: C major at an easy 105 beats a minute, C Am F G.
constexpr Track kMenuTrack{
    105,
    "E5 . . . G5 . . . C6 . . . B5 . A5 . "
    "A5 . . . E5 . . . C5 . . . E5 . . . "
    "F5 . . . A5 . . . C6 . . . A5 . F5 . "
    "G5 . . . B5 . D6 . . . B5 . G5 . - -",
    "",
    "C3 . C4 . G3 . C4 . C3 . C4 . G3 . E3 . "
    "A2 . A3 . E3 . A3 . A2 . A3 . E3 . C3 . "
    "F2 . F3 . C3 . F3 . F2 . F3 . C3 . A2 . "
    "G2 . G3 . D3 . G3 . G2 . G3 . B2 . D3 .",
    "kh . h . sh . h . kh . h . sh . h . "
    "kh . h . sh . h . kh . h . sh . h . "
    "kh . h . sh . h . kh . h . sh . h . "
    "kh . h . sh . h . kh . s . sh s s s",
};

// A level: a chase in A minor at 150, Am F C G-E, with a running arpeggio.
constexpr Track kLevelTrack{
    150,
    "A4 . C5 . E5 . A5 . G5 . E5 . C5 . E5 . "
    "F5 . . . E5 . C5 . A4 . . . C5 . . . "
    "E5 . G5 . C6 . . . B5 . G5 . E5 . G5 . "
    "D5 . G5 . B5 . . . G#5 . . . E5 . - -",
    "A4 C5 E5 C5 A4 C5 E5 C5 A4 C5 E5 C5 A4 C5 E5 C5 "
    "F4 A4 C5 A4 F4 A4 C5 A4 F4 A4 C5 A4 F4 A4 C5 A4 "
    "C5 E5 G5 E5 C5 E5 G5 E5 C5 E5 G5 E5 C5 E5 G5 E5 "
    "G4 B4 D5 B4 G4 B4 D5 B4 E4 G#4 B4 G#4 E4 G#4 B4 G#4",
    "A2 . A3 . A2 . A3 . A2 . A3 . A2 . A3 . "
    "F2 . F3 . F2 . F3 . F2 . F3 . F2 . F3 . "
    "C3 . C4 . C3 . C4 . C3 . C4 . C3 . C4 . "
    "G2 . G3 . G2 . G3 . E2 . E3 . E2 . E3 .",
    "kh . h . ksh . h . kh . h . ksh . h h "
    "kh . h . ksh . h . kh . h . ksh . h h "
    "kh . h . ksh . h . kh . h . ksh . h h "
    "kh . h . ksh . h . kh . s s ksh s s s",
};

// The laser beam's hum, played looped while a beam is out: every partial a
// whole number of cycles in its one second, and no envelope, so the loop has
// no seam. A buzzy 110 Hz base with a 6 Hz throb.
engine::AudioClip laserHum() {
    engine::AudioClip c;
    c.sampleRate = kRate;
    c.channels = 1;
    for (int i = 0; i < kRate; ++i) {
        double t = static_cast<double>(i) / kRate;
        double buzz = std::tanh(2.5 * std::sin(2 * kPi * 110 * t)) * 0.6 + 0.25 * std::sin(2 * kPi * 880 * t);
        double throb = 0.75 + 0.25 * std::sin(2 * kPi * 6 * t);
        c.samples.push_back(static_cast<std::int16_t>(std::lround(0.4 * throb * buzz * 32767.0)));
    }
    return c;
}

bool write(const std::filesystem::path& file, const engine::AudioClip& clip) {
    auto bytes = engine::encodeWav(clip);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    static_assert(kRate * 15 % kMenuTrack.bpm == 0 && kRate * 15 % kLevelTrack.bpm == 0);

    const std::pair<const char*, engine::AudioClip> files[] = {
        // A rising chirp, 300 to 900 Hz.
        {"jump.wav", synthClip(0.25, [](double t) { return std::sin(2 * kPi * (300 * t + 1200 * t * t)); })},
        // A falling tone with a little vibrato, for the fade at the end of a path.
        {"vanish.wav", synthClip(0.5, [](double t) {
             return std::sin(2 * kPi * (700 * t - 500 * t * t) + 0.3 * std::sin(2 * kPi * 9 * t));
         })},
        // A soft knock: a low square-ish pulse.
        {"step.wav", synthClip(0.06, [](double t) { return std::tanh(4 * std::sin(2 * kPi * 120 * t)); })},
        {"button.wav", clipOf(button(), 0.6)},
        {"coin.wav", clipOf(coin(), 0.6)},
        {"checkpoint.wav", clipOf(checkpoint(), 0.6)},
        {"die.wav", clipOf(die(), 0.6)},
        {"fail.wav", clipOf(fail(), 0.6)},
        {"explosion.wav", clipOf(explosion(), 0.7)},
        {"big_explosion.wav", clipOf(bigExplosion(), 0.8)},
        {"laser.wav", laserHum()},
        {"music_menu.wav", clipOf(music(kMenuTrack), 0.7)},
        {"music_level.wav", clipOf(music(kLevelTrack), 0.7)},
    };
    for (const auto& [name, clip] : files)
        if (!write(dir / name, clip)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", (dir / name).string().c_str());
            return 1;
        }
    return 0;
}
