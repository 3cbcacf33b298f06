// Every scenario step: its entry in kSteps (name, usage, help, reader,
// runner) and the two functions beside it. The readers check everything that
// can be checked before the run; the runners carry the step out as a tester
// at the device would. docs/automation.md's table of steps is these entries
// (a test holds the two to each other).

#include <cmath>
#include <cstdint>
#include <filesystem>

#include <glm/glm.hpp>

#include "app/ad_sim_setup.hpp"
#include "app/component_lookup.hpp"
#include "app/condition_check.hpp"
#include "app/json_text.hpp"
#include "app/prefs_json.hpp"
#include "app/run_snapshots.hpp"
#include "app/scene_services.hpp"
#include "app/screen_hold.hpp"
#include "app/scenario.hpp"
#include "app/scenario_budget.hpp"
#include "app/step_runner.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/core/file_name.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/input_state.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/device_profile.hpp"
#include "engine/render_model/orbit_input.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/ui_dump.hpp"
#include "engine/world/world.hpp"

namespace parkour::app {

using engine::Error;
using engine::Result;
using engine::Status;
using nlohmann::json;

namespace {

using Read = Result<std::any>;
using Ran = std::optional<Stop>;

// A run of frames longer than a day is a typo, not a test; a background may
// span weeks (daily rewards, expiring offers).
constexpr double kMaxFramedSeconds = 86400.0;
// Comes to 31,622,400 seconds, a leap year's worth. Only readBackground passes this limit; the
// steps that run frames stay under the one-day limit above.
constexpr double kMaxBackgroundSeconds = 366.0 * 86400.0;

// {"x": X, "y": Y} of a "move" or "orbit" step (`shape` as the message shows
// it), each a finite number from -limit to limit.
Result<glm::vec2> readXY(const FieldReader& r, const json& v, const char* step, const char* shape, int limit,
                         const char* what) {
    // Tested before the keys are read, since v.at(axis) below throws on a value that is not an
    // object.
    if (!v.is_object()) return r.fail(inQuotes(step) + " must be an object " + shape);
    ENGINE_TRY(r.onlyKeys(v, {"x", "y"}, step));
    glm::vec2 out(0);
    // Goes through x, then y, so with both wrong the message names x. Neither has a default: {"x":
    // 0.5} alone fails on the missing "y".
    for (int i = 0; i < 2; ++i) {
        const char* axis = i == 0 ? "x" : "y";
        if (!v.contains(axis)) return r.fail("missing \"" + std::string(axis) + "\"");
        const json& n = v.at(axis);
        // The order of the tests matters: get<double>() throws on a string or null, so is_number()
        // has to refuse those first. The limit itself is allowed: with limit 360, both 360 and
        // -360 pass and 360.5 fails.
        if (!n.is_number() || !std::isfinite(n.get<double>()) || std::abs(n.get<double>()) > limit)
            return r.fail(inQuotes(axis) + " must be " + what + " from -" + std::to_string(limit) + " to " +
                          std::to_string(limit) + ", not " + n.dump());
        // Narrowed to float after the range check. The limits in use, 1 and 360, are exact as
        // floats, so rounding cannot carry a checked value past them.
        out[i] = n.get<float>();
    }
    return out;
}

// {"quit": true}, {"jump": true}: the value says nothing but must be true.
Status readTrue(const StepReading& in, std::string_view name) {
    // The step's own name is the one key let through, so {"jump": true, "seconds": 1} is refused
    // instead of the extra key being dropped in silence.
    if (Status s = in.onlyKeys({name}); !s) return s;
    // Compares JSON values instead of calling get<bool>(), which would throw on a non-boolean. The
    // comparison looks at the type too, so 1 and "true" both end in the message.
    if (in.value != json(true)) return in.r.fail(inQuotes(name) + " must be true");
    return {};
}

// A new touch or key of the player's goes to a full-screen ad or a native
// dialog when one holds the screen, as in the window; a step that meant it for
// the game under it fails instead, saying what holds the screen. One that
// comes up over a thumb already on the stick cancels that touch, as a phone
// and the window do (runMove).
std::optional<Stop> screenTaken(StepRunner& sr, const Step& s, const std::string& what) {
    // `what` completes the sentence "cannot ...", so callers pass a verb phrase such as "press
    // jump". An empty result means the screen is free; callers ask before they touch the input, so
    // a refused step has pressed nothing.
    if (auto hold = screenHold(sr.ctx())) return sr.failed(s, "cannot " + what + ": " + holdText(*hold));
    return std::nullopt;
}

// ---- run

Read readRun(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"run"}));
    // A run of frames takes the one-day limit. The demand function for this step reads the same
    // field, so the length checked here is also the one budgeted.
    ENGINE_TRY_VALUE(secs, in.r.seconds(in.value, "run", kMaxFramedSeconds));
    return std::any(RunStep{secs});
}

// The pattern for all the runners: s.as<T>() must name the very struct that the reader in the same
// table row stored. A mismatch compiles and then throws std::bad_any_cast when the step runs, so
// change the reader, runner, demand and condition functions of a row together.
Ran runRun(StepRunner& sr, const Step& s) {
    const auto& a = s.as<RunStep>();
    RunContext& ctx = sr.ctx();
    // Taken as the step begins, so the seconds count from here and not from the start of the run.
    // The loop measures against real ticks and asks before each frame; a Stop from a frame ends
    // the step with the remaining seconds unrun.
    const engine::Time::Ticks since = ctx.realTicks();
    while (!ctx.covered(since, a.seconds))
        if (auto stop = ctx.frame()) return stop;
    return std::nullopt;
}

// ---- run_until

Read readRunUntil(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"run_until", "timeout"}));
    ENGINE_TRY_VALUE(cond, readCondition(in.r, in.value));
    // The timeout has no default: without it a condition that does not come true would have
    // nothing to end the wait, and runUntilDemand would have no upper bound to report.
    if (!in.step.contains("timeout")) return in.r.fail("missing \"timeout\"");
    ENGINE_TRY_VALUE(t, in.r.seconds(in.step.at("timeout"), "timeout", kMaxFramedSeconds));
    return std::any(RunUntilStep{cond, t});
}

