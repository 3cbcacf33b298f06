// Writes the game's short synthesised effects into data/sounds/ (run from the
// repository root: build/tools/make_sounds data/sounds). Deterministic: the
// same program writes the same bytes.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/wav.hpp"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// `wave(t)` in -1..1 over `seconds`, with a short attack and a linear release.
engine::AudioClip synth(double seconds, const std::function<double(double)>& wave) {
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
    std::filesystem::create_directories(dir);
    // A rising chirp, 300 to 900 Hz.
    auto jump = synth(0.25, [](double t) { return std::sin(2 * kPi * (300 * t + 1200 * t * t)); });
    // A falling tone with a little vibrato, for the fade at the end of a path.
    auto vanish = synth(0.5, [](double t) { return std::sin(2 * kPi * (700 * t - 500 * t * t) + 0.3 * std::sin(2 * kPi * 9 * t)); });
    // A soft knock: a low square-ish pulse.
    auto step = synth(0.06, [](double t) { return std::tanh(4 * std::sin(2 * kPi * 120 * t)); });
    bool ok = write(dir / "jump.wav", jump) && write(dir / "vanish.wav", vanish) && write(dir / "step.wav", step);
    if (!ok) std::fprintf(stderr, "make_sounds: cannot write into %s\n", dir.string().c_str());
    return ok ? 0 : 1;
}
