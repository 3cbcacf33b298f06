#pragma once
// The few lines a person reads after a run (./run prints them): which scenes
// loaded when, what the journal holds, warnings and errors, the prefs the run
// wrote, where it ended and how. Tallied line by line as the journal is
// written, so a long run keeps only the counts, not its lines.

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/exit_codes.hpp"
#include "engine/core/journal.hpp"

namespace parkour::app {

struct RunEnd {
    std::string finalScene;
    RunStatus status = RunStatus::Ok;
    int exitCode = 0;
    std::string message;  // why it stopped, when it did not finish
};

class RunTally {
public:
    void add(const engine::ojson& line);
    void print(std::ostream& out, const RunEnd& end) const;

private:
    static constexpr std::size_t kMaxProblems = 10;
    std::size_t lines_ = 0;
    std::map<std::string, int> kinds_;
    std::vector<std::string> scenes_, problems_;
    int warnings_ = 0, errors_ = 0, saves_ = 0;
    std::map<std::string, std::string> prefs_;  // key -> last value written ("(deleted)" for deletes)
};

}  // namespace parkour::app