// Alternates between testing the condition and running a frame. The condition is tested before the
// timeout, so one that comes true in the very frame that uses up the time still passes, and one
// that holds at the start runs no frame at all.
Ran runRunUntil(StepRunner& sr, const Step& s) {
    const auto& a = s.as<RunUntilStep>();
    RunContext& ctx = sr.ctx();
    JournalWindow& window = ctx.journal().window();
    const engine::Time::Ticks since = ctx.realTicks();
    while (!conditionHolds(ctx, a.condition)) {
        if (ctx.covered(since, a.timeout)) {
            // Both parts of the message are read from the world as it stands now, with no frame in
            // between, so conditionSeen describes the same state that just failed the test.
            Stop stop = sr.failed(s, a.condition.describe() + " did not hold within " + numberText(a.timeout) + " s (" +
                                         conditionSeen(ctx, a.condition) + ")",
                                  RunStatus::Timeout);
            // Marked after the message is built, and on success below as well. A Stop that comes
            // out of frame() returns without marking.
            window.mark();
            return stop;
        }
        // Passed on unchanged, so a run that ends inside a frame keeps its own status and is not
        // reported as a timeout.
        if (auto stop = ctx.frame()) return stop;
    }
    window.mark();
    return std::nullopt;
}

// ---- expect

Read readExpect(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"expect"}));
    ENGINE_TRY_VALUE(cond, readCondition(in.r, in.value));
    return std::any(ExpectStep{cond});
}

// The check of a single moment: no frame is run before or after it, so the world is seen just as
// the previous step left it. To wait for something, run_until is the step.
Ran runExpect(StepRunner& sr, const Step& s) {
    const auto& a = s.as<ExpectStep>();
    RunContext& ctx = sr.ctx();
    // Evaluated once and kept, so the test and the message go by one answer.
    const bool holds = conditionHolds(ctx, a.condition);
    std::optional<Stop> stop;
    if (!holds)
        stop = sr.failed(s, a.condition.describe() + " did not hold (" + conditionSeen(ctx, a.condition) + ")",
                         RunStatus::ExpectFailed);
    // Reached whether or not the condition held, and after the message has been built, the same
    // order as in runRunUntil.
    ctx.journal().window().mark();
    return stop;
}

// ---- click

Read readClick(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"click"}));
    // Checks the text alone. Whether the object exists can be known only when the step runs, since
    // earlier steps may load scenes or change them.
    ENGINE_TRY_VALUE(path, in.r.text(in.value, "click"));
    return std::any(ClickStep{path});
}

// Goes from the path to the object to its Button, with a message of its own for each link that is
// missing, then leaves the decision about the tap to the button.
Ran runClick(StepRunner& sr, const Step& s) {
    const auto& a = s.as<ClickStep>();
    // Asked before the object is looked up, so a tap under an ad is reported as such and not as a
    // missing object or a refusing button.
    if (auto held = screenTaken(sr, s, "tap " + inQuotes(a.path))) return held;
    engine::GameObject* o = sr.ctx().world().find(a.path);
    if (!o) return sr.failed(s, "no object " + inQuotes(a.path));
    auto* button = o->getComponent<engine::Button>();
    if (!button) return sr.failed(s, inQuotes(a.path) + " has no Button");
    // press() may refuse; its reason is put after the path, so the message tells which button it
    // was.
    if (engine::Status st = button->press(); !st) return sr.failed(s, inQuotes(a.path) + ": " + st.error().message);
    // No frame runs in this step. Whatever the press set off is judged by check(), whose Stop, if
    // there is one, becomes the step's result.
    return sr.ctx().check();
}

// ---- type

Read readType(const StepReading& in) {
    const FieldReader& r = in.r;
    const json& v = in.value;
    ENGINE_TRY(in.onlyKeys({"type"}));
    // The shape is tested before the keys, so a bare string as the value gets a message that shows
    // the form expected.
    if (!v.is_object()) return r.fail("\"type\" must be an object with \"object\" and \"text\"");
    ENGINE_TRY(r.onlyKeys(v, {"object", "text"}, "type"));
    if (!v.contains("object")) return r.fail("missing \"object\"");
    if (!v.contains("text")) return r.fail("missing \"text\"");
    ENGINE_TRY_VALUE(o, r.text(v.at("object"), "object"));
    ENGINE_TRY_VALUE(t, r.text(v.at("text"), "text", true));  // typing nothing clears the field
    return std::any(TypeStep{o, t});
}

// Follows the order of runClick: screen, object, component, action. The field applies its own
// rules to the text and may refuse it, which fails the step.
Ran runType(StepRunner& sr, const Step& s) {
    const auto& a = s.as<TypeStep>();
    if (auto held = screenTaken(sr, s, "type into " + inQuotes(a.object))) return held;
    engine::GameObject* o = sr.ctx().world().find(a.object);
    if (!o) return sr.failed(s, "no object " + inQuotes(a.object));
    auto* field = o->getComponent<engine::InputField>();
    if (!field) return sr.failed(s, inQuotes(a.object) + " has no InputField");
    // Hands over a copy of the text. The step is const and, inside a repeat, the same Step runs
    // again in each round, so its text must stay as it was read.
    if (engine::Status st = field->typeText(std::string(a.text)); !st)
        return sr.failed(s, inQuotes(a.object) + ": " + st.error().message);
    return sr.ctx().check();
}

// ---- call

Read readCall(const StepReading& in) {
    const FieldReader& r = in.r;
    const json& v = in.value;
    ENGINE_TRY(in.onlyKeys({"call"}));
    if (!v.is_object())
        return r.fail("\"call\" must be an object with \"component\", \"method\" and optional \"object\", \"args\"");
    ENGINE_TRY(r.onlyKeys(v, {"object", "component", "method", "args"}, "call"));
    CallStep c;
    // Left unset when absent, which findComponent takes as "the first enabled one" instead of one
    // on a named object.
    if (v.contains("object")) {
        ENGINE_TRY_VALUE(o, r.text(v.at("object"), "object"));
        c.object = o;
    }
    if (!v.contains("component")) return r.fail("missing \"component\"");
    if (!v.contains("method")) return r.fail("missing \"method\"");
    // Component and method are checked as text only. Whether they exist, and whether the arguments
    // suit the method, comes out in invoke() when the step runs.
    ENGINE_TRY_VALUE(comp, r.text(v.at("component"), "component"));
    ENGINE_TRY_VALUE(method, r.text(v.at("method"), "method"));
    c.component = comp;
    c.method = method;
    // Only the container is checked here: "args": 500 is refused and "args": [500] is kept as
    // JSON. Without the key, the step keeps the default of its struct.
    if (v.contains("args")) {
        if (!v.at("args").is_array())
            return r.fail("\"args\" must be an array, not " + std::string(v.at("args").type_name()));
        c.args = v.at("args");
    }
    return std::any(std::move(c));
}

