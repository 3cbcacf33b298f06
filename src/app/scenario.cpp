/*
 * Reads a scenario's JSON text into a Scenario and checks it in full before anything runs.
 * Top-level keys are read first, then the steps, each of which goes from readStep to readAction,
 * or to readRepeat, which reads its inner steps through readStep again. A JSON value called
 * running travels along and collects the service sections as "set" steps change them, so steps
 * must be read in the order they will run. The first error ends the reading and comes back with
 * the file and the place in it, so a caller never gets half a scenario.
 */
#include "app/scenario.hpp"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include <glm/glm.hpp>

#include "app/field_reader.hpp"
#include "app/json_text.hpp"
#include "engine/platform/device_profile.hpp"

namespace parkour::app {

using engine::Error;
using engine::Result;
using engine::Status;
using nlohmann::json;

namespace {

// A run of frames longer than a day is a typo, not a test; a background may
// span weeks (daily rewards, expiring offers).
constexpr double kMaxFramedSeconds = 86400.0;
// 366 days, 31,622,400 seconds. The limit can be this much larger because a background step passes
// its time without running frames.
constexpr double kMaxBackgroundSeconds = 366.0 * 86400.0;

std::string typeOf(const json& j) { return j.type_name(); }

// Validates by applying the value to a scratch default profile that is thrown away, so only the
// verdict leaves this function.
Status checkSection(const std::string& where, const std::string& name, const json& value) {
    if (name == "device") {
        engine::DeviceProfile scratch = engine::DeviceProfile::defaults();
        return scratch.applyJson(value, where + ": \"device\"");
    }
    if (name == "network") {
        if (!value.is_string())
            return Error{where + ": \"network\" must be a string (\"offline\", \"carrier\" or \"wifi\"), not " +
                         typeOf(value)};
        engine::DeviceProfile scratch = engine::DeviceProfile::defaults();
        // Wrapped as a one-key profile, so the network names allowed here are the ones the device
        // profile accepts.
        return scratch.applyJson(json{{"network", value}}, where);
    }
    return checkServiceSection(where, name, value);
}

// Declared ahead because readStep and readSteps call each other through readRepeat.
Result<Step> readStep(const std::string& file, const std::string& label, std::size_t index, const json& j,
                      json& running, int depth);

// The steps of a repeat, labelled "LABEL.0", "LABEL.1", ...
Result<std::vector<Step>> readSteps(const std::string& file, const std::string& label, std::size_t index,
                                    const json& steps, json& running, int depth) {
    std::vector<Step> out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The label grows with each level while the index stays that of the top-level step: the
        // second inner step of step 4 has label "4.1" and index 4.
        auto step = readStep(file, label + "." + std::to_string(i), index, steps[i], running, depth);
        if (!step) return step.error();
        out.push_back(std::move(step.value()));
    }
    return out;
}

// {"x": X, "y": Y} of a "move" or "orbit" step (`shape` as the message shows
// it), each a finite number from -limit to limit.
Result<glm::vec2> readXY(const FieldReader& r, const json& v, const char* step, const char* shape, int limit,
                         const char* what) {
    if (!v.is_object()) return r.fail(inQuotes(step) + " must be an object " + shape);
    if (Status s = r.onlyKeys(v, {"x", "y"}, step); !s) return s.error();
    glm::vec2 out(0);
    for (int i = 0; i < 2; ++i) {
        const char* axis = i == 0 ? "x" : "y";
        if (!v.contains(axis)) return r.fail("missing \"" + std::string(axis) + "\"");
        const json& n = v.at(axis);
        // The type test must come first, since get<double> throws on a value that is not a number.
        // The range is tested on the double, before the value is narrowed to float.
        if (!n.is_number() || !std::isfinite(n.get<double>()) || std::abs(n.get<double>()) > limit)
            return r.fail(inQuotes(axis) + " must be " + what + " from -" + std::to_string(limit) + " to " +
                          std::to_string(limit) + ", not " + n.dump());
        out[i] = n.get<float>();
    }
    return out;
}

// Reads the inner steps once, and a second time when the repeat runs more than once. Both passes
// change running, so the steps after the repeat are checked against what its rounds leave behind.
Result<StepAction> readRepeat(const FieldReader& r, const std::string& file, const std::string& label,
                              std::size_t index, const json& step, json& running, int depth) {
    if (Status s = r.onlyKeys(step, {"repeat", "steps"}, ""); !s) return s.error();
    const json& n = step.at("repeat");
    // The JSON parser marks an integer as unsigned only when it is written without a sign or a
    // fraction, so -1 and 2.0 are refused here. The value is compared at 64 bits, before it is
    // converted to size_t.
    if (!n.is_number_unsigned() || n.get<std::uint64_t>() < 1 || n.get<std::uint64_t>() > kMaxRepeat)
        return r.fail("\"repeat\" must be a whole number from 1 to " + std::to_string(kMaxRepeat) + ", not " + n.dump());
    // The depth counts the repeats around this one and is 0 at the top. With a limit of 3, depths
    // 0, 1 and 2 would pass and a fourth level would fail. The limit also bounds the work, since
    // each level can double the number of times its inner steps are read.
    if (depth >= kMaxRepeatDepth)
        return r.fail("repeats may be nested " + std::to_string(kMaxRepeatDepth) + " deep, no deeper");
    if (!step.contains("steps")) return r.fail("missing \"steps\"");
    const json& inner = step.at("steps");
    if (!inner.is_array() || inner.empty()) return r.fail("\"steps\" must be a non-empty array of steps");
    RepeatStep rep;
    rep.count = n.get<std::size_t>();
    auto steps = readSteps(file, label, index, inner, running, depth + 1);
    if (!steps) return steps.error();
    rep.steps = std::move(steps.value());
    // A "set" in the second round merges over what the first left; from
    // then on every round sees the same sections, so two rounds check them all.
    if (rep.count > 1)
        if (auto again = readSteps(file, label, index, inner, running, depth + 1); !again)
            return Error{again.error().message + " (in the second round of the repeat)"};
    return StepAction{std::move(rep)};
}

// Needs a kind that is present in the step and is not "repeat", which readStep sends elsewhere.
// Each branch refuses stray keys first, then checks the value and returns the finished action, so
// a misspelt extra key is an error and is not ignored.
Result<StepAction> readAction(const FieldReader& r, const std::string& kind, const json& step, json& running) {
    const json& v = step.at(kind);
    auto only = [&](std::initializer_list<std::string_view> keys) { return r.onlyKeys(step, keys, ""); };

    if (kind == "run" || kind == "background") {
        if (Status s = only({kind}); !s) return s.error();
        // One shape with two limits: 100000 seconds is too long for "run" but fine for
        // "background".
        auto secs = r.seconds(v, kind, kind == "run" ? kMaxFramedSeconds : kMaxBackgroundSeconds);
        if (!secs) return secs.error();
        if (kind == "run") return StepAction{RunStep{secs.value()}};
        return StepAction{BackgroundStep{secs.value()}};
    }
    if (kind == "run_until") {
        if (Status s = only({"run_until", "timeout"}); !s) return s.error();
        auto cond = readCondition(r, v);
        if (!cond) return cond.error();
        // The timeout is required, so that a condition that never comes true cannot keep the run
        // going without end.
        if (!step.contains("timeout")) return r.fail("missing \"timeout\"");
        auto t = r.seconds(step.at("timeout"), "timeout", kMaxFramedSeconds);
        if (!t) return t.error();
        return StepAction{RunUntilStep{cond.value(), t.value()}};
    }
    if (kind == "expect") {
        if (Status s = only({"expect"}); !s) return s.error();
        auto cond = readCondition(r, v);
        if (!cond) return cond.error();
        return StepAction{ExpectStep{cond.value()}};
    }
    if (kind == "click") {
        if (Status s = only({"click"}); !s) return s.error();
        auto path = r.text(v, "click");
        if (!path) return path.error();
        return StepAction{ClickStep{path.value()}};
    }
    if (kind == "call") {
        if (Status s = only({"call"}); !s) return s.error();
        if (!v.is_object())
            return r.fail(
                "\"call\" must be an object with \"component\", \"method\" and optional \"object\", \"args\"");
        if (Status s = r.onlyKeys(v, {"object", "component", "method", "args"}, "call"); !s) return s.error();
        CallStep c;
        if (v.contains("object")) {
            auto o = r.text(v.at("object"), "object");
            if (!o) return o.error();
            c.object = o.value();
        }
        if (!v.contains("component")) return r.fail("missing \"component\"");
        if (!v.contains("method")) return r.fail("missing \"method\"");
        auto comp = r.text(v.at("component"), "component");
        if (!comp) return comp.error();
        auto method = r.text(v.at("method"), "method");
        if (!method) return method.error();
        c.component = comp.value();
        c.method = method.value();
        if (v.contains("args")) {
            // Only the array shape is checked here; the elements are kept as raw JSON, without a
            // check of their number or types.
            if (!v.at("args").is_array()) return r.fail("\"args\" must be an array, not " + typeOf(v.at("args")));
            c.args = v.at("args");
        }
        return StepAction{std::move(c)};
    }
    if (kind == "type") {
        if (Status s = only({"type"}); !s) return s.error();
        if (!v.is_object()) return r.fail("\"type\" must be an object with \"object\" and \"text\"");
        if (Status s = r.onlyKeys(v, {"object", "text"}, "type"); !s) return s.error();
        if (!v.contains("object")) return r.fail("missing \"object\"");
        if (!v.contains("text")) return r.fail("missing \"text\"");
        auto o = r.text(v.at("object"), "object");
        if (!o) return o.error();
        auto t = r.text(v.at("text"), "text", true);  // typing nothing clears the field
        if (!t) return t.error();
        return StepAction{TypeStep{o.value(), t.value()}};
    }
    if (kind == "dump") {
        if (Status s = only({"dump"}); !s) return s.error();
        auto what = r.text(v, "dump");
        if (!what) return what.error();
        // The error message lists this same array, so a name added here is both accepted and
        // shown.
        static constexpr std::string_view kDumps[] = {"prefs", "ui", "scene", "device", "clock", "ads"};
        bool known = false;
        for (auto d : kDumps) known = known || d == what.value();
        if (!known) return r.fail("\"dump\" must be one of " + quotedList(kDumps) + ", not " + inQuotes(what.value()));
        return StepAction{DumpStep{what.value()}};
    }
    if (kind == "set") {
        if (Status s = only({"set"}); !s) return s.error();
        if (!v.is_object() || v.empty())
            return r.fail("\"set\" must be an object of sections, e.g. {\"device\": {...}}");
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() != "device" && !isServiceSection(it.key()))
                return r.fail("unknown section " + inQuotes(it.key()) + " (known: \"device\", " +
                              quotedList(kServiceSections) + ")");
            // A device section is checked on its own, because running holds service sections only.
            if (it.key() == "device") {
                if (Status s = checkSection(r.where(), it.key(), it.value()); !s) return s.error();
                continue;
            }
            // What the service will see is the section merged so far, so that is what is checked.
            mergeSection(running, it.key(), it.value());
            // A partial section can therefore pass when earlier steps or the file supply the rest,
            // and it fails if the merged whole does not fit together.
            if (Status s = checkServiceSection(r.where(), it.key(), running[it.key()]); !s) return s.error();
        }
        // The step keeps the values as written, not the merged result, so the merge is done again
        // when the step runs.
        return StepAction{SetStep{v}};
    }
    if (kind == "ad") {
        if (Status s = only({"ad"}); !s) return s.error();
        auto a = r.text(v, "ad");
        if (!a) return a.error();
        if (a.value() != "close" && a.value() != "click")
            return r.fail("\"ad\" must be \"close\" or \"click\", not " + inQuotes(a.value()));
        return StepAction{AdStep{a.value()}};
    }
    if (kind == "dialog") {
        if (Status s = only({"dialog"}); !s) return s.error();
        auto b = r.text(v, "dialog");
        if (!b) return b.error();
        return StepAction{DialogStep{b.value()}};
    }
    if (kind == "load") {
        if (Status s = only({"load"}); !s) return s.error();
        if (v.is_string()) {
            if (v.get<std::string>().empty()) return r.fail("\"load\" must not be empty");
            return StepAction{LoadStep{v.get<std::string>()}};
        }
        // An unsigned value too large for int64 turns negative in the conversion and fails the
        // first comparison. The upper bound keeps the cast to int within range.
        if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < 1'000'000)
            return StepAction{LoadStep{static_cast<int>(v.get<std::int64_t>())}};
        return r.fail("\"load\" must be a scene name or a build index (0 or more), not " + v.dump());
    }
    if (kind == "screenshot") {
        if (Status s = only({"screenshot"}); !s) return s.error();
        auto f = r.text(v, "screenshot");
        if (!f) return f.error();
        // The comparison is case-sensitive, so "a.PNG" is refused. So is a bare ".png", which
        // counts as a file name without an extension.
        if (std::filesystem::path(f.value()).extension() != ".png")
            return r.fail("\"screenshot\" must name a .png file, not " + inQuotes(f.value()));
        return StepAction{ScreenshotStep{f.value()}};
    }
    if (kind == "quit") {
        if (Status s = only({"quit"}); !s) return s.error();
        // A JSON number never equals a JSON boolean, so 1 is refused as well as false.
        if (v != json(true)) return r.fail("\"quit\" must be true");
        return StepAction{QuitStep{}};
    }
    if (kind == "move") {
        if (Status s = only({"move", "seconds"}); !s) return s.error();
        // Each axis is checked by itself, so x 1 with y 1 is accepted although that vector is
        // longer than 1.
        auto xy = readXY(r, v, "move", "{\"x\": X, \"y\": Y}", 1, "a number");
        if (!xy) return xy.error();
        // The duration is filled in below, once it has been found and checked.
        MoveStep m{xy.value().x, xy.value().y};
        if (!step.contains("seconds")) return r.fail("missing \"seconds\"");
        auto t = r.seconds(step.at("seconds"), "seconds", kMaxFramedSeconds);
        if (!t) return t.error();
        m.seconds = t.value();
        return StepAction{m};
    }
    if (kind == "jump") {
        if (Status s = only({"jump"}); !s) return s.error();
        if (v != json(true)) return r.fail("\"jump\" must be true");
        return StepAction{JumpStep{}};
    }
    if (kind == "orbit") {
        if (Status s = only({"orbit"}); !s) return s.error();
        // Whole turns in both directions are allowed, from -360 to 360 on each axis.
        auto xy = readXY(r, v, "orbit", "{\"x\": YAW, \"y\": PITCH} (degrees)", 360, "degrees");
        if (!xy) return xy.error();
        return StepAction{OrbitStep{xy.value().x, xy.value().y}};
    }
    return r.fail("unknown step");  // not reached: the caller picked a known kind
}

