#include "app/scenario.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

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
constexpr double kMaxBackgroundSeconds = 366.0 * 86400.0;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string typeOf(const json& j) { return j.type_name(); }

bool isSection(std::string_view key) {
    for (auto s : kServiceSections)
        if (s == key) return true;
    return false;
}

// Problems found inside one step or top-level key, before the prefix naming
// where they are is added.
class StepReader {
public:
    StepReader(const std::string& file, std::size_t index, std::string kind)
        : file_(file), index_(index), kind_(std::move(kind)) {}

    Error fail(const std::string& what) const {
        return Error{file_ + ": step " + std::to_string(index_) + " (" + inQuotes(kind_) + "): " + what};
    }
    const std::string& file() const { return file_; }
    std::string where() const { return file_ + ": step " + std::to_string(index_) + " (" + inQuotes(kind_) + ")"; }

    Result<double> seconds(const json& j, const std::string& field, double max) const {
        if (!j.is_number()) return fail(inQuotes(field) + " must be a number of seconds, not " + typeOf(j));
        double v = j.get<double>();
        if (!std::isfinite(v)) return fail(inQuotes(field) + " must be a finite number of seconds");
        if (v < 0) return fail(inQuotes(field) + " must not be negative (got " + numberText(v) + ")");
        if (v > max)
            return fail(inQuotes(field) + " is " + numberText(v) + " s, more than the " + numberText(max) +
                        " s a step may take");
        return v;
    }
    Result<std::string> text(const json& j, const std::string& field, bool allowEmpty = false) const {
        if (!j.is_string()) return fail(inQuotes(field) + " must be a string, not " + typeOf(j));
        std::string s = j.get<std::string>();
        if (s.empty() && !allowEmpty) return fail(inQuotes(field) + " must not be empty");
        return s;
    }
    // Every key of `o` must be in `allowed`.
    Status onlyKeys(const json& o, std::initializer_list<std::string_view> allowed, const std::string& inside) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (auto a : allowed) known = known || a == it.key();
            if (!known) {
                std::string list;
                for (auto a : allowed) list += (list.empty() ? "" : ", ") + inQuotes(a);
                return fail("unknown key " + inQuotes(it.key()) + (inside.empty() ? "" : " in " + inQuotes(inside)) +
                            " (known: " + list + ")");
            }
        }
        return {};
    }

private:
    const std::string& file_;
    std::size_t index_;
    std::string kind_;
};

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
        return scratch.applyJson(json{{"network", value}}, where);
    }
    if (!value.is_object()) return Error{where + ": " + inQuotes(name) + " must be an object, not " + typeOf(value)};
    return {};
}

Result<Condition> readCondition(const StepReader& r, const json& j) {
    if (!j.is_object() || j.size() != 1)
        return r.fail(
            "the condition must be an object with one of \"scene\", \"active\", \"inactive\", \"log\", \"journal\"");
    static const std::pair<std::string_view, Condition::Kind> kinds[] = {
        {"scene", Condition::Kind::Scene},       {"active", Condition::Kind::Active},
        {"inactive", Condition::Kind::Inactive}, {"log", Condition::Kind::Log},
        {"journal", Condition::Kind::Journal},
    };
    const std::string& key = j.begin().key();
    for (auto& [name, kind] : kinds) {
        if (name != key) continue;
        auto v = r.text(j.begin().value(), key);
        if (!v) return v.error();
        return Condition{kind, v.value()};
    }
    return r.fail("unknown condition " + inQuotes(key) +
                  " (known: \"scene\", \"active\", \"inactive\", \"log\", \"journal\")");
}

Result<StepAction> readAction(const StepReader& r, const std::string& kind, const json& step) {
    const json& v = step.at(kind);
    auto only = [&](std::initializer_list<std::string_view> keys) { return r.onlyKeys(step, keys, ""); };

    if (kind == "run" || kind == "background") {
        if (Status s = only({kind}); !s) return s.error();
        auto secs = r.seconds(v, kind, kind == "run" ? kMaxFramedSeconds : kMaxBackgroundSeconds);
        if (!secs) return secs.error();
        if (kind == "run") return StepAction{RunStep{secs.value()}};
        return StepAction{BackgroundStep{secs.value()}};
    }
    if (kind == "run_until") {
        if (Status s = only({"run_until", "timeout"}); !s) return s.error();
        auto cond = readCondition(r, v);
        if (!cond) return cond.error();
        if (!step.contains("timeout")) return r.fail("missing \"timeout\"");
        auto t = r.seconds(step.at("timeout"), "timeout", kMaxFramedSeconds);
        if (!t) return t.error();
        return StepAction{RunUntilStep{cond.value(), t.value()}};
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
        if (what.value() != "prefs" && what.value() != "ui" && what.value() != "scene")
            return r.fail("\"dump\" must be \"prefs\", \"ui\" or \"scene\", not " + inQuotes(what.value()));
        return StepAction{DumpStep{what.value()}};
    }
    if (kind == "set") {
        if (Status s = only({"set"}); !s) return s.error();
        if (!v.is_object() || v.empty())
            return r.fail("\"set\" must be an object of sections, e.g. {\"device\": {...}}");
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() != "device" && !isSection(it.key()))
                return r.fail("unknown section " + inQuotes(it.key()) +
                              " (known: \"device\", \"remote_config\", \"analytics\", \"network\", \"geo\", "
                              "\"review\", \"ads\")");
            if (Status s = checkSection(r.where(), it.key(), it.value()); !s) return s.error();
        }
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
        if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < 1'000'000)
            return StepAction{LoadStep{static_cast<int>(v.get<std::int64_t>())}};
        return r.fail("\"load\" must be a scene name or a build index (0 or more), not " + v.dump());
    }
    if (kind == "quit") {
        if (Status s = only({"quit"}); !s) return s.error();
        if (v != json(true)) return r.fail("\"quit\" must be true");
        return StepAction{QuitStep{}};
    }
    return r.fail("unknown step");  // not reached: the caller picked a known kind
}

