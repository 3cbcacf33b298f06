#include "app/step_runner.hpp"

#include "app/condition_check.hpp"
#include "app/json_text.hpp"
#include "app/scene_services.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/ui_dump.hpp"

namespace parkour::app {

namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

engine::ojson prefsSnapshot(const engine::PrefsStore& prefs) {
    engine::ojson out = engine::ojson::object();
    for (const auto& [key, value] : prefs.snapshot()) {
        if (auto* i = std::get_if<int>(&value))
            out[key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            out[key] = static_cast<double>(*f);
        else if (auto* s = std::get_if<std::string>(&value))
            out[key] = *s;
        else
            out[key] = nullptr;
    }
    return out;
}

// Pre-order over every object of the loaded scenes, scene order first: the
// order a scene file lists its objects in.
engine::Component* firstEnabledOfType(engine::World& world, const engine::TypeInfo& type) {
    std::vector<engine::GameObject*> stack;
    auto roots = world.rootObjects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed()) continue;
        for (const auto& c : o->components())
            if (!c->destroyed() && c->isActiveAndEnabled() && type.isInstance(*c)) return c.get();
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

}  // namespace

Stop StepRunner::failed(const Step& s, const std::string& what) const {
    return Stop{RunStatus::Failed,
                file_ + ": step " + std::to_string(s.index) + " (" + inQuotes(s.kind) + "): " + what};
}

std::optional<Stop> StepRunner::run(const Step& step) {
    return std::visit([&](const auto& action) { return run(step, action); }, step.action);
}

std::optional<Stop> StepRunner::run(const Step&, const RunStep& a) {
    const engine::Time::Ticks since = ctx_.realTicks();
    while (!ctx_.covered(since, a.seconds))
        if (auto stop = ctx_.frame()) return stop;
    return std::nullopt;
}

std::optional<Stop> StepRunner::run(const Step& s, const RunUntilStep& a) {
    ConditionCheck cond(ctx_, a.condition);
    if (cond.holds()) return std::nullopt;
    const engine::Time::Ticks since = ctx_.realTicks();
    while (!ctx_.covered(since, a.timeout)) {
        if (auto stop = ctx_.frame()) return stop;
        if (cond.holds()) return std::nullopt;
    }
    Stop stop = failed(s, a.condition.describe() + " did not hold within " + numberText(a.timeout) + " s (" +
                              cond.currentState() + ")");
    stop.status = RunStatus::Timeout;
    return stop;
}

std::optional<Stop> StepRunner::run(const Step& s, const ClickStep& a) {
    engine::GameObject* o = ctx_.world().find(a.path);
    if (!o) return failed(s, "no object " + inQuotes(a.path));
    auto* button = o->getComponent<engine::Button>();
    if (!button) return failed(s, inQuotes(a.path) + " has no Button");
    if (engine::Status st = button->press(); !st) return failed(s, inQuotes(a.path) + ": " + st.error().message);
    return ctx_.check();
}

std::optional<Stop> StepRunner::run(const Step& s, const CallStep& a) {
    engine::World& w = ctx_.world();
    const engine::TypeInfo* type = w.types().find(a.component);
    if (!type) return failed(s, "no component type " + inQuotes(a.component) + " is registered");
    engine::Component* target = nullptr;
    if (a.object) {
        engine::GameObject* o = w.find(*a.object);
        if (!o) return failed(s, "no object " + inQuotes(*a.object));
        target = w.types().findComponent(*o, a.component);
        if (!target) return failed(s, inQuotes(*a.object) + " has no " + a.component);
    } else {
        target = firstEnabledOfType(w, *type);
        if (!target) return failed(s, "no enabled " + a.component + " in the loaded scenes");
    }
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
    engine::World& w = ctx_.world();
    w.journal().record("run", {{"event", "pause"}});
    w.setApplicationPaused(true);
    ctx_.clock().away(a.seconds);
    w.advanceRealTime(a.seconds);
    w.journal().record("run", {{"event", "resume"}, {"away", a.seconds}});
    w.setApplicationPaused(false);
    return ctx_.check();
}

std::optional<Stop> StepRunner::run(const Step&, const DumpStep& a) {
    engine::World& w = ctx_.world();
    engine::ojson snapshot;
    if (a.what == "prefs")
        snapshot = prefsSnapshot(w.prefs());
    else if (a.what == "ui")
        snapshot = engine::dumpUi(w);
    else
        snapshot = sceneSnapshot(w);
    w.journal().record("dump", {{"what", a.what}, {"snapshot", std::move(snapshot)}});
    return std::nullopt;
}

std::optional<Stop> StepRunner::run(const Step& s, const SetStep& a) {
    engine::World& w = ctx_.world();
    const std::string where = file_ + ": step " + std::to_string(s.index) + " (\"set\")";
    for (auto it = a.sections.begin(); it != a.sections.end(); ++it) {
        if (it.key() == "device") {
            if (engine::Status st = w.device().apply(it.value(), where + ": \"device\""); !st)
                return Stop{RunStatus::Failed, st.error().message};
            continue;
        }
        if (it.key() == "network")
            if (engine::Status st = w.device().apply(nlohmann::json{{"network", it.value()}}, where); !st)
                return Stop{RunStatus::Failed, st.error().message};
        mergeSection(ctx_.services(), it.key(), it.value());
    }
    return std::nullopt;
}

std::optional<Stop> StepRunner::run(const Step& s, const AdStep&) {
    return failed(s, "no ad is showing (this build has no ad layer)");
}

std::optional<Stop> StepRunner::run(const Step& s, const DialogStep& a) {
    return failed(s, "no dialog is showing to press " + inQuotes(a.button) + " on (this build has no dialog layer)");
}

std::optional<Stop> StepRunner::run(const Step&, const LoadStep& a) {
    auto& scenes = ctx_.world().scenes();
    // A refused request reports itself through the load-error hook; the
    // switch itself happens at the end of the next frame, as in the game.
    if (const auto* name = std::get_if<std::string>(&a.scene))
        (void)scenes.loadScene(*name);
    else
        (void)scenes.loadScene(std::get<int>(a.scene));
    if (auto stop = ctx_.check()) return stop;
    return ctx_.frame();
}

std::optional<Stop> StepRunner::run(const Step&, const QuitStep&) { return Stop{RunStatus::Quit, "the scenario quit"}; }

}  // namespace parkour::app
