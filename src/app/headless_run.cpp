#include "app/headless_run.hpp"

#include <memory>

#include "app/ad_sim_setup.hpp"
#include "app/android_services.hpp"
#include "app/boot.hpp"
#include "app/output_target.hpp"
#include "app/run_context.hpp"
#include "app/run_snapshots.hpp"
#include "app/scenario.hpp"
#include "app/scenario_budget.hpp"
#include "app/scenario_names.hpp"
#include "app/scene_services.hpp"
#include "app/screen_overlays.hpp"
#include "app/screenshot_path.hpp"
#include "app/sim_services.hpp"
#include "app/step_runner.hpp"
#include "audio_out/sdl_audio_output.hpp"
#include "engine/android/open_url.hpp"
#include "engine/core/static_state.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "render/render_scale.hpp"
#include "render/system_browser.hpp"

namespace parkour::app {

namespace fs = std::filesystem;

namespace {

// A data folder of the run's own, removed when the run is over.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    engine::Result<fs::path> make() {
        std::string pattern = (fs::temp_directory_path() / "parkour-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return engine::Error{"cannot make a fresh data folder in " + fs::temp_directory_path().string()};
        path_ = pattern;
        return path_;
    }

private:
    fs::path path_;
};

// One run from start to end. The world is built first and torn down last,
// after the journal has been detached from it, so its teardown logs nothing
// into a journal that has already ended.
class HeadlessRun {
public:
    HeadlessRun(const RunOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {}

    RunOutcome run() {
        // A run is a launch: the game's static classes start from their launch values.
        engine::resetStatics();
        world_ = std::make_unique<engine::World>();
        engine::World& w = *world_;
        w.makeCurrent();
        w.logger().setStderr(options_.logToStderr);
        recorder_.keepLines(options_.keepJournal);

        // A player who starts the game gets the game: a window plays no
        // scenario unless one is named; headless runs default to the demo.
        if (options_.scenario)
            scenarioFile_ = *options_.scenario;
        else if (options_.headless)
            scenarioFile_ = dataRoot() / "scenarios" / "demo.json";
        RunFiles inputs = filesOfOptions(options_);
        if (!scenarioFile_.empty()) inputs.files.insert(inputs.files.begin(), {scenarioFile_, "the scenario file"});
        // The inputs first, before the scenario is even read.
        if (options_.journal)
            if (engine::Status st = checkOutputTarget("--journal", *options_.journal, inputs); !st)
                return finishWithoutJournal(st.error().message);

        std::optional<Stop> early = readScenario();
        // Even for a scenario that failed its check: a journal over the store
        // must be refused whatever else is wrong.
        if (auto noFolder = resolveDataDir(); !early) early = noFolder;
        if (options_.journal) {
            if (dataDir_) inputs.folders.push_back({*dataDir_, "the data folder"});
            if (engine::Status st = checkOutputTarget("--journal", *options_.journal, inputs); !st)
                return finishWithoutJournal(st.error().message);
            if (engine::Status st = recorder_.openFile(*options_.journal); !st)
                return finishWithoutJournal(st.error().message);
        }
        recorder_.attach(w.journal(), w.logger(), options_.journalAllLogs);
        w.journal().record("run", startLine(!early));
        (void)recorder_.flush();
        if (early) return finish(*early);

        std::optional<Stop> stop = boot();
        if (!stop) stop = runSteps();
        return finish(stop ? *stop : Stop{RunStatus::Ok, {}});
    }

private:
    fs::path dataRoot() const { return options_.dataRoot ? *options_.dataRoot : engine::dataRoot(); }
    int fps() const { return options_.fps ? *options_.fps : scenario_.fps.value_or(kDefaultFps); }
    // The virtual clock's units headless; the real clock's when playing.
    ClockUnits clockUnits() const {
        const engine::Time::Ticks perSecond =
            options_.headless ? engine::VirtualClock(fps()).ticksPerSecond() : engine::Time::kDefaultTicksPerSecond;
        return ClockUnits{perSecond, perSecond / fps()};
    }
    std::uint64_t seed() const { return options_.seed ? *options_.seed : scenario_.seed.value_or(0); }

    // The scenario, its names, the device profile: everything that can be
    // wrong with the inputs, found before anything is written.
    std::optional<Stop> readScenario() {
        if (scenarioFile_.empty()) {
            scenario_ = Scenario{};  // plain play: no steps, every service healthy
        } else {
            auto sc = loadScenario(scenarioFile_);
            if (!sc) return Stop{RunStatus::Invalid, sc.error().message};
            scenario_ = std::move(sc.value());
        }
        if (!options_.headless) {
            // In a window full-screen ads last as on a phone unless the scenario says otherwise.
            nlohmann::json ads = windowAdsDefaults();
            if (auto it = scenario_.services.find("ads"); it != scenario_.services.end()) ads.merge_patch(*it);
            scenario_.services["ads"] = std::move(ads);
        }
        forEachStep(scenario_.steps, [this](const Step& s) {
            if (const Condition* c = s.condition()) watchLogs(*c);
        });

        engine::TypeRegistry types;
        registerAllTypes(types);
        if (options_.extraTypes) options_.extraTypes(types);
        if (engine::Status st = checkScenarioNames(scenario_, types, gameStaticCalls()); !st)
            return Stop{RunStatus::Invalid, st.error().message};
        // A scenario that would never end is refused now, not after hours.
        if (engine::Status st = checkScenarioDemand(scenario_, clockUnits(), fps()); !st)
            return Stop{RunStatus::Invalid, st.error().message};

        DeviceSources devices;
        devices.fromMachine = !options_.headless;
        devices.file = options_.device;
        devices.overrides = scenario_.device;
        if (scenario_.services.contains("network")) devices.network = scenario_.services["network"];
        devices.scenarioFile = scenario_.file;
        auto profile = composeDeviceProfile(devices);
        if (!profile) return Stop{RunStatus::Invalid, profile.error().message};
        device_ = std::move(profile.value());
        deviceName_ = options_.device ? options_.device->stem().string() : options_.headless ? "defaults" : "machine";
        return std::nullopt;
    }

    void watchLogs(const Condition& c) {
        forEachLeaf(c, [this](const Condition& leaf) {
            if (leaf.kind == Condition::Kind::Log) recorder_.window().watchLog(leaf.value);
            if (leaf.kind == Condition::Kind::AdInvariants) recorder_.watchAdInvariants(leaf.expected.dump(), leaf.adRules);
        });
    }

    std::optional<Stop> resolveDataDir() {
        if (options_.dataDir) dataDir_ = *options_.dataDir;
        else if (scenario_.dataDir) dataDir_ = *scenario_.dataDir;
        else if (options_.freshDataDir) {
            auto made = scratch_.make();
            if (!made) return Stop{RunStatus::Invalid, made.error().message};
            dataDir_ = made.value();
        } else dataDir_ = engine::defaultDataDir();
        return std::nullopt;
    }

    ClockStart clockStart() const {
        if (scenario_.startTime) return *scenario_.startTime;
        return options_.headless ? defaultClockStart() : systemClockStart();
    }

    // The settings of the run, so a journal says what produced it. A refused
    // scenario has none of its own: only the file and folder are known.
    engine::ojson startLine(bool scenarioAccepted) const {
        engine::ojson line = {{"event", "start"},
                              {"scenario", scenarioFile_.empty() ? engine::ojson() : engine::ojson(scenarioFile_.string())}};
        if (scenarioAccepted) {
            line["seed"] = seed();
            line["fps"] = fps();
            line.update(clockFields(clockStart()));
        }
        line["data_dir"] = dataDir_ ? dataDir_->string() : "";
        if (scenarioAccepted) line["device"] = deviceSummaryJson(deviceName_, device_);
        return line;
    }

    std::optional<Stop> boot() {
        engine::World& w = *world_;
        BootPlan plan;
        plan.device = device_;
        plan.seed = seed();
        plan.clock = clockStart();
        plan.dataDir = *dataDir_;
        plan.dataRoot = dataRoot();
        plan.extraTypes = options_.extraTypes;
        plan.prefs = scenario_.prefs;
        plan.remoteValues = options_.remoteConfig;
        if (engine::Status st = checkServiceSections(scenario_); !st)
            return Stop{RunStatus::Invalid, st.error().message};

        if (options_.headless) {
            ctx_ = std::make_unique<RunContext>(w, recorder_, fps());
        } else {
            // Playing: frames follow the wall clock, paced by the frame-rate settings.
            ctx_ = std::make_unique<RunContext>(w, recorder_, std::make_unique<engine::RealClock>(plan.device.refresh_rate),
                                                fps());
        }
        ctx_->setServices(scenario_.services);
        installAdSim(*ctx_);  // before the first scene, whose ad controller reaches the SDKs as it is created
        ctx_->setUtcOffset(plan.clock.utcOffsetSeconds);
        render::FrontEndOptions drawing;
        drawing.dataRoot = plan.dataRoot;
        // Screenshots draw the 3D pass as the window does, at the same scale.
        drawing.renderScale = options_.renderScale;
        ctx_->setOffscreenOptions(drawing);

        auto android = AndroidServices::start(*ctx_, options_.headless, plan.device, scenario_.file);
        if (!android) return Stop{RunStatus::Invalid, android.error().message};
        android_ = std::move(android.value());
        ctx_->aroundFrame = [this] { android_->sync(); };
        ctx_->pressDialog = [this](const std::string& button) { return android_->pressDialog(button); };
        overlays_ = std::make_unique<ScreenOverlays>(*ctx_, android_.get());
        ctx_->setOverlays(overlays_.get());

        auto stop = bootWorld(*ctx_, plan);
        android_->sync();
        if (stop) return stop;
        if (!options_.headless) openWindow(drawing);
        return std::nullopt;
    }

    // Playing: a window when one opens, else the same play without one.
    void openWindow(render::FrontEndOptions drawing) {
        engine::World& w = *world_;
        drawing.visible = true;
        drawing.fullscreen = options_.fullscreen;
        auto window = render::FrontEnd::open(w, drawing);
        if (!window) {
            w.logger().warning("Cannot open a window (" + window.error().message +
                               "): playing headless in real time instead.");
            return;
        }
        ctx_->setFrontEnd(std::move(window.value()));
        // Sound comes with the window; the music already looping carries over.
        audio_out::useSdlAudio(w);
        // Pages the game opens (the privacy policy) open in the desktop's browser.
        browser_ = std::make_unique<render::SystemBrowser>();
        engine::android::setBrowser(browser_.get());
    }

    std::optional<Stop> runSteps() {
        ScreenshotRules shots;
        shots.folder = screenshotFolder(options_.screenshots, options_.journal);
        shots.scenario = scenario_.file;
        shots.journal = options_.journal;
        shots.dataRoot = dataRoot();
        if (dataDir_) shots.dataDir = *dataDir_;
        for (const ProtectedFile& f : filesOfOptions(options_).files) shots.inputs.push_back(f.path);
        StepRunner steps(*ctx_, scenario_.file, shots);
        for (const Step& s : scenario_.steps) {
            if (auto stop = steps.run(s)) return stop;
        }
        // In a window the game goes on after the scenario until the player closes it.
        while (ctx_->hasWindow())
            if (auto stop = ctx_->frame()) return stop;
        return std::nullopt;
    }

    // Saves, then decides the status: lost data turns a run that went well
    // into save_failed; a run that already failed keeps its status and says
    // what was lost too.
    Stop settle(Stop stop) {
        engine::World& w = *world_;
        // A screenshot that could not be written fails a run that would have passed.
        if (ctx_ && ctx_->frontEnd())
            if (engine::Status st = ctx_->frontEnd()->finish(); !st) {
                w.logger().error(st.error().message);
                if (stop.status == RunStatus::Ok) stop = Stop{RunStatus::StepFailed, st.error().message};
            }
        std::vector<std::string> lost = ctx_ ? ctx_->saveFailures() : std::vector<std::string>{};
        // Quitting saves, as the game does; a run that never opened the store has nothing to save.
        if (ctx_ && !w.prefs().path().empty())
            if (engine::Status st = w.prefs().save(); !st) {
                w.logger().error(st.error().message);
                lost.push_back("at the end of the run: " + saveFailureText(st.error(), recorder_.unsavedPrefs()));
            }
        // (Unless the run already ended for it.)
        if (auto e = recorder_.writeError(); e && stop.message.find(e->message) == std::string::npos)
            lost.push_back(e->message);
        if (lost.empty()) return stop;
        std::string what = "saved data was lost: ";
        for (std::size_t i = 0; i < lost.size(); ++i) what += (i ? "; " : "") + lost[i];
        if (stop.status == RunStatus::Ok || stop.status == RunStatus::Quit) return Stop{RunStatus::SaveFailed, what};
        stop.message += " (also " + what + ")";
        return stop;
    }

    RunOutcome finish(Stop stop) {
        engine::World& w = *world_;
        stop = settle(std::move(stop));
        RunOutcome outcome;
        outcome.status = stop.status;
        outcome.exitCode = exitCodeFor(stop.status, stop.signal);
        outcome.message = stop.message;
        engine::ojson end = {{"event", "end"}, {"status", runStatusName(stop.status)}, {"exit", outcome.exitCode}};
        if (!stop.message.empty() && stop.status != RunStatus::Ok) end["message"] = stop.message;
        w.journal().record("run", end);

        recorder_.detach();
        if (engine::Status st = recorder_.flush(); !st && stop.status != RunStatus::SaveFailed) {
            // Only the end line itself was lost: the exit code still tells.
            outcome.status = RunStatus::SaveFailed;
            outcome.exitCode = exitCodeFor(RunStatus::SaveFailed);
            outcome.message = st.error().message;
            err_ << "parkour: " << st.error().message << "\n";
        }
        if (!stop.message.empty() && stop.status != RunStatus::Ok && stop.status != RunStatus::Quit)
            err_ << "parkour: run ended (" << runStatusName(stop.status) << ", exit " << outcome.exitCode
                 << "): " << stop.message << "\n";
        if (options_.summary)
            recorder_.tally().print(out_, RunEnd{w.scenes().activeScene().name, outcome.status, outcome.exitCode,
                                                 outcome.message});
        outcome.journal = recorder_.lines();
        outcome.journalLines = recorder_.size();
        outcome.realTime = w.time().realtimeSinceStartup();
        if (browser_ && engine::android::browser() == browser_.get()) engine::android::setBrowser(nullptr);
        ctx_.reset();
        overlays_.reset();
        world_.reset();
        android_.reset();  // after the world: its objects may still hold Java references
        return outcome;
    }

    RunOutcome finishWithoutJournal(const std::string& message) {
        err_ << "parkour: " << message << "\n";
        RunOutcome outcome;
        outcome.status = RunStatus::Invalid;
        outcome.exitCode = exitCodeFor(RunStatus::Invalid);
        outcome.message = message;
        world_.reset();
        return outcome;
    }

    const RunOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    JournalRecorder recorder_;  // declared before the world: outlives it
    ScratchFolder scratch_;     // outlives the world, whose store lives in it
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<ScreenOverlays> overlays_;  // before the context: its front ends draw it
    std::unique_ptr<render::SystemBrowser> browser_;
    std::unique_ptr<RunContext> ctx_;
    fs::path scenarioFile_;
    std::unique_ptr<AndroidServices> android_;
    Scenario scenario_;
    std::optional<fs::path> dataDir_;
    engine::DeviceProfile device_;
    std::string deviceName_;
};

}  // namespace

RunOutcome runScenario(const RunOptions& options, std::ostream& out, std::ostream& err) {
    return HeadlessRun(options, out, err).run();
}

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    return runScenario(options, out, err).exitCode;
}

}  // namespace parkour::app
