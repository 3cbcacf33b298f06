/*
 * Turns a scenario's JSON text into a checked Scenario, or into an Error for the first problem
 * met. parseScenario walks the top-level keys, checks and stores each value, and reads the steps
 * after that. readStep finds a step's entry in the step table and lets that entry read the fields;
 * for nested steps the entry can call back into readSteps, which calls readStep again. One
 * `running` JSON object is passed by reference through all of them, so a step sees the sections as
 * earlier steps left them.
 */
#include "app/scenario.hpp"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/field_reader.hpp"
#include "app/json_text.hpp"
#include "engine/core/file_name.hpp"
#include "engine/platform/device_profile.hpp"

namespace parkour::app {

using engine::Error;
using engine::Result;
using engine::Status;
using nlohmann::json;

namespace {

std::string typeOf(const json& j) { return j.type_name(); }

// A device or network value is tried out on a throwaway default profile: only the Status counts,
// and the profile itself is dropped.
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
        // applyJson takes a profile object, so the bare string is wrapped as {"network": value}
        // first.
        return scratch.applyJson(json{{"network", value}}, where);
    }
    return checkServiceSection(where, name, value);
}

// Declared ahead because readSteps and readStep call each other.
Result<Step> readStep(const std::string& file, const std::string& label, std::size_t index, const json& j,
                      json& running, int depth);

// The steps inside a step (a repeat's), labelled "LABEL.0", "LABEL.1", ...
Result<std::vector<Step>> readSteps(const std::string& file, const std::string& label, std::size_t index,
                                    const json& steps, json& running, int depth) {
    std::vector<Step> out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Only the label grows with nesting; the index stays that of the enclosing top-level step.
        // The second step inside step 3's repeat has label "3.1" and index 3.
        ENGINE_TRY_VALUE(step, readStep(file, label + "." + std::to_string(i), index, steps[i], running, depth));
        out.push_back(std::move(step));
    }
    return out;
}

// {KEY: VALUE}: whole numbers in int range are ints, other numbers floats,
// strings strings; the store holds nothing else.
Result<std::vector<std::pair<std::string, PrefsSeed>>> readPrefsSeeds(const std::string& at, const json& v) {
    if (!v.is_object()) return Error{at + " must be an object of keys and values, not " + typeOf(v)};
    std::vector<std::pair<std::string, PrefsSeed>> out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string where = at + ": " + inQuotes(it.key());
        if (it.key().empty()) return Error{at + ": a key must not be empty"};
        const json& value = it.value();
        if (value.is_number_integer()) {
            // is_number_integer also holds for unsigned values, which are compared as such: read
            // as a signed 64-bit number, 18446744073709551615 would turn into -1 and pass.
            // 2147483647 fits, 2147483648 does not.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                  : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
            if (!fits) return Error{where + " is " + value.dump() + ", outside the int range of the store"};
            out.emplace_back(it.key(), PrefsSeed{static_cast<int>(value.get<std::int64_t>())});
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            // Checked before the cast, since a double beyond float's range has no defined float
            // value: 1e39 is refused, while 0.1 is only rounded. A number written 1.0 also comes
            // here and is stored as a float.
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
    const StepKind* type = nullptr;
    // All keys are looked at, even after a match, so that a step with two actions is refused
    // instead of one winning silently.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const StepKind* k = findStepKind(it.key());
        if (!k) continue;
        if (type) return Error{at + ": has two actions, " + inQuotes(type->name) + " and " + inQuotes(it.key())};
        type = k;
    }
    if (!type) {
        // nlohmann::json keeps keys sorted, so this is the first key by name, not by place in the
        // file: {"wait": 1, "clik": "x"} would report "clik". "timeout" and "steps" are no
        // actions, so they get the "no action" message instead.
        std::string first = j.empty() ? std::string() : j.begin().key();
        if (first.empty() || first == "timeout" || first == "steps")
            return Error{at + ": no action (such as \"run\", \"click\", \"run_until\")"};
        return Error{at + ": unknown step " + inQuotes(first) + " (known: " + stepKindNames() + ")"};
    }
    const std::string kind(type->name);
    const FieldReader r = FieldReader::forStep(file, label, kind);
    // The lambda lets the table entry read nested steps without knowing the file or label. Depth
    // is 0 for the file's own steps and one more for each level inside. The lambda captures by
    // reference, so it must not be kept after this call returns.
    StepReading in{r, j, j.at(kind), running, depth, [&](const json& inner) {
                       return readSteps(file, label, index, inner, running, depth + 1);
                   }};
    ENGINE_TRY_VALUE(action, type->read(in));
    return Step{index, label, kind, std::move(action), j, type};
}

}  // namespace

