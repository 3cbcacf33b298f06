#pragma once
// The run's journal: one JSON object per event, stamped with the frame, game
// time and real time. The engine records scene, prefs, log, time-scale and
// frame-rate events here; the QA runner adds its own and writes the lines out.
// With no sink attached recording costs a branch.

#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

using ojson = nlohmann::ordered_json;

struct JournalStamp {
    long long frame = 0;
    double t = 0;   // game time
    double rt = 0;  // real time since start
};

class Journal {
public:
    using Sink = std::function<void(const ojson& line)>;
    using StampSource = std::function<JournalStamp()>;

    void setSink(Sink sink) { sink_ = std::move(sink); }
    void setStampSource(StampSource s) { stamp_ = std::move(s); }
    bool enabled() const { return static_cast<bool>(sink_); }

    // Writes {"frame", "t", "rt", "kind", ...fields} in that key order.
    void record(std::string_view kind) {
        if (sink_) write(kind, nullptr);
    }
    void record(std::string_view kind, const ojson& fields) {
        if (sink_) write(kind, &fields);
    }

private:
    void write(std::string_view kind, const ojson* fields);

    Sink sink_;
    StampSource stamp_;
};

}  // namespace engine
