#pragma once
// What {"log": TEXT} and {"journal": KIND} conditions look at: the lines
// recorded since the previous wait or check (run_until or expect) ended, or
// since the run began. Only the last position of each kind and of each text
// a condition of the scenario names is kept, so a long run costs no memory.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace parkour::app {

class JournalWindow {
public:
    // A text some condition looks for in logged lines.
    void watchLog(const std::string& text) { lastLog_.emplace(text, 0); }

    // Every logged line (also those the log filter drops).
    void heardLog(std::string_view line) {
        ++logs_;
        for (auto& [text, last] : lastLog_)
            if (line.find(text) != std::string_view::npos) last = logs_;
    }
    // Every journal line.
    void recorded(std::string_view kind) {
        ++lines_;
        auto it = lastKind_.find(kind);
        if (it == lastKind_.end()) it = lastKind_.emplace(std::string(kind), 0).first;
        it->second = lines_;
    }

    // A wait or check ended: the next window starts here.
    void mark() {
        markLogs_ = logs_;
        markLines_ = lines_;
    }

    bool logSince(std::string_view text) const {
        auto it = lastLog_.find(text);
        return it != lastLog_.end() && it->second > markLogs_;
    }
    bool kindSince(std::string_view kind) const {
        auto it = lastKind_.find(kind);
        return it != lastKind_.end() && it->second > markLines_;
    }

private:
    std::uint64_t logs_ = 0, lines_ = 0, markLogs_ = 0, markLines_ = 0;
    std::map<std::string, std::uint64_t, std::less<>> lastLog_, lastKind_;
};

}  // namespace parkour::app
