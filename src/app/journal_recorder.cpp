/*
 * Fans each journal line out to the condition window, the ad checks, the tally, the unsaved prefs
 * keys and, when one is open, the file. After attach(), logged text reaches the window first, then
 * becomes a "log" line that returns through the sink into add(). A failed write ends the file
 * output but not the rest. The journal and logger are held as raw pointers, so detach() must run
 * while both still exist.
 */
#include "app/journal_recorder.hpp"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

namespace parkour::app {

namespace {

std::string field(const engine::ojson& line, const char* key) {
    auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

JournalRecorder::~JournalRecorder() {
    detach();
    (void)flush();
}

// The members change only once the open has worked, so a failure leaves the recorder as it was.
engine::Status JournalRecorder::openFile(const std::filesystem::path& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*f) return engine::Error{path.string() + ": cannot write the journal there (" + std::strerror(errno) + ")"};
    file_ = std::move(f);
    path_ = path;
    return {};
}

void JournalRecorder::add(const engine::ojson& line) {
    // Counted before the write, so numbers start at 1: if the third line fails, the error says
    // lines from 3 on are missing.
    ++count_;
    const std::string kind = field(line, "kind");
    window_.recorded(kind);
    tally_.add(line);
    for (auto& [key, check] : adChecks_) check.feedJson(line);
    // Setting "a" twice and deleting "b" leaves two keys here; a save line empties the set.
    if (kind == "prefs") {
        const std::string op = field(line, "op");
        if (op == "save")
            unsaved_.clear();
        else
            unsaved_.insert(field(line, "key"));
    }
    if (file_ && !writeError_) {
        // Invalid UTF-8 from game text is replaced rather than thrown on.
        *file_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        if (!*file_) noteWriteFailure();
    }
    if (keep_) lines_.push_back(line);
}

void JournalRecorder::noteWriteFailure() {
    if (writeError_) return;
    // The stream's buffer may hold a few lines more than were lost for sure;
    // name the line being written when the failure showed.
    writeError_ = engine::Error{"the journal " + path_.string() + " could not be written (" + std::strerror(errno) +
                                "); lines from " + std::to_string(count_) + " on are missing"};
}

engine::Status JournalRecorder::flush() {
    // After a failed write the file is left alone, and later calls return that first error.
    if (file_ && !writeError_) {
        file_->flush();
        if (!*file_) noteWriteFailure();
    }
    if (writeError_) return *writeError_;
    return {};
}

void JournalRecorder::attach(engine::Journal& journal, engine::Logger& logger, bool allLogs) {
    // An earlier listener must go first, since its id is overwritten below and it could not be
    // removed afterwards.
    detach();
    journal_ = &journal;
    logger_ = &logger;
    journal.setSink([this](const engine::ojson& line) { add(line); });
    listener_ = logger.addListener([this, allLogs](engine::LogLevel level, std::string_view text, bool filtered) {
        window_.heardLog(text);  // conditions hear what the filter drops, too
        if (filtered && !allLogs) return;
        engine::ojson fields = {{"level", engine::logLevelName(level)}, {"text", text}};
        if (filtered) fields["filtered"] = true;
        journal_->record("log", fields);
    });
}

void JournalRecorder::detach() {
    if (journal_) journal_->setSink(nullptr);
    if (logger_) logger_->removeListener(listener_);
    journal_ = nullptr;
    logger_ = nullptr;
}

}  // namespace parkour::app
