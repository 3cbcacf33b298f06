#pragma once
// Where a run's journal lines go: always into memory (the summary and
// run_until {"journal": KIND} read them back), and, when a file is given, one
// JSON object per line into it. Numbers are written by nlohmann's dump, which
// is deterministic, so the same run gives the same bytes.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <vector>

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

    void add(const engine::ojson& line);
    const std::vector<engine::ojson>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    // Whether a line of `kind` was recorded at or after line `from`.
    bool hasKindSince(std::string_view kind, std::size_t from) const;

    // Pushes buffered text to the file; an error names the file.
    engine::Status flush();

    // Feeds `journal` into this recorder and lines logged to `logger` into the
    // journal as kind "log" (dropped lines too, marked filtered, when
    // `allLogs`). detach() undoes both; the destructor calls it.
    void attach(engine::Journal& journal, engine::Logger& logger, bool allLogs);
    void detach();

private:
    std::vector<engine::ojson> lines_;
    std::unique_ptr<std::ofstream> file_;
    std::filesystem::path path_;
    engine::Journal* journal_ = nullptr;
    engine::Logger* logger_ = nullptr;
    int listener_ = 0;
};

}  // namespace parkour::app
