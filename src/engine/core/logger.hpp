#pragma once
// The engine logger. Game code logs plain text lines (rich-text colour tags
// such as "<color=green>...</color>" are kept in the text as written). A filter
// level drops lines below it; listeners (the journal) still hear dropped lines,
// marked as filtered, so a QA run can record everything when asked to.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log = 0, Warning = 1, Error = 2, Exception = 3 };

std::string_view logLevelName(LogLevel level);  // "log", "warning", "error", "exception"

class Logger {
public:
    using Listener = std::function<void(LogLevel level, std::string_view text, bool filtered)>;

    void log(std::string_view text) { write(LogLevel::Log, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void exception(std::string_view text) { write(LogLevel::Exception, text); }
    void write(LogLevel level, std::string_view text);

    // Lines below `minimum` are dropped (LogLevel::Log keeps everything,
    // LogLevel::Warning keeps warnings and worse).
    void setFilter(LogLevel minimum) { filter_ = minimum; }
    LogLevel filter() const { return filter_; }
    bool passes(LogLevel level) const { return level >= filter_; }

    // Lines that pass the filter go to stderr unless turned off (tests, quiet runs).
    void setStderr(bool on) { stderr_ = on; }
    int addListener(Listener l);
    void removeListener(int id);

private:
    LogLevel filter_ = LogLevel::Log;
    bool stderr_ = true;
    int nextId_ = 1;
    std::vector<std::pair<int, Listener>> listeners_;
};

// Static game code (the game's own static classes) reaches the logger of the
// running world through this locator; with none installed it falls back to a
// plain stderr logger, so logging never needs a null check.
Logger& logger();
void setCurrentLogger(Logger* l);

}  // namespace engine