// Tries the static calls first and the components second. There is no screen check, as a call is
// not a touch: it goes through while an ad or a dialog is up, where click, type and jump fail.
Ran runCall(StepRunner& sr, const Step& s) {
    const auto& a = s.as<CallStep>();
    RunContext& ctx = sr.ctx();
    engine::World& w = ctx.world();
    // A type name registered among the statics wins over a component type of the same name, and
    // the object path plays no part in such a call. Keep this in mind when naming a new static
    // type.
    if (ctx.statics().hasType(a.component)) {
        if (engine::Status st = ctx.statics().invoke(a.component, a.method, a.args); !st)
            return sr.failed(s, st.error().message);
        return ctx.check();
    }
    FoundComponent found = findComponent(w, a.component, a.object);
    if (!found.component) return sr.failed(s, found.problem);
    engine::Component* target = found.component;
    // The message gives the path of the object that was found. Without "object" in the step the
    // search picks one, and the scenario alone would not tell which.
    if (engine::Status st = w.types().invoke(*target, a.method, a.args); !st)
        return sr.failed(s, a.component + "." + a.method + " on " + inQuotes(target->gameObject().path()) + ": " +
                                st.error().message);
    return ctx.check();
}

// ---- background

Read readBackground(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"background"}));
    // The one step with the long limit: its time passes without frames, so a week away costs no
    // more frames than a second.
    ENGINE_TRY_VALUE(secs, in.r.seconds(in.value, "background", kMaxBackgroundSeconds));
    return std::any(BackgroundStep{secs});
}

Ran runBackground(StepRunner& sr, const Step& s) {
    RunContext& ctx = sr.ctx();
    // The two calls belong together: the first sends the app away, and the second is given the
    // seconds that went by and brings it back. Nothing may return between them, or the app would
    // stay in the background for the following steps.
    ctx.enterBackground();
    ctx.leaveBackground(s.as<BackgroundStep>().seconds);
    // This step runs no frame, so the services are ticked by hand, after the time has passed and
    // before check() looks at the outcome.
    ctx.world().tickServices();  // a full-screen ad up meanwhile is gone
    return ctx.check();
}

// ---- dump

constexpr std::string_view kDumps[] = {"prefs", "ui", "scene", "device", "clock", "ads"};

Read readDump(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"dump"}));
    ENGINE_TRY_VALUE(what, in.r.text(in.value, "dump"));
    // An exact, case-sensitive match against kDumps: "ui" passes, "UI" does not. The same list
    // makes up the message, so the two agree.
    bool known = false;
    for (auto d : kDumps) known = known || d == what;
    if (!known)
        return in.r.fail("\"dump\" must be one of " + quotedList(kDumps) + ", not " + inQuotes(what));
    return std::any(DumpStep{what});
}

// "scene" has no test of its own and is the final else. A name added to kDumps without a branch
// here would therefore pass the reader and journal a scene snapshot under the new name.
Ran runDump(StepRunner& sr, const Step& s) {
    const auto& a = s.as<DumpStep>();
    RunContext& ctx = sr.ctx();
    engine::World& w = ctx.world();
    engine::ojson snapshot;
    if (a.what == "prefs")
        snapshot = prefsSnapshot(w.prefs());
    else if (a.what == "ui")
        snapshot = engine::dumpUi(w);
    else if (a.what == "device")
        snapshot = deviceProfileJson(w.device().profile());
    else if (a.what == "clock")
        snapshot = clockSnapshot(w, ctx.fps(), ctx.utcOffset());
    else if (a.what == "ads")
        snapshot = adsSnapshot(ctx);
    else
        snapshot = sceneSnapshot(w);
    // The snapshot is moved into the record, as it can be large and is not needed afterwards. It
    // goes in under the name asked for, so several dumps in one journal can be told apart.
    w.journal().record("dump", {{"what", a.what}, {"snapshot", std::move(snapshot)}});
    return std::nullopt;
}

// ---- set

Read readSet(const StepReading& in) {
    const FieldReader& r = in.r;
    const json& v = in.value;
    ENGINE_TRY(in.onlyKeys({"set"}));
    if (!v.is_object() || v.empty()) return r.fail("\"set\" must be an object of sections, e.g. {\"device\": {...}}");
    // Goes through the sections one by one and stops at the first bad one. Device sections are
    // checked by themselves; service sections are first merged into in.running, which the readers
    // of later steps then see.
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() != "device" && !isServiceSection(it.key()))
            return r.fail("unknown section " + inQuotes(it.key()) + " (known: \"device\", " +
                          quotedList(kServiceSections) + ")");
        if (it.key() == "device") {
            // A throwaway profile with default values, there only to find bad fields. The real
            // device is not touched until runSet, so earlier "device" changes have no part in this
            // check.
            engine::DeviceProfile scratch = engine::DeviceProfile::defaults();
            ENGINE_TRY(scratch.applyJson(it.value(), r.where() + ": \"device\""));
            continue;
        }
        // What the service will see is the section merged so far, so that is what is checked.
        mergeSection(in.running, it.key(), it.value());
        // Because in.running is shared between the steps, they must be read in the order they run.
        // If one step sets {"a": 1} in a section and a later one {"b": 2}, the later check sees
        // {"a": 1, "b": 2}.
        ENGINE_TRY(checkServiceSection(r.where(), it.key(), in.running[it.key()]));
    }
    // Keeps the sections as written, not as merged: runSet merges them over whatever is in force
    // at that moment.
    return std::any(SetStep{v});
}

