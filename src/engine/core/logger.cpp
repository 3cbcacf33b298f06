/*
 * Sends each line to stderr if it passes the filter, then to every listener with the verdict.
 * Below that, a per-thread pointer selects the logger that logger() returns.
 */
#include "engine/core/logger.hpp"

#include <cstdio>

namespace engine {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "log";
}

void Logger::write(LogLevel level, std::string_view text) {
    bool filtered = !passes(level);
    if (!filtered && stderr_) {
        std::string line;
        line.reserve(text.size() + 12);
        if (level != LogLevel::Log) {
            line += '[';
            line += logLevelName(level);
            line += "] ";
        }
        line += text;
        line += '\n';
        // Written in one call from a complete buffer, so the prefix, text and newline go out
        // together.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // Copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    // A listener removed by an earlier one still hears this line, and one added now first hears
    // the next.
    for (auto& [id, l] : listeners) l(level, text, filtered);
}

int Logger::addListener(Listener l) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(l));
    return id;
}

void Logger::removeListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

namespace {
Logger& fallbackLogger() {
    static Logger l;
    return l;
}
// Not owned: whoever installs a logger must reset this before destroying it, on the same thread.
thread_local Logger* current = nullptr;
}  // namespace

Logger& logger() { return current ? *current : fallbackLogger(); }
void setCurrentLogger(Logger* l) { current = l; }

}  // namespace engine
