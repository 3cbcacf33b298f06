#pragma once
// Where a run's journal lines go: when a file is given, one JSON object per
// line into it, written as they come (nothing of the journal stays in
// memory); the window run_until and expect look at; the summary's tally; the
// prefs keys changed since the last save. Numbers are written by nlohmann's
// dump, which is deterministic, so the same run gives the same bytes.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ad_journal_check.hpp"
#include "app/journal_window.hpp"
#include "app/run_summary.hpp"
#include "engine/core/journal.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

class JournalRecorder {
public:
    JournalRecorder() = default;
    ~JournalRecorder();
    JournalRecorder(const JournalRecorder&) = delete;
    JournalRecorder& operator=(const JournalRecorder&) = delete;

    // Truncates or creates the file; an unwritable path is an Error naming it.
    engine::Status openFile(const std::filesystem::path& path);
    // Also keep every line in memory, for in-process callers that read the
    // journal back (tests, tools). Off for the program.
    void keepLines(bool on) { keep_ = on; }

    void add(const engine::ojson& line);
    const std::vector<engine::ojson>& lines() const { return lines_; }
    std::size_t size() const { return count_; }

    JournalWindow& window() { return window_; }
    // An ad journal check over every line from now on, one per set of rules
    // (`key` names them), for {"ad_invariants": "hold"} conditions.
    void watchAdInvariants(const std::string& key, const AdJournalRules& rules) { adChecks_.try_emplace(key, rules); }
    AdJournalCheck* adCheck(const std::string& key) {
        auto it = adChecks_.find(key);
        return it == adChecks_.end() ? nullptr : &it->second;
    }
    const RunTally& tally() const { return tally_; }
    // Keys set or deleted since the last successful save of the store.
    const std::set<std::string>& unsavedPrefs() const { return unsaved_; }

    // Pushes buffered text to the file. The first failed write (a full disk)
    // is kept: an Error naming the file, the reason and the first line lost.
    engine::Status flush();
    const std::optional<engine::Error>& writeError() const { return writeError_; }

    // Feeds `journal` into this recorder and lines logged to `logger` into the
    // journal as kind "log" (dropped lines too, marked filtered, when
    // `allLogs`). detach() undoes both; the destructor calls it.
    void attach(engine::Journal& journal, engine::Logger& logger, bool allLogs);
    void detach();

private:
    void noteWriteFailure();

    bool keep_ = false;
    std::vector<engine::ojson> lines_;
    std::size_t count_ = 0;
    JournalWindow window_;
    std::map<std::string, AdJournalCheck> adChecks_;
    RunTally tally_;
    std::set<std::string> unsaved_;
    std::unique_ptr<std::ofstream> file_;
    std::filesystem::path path_;
    std::optional<engine::Error> writeError_;
    engine::Journal* journal_ = nullptr;
    engine::Logger* logger_ = nullptr;
    int listener_ = 0;
};

}  // namespace parkour::app