// Applies the sections in the key order of the JSON object, which nlohmann::json sorts by name,
// and not in the order written. "device" thus comes before "network": with both in one step, the
// network section has the last word on the device's network. A refusal ends the step, and the
// sections before it stay applied.
Ran runSet(StepRunner& sr, const Step& s) {
    const auto& a = s.as<SetStep>();
    RunContext& ctx = sr.ctx();
    engine::World& w = ctx.world();
    // Worked out once and handed to apply(), which words its messages with it. That is why the
    // Stops below are built straight from the error and do not go through sr.failed.
    const std::string where = sr.where(s).where();
    for (auto it = a.sections.begin(); it != a.sections.end(); ++it) {
        if (it.key() == "device") {
            if (engine::Status st = w.device().apply(it.value(), where + ": \"device\""); !st)
                return Stop{RunStatus::StepFailed, st.error().message};
            continue;
        }
        // The network is kept in two places, so there is no `continue` here: after the device has
        // taken it, the section goes on to be merged with the services like the others.
        if (it.key() == "network")
            if (engine::Status st = w.device().apply(nlohmann::json{{"network", it.value()}}, where); !st)
                return Stop{RunStatus::StepFailed, st.error().message};
        ctx.mergeServices(it.key(), it.value());
        // Must come after the merge: applyAdsSection is given only the context, so it can see the
        // new values only once they are merged there.
        if (it.key() == "ads") applyAdsSection(ctx);
    }
    return std::nullopt;
}

// ---- ad

Read readAd(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"ad"}));
    ENGINE_TRY_VALUE(a, in.r.text(in.value, "ad"));
    // Both words are used as verbs in runAd's message ("cannot close the ad: ..."), so a further
    // action should read well there too.
    if (a != "close" && a != "click")
        return in.r.fail("\"ad\" must be \"close\" or \"click\", not " + inQuotes(a));
    return std::any(AdStep{a});
}

Ran runAd(StepRunner& sr, const Step& s) {
    const auto& a = s.as<AdStep>();
    // The word goes straight to adAction, which finds out whether an ad is showing. There is no
    // screenTaken here, since the ad holding the screen is just what this step is for.
    if (engine::Status st = adAction(sr.ctx(), a.action); !st)
        return sr.failed(s, "cannot " + a.action + " the ad: " + st.error().message);
    return sr.ctx().check();  // closing brought the app back; a tap keeps the ad up
}

// ---- dialog

Read readDialog(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"dialog"}));
    // Only checked as text; which buttons there are depends on the dialog that is up when the step
    // runs.
    ENGINE_TRY_VALUE(b, in.r.text(in.value, "dialog"));
    return std::any(DialogStep{b});
}

Ran runDialog(StepRunner& sr, const Step& s) {
    const auto& a = s.as<DialogStep>();
    RunContext& ctx = sr.ctx();
    // pressDialog may be unset, so it is tested before it is called. As with "ad", screenTaken
    // would be wrong here: the dialog is the target and not in the way.
    if (!ctx.pressDialog) return sr.failed(s, "no dialog is showing to press " + inQuotes(a.button) + " on");
    if (engine::Status st = ctx.pressDialog(a.button); !st) return sr.failed(s, st.error().message);
    return ctx.check();
}

// ---- load

Read readLoad(const StepReading& in) {
    const json& v = in.value;
    ENGINE_TRY(in.onlyKeys({"load"}));
    // A string is taken as a name even when it looks like a number: "2" asks for a scene of that
    // name, 2 for the build index.
    if (v.is_string()) {
        if (v.get<std::string>().empty()) return in.r.fail("\"load\" must not be empty");
        return std::any(LoadStep{v.get<std::string>()});
    }
    // The upper bound keeps the cast to int lossless, and 1.0 is refused as it is not an integer
    // in JSON terms. An unsigned number too large for int64 turns negative in get<std::int64_t>(),
    // so the test against 0 refuses it. Whether the build list has the index is left to the run.
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < 1'000'000)
        return std::any(LoadStep{static_cast<int>(v.get<std::int64_t>())});
    return in.r.fail("\"load\" must be a scene name or a build index (0 or more), not " + v.dump());
}

Ran runLoad(StepRunner& sr, const Step& s) {
    const auto& a = s.as<LoadStep>();
    RunContext& ctx = sr.ctx();
    auto& scenes = ctx.world().scenes();
    // A refused request reports itself through the load-error hook; the
    // switch itself happens at the end of the next frame, as in the game.
    if (const auto* name = std::get_if<std::string>(&a.scene))
        (void)scenes.loadScene(*name);
    else
        (void)scenes.loadScene(std::get<int>(a.scene));
    // Asked before the frame, so a request refused at once ends the step here. The frame after it
    // carries out the switch, and its Stop covers a scene that fails while loading.
    if (auto stop = ctx.check()) return stop;
    return ctx.frame();
}

// ---- screenshot

Read readScreenshot(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"screenshot"}));
    ENGINE_TRY_VALUE(f, in.r.text(in.value, "screenshot"));
    if (engine::Status name = engine::checkFileName(f); !name) return in.r.fail("\"screenshot\": " + name.error().message);
    // The comparison is case-sensitive: "shot.PNG" is refused. So is a bare ".png", which
    // std::filesystem takes for a name without an extension.
    if (std::filesystem::path(f).extension() != ".png")
        return in.r.fail("\"screenshot\" must name a .png file, not " + inQuotes(f));
    return std::any(ScreenshotStep{f});
}

Ran runScreenshot(StepRunner& sr, const Step& s) {
    const auto& a = s.as<ScreenshotStep>();
    RunContext& ctx = sr.ctx();
    // Resolved when the step runs, because the folder for relative names comes from the runner and
    // not from the scenario. A refused path fails the step before a drawing front end is asked
    // for.
    auto file = resolveScreenshotPath(a.file, sr.screenshots());
    if (!file) return sr.failed(s, file.error().message);
    auto frontEnd = ctx.drawingFrontEnd();
    if (!frontEnd) return sr.failed(s, "cannot draw a frame: " + frontEnd.error().message);
    frontEnd.value()->screenshot(file.value());
    // Records the name as the scenario wrote it, not the resolved path. The line says that the
    // shot was requested; the file may be written later, so it is no proof that the file exists.
    ctx.world().journal().record("run", {{"event", "screenshot"}, {"file", a.file}});
    return ctx.check();
}

// ---- quit

Read readQuit(const StepReading& in) {
    ENGINE_TRY(readTrue(in, "quit"));
    return std::any(QuitStep{});
}

// A Stop need not be a failure: this one carries the Quit status. It travels like the others, so a
// quit inside a repeat also ends the rounds that were left.
Ran runQuit(StepRunner&, const Step&) { return Stop{RunStatus::Quit, "the scenario quit"}; }