// Decides which keys count as an action. A new kind needs an entry here and a branch in
// readAction; with the entry alone, its steps fail as "unknown step".
constexpr std::string_view kStepKinds[] = {"run",  "run_until", "expect", "click",      "call", "type",
                                           "background", "dump", "set", "ad", "dialog", "load",
                                           "screenshot", "quit", "move", "jump", "repeat", "orbit"};

// {KEY: VALUE}: whole numbers in int range are ints, other numbers floats,
// strings strings; the store holds nothing else.
Result<std::vector<std::pair<std::string, PrefsSeed>>> readPrefsSeeds(const std::string& at, const json& v) {
    if (!v.is_object()) return Error{at + " must be an object of keys and values, not " + typeOf(v)};
    std::vector<std::pair<std::string, PrefsSeed>> out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string where = at + ": " + inQuotes(it.key());
        if (it.key().empty()) return Error{at + ": a key must not be empty"};
        const json& value = it.value();
        // The way a number is written decides its type: 3 is stored as an int, 3.0 as a float.
        if (value.is_number_integer()) {
            // Unsigned values are compared as unsigned, because 18446744073709551615 read as int64
            // would be -1 and pass. So 2147483647 fits, 2147483648 does not, and negative values
            // go down to -2147483648.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                  : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
            if (!fits) return Error{where + " is " + value.dump() + ", outside the int range of the store"};
            out.emplace_back(it.key(), PrefsSeed{static_cast<int>(value.get<std::int64_t>())});
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            // Tested before the cast, as converting a double beyond the float range is undefined.
            // 1e39 is refused, while 0.7 passes and is rounded to the nearest float.
            if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
                return Error{where + " is " + value.dump() + ", outside the float range of the store"};
            out.emplace_back(it.key(), PrefsSeed{static_cast<float>(d)});
        } else if (value.is_string()) {
            out.emplace_back(it.key(), PrefsSeed{value.get<std::string>()});
        } else {
            return Error{where + " must be an int, a float or a string, not " + typeOf(value)};
        }
    }
    return out;
}

