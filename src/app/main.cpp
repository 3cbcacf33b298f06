// parkour: the game's program. It plays in a window on the real clock
// (falling back to no window when no display opens), or with --headless runs
// a QA scenario on a virtual clock; either way a scenario (the demo one by
// default) drives it. See docs/automation.md and docs/playing.md.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/ad_journal_file.hpp"
#include "app/batch_run.hpp"
#include "app/exit_codes.hpp"
#include "app/field_reader.hpp"
#include "app/headless_run.hpp"
#include "app/json_text.hpp"
#include "app/interrupt.hpp"
#include "app/scenario.hpp"
#include "app/scenario_help.hpp"
#include "app/type_listing.hpp"
#include "render/render_scale.hpp"

namespace {

constexpr int kBadArguments = static_cast<int>(parkour::app::ExitCode::Invalid);

// Fixed text that main puts at the end of --help, not built from ExitCode, so a change to that
// enum has to be repeated here by hand.
constexpr const char* kExitCodes = R"(Exit codes:
  0    ok: every step ran, or the scenario or the game quit
  1    internal error of the program (a bug)
  2    invalid: bad arguments or scenario (one that asks for more than a run
       may do, an output over a file the run reads or saves); nothing ran
  3    an expect did not hold, or a run_until timed out;
       --check-ad-journal: an ad rule was broken
  4    a scene, the build list or the prefs file failed to load
  5    a step could not be done (missing object, refused tap, a tap while an
       ad or a dialog holds the screen, failed call)
  6    saved data (prefs) or the journal could not be written, or the store
       could not be created (a full disk)
  128+N  stopped by signal N (SIGTERM, SIGINT, SIGHUP) after saving
See docs/automation.md.)";

// Whole decimal digits only: "-1", "1e3", "2.5" or "12abc" are refused
// rather than wrapped or cut short.
template <class T>
bool parseWhole(const std::string& text, T& out) {
    // The number must reach this end exactly. For "12abc" from_chars stops at the "a", so ptr
    // differs from end and the text is refused; a value too large for T comes back as an error in
    // ec, and out keeps its old value. With a signed T a leading minus still parses, so the
    // caller's range check has to turn negatives away, as --fps does.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Prints the message and hands back the exit code, so that main can refuse an argument in a single
// return statement.
int badArgument(const std::string& message) {
    std::cerr << "parkour: " << message << "\n";
    return kBadArguments;
}

}  // namespace