// ---- move

Read readMove(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"move", "seconds", "jump_at"}));
    // Each axis is checked by itself, so a full diagonal {"x": 1, "y": 1} passes although it is
    // longer than 1.
    ENGINE_TRY_VALUE(xy, readXY(in.r, in.value, "move", "{\"x\": X, \"y\": Y}", 1, "a number"));
    MoveStep m{xy.x, xy.y};
    if (!in.step.contains("seconds")) return in.r.fail("missing \"seconds\"");
    // Read before "jump_at", whose moments are checked against m.seconds.
    ENGINE_TRY_VALUE(t, in.r.seconds(in.step.at("seconds"), "seconds", kMaxFramedSeconds));
    m.seconds = t;
    if (in.step.contains("jump_at")) {
        const json& at = in.step.at("jump_at");
        if (!at.is_array()) return in.r.fail("\"jump_at\" must be an array of seconds into the hold, not " + at.dump());
        for (std::size_t i = 0; i < at.size(); ++i) {
            auto when = in.r.seconds(at[i], "jump_at[" + std::to_string(i) + "]", m.seconds);
            if (!when) return in.r.fail("\"jump_at\" [" + std::to_string(i) + "] must be seconds from 0 to the hold's " +
                                        numberText(m.seconds) + ", not " + at[i].dump());
            // Equal moments are let through, since only a fall is refused: [0.5, 0.5] passes,
            // [0.5, 0.4] does not. runMove depends on this order, as it looks at one moment at a
            // time. The empty() test guards back(), which is undefined on an empty vector.
            if (!m.jumpAt.empty() && when.value() < m.jumpAt.back())
                return in.r.fail("\"jump_at\" must rise: " + at[i].dump() + " comes after " + numberText(m.jumpAt.back()));
            m.jumpAt.push_back(when.value());
        }
    }
    return std::any(m);
}

Ran runMove(StepRunner& sr, const Step& s) {
    const auto& a = s.as<MoveStep>();
    RunContext& ctx = sr.ctx();
    // Looked up by type name with no object given, so a scene with several sticks uses the first
    // enabled one.
    FoundComponent found = findComponent(ctx.world(), "FloatingJoystick", std::nullopt);
    if (!found.component) return sr.failed(s, found.problem);
    // A thumb on the stick: a panel that resets the stick meanwhile, or a
    // full-screen ad or dialog that comes up over it, releases it for good.
    engine::Handle<engine::FloatingJoystick> stick(dynamic_cast<engine::FloatingJoystick*>(found.component));
    // Covers a component found under that name which the cast does not accept. Up to this point
    // nothing is held, so returning directly is fine; after hold() each way out has to pass the
    // reset at the end.
    if (!stick) return sr.failed(s, "no enabled FloatingJoystick in the loaded scenes");
    if (auto held = screenTaken(sr, s, "hold the stick")) return held;
    stick->hold({a.x, a.y});
    auto& input = engine::InputState::of(ctx.world());
    // Taken after the stick is held, so the length of the hold and the moments of "jump_at" count
    // from the same instant.
    const engine::Time::Ticks since = ctx.realTicks();
    std::size_t nextJump = 0;
    std::optional<Stop> stop;
    // One round is: let go if something took the screen, decide on a jump tap, run the frame,
    // release the jump key. The handle is tested on each use, because a frame may destroy the
    // stick, for instance by switching scenes.
    while (!stop && !ctx.covered(since, a.seconds)) {
        // Checked before each frame, as the window checks before each frame's events.
        if (stick && stick->held() && screenHold(ctx)) stick->reset();
        // The other thumb taps jump in the first frame at or after each moment, the stick still held.
        const bool press = nextJump < a.jumpAt.size() && ctx.covered(since, a.jumpAt[nextJump]);
        // With frames of 0.1 s and "jump_at": [0.25], the time before the first four frames is 0,
        // 0.1, 0.2 and 0.3, so the tap comes in the fourth. A refused tap leaves by break and not
        // by return, so the stick is still let go below.
        if (press) {
            // The other thumb's tap is a new touch: an ad or a dialog up meanwhile takes it.
            if ((stop = screenTaken(sr, s, "tap jump at " + numberText(a.jumpAt[nextJump]) + " s into the hold"))) break;
            // Moves on by one moment per frame, so no moment is tapped twice, and two moments that
            // fall due together are tapped in successive frames while the hold lasts.
            ++nextJump;
            input.setKey(engine::Key::Jump, true);
        }
        stop = ctx.frame();
        // The key goes up even when the frame returned a Stop, since the loop looks at `stop` only
        // afterwards. Without this the key would stay down for the next frames.
        if (press) input.setKey(engine::Key::Jump, false);
    }
    // The end of the hold, a Stop from a frame and a refused tap all come through here, so the
    // thumb does not stay on the stick for the following step.
    if (stick) stick->reset();
    return stop;
}

// ---- teleport

Read readTeleport(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"teleport", "player"}));
    ENGINE_TRY_VALUE(target, in.r.text(in.value, "teleport"));
    TeleportStep t{target, std::nullopt};
    // Optional: left out, runTeleport looks for the first enabled CharacterActor in place of one
    // on a named object.
    if (in.step.contains("player")) {
        ENGINE_TRY_VALUE(p, in.r.text(in.step.at("player"), "player"));
        t.player = p;
    }
    return std::any(t);
}

// Moves the character directly and not through the input, so there is no screen check: the step
// also works under an ad or a dialog.
Ran runTeleport(StepRunner& sr, const Step& s) {
    const auto& a = s.as<TeleportStep>();
    RunContext& ctx = sr.ctx();
    engine::GameObject* target = ctx.world().find(a.target);
    // An object marked as destroyed counts as missing even if the search still returns it; its
    // place is no longer a valid target.
    if (!target || target->destroyed()) return sr.failed(s, "no object " + inQuotes(a.target) + " to teleport to");
    FoundComponent found = findComponent(ctx.world(), "CharacterActor", a.player);
    if (!found.component) return sr.failed(s, found.problem);
    // The lookup goes by type name, so the cast is what confirms that the component really is a
    // CharacterActor before it is used as one.
    auto* actor = dynamic_cast<engine::CharacterActor*>(found.component);
    if (!actor) return sr.failed(s, "no CharacterActor to teleport");
    // As a respawn does: the place and the facing of the target, the fall stopped.
    actor->teleport(target->transform().position());
    actor->setForward(target->transform().forward());
    // Runs a frame so that the world meets the character at its new place before the next step
    // looks.
    return sr.ctx().frame();
}