// `running` holds the service sections as merged by the steps so far.
Result<Step> readStep(const std::string& file, const std::string& label, std::size_t index, const json& j,
                      json& running, int depth) {
    const std::string at = file + ": step " + label;
    if (!j.is_object()) return Error{at + ": must be an object such as {\"run\": 1}, not " + typeOf(j)};
    // The action key decides the step; "timeout" only ever rides along.
    std::string kind;
    // The whole object is scanned so that a second action is noticed. This JSON type keeps its
    // keys sorted, so a step with "run" and "click" is reported as having "click" and "run",
    // whatever their order in the file.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool isKind = false;
        for (auto k : kStepKinds) isKind = isKind || k == it.key();
        if (!isKind) continue;
        if (!kind.empty()) return Error{at + ": has two actions, " + inQuotes(kind) + " and " + inQuotes(it.key())};
        kind = it.key();
    }
    if (kind.empty()) {
        std::string first = j.empty() ? std::string() : j.begin().key();
        // "timeout" and "steps" are valid keys that only accompany an action, so a step made of
        // them lacks an action and should not be called unknown.
        if (first.empty() || first == "timeout" || first == "steps")
            return Error{at + ": no action (such as \"run\", \"click\", \"run_until\")"};
        return Error{at + ": unknown step " + inQuotes(first)};
    }
    const FieldReader r = FieldReader::forStep(file, label, kind);
    auto action = kind == "repeat" ? readRepeat(r, file, label, index, j, running, depth) : readAction(r, kind, j, running);
    if (!action) return action.error();
    // The step also keeps its source JSON next to the parsed action.
    return Step{index, label, kind, std::move(action.value()), j};
}

}  // namespace