constexpr std::string_view kStepKinds[] = {"run",  "run_until", "click", "call",   "type", "background",
                                           "dump", "set",       "ad",    "dialog", "load", "quit"};

Result<Step> readStep(const std::string& file, std::size_t index, const json& j) {
    const std::string at = file + ": step " + std::to_string(index);
    if (!j.is_object()) return Error{at + ": must be an object such as {\"run\": 1}, not " + typeOf(j)};
    // The action key decides the step; "timeout" only ever rides along.
    std::string kind;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool isKind = false;
        for (auto k : kStepKinds) isKind = isKind || k == it.key();
        if (!isKind) continue;
        if (!kind.empty()) return Error{at + ": has two actions, " + inQuotes(kind) + " and " + inQuotes(it.key())};
        kind = it.key();
    }
    if (kind.empty()) {
        std::string first = j.empty() ? std::string() : j.begin().key();
        if (first.empty() || first == "timeout")
            return Error{at + ": no action (such as \"run\", \"click\", \"run_until\")"};
        return Error{at + ": unknown step " + inQuotes(first)};
    }
    StepReader r(file, index, kind);
    auto action = readAction(r, kind, j);
    if (!action) return action.error();
    return Step{index, kind, std::move(action.value())};
}

}  // namespace

std::string Condition::describe() const {
    static const char* names[] = {"scene", "active", "inactive", "log", "journal"};
    return json{{names[static_cast<int>(kind)], value}}.dump();
}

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
        } else if (isSection(key)) {
            if (Status s = checkSection(file, key, v); !s) return s.error();
            sc.services[key] = v;
        } else if (key == "seed") {
            if (!v.is_number_unsigned()) return Error{at + " must be a whole number 0 or more, not " + v.dump()};
            sc.seed = v.get<std::uint64_t>();
        } else if (key == "fps") {
            if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > kMaxFps)
                return Error{at + " must be a whole number from 1 to " + std::to_string(kMaxFps) + ", not " + v.dump()};
            sc.fps = static_cast<int>(v.get<std::int64_t>());
        } else if (key == "data_dir") {
            if (!v.is_string() || v.get<std::string>().empty()) return Error{at + " must be a folder path string"};
            std::filesystem::path p = v.get<std::string>();
            sc.dataDir = p.is_absolute() ? p : folder / p;
        } else if (key == "start_time") {
            auto cs = clockStartFromJson(v);
            if (!cs) return Error{at + ": " + cs.error().message};
            sc.startTime = cs.value();
        } else if (key == "steps") {
            if (!v.is_array()) return Error{at + " must be an array of steps, not " + typeOf(v)};
            for (std::size_t i = 0; i < v.size(); ++i) {
                auto step = readStep(file, i, v[i]);
                if (!step) return step.error();
                sc.steps.push_back(std::move(step.value()));
            }
        } else {
            return Error{file + ": unknown key " + inQuotes(key) +
                         " (known: \"device\", \"seed\", \"fps\", \"data_dir\", \"start_time\", \"steps\", "
                         "\"remote_config\", \"analytics\", \"network\", \"geo\", \"review\", \"ads\")"};
        }
    }
    return sc;
}

Result<Scenario> loadScenario(const std::filesystem::path& path) {
    auto text = readTextFile(path);
    if (!text) return text.error();
    return parseScenario(text.value(), path.string());
}

void mergeSection(json& sections, const std::string& name, const json& value) {
    if (value.is_object() && sections.contains(name) && sections[name].is_object())
        sections[name].merge_patch(value);
    else
        sections[name] = value;
}

}  // namespace parkour::app
