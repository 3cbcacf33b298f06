#include "app/step_runner.hpp"

#include "app/field_reader.hpp"
#include "app/interrupt.hpp"
#include "engine/world/world.hpp"

namespace parkour::app {

Stop StepRunner::failed(const Step& s, const std::string& what, RunStatus status) const {
    return Stop{status, where(s).fail(what).message};
}

FieldReader StepRunner::where(const Step& s) const { return FieldReader::forStep(file_, s.label, s.kind, roundText()); }

// Walks the stack from its top, so the innermost repeat comes first: round 2 of 3 outside and
// round 1 of 5 inside gives ", round 1 of 5, round 2 of 3". Outside a repeat the text is empty.
std::string StepRunner::roundText() const {
    std::string out;
    for (auto it = rounds_.rbegin(); it != rounds_.rend(); ++it)
        out += ", round " + std::to_string(it->first) + " of " + std::to_string(it->second);
    return out;
}

std::optional<Stop> StepRunner::run(const Step& step) {
    std::optional<Stop> stop = step.type->run(*this, step);
    // A scene that failed to load during the step (asked for by it or by the
    // game) says which step was running.
    if (stop && stop->status == RunStatus::LoadFailed) stop->message = failed(step, stop->message).message;
    journalStep(step, stop);
    // Frames look for a signal and a failed journal write at their end; steps
    // that run none (a call, a dump, a repeat of them) look here, so no
    // scenario outlasts a SIGTERM or writes on into a full disk.
    (void)ctx_.journal().flush();
    if (stop) return stop;
    if (int sig = pendingInterrupt())
        return Stop{RunStatus::Interrupted, failed(step, "stopped by signal " + std::to_string(sig) + " after the step").message,
                    sig};
    if (const auto& lost = ctx_.journal().writeError()) return Stop{RunStatus::SaveFailed, "saved data was lost: " + lost->message};
    return std::nullopt;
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

}  // namespace parkour::app