// The file name serves the messages and the base folder of a relative data_dir; the text itself
// comes from the caller, so nothing is opened here.
Result<Scenario> parseScenario(std::string_view text, const std::string& file) {
    auto parsed = parseJsonText(text, file);
    if (!parsed) return parsed.error();
    const json& j = parsed.value();
    if (!j.is_object()) return Error{file + ": a scenario must be a JSON object, not " + typeOf(j)};

    Scenario sc;
    sc.file = file;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        const std::string at = file + ": " + inQuotes(key);
        if (key == "device") {
            if (Status s = checkSection(file, key, v); !s) return s.error();
            sc.device = v;
        } else if (isServiceSection(key)) {
            if (Status s = checkSection(file, key, v); !s) return s.error();
            sc.services[key] = v;
        } else if (key == "seed") {
            // The seed may use the whole unsigned 64-bit range; negative numbers and fractions are
            // refused.
            if (!v.is_number_unsigned()) return Error{at + " must be a whole number 0 or more, not " + v.dump()};
            sc.seed = v.get<std::uint64_t>();
        } else if (key == "fps") {
            if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > kMaxFps)
                return Error{at + " must be a whole number from 1 to " + std::to_string(kMaxFps) + ", not " + v.dump()};
            sc.fps = static_cast<int>(v.get<std::int64_t>());
        } else if (key == "data_dir") {
            if (!v.is_string() || v.get<std::string>().empty()) return Error{at + " must be a folder path string"};
            std::filesystem::path p = v.get<std::string>();
            // A relative folder is taken from the scenario's own place: "save" in qa/a.json means
            // qa/save. If the file name has no folder part, the path stays relative to the working
            // directory.
            sc.dataDir = p.is_absolute() ? p : folder / p;
        } else if (key == "start_time") {
            auto cs = clockStartFromJson(v);
            if (!cs) return Error{at + ": " + cs.error().message};
            sc.startTime = cs.value();
        } else if (key == "prefs") {
            auto seeds = readPrefsSeeds(at, v);
            if (!seeds) return seeds.error();
            sc.prefs = std::move(seeds.value());
        } else if (key == "steps") {
            // Only the shape is checked in this loop. The steps are read after it, when the
            // service sections are complete.
            if (!v.is_array()) return Error{at + " must be an array of steps, not " + typeOf(v)};
        } else {
            // This list only feeds the message; the branches above decide what is accepted, so a
            // new key has to be added in both places.
            static constexpr std::string_view kKeys[] = {"device", "seed",          "fps",       "data_dir", "start_time",
                                                         "prefs",  "steps",         "remote_config", "analytics",
                                                         "network", "geo",          "review",    "ads"};
            return Error{file + ": unknown key " + inQuotes(key) + " (known: " + quotedList(kKeys) + ")"};
        }
    }
    // Steps last: a "set" is checked against the sections as the file gave them.
    if (j.contains("steps")) {
        // A copy, so the merges made while checking "set" steps leave the scenario's own starting
        // sections as the file gave them.
        json running = sc.services;
        const json& steps = j.at("steps");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Top-level steps are labelled by position, starting from "0", and begin at repeat
            // depth 0.
            auto step = readStep(file, std::to_string(i), i, steps[i], running, 0);
            if (!step) return step.error();
            sc.steps.push_back(std::move(step.value()));
        }
    }
    return sc;
}

// The path is passed on as the file name, so messages show it and a relative data_dir is resolved
// beside the scenario. A file that can't be read gives the reader's error unchanged.
Result<Scenario> loadScenario(const std::filesystem::path& path) {
    auto text = readTextFile(path);
    if (!text) return text.error();
    return parseScenario(text.value(), path.string());
}

}  // namespace parkour::app
