#include "app/headless_run.hpp"

#include <memory>

#include "app/boot.hpp"
#include "app/run_context.hpp"
#include "app/run_summary.hpp"
#include "app/scenario.hpp"
#include "app/step_runner.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/paths.hpp"
#include "engine/storage/prefs_store.hpp"

namespace parkour::app {

namespace {

// One run from start to end. The world is built first and torn down last,
// after the journal has been detached from it, so its teardown logs nothing
// into a journal that has already ended.
class HeadlessRun {
public:
    HeadlessRun(const RunOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {}

    RunOutcome run() {
        world_ = std::make_unique<engine::World>();
        engine::World& w = *world_;
        w.makeCurrent();
        w.logger().setStderr(options_.logToStderr);

        if (options_.journal)
            if (engine::Status st = recorder_.openFile(*options_.journal); !st)
                return finishWithoutJournal(st.error().message);
        recorder_.attach(w.journal(), w.logger(), options_.journalAllLogs);

        std::optional<Stop> stop = prepareAndBoot();
        recordStart();  // a run refused before its settings are known still has its start line
        if (!stop) stop = runSteps();
        return finish(stop ? *stop : Stop{RunStatus::Ok, {}});
    }

private:
    std::filesystem::path dataRoot() const { return options_.dataRoot ? *options_.dataRoot : engine::dataRoot(); }

    std::optional<Stop> prepareAndBoot() {
        engine::World& w = *world_;
        const std::filesystem::path file =
            options_.scenario ? *options_.scenario : dataRoot() / "scenarios" / "demo.json";
        auto sc = loadScenario(file);
        if (!sc) return Stop{RunStatus::Invalid, sc.error().message};
        scenario_ = std::move(sc.value());

        DeviceSources devices;
        devices.fromMachine = !options_.headless;
        devices.file = options_.device;
        devices.overrides = scenario_.device;
        if (scenario_.services.contains("network")) devices.network = scenario_.services["network"];
        devices.scenarioFile = scenario_.file;
        auto profile = composeDeviceProfile(devices);
        if (!profile) return Stop{RunStatus::Invalid, profile.error().message};

        BootPlan plan;
        plan.device = std::move(profile.value());
        plan.seed = options_.seed ? *options_.seed : scenario_.seed.value_or(0);
        plan.clock = scenario_.startTime.value_or(defaultClockStart());
        plan.dataDir = options_.dataDir    ? *options_.dataDir
                       : scenario_.dataDir ? *scenario_.dataDir
                                           : engine::defaultDataDir();
        plan.dataRoot = dataRoot();
        plan.extraTypes = options_.extraTypes;

        const int fps = options_.fps ? *options_.fps : scenario_.fps.value_or(kDefaultFps);
        if (options_.headless) {
            ctx_ = std::make_unique<RunContext>(w, recorder_, fps);
        } else {
            // Playing: frames follow the wall clock, paced by the frame-rate settings.
            ctx_ = std::make_unique<RunContext>(
                w, recorder_, std::make_unique<engine::RealClock>(plan.device.refresh_rate), fps);
            if (!scenario_.startTime) plan.clock = systemClockStart();
        }
        ctx_->services() = scenario_.services;
        listener_ = w.logger().addListener(
            [this](engine::LogLevel, std::string_view text, bool) { ctx_->logWatch().hear(text); });

        recordStart(clockFields(plan.clock));
        if (!options_.headless)
            w.logger().log("No window front end is built yet: playing the scenario in real time without one.");
        return bootWorld(*ctx_, plan);
    }

    void recordStart(engine::ojson settings = engine::ojson::object()) {
        if (started_) return;
        started_ = true;
        engine::ojson line = {{"event", "start"}};
        line.update(settings);
        world_->journal().record("run", line);
    }

    std::optional<Stop> runSteps() {
        StepRunner steps(*ctx_, scenario_.file);
        for (const Step& s : scenario_.steps)
            if (auto stop = steps.run(s)) return stop;
        return std::nullopt;
    }

    RunOutcome finish(const Stop& stop) {
        engine::World& w = *world_;
        // Quitting saves, as the game does; a run that never opened the store has nothing to save.
        if (!w.prefs().path().empty())
            if (engine::Status st = w.prefs().save(); !st) w.logger().error(st.error().message);

        RunOutcome outcome;
        outcome.status = stop.status;
        outcome.exitCode = static_cast<int>(exitCodeFor(stop.status));
        outcome.message = stop.message;
        engine::ojson end = {{"event", "end"}, {"status", runStatusName(stop.status)}, {"exit", outcome.exitCode}};
        if (!stop.message.empty() && stop.status != RunStatus::Ok) end["message"] = stop.message;
        w.journal().record("run", end);

        if (listener_) w.logger().removeListener(listener_);
        recorder_.detach();
        if (engine::Status st = recorder_.flush(); !st) err_ << st.error().message << "\n";
        if (!stop.message.empty() && stop.status != RunStatus::Ok && stop.status != RunStatus::Quit)
            err_ << "parkour: run ended (" << runStatusName(stop.status) << ", exit " << outcome.exitCode
                 << "): " << stop.message << "\n";
        if (options_.summary)
            printSummary(out_, recorder_.lines(), RunEnd{w.scenes().activeScene().name, stop.status, stop.message});
        outcome.journal = recorder_.lines();
        ctx_.reset();
        world_.reset();
        return outcome;
    }

    RunOutcome finishWithoutJournal(const std::string& message) {
        err_ << message << "\n";
        RunOutcome outcome;
        outcome.status = RunStatus::Invalid;
        outcome.exitCode = static_cast<int>(ExitCode::Invalid);
        outcome.message = message;
        world_.reset();
        return outcome;
    }

    const RunOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    JournalRecorder recorder_;  // declared before the world: outlives it
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<RunContext> ctx_;
    Scenario scenario_;
    int listener_ = 0;
    bool started_ = false;
};

}  // namespace

RunOutcome runScenario(const RunOptions& options, std::ostream& out, std::ostream& err) {
    return HeadlessRun(options, out, err).run();
}

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    return runScenario(options, out, err).exitCode;
}

}  // namespace parkour::app