// ---- jump

Read readJump(const StepReading& in) {
    ENGINE_TRY(readTrue(in, "jump"));
    return std::any(JumpStep{});
}

// A key press is down, one frame, up. The game reads the key during the frame, so both changes
// have to lie on either side of it.
Ran runJump(StepRunner& sr, const Step& s) {
    if (auto held = screenTaken(sr, s, "press jump")) return held;
    auto& input = engine::InputState::of(sr.ctx().world());
    input.setKey(engine::Key::Jump, true);
    // The result is kept and not returned at once, so the key is released even when the frame ends
    // the run.
    auto stop = sr.ctx().frame();
    input.setKey(engine::Key::Jump, false);
    return stop;
}

// ---- back

Read readBack(const StepReading& in) {
    ENGINE_TRY(readTrue(in, "back"));
    return std::any(BackStep{});
}

// Three cases: a full-screen ad or a dialog that cannot be cancelled fails the step, a cancelable
// dialog takes the key itself, and with the screen free the game gets Escape for one frame.
Ran runBack(StepRunner& sr, const Step& s) {
    RunContext& ctx = sr.ctx();
    // The back key on a dialog is the dialog's, as on a phone: a cancelable one
    // closes without an answer, and the game under it never sees the key.
    if (auto hold = screenHold(ctx)) {
        // A hold that is not a dialog's is a full-screen ad, which back does not close; holdText
        // names it in the message.
        if (!hold->dialog) return sr.failed(s, "cannot press back: " + holdText(*hold));
        if (!hold->cancelable)
            return sr.failed(s, "cannot press back: " + hold->what + " cannot be cancelled; " + hold->way);
        // The Escape key is not set on this path, so the panel under the dialog cannot close along
        // with it. The frame still runs, as in the other successful case.
        if (engine::Status st = backOnDialog(ctx); !st) return sr.failed(s, st.error().message);
        return ctx.frame();
    }
    auto& input = engine::InputState::of(ctx.world());
    // Same down, frame, up sequence as in runJump, with the result kept until the key is released.
    input.setKey(engine::Key::Escape, true);
    auto stop = sr.ctx().frame();
    input.setKey(engine::Key::Escape, false);
    return stop;
}

// ---- repeat

Read readRepeat(const StepReading& in) {
    const FieldReader& r = in.r;
    ENGINE_TRY(in.onlyKeys({"repeat", "steps"}));
    const json& n = in.value;
    // The parser stores whole numbers without a sign as unsigned, so -1 and 2.0 already fail the
    // type test, and the comparisons can use uint64 without a wrap. 0 is refused by the lower
    // bound.
    if (!n.is_number_unsigned() || n.get<std::uint64_t>() < 1 || n.get<std::uint64_t>() > kMaxRepeat)
        return r.fail("\"repeat\" must be a whole number from 1 to " + std::to_string(kMaxRepeat) + ", not " + n.dump());
    // depth counts the repeats around this one and starts at 0. With the four levels the help text
    // gives, depths 0 to 3 pass and a fifth repeat, at depth 4, is refused. Tested before the
    // inner steps are read, so it also bounds the recursion.
    if (in.depth >= kMaxRepeatDepth)
        return r.fail("repeats may be nested " + std::to_string(kMaxRepeatDepth) + " deep, no deeper");
    if (!in.step.contains("steps")) return r.fail("missing \"steps\"");
    const json& inner = in.step.at("steps");
    if (!inner.is_array() || inner.empty()) return r.fail("\"steps\" must be a non-empty array of steps");
    RepeatStep rep;
    rep.count = n.get<std::size_t>();
    // Reads the inner steps through the same readers, which also merges their "set" sections into
    // in.running. The second reading below is only for its errors and its steps are dropped. Each
    // level reads its contents twice, so steps inside four repeats are read up to 16 times.
    ENGINE_TRY_VALUE(steps, in.nested(inner));
    rep.steps = std::move(steps);
    // A "set" in the second round merges over what the first left; from
    // then on every round sees the same sections, so two rounds check them all.
    if (rep.count > 1)
        if (auto again = in.nested(inner); !again)
            return Error{again.error().message + " (in the second round of the repeat)"};
    return std::any(std::move(rep));
}

// Runs the stored steps in order, round after round, until the count is reached or a step returns
// a Stop. A repeat among them comes back into this function through sr.run.
Ran runRepeat(StepRunner& sr, const Step& s) {
    const auto& a = s.as<RepeatStep>();
    std::optional<Stop> stop;
    // Paired with leaveRepeat below, which must run on a Stop too; hence the loops end by break
    // and condition, with no return between the two calls.
    sr.enterRepeat(a.count);
    for (std::size_t round = 1; round <= a.count && !stop; ++round) {
        // Called before the first step of each round, the first round included, so the runner's
        // round number starts at 1 and is right when a step fails.
        sr.nextRound();
        for (const Step& inner : a.steps) {
            // Goes through the runner and not straight to the step's own function, so inner steps
            // are treated as steps in their own right.
            stop = sr.run(inner);
            if (stop) break;
        }
    }
    sr.leaveRepeat();
    return stop;
}

// ---- orbit

Read readOrbit(const StepReading& in) {
    ENGINE_TRY(in.onlyKeys({"orbit"}));
    // x is the yaw and y the pitch. The limit of 360 allows one full turn per step; a longer turn
    // takes several steps.
    ENGINE_TRY_VALUE(xy, readXY(in.r, in.value, "orbit", "{\"x\": YAW, \"y\": PITCH} (degrees)", 360, "degrees"));
    return std::any(OrbitStep{xy.x, xy.y});
}

Ran runOrbit(StepRunner& sr, const Step& s) {
    const auto& a = s.as<OrbitStep>();
    // The turn stands for a drag, which is a touch, so it fails under an ad or a dialog before
    // anything is added to the input.
    if (auto held = screenTaken(sr, s, "turn the camera")) return held;
    // As a drag on the right half between frames: the follow camera takes it in the next one.
    engine::OrbitInput::of(sr.ctx().world()).addTurn({a.yaw, a.pitch});
    // The turn is only stored above; this frame is where the camera uses it. Without it, the next
    // step would still see the old view.
    return sr.ctx().frame();
}

