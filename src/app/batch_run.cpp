/*
 * Runs a list of scenarios one after another and writes their outcomes as one JUnit XML file.
 * collectScenarios turns file and folder arguments into the kind of flat list that runBatch takes.
 * runBatch first checks that the report path is usable, then gathers a BatchCase from each run and
 * passes them to junitReport once the loop ends. The helpers at the top make arbitrary text fit
 * for XML, sort outcomes into failures and errors, and test the report's folder. The state lives
 * in runBatch's locals, so the report reaches the disk only after the last run.
 */
#include "app/batch_run.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/interrupt.hpp"
#include "app/output_target.hpp"
#include "app/scenario.hpp"

namespace parkour::app {

namespace fs = std::filesystem;

namespace {

// The length of the well-formed UTF-8 sequence at s[i] and its code point,
// or 0 for a byte that does not start one (overlong forms and surrogates
// included).
std::size_t utf8At(std::string_view s, std::size_t i, char32_t& cp) {
    // The cast matters where char is signed: a byte such as 0xE2 would otherwise be negative and
    // miss the range tests below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    std::size_t n = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        cp = lead;
        // ASCII returns at once, so `least` and the continuation loop concern only longer
        // sequences.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // 0xC0 and 0xC1 are left out because two-byte forms starting with them could only encode
        // values below 0x80, which are overlong.
        n = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to s[i + n - 1]; a sequence cut off by the end of
    // the text counts as malformed.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. E2 82 AC starts with cp = 2, becomes 0x82, then
        // 0x20AC, the euro sign.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // The lead byte alone does not settle validity: E0 80 80 decodes to 0, below `least` 0x800, ED
    // A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000, past the last code point.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Messages quote scenario text and file names, which may hold anything. XML
// 1.0 forbids most control characters and U+FFFE/U+FFFF even escaped, and a
// report that is not UTF-8 does not parse: control characters become '?',
// the rest (and every byte that is not UTF-8) U+FFFD.
std::string xmlEscape(std::string_view s) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8At(s, i, cp);
        if (n == 0) {
            out += kReplacement;
            // Skips one byte only, so decoding resumes at the next possible lead byte. A
            // three-byte sequence cut after E2 82 yields two replacement characters.
            ++i;
            continue;
        }
        switch (cp) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (cp < 0x20 && cp != '\n' && cp != '\t' && cp != '\r')
                    out += '?';
                else if (cp == 0xFFFE || cp == 0xFFFF)
                    out += kReplacement;
                else
                    out.append(s.substr(i, n));
        }
        i += n;
    }
    return out;
}

// A scenario's own "data_dir", if it names one. One that does not read is
// left to its run, which reports it.
std::optional<fs::path> scenarioDataDir(const fs::path& file) {
    auto sc = loadScenario(file);
    return sc ? sc.value().dataDir : std::nullopt;
}

// The statuses reported as a JUnit "failure". Any other status with a nonzero exit code is
// reported as an "error", so a new RunStatus lands there unless it is added here.
bool isFailure(RunStatus s) {
    return s == RunStatus::Timeout || s == RunStatus::ExpectFailed || s == RunStatus::StepFailed;
}

// Fixed three decimals, without an exponent: 1.23456 becomes "1.235" and 0.0004 becomes "0.000".
std::string seconds(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Probes without creating or changing anything. The messages are fragments, as runBatch puts
// "--report" and the path in front. The std::error_code overloads keep a failing query from
// throwing; it then reads as false.
engine::Status checkReportPlace(const fs::path& report) {
    std::error_code ec;
    // A bare name such as "out.xml" has an empty parent path, which would not pass the existence
    // test, so the current folder stands in for it.
    const fs::path folder = report.has_parent_path() ? report.parent_path() : fs::path(".");
    if (fs::is_directory(report, ec)) return engine::Error{"is a folder"};
    if (!fs::exists(folder, ec)) return engine::Error{"its folder " + folder.string() + " does not exist"};
    if (!fs::is_directory(folder, ec)) return engine::Error{folder.string() + " is not a folder"};
    // Creating a file in a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return engine::Error{"cannot write in " + folder.string() + " (" + std::strerror(errno) + ")"};
    return {};
}

}  // namespace

