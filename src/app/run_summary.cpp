#include "app/run_summary.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>

namespace parkour::app {

namespace {

std::string str(const engine::ojson& line, const char* key) {
    auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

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
    if (auto nl = s.find('\n'); nl != std::string::npos) s = s.substr(0, nl) + " ...";
    if (s.size() > 160) s = s.substr(0, 157) + "...";
    return s;
}

}  // namespace

void printSummary(std::ostream& out, const std::vector<engine::ojson>& journal, const RunEnd& end) {
    std::map<std::string, int> kinds;
    std::vector<std::string> scenes, problems;
    int warnings = 0, errors = 0, saves = 0;
    std::map<std::string, std::string> prefs;  // key -> last value written ("deleted" for deletes)
    constexpr std::size_t kMaxProblems = 10;

    for (const auto& line : journal) {
        const std::string kind = str(line, "kind");
        ++kinds[kind];
        if (kind == "scene" && str(line, "event") == "loaded") {
            scenes.push_back(str(line, "name") + " (frame " + frameOf(line) + ", t " + seconds(line, "t") + " s, rt " +
                             seconds(line, "rt") + " s)");
        } else if (kind == "log" && !line.contains("filtered")) {
            const std::string level = str(line, "level");
            if (level == "log") continue;
            (level == "warning" ? warnings : errors)++;
            if (problems.size() < kMaxProblems)
                problems.push_back(level + " at frame " + frameOf(line) + ": " + shorten(str(line, "text")));
        } else if (kind == "prefs") {
            const std::string op = str(line, "op");
            if (op == "save")
                ++saves;
            else if (op == "set")
                prefs[str(line, "key")] = line.contains("value") ? line["value"].dump() : "?";
            else if (op == "delete")
                prefs[str(line, "key")] = "(deleted)";
        }
    }

    out << "run summary\n";
    out << "  scenes loaded:" << (scenes.empty() ? " none" : "") << "\n";
    for (const auto& s : scenes) out << "    " << s << "\n";
    out << "  journal: " << journal.size() << " lines";
    const char* sep = " (";
    for (const auto& [k, n] : kinds) {
        out << sep << k << " " << n;
        sep = ", ";
    }
    out << (kinds.empty() ? "" : ")") << "\n";
    out << "  warnings: " << warnings << ", errors: " << errors << "\n";
    for (const auto& p : problems) out << "    " << p << "\n";
    if (warnings + errors > static_cast<int>(problems.size()))
        out << "    ... and " << (warnings + errors - static_cast<int>(problems.size())) << " more\n";
    out << "  prefs written: " << prefs.size() << " keys, " << saves << " saves\n";
    for (const auto& [k, v] : prefs) out << "    " << k << " = " << shorten(v) << "\n";
    out << "  final scene: " << (end.finalScene.empty() ? "(none)" : end.finalScene) << "\n";
    out << "  status: " << runStatusName(end.status) << ", exit " << static_cast<int>(exitCodeFor(end.status)) << "\n";
    if (!end.message.empty()) out << "  " << end.message << "\n";
}

}  // namespace parkour::app