// What each step can ask of the run at most (scenario_budget.hpp).
RunDemand runDemand(const Step& s, const ClockUnits& u) { return RunDemand::framesFor(s.as<RunStep>().seconds, u); }
// The timeout is the most the step can take; it may end sooner when the condition holds. The
// budget needs the upper bound, so that is what is reported.
RunDemand runUntilDemand(const Step& s, const ClockUnits& u) {
    return RunDemand::framesFor(s.as<RunUntilStep>().timeout, u);
}
RunDemand moveDemand(const Step& s, const ClockUnits& u) { return RunDemand::framesFor(s.as<MoveStep>().seconds, u); }
// Counted as time and not as frames, because the background runs none: a year away would otherwise
// be budgeted as a year of frames.
RunDemand backgroundDemand(const Step& s, const ClockUnits& u) {
    return RunDemand::timeFor(s.as<BackgroundStep>().seconds, u);
}
// load, teleport, jump, back, orbit: the one frame the step runs.
RunDemand oneFrameDemand(const Step&, const ClockUnits& u) { return RunDemand::oneFrame(u); }
// One step for the repeat itself plus its contents times the count. Two clicks repeated 20 times
// ask for 1 + 2 * 20 = 41 steps. Nested repeats multiply: one click 10 times over is 11, and that
// 100 times over is 1 + 1100 = 1101.
RunDemand repeatDemand(const Step& s, const ClockUnits& u) {
    const auto& a = s.as<RepeatStep>();
    RunDemand d = RunDemand::steps(1);
    d += demandOf(a.steps, u).times(a.count);
    return d;
}

// Points into the step's own stored action and copies nothing, so the result is valid only as long
// as that Step lives and keeps its action. Step::condition() reaches it through the table.
const Condition* runUntilCondition(const Step& s) { return &s.as<RunUntilStep>().condition; }
// Same lifetime as above. Steps whose table entry names no such function report no condition.
const Condition* expectCondition(const Step& s) { return &s.as<ExpectStep>().condition; }

