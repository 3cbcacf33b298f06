// parkour: the game's program. Without a window front end yet, every run is a
// headless run on a virtual clock, driven by a QA scenario (the demo one by
// default); see docs/automation.md.

#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/exit_codes.hpp"
#include "app/headless_run.hpp"
#include "app/scenario.hpp"

namespace {

constexpr int kBadArguments = static_cast<int>(parkour::app::ExitCode::Invalid);

// Whole decimal digits only: "-1", "1e3" or "12abc" are refused rather than
// wrapped or cut short.
bool parseSeed(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
    parkour::app::RunOptions options;
    options.headless = false;
    CLI::App cli{"Police Parkour"};
    cli.name("parkour");

    std::string scenario, journal, dataDir, device, seed;
    int fps = 0;
    cli.add_flag("--headless", options.headless, "Run on a virtual clock with no window (QA automation)");
    cli.add_option("--scenario", scenario, "Scenario file to run (default: the demo scenario)")->type_name("FILE");
    cli.add_option("--journal", journal, "Write the run's journal here, one JSON object per line")->type_name("FILE");
    cli.add_flag("--journal-all-logs", options.journalAllLogs, "Also journal log lines the log filter drops");
    cli.add_option("--data-dir", dataDir, "Folder for saved data (prefs)")->type_name("DIR");
    cli.add_option("--device", device, "Device profile file merged over the base profile")->type_name("FILE");
    cli.add_option("--seed", seed, "Random seed (default: the scenario's, else 0)")->type_name("N");
    cli.add_option("--fps", fps, "Frames per second of the virtual clock (default: the scenario's, else 60)")
        ->type_name("N")
        ->check(CLI::Range(1, parkour::app::kMaxFps));
    cli.add_flag("--summary", options.summary, "Print a short summary at the end");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "parkour: " << e.what() << "\n"
                  << "Run with --help for the options.\n";
        return kBadArguments;
    }

    if (cli.count("--scenario")) options.scenario = scenario;
    if (cli.count("--journal")) options.journal = journal;
    if (cli.count("--data-dir")) options.dataDir = dataDir;
    if (cli.count("--device")) options.device = device;
    if (cli.count("--fps")) options.fps = fps;
    if (cli.count("--seed")) {
        std::uint64_t s = 0;
        if (!parseSeed(seed, s)) {
            std::cerr << "parkour: --seed: \"" << seed << "\" is not a whole number from 0 to 18446744073709551615\n";
            return kBadArguments;
        }
        options.seed = s;
    }
    try {
        return parkour::app::runHeadless(options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Game code that throws is a bug, not a result a script can act on.
        std::cerr << "parkour: internal error: " << e.what() << "\n";
        return static_cast<int>(parkour::app::ExitCode::Internal);
    }
}
