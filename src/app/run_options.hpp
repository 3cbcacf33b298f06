#pragma once
// What a run of the game was asked to do: the command line's flags as data,
// so tests and tools drive the runner without a process.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace parkour::app {

struct RunOptions {
    bool headless = true;                           // false: play on the real clock, in a window when one opens
    bool window = false;                            // a window was asked for by name (--window)
    bool fullscreen = false;                        // the window starts on the whole display (--fullscreen)
    std::optional<std::filesystem::path> scenario;  // none: data/scenarios/demo.json headless, no steps in a window
    std::optional<std::filesystem::path> journal;   // none: no journal file
    bool journalAllLogs = false;                    // also log lines the logger's filter drops
    std::optional<std::filesystem::path> dataDir;   // over the scenario's "data_dir", over the default
    std::optional<std::filesystem::path> device;    // a device profile file merged over the base profile
    std::optional<std::uint64_t> seed;              // over the scenario's "seed"
    std::optional<int> fps;                         // over the scenario's "fps"
    bool summary = false;                           // print a short human summary at the end
    std::optional<std::string> remoteConfig;        // remote values: a JSON file or an http(s) address
    std::optional<std::filesystem::path> screenshots;  // folder for relative screenshot names
    std::optional<float> renderScale;  // the 3D pass's share of the frame's size (--render-scale); none: the default

    // Not on the command line (PARKOUR_DATA sets it for the binary): where
    // the game's read-only data lives. None: engine::dataRoot().
    std::optional<std::filesystem::path> dataRoot;
    // Whether log lines also go to stderr (tests turn this off).
    bool logToStderr = true;
    // Keep every journal line in RunOutcome::journal (tests and tools; the
    // program streams the journal to its file and keeps none).
    bool keepJournal = false;
    // With neither dataDir nor the scenario's "data_dir": a fresh temporary
    // data folder, removed after the run, instead of the player's (batch runs).
    bool freshDataDir = false;
    // Component types of a tool's or test's own, registered after the game's.
    std::function<void(engine::TypeRegistry&)> extraTypes;
};

inline constexpr int kDefaultFps = 60;

}  // namespace parkour::app
