#pragma once
// The state of one headless run the steps share: the world, its journal, the
// virtual clock's frame length and the service sections, plus what ends a
// run early (a failed scene load, the game asking to quit).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/exit_codes.hpp"
#include "app/journal_recorder.hpp"
#include "engine/core/frame_clock.hpp"
#include "engine/core/result.hpp"

namespace engine {
class World;
}

namespace parkour::app {

// Why a run ends before its last step.
struct Stop {
    RunStatus status = RunStatus::Failed;
    std::string message;
};

// Remembers whether a logged line containing some text came by (filtered
// lines count too), for run_until {"log": TEXT}.
class LogWatch {
public:
    void begin(std::string text) {
        text_ = std::move(text);
        seen_ = false;
    }
    void end() { text_.reset(); }
    void hear(std::string_view line) {
        if (text_ && !seen_ && line.find(*text_) != std::string_view::npos) seen_ = true;
    }
    bool seen() const { return seen_; }

private:
    std::optional<std::string> text_;
    bool seen_ = false;
};

class RunContext {
public:
    // The virtual clock for headless runs; a real one (paced to the frame-rate
    // settings) when the game plays in real time.
    RunContext(engine::World& world, JournalRecorder& journal, int fps);
    RunContext(engine::World& world, JournalRecorder& journal, std::unique_ptr<engine::FrameClock> clock, int fps);

    engine::World& world() { return world_; }
    JournalRecorder& journal() { return journal_; }
    LogWatch& logWatch() { return logWatch_; }
    int fps() const { return fps_; }
    double frameSeconds() const { return 1.0 / fps_; }
    // Whether `seconds` of real time (in whole clock ticks) have passed since
    // the real-time tick count `since`.
    bool covered(engine::Time::Ticks since, double seconds) const;
    engine::Time::Ticks realTicks() const;
    engine::FrameClock& clock() { return *clock_; }

    // The service sections as the scenario gave them and "set" steps merged.
    nlohmann::json& services() { return services_; }

    // Runs one frame (exactly 1/fps s on the virtual clock), then reports whether the run must end.
    std::optional<Stop> frame();
    // A scene load failed (or the game quit) since the last look.
    std::optional<Stop> check();
    void noteLoadError(const engine::Error& e);

private:
    engine::World& world_;
    JournalRecorder& journal_;
    int fps_;
    std::unique_ptr<engine::FrameClock> clock_;
    nlohmann::json services_ = nlohmann::json::object();
    std::optional<engine::Error> loadError_;
    LogWatch logWatch_;
};

}  // namespace parkour::app