Result<Scenario> parseScenario(std::string_view text, const std::string& file) {
    ENGINE_TRY_VALUE(parsed, parseJsonText(text, file));
    const json& j = parsed;
    if (!j.is_object()) return Error{file + ": a scenario must be a JSON object, not " + typeOf(j)};

    Scenario sc;
    sc.file = file;
    // For "qa/a.json" this is "qa", so a data_dir of "saves" becomes "qa/saves". A bare file name
    // has an empty parent, and the path then stays relative to the working directory.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        const std::string at = file + ": " + inQuotes(key);
        if (key == "device") {
            ENGINE_TRY(checkSection(file, key, v));
            sc.device = v;
        } else if (isServiceSection(key)) {
            ENGINE_TRY(checkSection(file, key, v));
            sc.services[key] = v;
        } else if (key == "seed") {
            // The parser marks whole numbers without a minus sign as unsigned, so this one test
            // refuses -1, 1.5 and 5.0 alike.
            if (!v.is_number_unsigned()) return Error{at + " must be a whole number 0 or more, not " + v.dump()};
            sc.seed = v.get<std::uint64_t>();
        } else if (key == "fps") {
            // The type test comes first because get would throw on a string. A number too large
            // for int64 wraps to a negative one and so fails the lower bound.
            if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > kMaxFps)
                return Error{at + " must be a whole number from 1 to " + std::to_string(kMaxFps) + ", not " + v.dump()};
            sc.fps = static_cast<int>(v.get<std::int64_t>());
        } else if (key == "data_dir") {
            if (!v.is_string() || v.get<std::string>().empty()) return Error{at + " must be a folder path string"};
            if (engine::Status name = engine::checkFileName(v.get<std::string>()); !name)
                return Error{at + ": " + name.error().message};
            std::filesystem::path p = v.get<std::string>();
            sc.dataDir = p.is_absolute() ? p : folder / p;
        } else if (key == "start_time") {
            auto cs = clockStartFromJson(v);
            if (!cs) return Error{at + ": " + cs.error().message};
            sc.startTime = cs.value();
        } else if (key == "prefs") {
            ENGINE_TRY_VALUE(seeds, readPrefsSeeds(at, v));
            sc.prefs = std::move(seeds);
        } else if (key == "steps") {
            if (!v.is_array()) return Error{at + " must be an array of steps, not " + typeOf(v)};
        } else {
            // This list only feeds the message. A new key needs its own branch above as well as an
            // entry here.
            static constexpr std::string_view kKeys[] = {"device", "seed",          "fps",       "data_dir", "start_time",
                                                         "prefs",  "steps",         "remote_config", "analytics",
                                                         "network", "geo",          "review",    "ads"};
            return Error{file + ": unknown key " + inQuotes(key) + " (known: " + quotedList(kKeys) + ")"};
        }
    }
    // Steps last: a "set" is checked against the sections as the file gave them.
    if (j.contains("steps")) {
        // A copy, so that what the steps merge into it leaves sc.services as the file gave it.
        json running = sc.services;
        const json& steps = j.at("steps");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            ENGINE_TRY_VALUE(step, readStep(file, std::to_string(i), i, steps[i], running, 0));
            sc.steps.push_back(std::move(step));
        }
    }
    return sc;
}

Result<Scenario> loadScenario(const std::filesystem::path& path) {
    ENGINE_TRY_VALUE(text, readTextFile(path));
    // The path serves twice: as the prefix of error messages and as the base for a relative
    // data_dir.
    return parseScenario(text, path.string());
}

}  // namespace parkour::app
