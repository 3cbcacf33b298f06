// Reads the desktop machine's own facts for DeviceProfile::fromMachine().
// Everything here is best effort: a file that is missing, unreadable or odd
// leaves the default in place, since a desktop need not have any of them.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/device_profile.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Files under /proc and /sys are small; never read more than this of one.
constexpr std::streamsize kMaxRead = 64 * 1024;

// The size is not asked for beforehand: the buffer is filled by one bounded read and then cut to
// gcount(), the bytes that really arrived. A short read sets the stream's fail bit, which is
// expected here and not taken as an error. A file longer than kMaxRead is cut there without
// notice.
std::optional<std::string> readSmallFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(kMaxRead), '\0');
    in.read(text.data(), kMaxRead);
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string trimmed(std::string_view s) {
    // isspace is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // so the characters pass through unsigned char.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && space(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && space(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Missing files and blank first lines both give nullopt, so callers need no separate test for
// empty text. Later lines are ignored, even when the first is blank.
std::optional<std::string> readLine(const fs::path& p) {
    auto text = readSmallFile(p);
    if (!text) return std::nullopt;
    // With no newline, find gives npos and substr takes the whole text.
    std::string first = trimmed(text->substr(0, text->find('\n')));
    if (first.empty()) return std::nullopt;
    return first;
}

// "MemTotal:       16314516 kB" in /proc/meminfo, in MB.
std::optional<int> totalMemoryMb(const fs::path& root) {
    auto text = readSmallFile(root / "proc/meminfo");
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kb = -1;
        std::string unit;
        if (!(fields >> kb >> unit)) return std::nullopt;
        // The division below assumes kB, so a different unit is refused rather than converted.
        if (kb <= 0 || unit != "kB") return std::nullopt;
        // Whole megabytes, rounded down: 16314516 / 1024 gives 15932. Less than 1024 kB gives 0,
        // which the next check refuses.
        const long long mb = kb / 1024;
        if (mb <= 0 || mb > 0x7fffffffLL) return std::nullopt;
        return static_cast<int>(mb);
    }
    return std::nullopt;
}

// The charge of the first system battery, 0..1. Peripherals (a wireless
// mouse reports its own capacity with scope "Device") are not the machine's.
std::optional<float> batteryLevel(const fs::path& root) {
    const fs::path supplies = root / "sys/class/power_supply";
    std::error_code ec;
    std::vector<fs::path> entries;
    // The error_code overloads keep a missing directory from throwing; the loop then ends with
    // whatever was gathered, perhaps nothing.
    for (fs::directory_iterator it(supplies, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    // Directory order is unspecified, so sorting makes the choice of first battery repeatable
    // between runs.
    std::sort(entries.begin(), entries.end());
    for (const auto& e : entries) {
        if (readLine(e / "type").value_or("") != "Battery") continue;
        // Only an explicit "Device" scope rules a battery out; one with no scope file still counts
        // as the machine's.
        if (readLine(e / "scope").value_or("") == "Device") continue;
        auto cap = readLine(e / "capacity");
        if (!cap) continue;
        try {
            std::size_t used = 0;
            const int percent = std::stoi(*cap, &used);
            // stoi stops at the first character it can't use, so comparing used with the full
            // length refuses text such as "85x". A bad reading moves on to the next battery
            // instead of ending the search.
            if (used != cap->size() || percent < 0 || percent > 100) continue;
            return static_cast<float>(percent) / 100.0f;
        } catch (const std::exception&) {
            continue;
        }
    }
    return std::nullopt;
}

// Firmware placeholders that say nothing about the machine.
bool meaningfulDmi(const std::string& s) {
    // The comparison is exact and case-sensitive, which is why one phrase appears in two
    // spellings.
    static const char* const placeholders[] = {"To Be Filled By O.E.M.", "To be filled by O.E.M.", "System Product Name",
                                               "Default string", "Not Applicable", "None"};
    if (s.empty()) return false;
    for (const char* p : placeholders)
        if (s == p) return false;
    return true;
}

std::optional<std::string> machineModel(const fs::path& root) {
    // The product name is preferred; the vendor is tried only when that is missing or a
    // placeholder.
    for (const char* file : {"sys/class/dmi/id/product_name", "sys/class/dmi/id/sys_vendor"})
        if (auto s = readLine(root / file); s && meaningfulDmi(*s)) return s;
    return std::nullopt;
}

// PRETTY_NAME="Debian GNU/Linux 12 (bookworm)" in os-release.
std::optional<std::string> osPrettyName(const fs::path& root) {
    // The second file is also consulted when the first opens but holds no usable name.
    for (const char* file : {"etc/os-release", "usr/lib/os-release"}) {
        auto text = readSmallFile(root / file);
        if (!text) continue;
        std::istringstream lines(*text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
            std::string v = trimmed(line.substr(12));
            // Quotes come off only as a matching pair. The size check matters for a lone quote
            // character, which is its own front and back.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            if (!v.empty()) return v;
        }
    }
    return std::nullopt;
}

}  // namespace

// Starts from defaults() and overwrites only what each probe found, so one failed probe doesn't
// affect the others. The battery needs no such test, because -1 already means none.
DeviceProfile DeviceProfile::fromSystemRoot(const std::filesystem::path& root) {
    DeviceProfile p = defaults();
    if (auto mb = totalMemoryMb(root)) p.memory_mb = *mb;
    p.battery = batteryLevel(root).value_or(-1.0f);
    if (auto m = machineModel(root)) p.model = *m;
    if (auto os = osPrettyName(root)) p.os = *os;
    if (auto id = readLine(root / "etc/machine-id")) p.unique_id = *id;
    return p;
}

DeviceProfile DeviceProfile::fromMachine() { return fromSystemRoot("/"); }

}  // namespace engine
