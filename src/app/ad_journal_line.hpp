#pragma once
// The few fields of a journal line the ad journal check reads, taken from
// the line as the recorder holds it (ordered JSON) or as a saved journal
// parses (plain JSON).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace parkour::app {

struct AdJournalLine {
    std::optional<std::int64_t> frame;
    std::optional<double> rt;
    std::string kind;
    std::string sdk, op, format, event, placement;  // ad, ad_event, reward; run: event
    std::string action, method;                    // step (a call's method)
    std::string text, message;                     // log, dialog
    std::optional<double> adDelayTime;             // remote_config values: adDelayTime_sdk
    std::optional<double> fps;                     // run start
};

namespace detail {
template <class J>
std::string textOf(const J& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->template get<std::string>() : std::string();
}
}  // namespace detail

template <class J>
AdJournalLine adJournalLine(const J& line) {
    using detail::textOf;
    AdJournalLine out;
    if (!line.is_object()) return out;
    if (auto it = line.find("frame"); it != line.end() && it->is_number_integer()) out.frame = it->template get<std::int64_t>();
    if (auto it = line.find("rt"); it != line.end() && it->is_number()) out.rt = it->template get<double>();
    out.kind = textOf(line, "kind");
    out.event = textOf(line, "event");
    if (out.kind == "ad" || out.kind == "ad_event") {
        out.sdk = textOf(line, "sdk");
        out.op = textOf(line, "op");
        out.format = textOf(line, "format");
        out.placement = textOf(line, "placement");
    } else if (out.kind == "reward") {
        out.placement = textOf(line, "placement");
    } else if (out.kind == "step") {
        out.action = textOf(line, "action");
        if (auto args = line.find("args"); args != line.end() && args->is_object()) out.method = textOf(*args, "method");
    } else if (out.kind == "log") {
        out.text = textOf(line, "text");
    } else if (out.kind == "dialog") {
        out.message = textOf(line, "message");
    } else if (out.kind == "run") {
        if (auto f = line.find("fps"); f != line.end() && f->is_number()) out.fps = f->template get<double>();
    } else if (out.kind == "remote_config") {
        if (auto v = line.find("values"); v != line.end() && v->is_object())
            if (auto d = v->find("adDelayTime_sdk"); d != v->end() && d->is_number()) out.adDelayTime = d->template get<double>();
    }
    return out;
}

}  // namespace parkour::app
