/*
 * Turns scenario paths into a row of headless runs and one JUnit XML file. collectScenarios
 * expands the arguments into a flat list of files, and runBatch runs them in that order, keeping
 * one BatchCase for each run it starts. junitReport then renders those cases as text, which
 * runBatch writes once at the end. An exit code of 0 counts as a pass, both in the test case
 * elements and in the code runBatch returns.
 */
#include "app/batch_run.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/interrupt.hpp"
#include "app/output_target.hpp"

namespace parkour::app {

namespace fs = std::filesystem;

namespace {

// XML 1.0 forbids most control characters even escaped; they become '?'.
std::string xmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        // The control character test needs the unsigned value: where char is signed, UTF-8 bytes
        // from 0x80 up are negative, would count as below 0x20 and would turn into '?'.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += (c < 0x20 && ch != '\n' && ch != '\t' && ch != '\r') ? '?' : ch;
        }
    }
    return out;
}

// These three statuses become JUnit failures; another status with a non-zero exit code becomes an
// error. Counting and tagging both ask this function, so the two must not drift apart.
bool isFailure(RunStatus s) {
    return s == RunStatus::Timeout || s == RunStatus::ExpectFailed || s == RunStatus::StepFailed;
}

// Three fixed decimals, so 1.5 is written as "1.500".
std::string seconds(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

engine::Result<std::vector<fs::path>> collectScenarios(const std::vector<fs::path>& args) {
    std::vector<fs::path> out;
    for (const auto& a : args) {
        std::error_code ec;
        if (fs::is_directory(a, ec)) {
            std::vector<fs::path> found;
            // A failed increment sets ec, which ends the loop; the check after it then tells a
            // broken listing from a finished one.
            for (fs::directory_iterator it(a, ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".json" && it->is_regular_file(ec)) found.push_back(it->path());
            if (ec) return engine::Error{"--scenarios " + a.string() + ": cannot list the folder (" + ec.message() + ")"};
            // Directory iteration has no defined order, so sorting makes the batch repeatable.
            // Only this folder's files are sorted: the arguments themselves keep their order.
            std::sort(found.begin(), found.end());
            if (found.empty()) return engine::Error{"--scenarios " + a.string() + ": the folder has no .json scenario"};
            out.insert(out.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(a, ec)) {
            // A file named directly is taken whatever its extension, and one given twice is listed
            // twice.
            out.push_back(a);
        } else {
            return engine::Error{"--scenarios " + a.string() + ": no such file or folder"};
        }
    }
    return out;
}

// Takes two passes, because the opening tags carry totals that are known only once all cases have
// been counted.
std::string junitReport(const std::vector<BatchCase>& cases) {
    int failures = 0, errors = 0;
    double total = 0;
    for (const auto& c : cases) {
        if (isFailure(c.outcome.status)) ++failures;
        else if (c.outcome.exitCode != 0) ++errors;
        total += c.seconds;
    }
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The report has a single suite, so the same attributes serve both the outer and the inner
    // element.
    const std::string counts = " tests=\"" + std::to_string(cases.size()) + "\" failures=\"" + std::to_string(failures) +
                               "\" errors=\"" + std::to_string(errors) + "\" time=\"" + seconds(total) + "\"";
    x += "<testsuites" + counts + ">\n";
    x += "  <testsuite name=\"parkour scenarios\"" + counts + ">\n";
    for (const auto& c : cases) {
        // The name is the file name without its extension; the file attribute tells apart two
        // scenarios of the same name in different folders.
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

int runBatch(const RunOptions& base, const std::vector<fs::path>& scenarios, const fs::path& report,
             std::ostream& out, std::ostream& err) {
    // Gathers the files this batch reads, so the report path can be checked against them before
    // the first run starts.
    std::vector<ProtectedFile> inputs;
    for (const auto& s : scenarios) inputs.push_back({s, "a scenario file"});
    if (base.device) inputs.push_back({*base.device, "the --device file"});
    if (engine::Status st = checkOutputTarget("--report", report, inputs, base.dataDir); !st) {
        err << "parkour: " << st.error().message << "\n";
        return static_cast<int>(ExitCode::Invalid);
    }
    std::vector<BatchCase> cases;
    int exit = 0;
    for (const auto& file : scenarios) {
        // Each run gets its own copy of the base options, so settings made here do not reach the
        // caller's.
        RunOptions o = base;
        o.scenario = file;
        o.freshDataDir = true;
        o.summary = false;
        o.keepJournal = false;
        BatchCase c{file, runScenario(o, out, err), 0};
        c.seconds = c.outcome.realTime;
        out << runStatusName(c.outcome.status) << "  " << file.string() << "\n";
        // Only the first non-zero code is kept: runs ending in 0, 4 and 1 give 4.
        if (exit == 0 && c.outcome.exitCode != 0) exit = c.outcome.exitCode;
        // Read before the move below, after which c must not be relied on.
        const bool interrupted = c.outcome.status == RunStatus::Interrupted;
        cases.push_back(std::move(c));
        if (interrupted) break;
    }
    // Also reached after an interrupted batch, so the report then holds the cases up to and
    // including the interrupted one.
    std::ofstream f(report, std::ios::binary | std::ios::trunc);
    f << junitReport(cases);
    f.flush();
    // Covers a failed open as well as a failed write, since both leave the stream in a failed
    // state; the flush brings buffered write errors out first. This code replaces the scenarios'
    // own.
    if (!f) {
        err << "parkour: --report " << report.string() << ": the report could not be written\n";
        return static_cast<int>(ExitCode::SaveFailed);
    }
    return exit;
}

}  // namespace parkour::app
