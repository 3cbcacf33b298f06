/*
 * Condenses a run's journal into a short text. Each journal line is passed to add(), which updates
 * counters and a few short strings by the line's kind; print() then writes them out together with
 * how the run ended. The helpers at the top tolerate missing or mistyped fields, so an odd line
 * gives a placeholder instead of an exception.
 */
#include "app/run_summary.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>

namespace parkour::app {

namespace {

// An empty string stands for a missing key or a value that is not a string.
std::string str(const engine::ojson& line, const char* key) {
    auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Three decimals, so 12.34567 reads "12.346"; a missing or non-numeric value reads "0.000".
std::string seconds(const engine::ojson& line, const char* key) {
    auto it = line.find(key);
    double v = it != line.end() && it->is_number() ? it->get<double>() : 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string frameOf(const engine::ojson& line) {
    auto it = line.find("frame");
    return it != line.end() ? it->dump() : "?";
}

// Long log lines (stack traces, dumps) would drown the summary.
std::string shorten(std::string s) {
    // The text is cut at the first line break before its length is measured, so a long trace with
    // a short first line keeps that whole line.
    if (auto nl = s.find('\n'); nl != std::string::npos) s = s.substr(0, nl) + " ...";
    // 157 characters plus the three dots make exactly 160.
    if (s.size() > 160) s = s.substr(0, 157) + "...";
    return s;
}

}  // namespace

// Lines of every kind count towards the total and the per-kind counts. Filtered log lines stop
// there and do not add to the warnings or errors.
void RunTally::add(const engine::ojson& line) {
    ++lines_;
    const std::string kind = str(line, "kind");
    ++kinds_[kind];
    if (kind == "scene" && str(line, "event") == "loaded") {
        scenes_.push_back(str(line, "name") + " (frame " + frameOf(line) + ", t " + seconds(line, "t") + " s, rt " +
                          seconds(line, "rt") + " s)");
    } else if (kind == "log" && !line.contains("filtered")) {
        const std::string level = str(line, "level");
        // Plain log lines are no problem; of the other levels, "warning" counts as a warning and
        // the rest as errors.
        if (level == "log") return;
        (level == "warning" ? warnings_ : errors_)++;
        // Only the first ten texts are kept, while the counters go on, so print() can tell how
        // many were left out.
        if (problems_.size() < kMaxProblems)
            problems_.push_back(level + " at frame " + frameOf(line) + ": " + shorten(str(line, "text")));
    } else if (kind == "prefs") {
        const std::string op = str(line, "op");
        if (op == "save")
            ++saves_;
        else if (op == "set")
            prefs_[str(line, "key")] = line.contains("value") ? shorten(line["value"].dump()) : "?";
        else if (op == "delete")
            prefs_[str(line, "key")] = "(deleted)";
    }
}

void RunTally::print(std::ostream& out, const RunEnd& end) const {
    out << "run summary\n";
    out << "  scenes loaded:" << (scenes_.empty() ? " none" : "") << "\n";
    for (const auto& s : scenes_) out << "    " << s << "\n";
    out << "  journal: " << lines_ << " lines";
    // The first kind opens the bracket and later ones follow a comma, as in "12 lines (log 8,
    // prefs 4)".
    const char* sep = " (";
    for (const auto& [k, n] : kinds_) {
        out << sep << k << " " << n;
        sep = ", ";
    }
    out << (kinds_.empty() ? "" : ")") << "\n";
    out << "  warnings: " << warnings_ << ", errors: " << errors_ << "\n";
    for (const auto& p : problems_) out << "    " << p << "\n";
    // With 9 warnings and 4 errors, ten texts are listed and this prints "... and 3 more".
    if (warnings_ + errors_ > static_cast<int>(problems_.size()))
        out << "    ... and " << (warnings_ + errors_ - static_cast<int>(problems_.size())) << " more\n";
    // Keys are distinct: setting one key five times counts as one key, shown with its last value.
    out << "  prefs written: " << prefs_.size() << " keys, " << saves_ << " saves\n";
    for (const auto& [k, v] : prefs_) out << "    " << k << " = " << v << "\n";
    out << "  final scene: " << (end.finalScene.empty() ? "(none)" : end.finalScene) << "\n";
    out << "  status: " << runStatusName(end.status) << ", exit " << end.exitCode << "\n";
    if (!end.message.empty()) out << "  " << end.message << "\n";
}

}  // namespace parkour::app