// The table. A new step is one entry here, with its reader and runner above
// (or in a file of their own); the order is the order of docs/automation.md.
const StepKind kSteps[] = {
    {"run", "{\"run\": S}", "runs S seconds of frames", readRun, runRun, nullptr, runDemand},
    {"run_until", "{\"run_until\": COND, \"timeout\": S}",
     "runs frames until COND holds; COND is checked once before the first frame and after each frame. Not holding "
     "within S: exit 3, status `timeout`, and a message saying what was seen instead",
     readRunUntil, runRunUntil, runUntilCondition, runUntilDemand},
    {"expect", "{\"expect\": COND}",
     "checks COND once, now. Not holding: exit 3, status `expect_failed`, and a message saying what was seen instead "
     "(`step 4 (\"expect\"): {\"text\":\"Canvas/Coins\",\"equals\":\"500\"} did not hold (the text is \"450\")`)",
     readExpect, runExpect, expectCondition},
    {"click", "{\"click\": PATH}",
     "taps the `Button` on the object at PATH, as a player would. A missing object, an object without a `Button`, or "
     "a button that refuses the tap (inactive, not interactable, blocked by a canvas group) ends the run with exit 5, "
     "and so does a tap while a full-screen ad or a native dialog holds the screen (the message names it)",
     readClick, runClick},
    {"type", "{\"type\": {\"object\": PATH, \"text\": T}}",
     "types T into the `InputField` at PATH as a player would (focus, each character under the field's rules, end of "
     "edit). `\"\"` clears the field. Refusal, or an ad or a dialog holding the screen: exit 5",
     readType, runType},
    {"call", "{\"call\": {\"object\": PATH, \"component\": TYPE, \"method\": NAME, \"args\": [...]}}",
     "calls a registered method of a component by name, with JSON arguments (`parkour --list-types` lists them). "
     "Without `\"object\"`: the first enabled component of that type on an active object, in scene order, depth "
     "first. `args` defaults to `[]`. The game's static `SaveData` operations are called the same way, without "
     "`\"object\"`: `{\"call\": {\"component\": \"SaveData\", \"method\": \"Coins\", \"args\": [500]}}`, and so are "
     "the ads facade's, as a screen asks for ads: `{\"call\": {\"component\": \"AdsManager\", \"method\": "
     "\"ShowInterstitilAd\", \"args\": [\"Intr_lvl_fail\", true]}}` (`ShowBanner`, `HideBanner`, `ShowMaxBanner`, "
     "`HideMaxBanner`, `ShowMrec` [placement], `HideMrec`, `ShowInterstitilAd` [placement, break], `ShowRewardedAd` "
     "[placement] whose reward writes a `reward` line, `IsInterstitialAvailable` and `IsRewardedAvailable`, which "
     "write an `answer` line, `SendFirebaseEevents` [name]). A missing object or component, or a method that fails: "
     "exit 5",
     readCall, runCall},
    {"background", "{\"background\": S}",
     "the app goes to the background (pause callbacks, prefs saved), S seconds of real time pass with no frames, the "
     "app comes back (resume callbacks)",
     readBackground, runBackground, nullptr, backgroundDemand},
    {"dump", "{\"dump\": \"prefs\" \\| \"ui\" \\| \"scene\" \\| \"device\" \\| \"clock\" \\| \"ads\"}",
     "journals a `dump` line with a snapshot", readDump, runDump},
    {"set", "{\"set\": {SECTION: VALUE, ...}}",
     "changes a section from now on: `device` (profile fields, merged; the game sees the change at once), `network` "
     "(the device's network), or a service section (objects merge key by key; `null` removes a key)",
     readSet, runSet},
    {"ad", "{\"ad\": \"close\" \\| \"click\"}",
     "the player closes or taps the full-screen ad now showing. `close` ends it at once (a rewarded ad closed before "
     "its end earns nothing) and the app comes back; `click` taps it and it stays up. A tap on the close button or "
     "the ad in the window does the same. A full-screen ad takes the app to the background when it shows and brings "
     "it back when it closes (by itself after `show_seconds`, or by this step); while it is up, `run` and "
     "`run_until` pass real time with no frames. No full-screen ad showing: exit 5, \"cannot close the ad: no "
     "full-screen ad is showing\"",
     readAd, runAd},
    {"dialog", "{\"dialog\": BUTTON_TEXT}",
     "presses the button of that text (exact, case-sensitive) on the native dialog on top, as a tap would (a tap on "
     "it in the window takes this same way); its answer reaches the game on the next frame. No dialog showing, or no "
     "such button (the message lists the dialog's buttons): the step fails",
     readDialog, runDialog},
    {"load", "{\"load\": NAME \\| INDEX}",
     "loads a scene of the build list by name or index, in single mode, as the game would; the switch happens at the "
     "end of the next frame, which the step runs. A scene not in the build list or failing to load: exit 4",
     readLoad, runLoad, nullptr, oneFrameDemand},
    {"screenshot", "{\"screenshot\": FILE}",
     "draws the current frame (off screen in a headless run: no display needed) and saves it as a PNG, encoded off "
     "the frame path. FILE must end in `.png` and hold no NUL (`\\u0000`); a relative name goes to the screenshot "
     "folder (`--screenshots`, else beside the journal, else `./screenshots`), folders are created. A name that is "
     "the scenario, the journal, the `--device` or `--remote-config` file, or anything inside the game's data folder "
     "or the saved-data folder "
     "(`--data-dir`: the prefs store), links resolved, is refused (a failed step, exit 5), as is a frame that cannot "
     "be drawn. "
     "A file that then cannot be written fails the run at its end (exit 5). Headless screenshots have the device "
     "profile's screen size. They show what the SDKs and the system put over the game as the window does: banners "
     "and MRECs, the full-screen ad (with the seconds it has left), a dialog or toast on show (docs/playing.md, "
     "\"Ads and dialogs\")",
     readScreenshot, runScreenshot},
    {"quit", "{\"quit\": true}", "ends the run, status `quit`, exit 0", readQuit, runQuit},
    {"move", "{\"move\": {\"x\": X, \"y\": Y}, \"seconds\": S, \"jump_at\": [S, ...]}",
     "a thumb holds the on-screen stick (the first enabled `FloatingJoystick` in scene order) at (X, Y), each from -1 "
     "to 1, y forward, for S seconds of frames, then lets go. A panel that resets the stick meanwhile releases it for "
     "the rest of the step, as on a phone. No joystick in the loaded scenes: exit 5. With `\"jump_at\": [S, ...]` "
     "(seconds into the hold, rising, each at most the hold) the other thumb taps jump in the first frame at or "
     "after each moment while the stick stays held: a running jump. The hold may not start while a full-screen ad or "
     "a native dialog holds the screen, nor a jump tap come while one does (exit 5); one that comes up during the "
     "hold cancels the thumb's touch, as on a phone and in the window: the stick lets go for the rest of the step "
     "(the other thumb's later taps still come)",
     readMove, runMove, nullptr, moveDemand},
    {"teleport", "{\"teleport\": PATH, \"player\": PLAYER}",
     "puts the player (the first enabled `CharacterActor`, or the one on the object PLAYER) at the world position "
     "of the object at PATH, facing its forward and stopped, as a respawn does, and runs one frame: a scenario skips "
     "a stretch of a course this way (onto a checkpoint, which then is taken). A missing object: exit 5",
     readTeleport, runTeleport, nullptr, oneFrameDemand},
    {"jump", "{\"jump\": true}",
     "presses the jump key for one frame (the step runs that frame); the character jumps at its next physics step if "
     "it stands on ground. Under a full-screen ad or a native dialog: exit 5",
     readJump, runJump, nullptr, oneFrameDemand},
    {"back", "{\"back\": true}",
     "presses the phone's back key (Esc in the window) for one frame (the step runs that frame): the panel showing "
     "takes it (its `BackButton`: by default it closes as its own close button would); with none showing, the scene's `PanelManager.onBackWithNothingOpen` runs "
     "(a level's pause), else nothing happens. On a native dialog the key is the dialog's: a cancelable one closes "
     "without an answer (the step still runs its frame), another one, or a full-screen ad, fails the step (exit 5)",
     readBack, runBack, nullptr, oneFrameDemand},
    {"repeat", "{\"repeat\": N, \"steps\": [STEP, ...]}",
     "runs the steps N times over (N a whole number from 1 to 100,000; repeats nest 4 deep). The steps inside are "
     "checked before the run like any other, `set` steps as merged in the first and in the second round (from then "
     "on every round sees the same sections). They are numbered from the repeat's: `step 4.1` is the second step "
     "inside the repeat at 4, `step 4.1.0` the first inside a repeat there; a failure names the round too (`step 4.1 "
     "(\"call\", round 3 of 20): ...`). Their journal lines carry `\"index\"` of the top-level step, `\"step\"` "
     "(`\"4.1\"`) and `\"round\"` (of the innermost repeat, from 1); the repeat's own line comes after its last round",
     readRepeat, runRepeat, nullptr, repeatDemand},
    {"orbit", "{\"orbit\": {\"x\": YAW, \"y\": PITCH}}",
     "turns the follow camera around the player as a drag on the right half would, by YAW degrees to the right and "
     "PITCH degrees up (the camera rises and looks down more), each from -360 to 360; the step runs the frame in "
     "which the camera takes the turn (pitch stops at the camera's `minPitch`/`maxPitch`). Without a `FollowCamera` "
     "the turn is dropped. Under a full-screen ad or a native dialog: exit 5",
     readOrbit, runOrbit, nullptr, oneFrameDemand},
};

}  // namespace

// The table has static storage, so this span and the pointers from findStepKind stay valid for the
// whole program; a Step can keep its `type` without owning it.
std::span<const StepKind> stepKinds() { return kSteps; }

// An exact, case-sensitive search from the top of the table. A null result means that no step has
// this name, so callers must test it before use.
const StepKind* findStepKind(std::string_view name) {
    for (const StepKind& k : kSteps)
        if (k.name == name) return &k;
    return nullptr;
}

// Built from the table on each call, so a new entry shows up in the messages by itself and in the
// table's order. The views collected point at the entries' string literals and outlive the vector.
std::string stepKindNames() {
    std::vector<std::string_view> names;
    for (const StepKind& k : kSteps) names.push_back(k.name);
    return quotedList(names);
}

}  // namespace parkour::app
