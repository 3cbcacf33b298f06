#include "app/ad_journal_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "app/ad_journal_check.hpp"
#include "app/exit_codes.hpp"
#include "engine/core/json_text.hpp"

namespace parkour::app {

namespace {

// One journal line: a dump may be large, but no line of ours nests deeply.
constexpr engine::JsonLimits kLineLimits{64u << 20, 64};

enum class LineRead { Line, End, TooLong };

// One line of at most `max` bytes, without its newline: a file with no
// newline at all (a device, a binary) must not be read into memory whole.
LineRead readLine(std::istream& in, std::string& out, std::size_t max) {
    out.clear();
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf->sbumpc();
        // A last line without a newline still counts as a line. End means that nothing was read at
        // all, so a newline at the very end of the file adds no extra empty line.
        if (c == std::char_traits<char>::eof()) return out.empty() ? LineRead::End : LineRead::Line;
        if (c == '\n') return LineRead::Line;
        // Tested before the append, so a line of exactly max bytes passes and one byte more stops
        // the read. The rest of that line stays unread, so a caller cannot carry on with the next
        // line from here.
        if (out.size() >= max) return LineRead::TooLong;
        out.push_back(static_cast<char>(c));
    }
}

// Whether `line` is the run's start or end line (`event` "start"/"end").
bool isRunLine(const nlohmann::json& line, const char* event) {
    const auto kind = line.find("kind"), ev = line.find("event");
    return kind != line.end() && ev != line.end() && *kind == "run" && *ev == event;
}

}  // namespace

int checkAdJournalFile(const std::filesystem::path& file, const AdJournalRules& rules, std::ostream& out,
                       std::ostream& err) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(file, ec)) {
        err << "parkour: --check-ad-journal: " << name << ": cannot read it ("
            << (std::filesystem::is_directory(file, ec) ? "a folder" : std::strerror(errno)) << ")\n";
        return static_cast<int>(ExitCode::Invalid);
    }
    AdJournalCheck check(rules);
    std::uint64_t listed = 0;
    check.onViolation([&](const AdViolation& v) {
        if (++listed <= kMaxListed) out << name << ": " << v.describe() << "\n";
    });
    std::string text;
    std::uint64_t number = 0;
    // A journal opens with its run's start line: without one, an empty file
    // or lines of {} would pass as a journal in which no rule was broken.
    bool started = false, ended = false;
    for (LineRead got; (got = readLine(in, text, kLineLimits.maxBytes)) != LineRead::End;) {
        ++number;
        const std::string where = name + ": line " + std::to_string(number);
        if (got == LineRead::TooLong) {
            err << "parkour: --check-ad-journal: " << where << ": longer than " << (kLineLimits.maxBytes >> 20)
                << " MB, not a journal line\n";
            return static_cast<int>(ExitCode::Invalid);
        }
        if (text.empty()) continue;
        auto line = engine::parseJsonText(text, where, kLineLimits);
        if (!line) {
            err << "parkour: --check-ad-journal: " << line.error().message << "\n";
            return static_cast<int>(ExitCode::Invalid);
        }
        if (!line.value().is_object()) {
            err << "parkour: --check-ad-journal: " << where << ": a journal line is a JSON object, not "
                << line.value().type_name() << "\n";
            return static_cast<int>(ExitCode::Invalid);
        }
        if (!started && !isRunLine(line.value(), "start")) {
            err << "parkour: --check-ad-journal: " << where
                << ": not a journal's start line (a journal opens with {\"kind\": \"run\", \"event\": \"start\", ...})\n";
            return static_cast<int>(ExitCode::Invalid);
        }
        started = true;
        ended = isRunLine(line.value(), "end");
        check.feedJson(line.value());
    }
    if (!started) {
        err << "parkour: --check-ad-journal: " << name << ": no journal lines (a journal opens with its start line)\n";
        return static_cast<int>(ExitCode::Invalid);
    }
    // The rules are still held to what is there, but a run cut off before its
    // end may have broken one after the last line.
    if (!ended) err << "parkour: --check-ad-journal: " << name << ": warning: no end line; the run was cut off\n";
    check.settle();
    if (check.violations() > kMaxListed) out << name << ": ... and " << check.violations() - kMaxListed << " more\n";
    if (check.clean()) {
        out << name << ": no ad rule broken in " << number << " lines\n";
        return static_cast<int>(ExitCode::Ok);
    }
    out << name << ": " << check.violations() << " ad rule(s) broken in " << number << " lines\n";
    return static_cast<int>(ExitCode::ConditionFailed);
}

}  // namespace parkour::app