engine::Result<std::vector<fs::path>> collectScenarios(const std::vector<fs::path>& args) {
    std::vector<fs::path> out;
    for (const auto& a : args) {
        std::error_code ec;
        if (fs::is_directory(a, ec)) {
            std::vector<fs::path> found;
            for (fs::directory_iterator it(a, ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".json" && it->is_regular_file(ec)) found.push_back(it->path());
            if (ec) return engine::Error{"--scenarios " + a.string() + ": cannot list the folder (" + ec.message() + ")"};
            // Directory iteration has no specified order; sorting makes the batch order, and with
            // it the exit code taken from the first failure, repeatable.
            std::sort(found.begin(), found.end());
            if (found.empty()) return engine::Error{"--scenarios " + a.string() + ": the folder has no .json scenario"};
            out.insert(out.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(a, ec)) {
            out.push_back(a);
        } else {
            return engine::Error{"--scenarios " + a.string() + ": no such file or folder"};
        }
    }
    return out;
}

std::string junitReport(const std::vector<BatchCase>& cases) {
    int failures = 0, errors = 0;
    double total = 0;
    for (const auto& c : cases) {
        // Failures are told by status and errors by exit code, while the loop below writes a child
        // element only for a nonzero exit code. The totals match the elements as long as the
        // failure statuses carry a nonzero code.
        if (isFailure(c.outcome.status)) ++failures;
        else if (c.outcome.exitCode != 0) ++errors;
        total += c.seconds;
    }
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The same attributes serve both the outer element and its single suite, so their totals
    // cannot differ.
    const std::string counts = " tests=\"" + std::to_string(cases.size()) + "\" failures=\"" + std::to_string(failures) +
                               "\" errors=\"" + std::to_string(errors) + "\" time=\"" + seconds(total) + "\"";
    x += "<testsuites" + counts + ">\n";
    x += "  <testsuite name=\"parkour scenarios\"" + counts + ">\n";
    for (const auto& c : cases) {
        x += "    <testcase classname=\"parkour.scenarios\" name=\"" + xmlEscape(c.scenario.stem().string()) +
             "\" file=\"" + xmlEscape(c.scenario.string()) + "\" time=\"" + seconds(c.seconds) + "\"";
        if (c.outcome.exitCode == 0) {
            x += "/>\n";
            continue;
        }
        const char* tag = isFailure(c.outcome.status) ? "failure" : "error";
        const std::string status(runStatusName(c.outcome.status));
        x += ">\n      <" + std::string(tag) + " type=\"" + status + "\" message=\"" + xmlEscape(c.outcome.message) +
             "\">" + xmlEscape(status + ", exit " + std::to_string(c.outcome.exitCode) + ": " + c.outcome.message) +
             "</" + tag + ">\n    </testcase>\n";
    }
    x += "  </testsuite>\n</testsuites>\n";
    return x;
}

// Returns Invalid before any scenario runs if the report path is refused. Otherwise the result is
// the first nonzero exit code: runs ending 0, 3, 0, 5 give 3.
int runBatch(const RunOptions& base, const std::vector<fs::path>& scenarios, const fs::path& report,
             std::ostream& out, std::ostream& err) {
    // Every file of every run: the scenarios, the options' files and the data
    // folders the runs save in (--data-dir, else each scenario's own).
    RunFiles inputs = filesOfOptions(base);
    for (const auto& s : scenarios) inputs.files.push_back({s, "a scenario file"});
    if (base.dataDir) inputs.folders.push_back({*base.dataDir, "the data folder"});
    else
        for (const auto& s : scenarios)
            if (auto own = scenarioDataDir(s)) inputs.folders.push_back({*own, "the data folder of " + s.string()});
    if (engine::Status st = checkOutputTarget("--report", report, inputs); !st) {
        err << "parkour: " << st.error().message << "\n";
        return static_cast<int>(ExitCode::Invalid);
    }
    // Before the batch, as --journal is: a report that has nowhere to go
    // would be found only after every scenario had run. An older report is
    // kept until the new one is written.
    if (engine::Status st = checkReportPlace(report); !st) {
        err << "parkour: --report " << report.string() << ": " << st.error().message << "\n";
        return static_cast<int>(ExitCode::Invalid);
    }
    std::vector<BatchCase> cases;
    int exit = 0;
    for (const auto& file : scenarios) {
        // A new copy for each scenario, so settings changed for one run do not carry over to the
        // next or back into `base`.
        RunOptions o = base;
        o.scenario = file;
        o.freshDataDir = true;
        o.summary = false;
        o.keepJournal = false;
        BatchCase c{file, runScenario(o, out, err), 0};
        c.seconds = c.outcome.realTime;
        out << runStatusName(c.outcome.status) << "  " << file.string() << "\n";
        if (exit == 0 && c.outcome.exitCode != 0) exit = c.outcome.exitCode;
        // Read before the move below, which gives up `c`. The interrupted run is still added, so
        // the report includes it, while scenarios after it do not appear.
        const bool interrupted = c.outcome.status == RunStatus::Interrupted;
        cases.push_back(std::move(c));
        if (interrupted) break;
    }
    // Truncation happens here, after the last run, which is what keeps the older report until now.
    // A failed open leaves the stream in a failed state and is caught by the test below.
    std::ofstream f(report, std::ios::binary | std::ios::trunc);
    f << junitReport(cases);
    // Pushes the buffered text out so that a full disk shows in the stream's state; an error met
    // only in the destructor would go unnoticed.
    f.flush();
    if (!f) {
        err << "parkour: --report " << report.string() << ": the report could not be written\n";
        // Takes precedence over a scenario's exit code, which is then visible only in the status
        // lines already printed.
        return static_cast<int>(ExitCode::SaveFailed);
    }
    return exit;
}

}  // namespace parkour::app