// Works in stages: parse the command line, handle the two modes that do one thing and exit, check
// the run options and copy them into RunOptions, then start a batch or a single run. Arguments are
// refused before the run starts, which is what lets exit code 2 mean that nothing ran.
int main(int argc, char** argv) {
    parkour::app::RunOptions options;
    // The parser writes a flag's variable when the flag is given, so without --headless the value
    // set here stands.
    options.headless = false;
    CLI::App cli{"Police Parkour"};
    cli.name("parkour");
    cli.footer(parkour::app::scenarioHelp() + "\n\n" + kExitCodes);

    // The parser fills these by reference, so they must live until cli.parse is done. The numbers
    // are taken as text too, so that the strict checks below judge them and the messages can quote
    // exactly what was typed.
    std::string scenario, journal, dataDir, device, seed, fps, report, renderScale;
    std::vector<std::string> scenarios;
    bool listTypes = false, listJson = false;
    bool window = false;
    std::string screenshots;
    cli.add_flag("--headless", options.headless, "Run on a virtual clock with no window (QA automation)");
    cli.add_flag("--window", window, "Play in a window (the default when not --headless)");
    cli.add_flag("--fullscreen", options.fullscreen, "Play on the whole screen (F11 switches; a window when the display refuses)");
    cli.add_option("--screenshots", screenshots, "Folder for a scenario's screenshots (default: beside the journal)")
        ->type_name("DIR");
    cli.add_option("--scenario", scenario, "Scenario file to run (default: the demo scenario)")->type_name("FILE");
    cli.add_option("--scenarios", scenarios, "Run many scenarios (files, or folders of .json files); needs --report")
        ->type_name("DIR|FILE...");
    cli.add_option("--report", report, "JUnit XML report of a --scenarios run")->type_name("FILE");
    cli.add_option("--journal", journal, "Write the run's journal here, one JSON object per line")->type_name("FILE");
    cli.add_flag("--journal-all-logs", options.journalAllLogs, "Also journal log lines the log filter drops");
    cli.add_option("--data-dir", dataDir, "Folder for saved data (prefs)")->type_name("DIR");
    cli.add_option("--device", device, "Device profile file merged over the base profile")->type_name("FILE");
    cli.add_option("--seed", seed, "Random seed (default: the scenario's, else 0)")->type_name("N");
    cli.add_option("--fps", fps, "Frames per second of the virtual clock, a whole number 1 to 1000 (default: the "
                                 "scenario's, else 60)")
        ->type_name("N");
    // to_string prints six decimals, so a minimum of 0.25 would give "0.250000", and the first
    // four characters leave "0.25" for the help text.
    cli.add_option("--render-scale", renderScale,
                   "Draw the 3D scene at this share of the window's size, " + std::to_string(render::kMinRenderScale).substr(0, 4) +
                       " to 1, and stretch it over the window; the UI stays sharp (default: 1 on a GPU; on a software GL "
                       "the share that gives the scene 480x270 pixels, 0.375 of a 1280x720 window)")
        ->type_name("S");
    cli.add_flag("--summary", options.summary, "Print a short summary at the end");
    cli.add_flag("--list-types", listTypes, "List every component type with its fields and methods, and exit");
    cli.add_flag("--json", listJson, "With --list-types: as JSON");
    std::string adJournal, adRules;
    cli.add_option("--check-ad-journal", adJournal, "Check a saved journal against the ad rules and exit")
        ->type_name("FILE");
    cli.add_option("--ad-rules", adRules, "With --check-ad-journal: the rules' timings as a JSON object")
        ->type_name("JSON");
    std::string remoteConfig;
    cli.add_option("--remote-config", remoteConfig, "Remote configuration values: a JSON file or an http(s) address")
        ->type_name("FILE|URL");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help
        // would end as a bad argument. Here cli.exit prints the help and returns 0.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "parkour: " << e.what() << "\n"
                  << "Run with --help for the options.\n";
        // The library's own exit codes for parse errors are not in the table above, so cli.exit is
        // not used here.
        return kBadArguments;
    }

    // Every option of a run: --list-types and --check-ad-journal do one thing
    // and exit, so a run option beside them would be silently ignored.
    const auto givenRunOption = [&]() -> std::string {
        // The first option found in this order is the one named in the message. A new run option
        // must be added to this list, or the two modes below would accept it and ignore it.
        for (const char* name : {"--headless", "--window", "--fullscreen", "--screenshots", "--scenario", "--scenarios",
                                 "--report", "--journal", "--journal-all-logs", "--data-dir", "--device", "--seed",
                                 "--fps", "--summary", "--remote-config", "--render-scale"})
            if (cli.count(name)) return name;
        return "";
    };
    if (listTypes) {
        if (cli.count("--check-ad-journal") || cli.count("--ad-rules"))
            return badArgument("--list-types lists the types and exits: not with --check-ad-journal");
        if (auto given = givenRunOption(); !given.empty())
            return badArgument("--list-types lists the types and exits: not with " + given);
        parkour::app::printTypeListing(std::cout, parkour::app::typeListing(), listJson);
        return 0;
    }
    // Reached only without --list-types, since the branch above returns on every path.
    if (listJson) return badArgument("--json goes with --list-types");

    // Asks whether the option was given, not whether its text is empty, so an empty file name
    // still selects this mode instead of starting a game.
    if (cli.count("--check-ad-journal")) {
        if (auto given = givenRunOption(); !given.empty())
            return badArgument("--check-ad-journal checks a saved journal: give it no run options (not " + given + ")");
        // These defaults apply when --ad-rules is absent; otherwise the whole object is replaced
        // by what the reader returns.
        parkour::app::AdJournalRules rules;
        if (cli.count("--ad-rules")) {
            // The option's name stands in for a file name, so errors in the JSON point at
            // --ad-rules. The text is held to the same limits as a scenario file.
            auto j = parkour::app::parseJsonText(adRules, "--ad-rules");
            if (!j) return badArgument(j.error().message);
            auto r = parkour::app::readAdJournalRules(parkour::app::FieldReader("--ad-rules"), j.value());
            if (!r) return badArgument(r.error().message);
            rules = r.value();
        }
        return parkour::app::checkAdJournalFile(adJournal, rules, std::cout, std::cerr);
    }
    if (cli.count("--ad-rules")) return badArgument("--ad-rules goes with --check-ad-journal");

    if (window && options.headless) {
        std::cerr << "parkour: --window and --headless exclude each other\n";
        return kBadArguments;
    }
    if (options.fullscreen && options.headless) return badArgument("--fullscreen plays in a window: not with --headless");
    // True only when --window was typed. A plain start leaves both this and headless false.
    options.window = window;
    // The fields from here on are set only when their option was given. An unset one means "not
    // given", which is how the scenario and journal are tested for a batch further down.
    if (cli.count("--screenshots")) options.screenshots = screenshots;
    if (cli.count("--scenario")) options.scenario = scenario;
    if (cli.count("--journal")) options.journal = journal;
    if (cli.count("--data-dir")) options.dataDir = dataDir;
    if (cli.count("--device")) options.device = device;
    if (cli.count("--fps")) {
        int f = 0;
        // parseWhole has to come first, because f holds a parsed number only after it succeeds.
        // "60" passes; "0" parses but fails the lower bound; "2.5" already fails in parseWhole.
        if (!parseWhole(fps, f) || f < 1 || f > parkour::app::kMaxFps)
            return badArgument("--fps: \"" + fps + "\" is not a whole number from 1 to " +
                               std::to_string(parkour::app::kMaxFps) + " (frames per second)");
        options.fps = f;
    }
    if (cli.count("--remote-config")) options.remoteConfig = remoteConfig;
    if (cli.count("--render-scale")) {
        char* end = nullptr;
        // strtof leaves end at the first character it could not use: the "x" in "0.5x", or the
        // start of "abc". Empty text would leave end on the terminator and look like a valid 0,
        // hence the separate test for it. The range is then judged by renderScaleProblem.
        const float scale = std::strtof(renderScale.c_str(), &end);
        if (renderScale.empty() || *end != '\0')
            return badArgument("--render-scale: \"" + renderScale + "\" is not a number");
        if (auto problem = render::renderScaleProblem(scale))
            return badArgument("--render-scale: \"" + renderScale + "\": " + *problem);
        options.renderScale = scale;
    }
    if (cli.count("--seed")) {
        // The 64-bit unsigned type sets the range in the message: one more than that maximum no
        // longer fits and is refused instead of wrapping to 0.
        std::uint64_t s = 0;
        if (!parseWhole(seed, s))
            return badArgument("--seed: \"" + seed + "\" is not a whole number from 0 to 18446744073709551615");
        options.seed = s;
    }
    const bool batch = cli.count("--scenarios") > 0;
    // Refuses either option without the other: --report alone gives false != true. Both or neither
    // pass.
    if (batch != (cli.count("--report") > 0)) return badArgument("--scenarios and --report go together");
    if (batch && (options.scenario || options.journal))
        return badArgument("--scenarios runs many scenarios: give no --scenario or --journal with it");

    // From here a signal is noted and the run looks for it at the end of each frame
    // (RunContext::check), so it can stop in order. The exits above come too early to need this.
    parkour::app::installInterruptHandlers();
    try {
        if (batch) {
            std::vector<std::filesystem::path> args(scenarios.begin(), scenarios.end());
            // Files that cannot be collected count as a bad argument, so the batch ends here
            // before any scenario starts.
            auto files = parkour::app::collectScenarios(args);
            if (!files) return badArgument(files.error().message);
            return parkour::app::runBatch(options, files.value(), report, std::cout, std::cerr);
        }
        // Despite its name this also plays in the window; options.headless tells the two apart.
        return parkour::app::runHeadless(options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Game code that throws is a bug, not a result a script can act on.
        std::cerr << "parkour: internal error: " << e.what() << "\n";
        return static_cast<int>(parkour::app::ExitCode::Internal);
    }
}
