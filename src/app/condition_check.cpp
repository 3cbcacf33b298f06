#include "app/condition_check.hpp"

#include "engine/world/world.hpp"

namespace parkour::app {

ConditionCheck::ConditionCheck(RunContext& ctx, const Condition& condition)
    : ctx_(ctx), condition_(condition), journalCursor_(ctx.journal().size()) {
    if (condition_.kind == Condition::Kind::Log) ctx_.logWatch().begin(condition_.value);
}

ConditionCheck::~ConditionCheck() {
    if (condition_.kind == Condition::Kind::Log) ctx_.logWatch().end();
}

bool ConditionCheck::holds() {
    engine::World& w = ctx_.world();
    switch (condition_.kind) {
        case Condition::Kind::Scene: return w.scenes().activeScene().name == condition_.value;
        case Condition::Kind::Active: {
            engine::GameObject* o = w.find(condition_.value);
            return o && o->activeInHierarchy() && !o->destroyed();
        }
        case Condition::Kind::Inactive: {
            engine::GameObject* o = w.find(condition_.value);
            return !o || !o->activeInHierarchy() || o->destroyed();
        }
        case Condition::Kind::Log: return ctx_.logWatch().seen();
        case Condition::Kind::Journal:
            // Only lines not looked at yet: a long wait stays linear in the journal.
            if (!journalSeen_) journalSeen_ = ctx_.journal().hasKindSince(condition_.value, journalCursor_);
            journalCursor_ = ctx_.journal().size();
            return journalSeen_;
    }
    return false;
}

std::string ConditionCheck::currentState() const {
    engine::World& w = ctx_.world();
    switch (condition_.kind) {
        case Condition::Kind::Scene: {
            const std::string& name = w.scenes().activeScene().name;
            return name.empty() ? "no scene is active" : "the active scene is \"" + name + "\"";
        }
        case Condition::Kind::Active: {
            engine::GameObject* o = w.find(condition_.value);
            return o ? "the object is inactive" : "no such object";
        }
        case Condition::Kind::Inactive: return "the object is still active";
        case Condition::Kind::Log: return "no such line was logged";
        case Condition::Kind::Journal: return "no such line was journaled";
    }
    return {};
}

}  // namespace parkour::app
