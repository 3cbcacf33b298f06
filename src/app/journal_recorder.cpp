#include "app/journal_recorder.hpp"

#include <nlohmann/json.hpp>

namespace parkour::app {

JournalRecorder::~JournalRecorder() {
    detach();
    (void)flush();
}

engine::Status JournalRecorder::openFile(const std::filesystem::path& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*f) return engine::Error{path.string() + ": cannot write the journal there"};
    file_ = std::move(f);
    path_ = path;
    return {};
}

void JournalRecorder::add(const engine::ojson& line) {
    if (file_) {
        // Invalid UTF-8 from game text is replaced rather than thrown on.
        *file_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }
    lines_.push_back(line);
}

bool JournalRecorder::hasKindSince(std::string_view kind, std::size_t from) const {
    for (std::size_t i = from; i < lines_.size(); ++i) {
        auto k = lines_[i].find("kind");
        if (k != lines_[i].end() && k->is_string() && k->get_ref<const std::string&>() == kind) return true;
    }
    return false;
}

engine::Status JournalRecorder::flush() {
    if (!file_) return {};
    file_->flush();
    if (!*file_) return engine::Error{path_.string() + ": writing the journal failed"};
    return {};
}

void JournalRecorder::attach(engine::Journal& journal, engine::Logger& logger, bool allLogs) {
    detach();
    journal_ = &journal;
    logger_ = &logger;
    journal.setSink([this](const engine::ojson& line) { add(line); });
    listener_ = logger.addListener([this, allLogs](engine::LogLevel level, std::string_view text, bool filtered) {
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
