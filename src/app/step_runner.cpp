/*
 * Carries out scenario steps one at a time: run(step) hands the step's action to the overload for
 * its type, which returns nothing to go on or a Stop that ends the run. The step is journaled once
 * it has run. A repeat sends its inner steps through the same entry, so their lines come before
 * its own. Overloads that wait do so by taking frames and pass on a frame's Stop; several others
 * finish with ctx_.check(). The shared state is rounds_, the stack of repeats in progress, which
 * failure messages and journal lines read.
 */
#include "app/step_runner.hpp"

#include "app/component_lookup.hpp"
#include "app/ad_sim_setup.hpp"
#include "app/condition_check.hpp"
#include "app/field_reader.hpp"
#include "app/json_text.hpp"
#include "app/prefs_json.hpp"
#include "app/run_snapshots.hpp"
#include "app/scene_services.hpp"
#include "app/screenshot_path.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/input_state.hpp"
#include "engine/render_model/orbit_input.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/ui_dump.hpp"

namespace parkour::app {

Stop StepRunner::failed(const Step& s, const std::string& what, RunStatus status) const {
    return Stop{status, FieldReader::forStep(file_, s.label, s.kind, roundText()).fail(what).message};
}

// Walks the stack from its top, so the innermost repeat comes first: round 2 of 3 outside and
// round 1 of 5 inside gives ", round 1 of 5, round 2 of 3". Outside a repeat the text is empty.
std::string StepRunner::roundText() const {
    std::string out;
    for (auto it = rounds_.rbegin(); it != rounds_.rend(); ++it)
        out += ", round " + std::to_string(it->first) + " of " + std::to_string(it->second);
    return out;
}

std::optional<Stop> StepRunner::run(const Step& step) {
    // The overload is chosen at compile time for each type the action can hold, so a new kind of
    // step does not build until it has its own run().
    std::optional<Stop> stop = std::visit([&](const auto& action) { return run(step, action); }, step.action);
    // A scene that failed to load during the step (asked for by it or by the
    // game) says which step was running.
    if (stop && stop->status == RunStatus::LoadFailed) stop->message = failed(step, stop->message).message;
    // Comes after the message is rewritten, so the journal's reason names the step as well.
    journalStep(step, stop);
    return stop;
}

void StepRunner::journalStep(const Step& s, const std::optional<Stop>& stop) {
    engine::ojson line = {{"index", s.index}};
    // Inside a repeat the same step is journaled once a round, so its label and round are added to
    // tell the lines apart. Only the innermost round is given.
    if (!rounds_.empty()) {
        line["step"] = s.label;
        line["round"] = rounds_.back().first;
    }
    line["action"] = s.kind;
    // Arguments are copied from the step as it was written, not from its parsed form.
    if (s.written.contains(s.kind)) line["args"] = s.written.at(s.kind);
    if (s.written.contains("timeout")) line["timeout"] = s.written.at("timeout");
    // A quit step ends the run as asked; that is no failure.
    if (stop && stop->status != RunStatus::Quit) line["reason"] = stop->message;
    ctx_.world().journal().record("step", line);
}

std::optional<Stop> StepRunner::run(const Step&, const RunStep& a) {
    const engine::Time::Ticks since = ctx_.realTicks();
    // Time is tested before the frame, so a span that is already covered takes no frame.
    while (!ctx_.covered(since, a.seconds))
        if (auto stop = ctx_.frame()) return stop;
    return std::nullopt;
}

std::optional<Stop> StepRunner::run(const Step& s, const RunUntilStep& a) {
    JournalWindow& window = ctx_.journal().window();
    const engine::Time::Ticks since = ctx_.realTicks();
    // The condition is tested before the first frame and ahead of the timeout: one that already
    // holds takes no frame, and one that comes true in the last frame allowed still passes. The
    // window is marked after the last look at the condition, on success and on timeout, but not
    // when a frame stops the run.
    while (!conditionHolds(ctx_, a.condition)) {
        if (ctx_.covered(since, a.timeout)) {
            Stop stop = failed(s, a.condition.describe() + " did not hold within " + numberText(a.timeout) +
                                      " s (" + conditionSeen(ctx_, a.condition) + ")",
                               RunStatus::Timeout);
            window.mark();
            return stop;
        }
        if (auto stop = ctx_.frame()) return stop;
    }
    window.mark();
    return std::nullopt;
}

std::optional<Stop> StepRunner::run(const Step& s, const ExpectStep& a) {
    // One look at the present state, with no frame taken. The window is marked whether or not the
    // condition holds, after the failure message has been built from it.
    const bool holds = conditionHolds(ctx_, a.condition);
    std::optional<Stop> stop;
    if (!holds)
        stop = failed(s, a.condition.describe() + " did not hold (" + conditionSeen(ctx_, a.condition) + ")",
                      RunStatus::ExpectFailed);
    ctx_.journal().window().mark();
    return stop;
}

std::optional<Stop> StepRunner::run(const Step& s, const ClickStep& a) {
    engine::GameObject* o = ctx_.world().find(a.path);
    if (!o) return failed(s, "no object " + inQuotes(a.path));
    auto* button = o->getComponent<engine::Button>();
    if (!button) return failed(s, inQuotes(a.path) + " has no Button");
    if (engine::Status st = button->press(); !st) return failed(s, inQuotes(a.path) + ": " + st.error().message);
    // Looks for a stop right after the press, so that one it brought about is returned by this
    // step and journaled with it.
    return ctx_.check();
}

std::optional<Stop> StepRunner::run(const Step& s, const CallStep& a) {
    engine::World& w = ctx_.world();
    // Static types are tried first. For them the step's object is not looked at, and a component
    // of the same name cannot be reached from here.
    if (ctx_.statics().hasType(a.component)) {
        if (engine::Status st = ctx_.statics().invoke(a.component, a.method, a.args); !st)
            return failed(s, st.error().message);
        return ctx_.check();
    }
    FoundComponent found = findComponent(w, a.component, a.object);
    if (!found.component) return failed(s, found.problem);
    engine::Component* target = found.component;
    // The message takes its path from the component that was found, which tells the reader which
    // object the call went to.
    if (engine::Status st = w.types().invoke(*target, a.method, a.args); !st)
        return failed(s, a.component + "." + a.method + " on " + inQuotes(target->gameObject().path()) + ": " +
                             st.error().message);
    return ctx_.check();
}

std::optional<Stop> StepRunner::run(const Step& s, const TypeStep& a) {
    engine::GameObject* o = ctx_.world().find(a.object);
    if (!o) return failed(s, "no object " + inQuotes(a.object));
    auto* field = o->getComponent<engine::InputField>();
    if (!field) return failed(s, inQuotes(a.object) + " has no InputField");
    if (engine::Status st = field->typeText(std::string(a.text)); !st)
        return failed(s, inQuotes(a.object) + ": " + st.error().message);
    return ctx_.check();
}

std::optional<Stop> StepRunner::run(const Step&, const BackgroundStep& a) {
    // No frame is taken between leaving and coming back; the length of the absence is just handed
    // to leaveBackground.
    ctx_.enterBackground();
    ctx_.leaveBackground(a.seconds);
    ctx_.world().tickServices();  // a full-screen ad up meanwhile is gone
    return ctx_.check();
}

std::optional<Stop> StepRunner::run(const Step& s, const ScreenshotStep& a) {
    // The name is settled first, so a refused one fails before a front end is asked for. The
    // journal gets the name as the scenario gives it, not the resolved path.
    auto file = resolveScreenshotPath(a.file, screenshots_);
    if (!file) return failed(s, file.error().message);
    auto frontEnd = ctx_.drawingFrontEnd();
    if (!frontEnd) return failed(s, "cannot draw a frame: " + frontEnd.error().message);
    frontEnd.value()->screenshot(file.value());
    ctx_.world().journal().record("run", {{"event", "screenshot"}, {"file", a.file}});
    return ctx_.check();
}

std::optional<Stop> StepRunner::run(const Step&, const DumpStep& a) {
    engine::World& w = ctx_.world();
    engine::ojson snapshot;
    // The last branch takes any word not tested above it as a request for the scene, so a new kind
    // of dump needs its own test ahead of it.
    if (a.what == "prefs")
        snapshot = prefsSnapshot(w.prefs());
    else if (a.what == "ui")
        snapshot = engine::dumpUi(w);
    else if (a.what == "device")
        snapshot = deviceProfileJson(w.device().profile());
    else if (a.what == "clock")
        snapshot = clockSnapshot(w, ctx_.fps(), ctx_.utcOffset());
    else if (a.what == "ads")
        snapshot = adsSnapshot(ctx_);
    else
        snapshot = sceneSnapshot(w);
    w.journal().record("dump", {{"what", a.what}, {"snapshot", std::move(snapshot)}});
    return std::nullopt;
}

std::optional<Stop> StepRunner::run(const Step& s, const SetStep& a) {
    engine::World& w = ctx_.world();
    // Passed on to apply() for its messages, so the Stops below take the error text as it is;
    // going through failed() would put the step's location in twice.
    const std::string where = FieldReader::forStep(file_, s.label, s.kind, roundText()).where();
    // Sections take effect one by one. If one is refused, those handled before it stay in force.
    for (auto it = a.sections.begin(); it != a.sections.end(); ++it) {
        // The device is no service section, so it skips the merge below.
        if (it.key() == "device") {
            if (engine::Status st = w.device().apply(it.value(), where + ": \"device\""); !st)
                return Stop{RunStatus::StepFailed, st.error().message};
            continue;
        }
        // The network belongs to both sides: "offline" goes to the device as {"network":
        // "offline"} and is then merged as a service section. The device comes first, so a value
        // it refuses is not merged.
        if (it.key() == "network")
            if (engine::Status st = w.device().apply(nlohmann::json{{"network", it.value()}}, where); !st)
                return Stop{RunStatus::StepFailed, st.error().message};
        ctx_.mergeServices(it.key(), it.value());
        // Has to follow the merge, since it is given only the context and no section value.
        if (it.key() == "ads") applyAdsSection(ctx_);
    }
    return std::nullopt;
}

std::optional<Stop> StepRunner::run(const Step& s, const AdStep& a) {
    if (engine::Status st = adAction(ctx_, a.action); !st)
        return failed(s, "cannot " + a.action + " the ad: " + st.error().message);
    return ctx_.check();  // closing brought the app back; a tap keeps the ad up
}

std::optional<Stop> StepRunner::run(const Step& s, const DialogStep& a) {
    // pressDialog is empty while no dialog is up, so it has to be tested before it is called.
    if (!ctx_.pressDialog) return failed(s, "no dialog is showing to press " + inQuotes(a.button) + " on");
    if (engine::Status st = ctx_.pressDialog(a.button); !st) return failed(s, st.error().message);
    return ctx_.check();
}

std::optional<Stop> StepRunner::run(const Step&, const LoadStep& a) {
    auto& scenes = ctx_.world().scenes();
    // A refused request reports itself through the load-error hook; the
    // switch itself happens at the end of the next frame, as in the game.
    if (const auto* name = std::get_if<std::string>(&a.scene))
        (void)scenes.loadScene(*name);
    else
        (void)scenes.loadScene(std::get<int>(a.scene));
    // A refused request ends the step here, before a frame is spent on it. Otherwise the frame
    // below carries out the switch, so the next step finds the new scene.
    if (auto stop = ctx_.check()) return stop;
    return ctx_.frame();
}

// A Stop rather than a flag, so it leaves enclosing repeats by the same route as a failure;
// journalStep tells the two apart by status.
std::optional<Stop> StepRunner::run(const Step&, const QuitStep&) { return Stop{RunStatus::Quit, "the scenario quit"}; }

std::optional<Stop> StepRunner::run(const Step& s, const MoveStep& a) {
    FoundComponent found = findComponent(ctx_.world(), "FloatingJoystick", std::nullopt);
    if (!found.component) return failed(s, found.problem);
    // A thumb on the stick: a panel that resets the stick meanwhile releases it for good.
    engine::Handle<engine::FloatingJoystick> stick(dynamic_cast<engine::FloatingJoystick*>(found.component));
    // The component was looked up by name, so the cast can still give null.
    if (!stick) return failed(s, "no enabled FloatingJoystick in the loaded scenes");
    stick->hold({a.x, a.y});
    const engine::Time::Ticks since = ctx_.realTicks();
    std::optional<Stop> stop;
    while (!stop && !ctx_.covered(since, a.seconds)) stop = ctx_.frame();
    // Reached when a frame stopped the run too, so the stick is let go either way. The handle is
    // tested again because the stick may have been destroyed during those frames.
    if (stick) stick->reset();
    return stop;
}

std::optional<Stop> StepRunner::run(const Step&, const RepeatStep& a) {
    std::optional<Stop> stop;
    // Nothing returns between this push and the pop below, which keeps the stack matched to the
    // repeats in progress. A count of 0 runs no step and succeeds.
    rounds_.emplace_back(0, a.count);
    for (std::size_t round = 1; round <= a.count && !stop; ++round) {
        // Fetched anew each round: an inner repeat pushes onto the same vector, which may move its
        // elements, so a reference kept across run(inner) could dangle.
        rounds_.back().first = round;
        for (const Step& inner : a.steps) {
            stop = run(inner);
            (void)ctx_.journal().flush();  // a failed write is kept and ends the run as save_failed
            if (stop) break;
        }
    }
    // Popped before run(step) journals the repeat itself, so its line shows the round of the
    // enclosing repeat, if there is one. A count of 3 over two steps gives six lines and then this
    // one.
    rounds_.pop_back();
    return stop;
}

std::optional<Stop> StepRunner::run(const Step&, const JumpStep&) {
    auto& input = engine::InputState::of(ctx_.world());
    input.setKey(engine::Key::Jump, true);
    // The key is down for one frame and is let go before the frame's Stop is returned, so it does
    // not stay pressed after a failure.
    auto stop = ctx_.frame();
    input.setKey(engine::Key::Jump, false);
    return stop;
}

std::optional<Stop> StepRunner::run(const Step&, const OrbitStep& a) {
    // As a drag on the right half between frames: the follow camera takes it in the next one.
    engine::OrbitInput::of(ctx_.world()).addTurn({a.yaw, a.pitch});
    // Without this frame the turn would still be waiting when the next step begins.
    return ctx_.frame();
}

}  // namespace parkour::app
