// libFuzzer target: the prefs store opening whatever files it finds. The
// input is the store file and, by its first byte, a write-ahead log beside
// it (or a log beside no store, or beside an empty one). A store it refuses
// is left exactly as it was, with nothing new beside it; a store it opens
// keeps every saved value through a save and a reopen.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/storage/prefs_store.hpp"
#include "scratch.hpp"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

// Equal values, a stored NaN being equal to itself.
bool same(const engine::PrefsValue& a, const engine::PrefsValue& b) {
    if (auto* x = std::get_if<float>(&a))
        if (auto* y = std::get_if<float>(&b)) return *x == *y || (*x != *x && *y != *y);
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzScratch scratch("parkour-prefs-fuzz");
    const fs::path& dir = scratch.path;
    if (size < 3) return 0;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path store = dir / engine::PrefsStore::kFileName;
    const fs::path wal = store.string() + "-wal";

    // Byte 0: 0 a store alone, 1 a store and its log, 2 a log alone, 3 an
    // empty store and a log. Bytes 1-2: the store's length when there is a log.
    const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    const int layout = data[0] % 4;
    const std::size_t split = std::min<std::size_t>(rest.size(), data[1] | (std::size_t(data[2]) << 8));
    if (layout == 0) write(store, rest);
    if (layout == 1) write(store, rest.substr(0, split));
    if (layout == 3) write(store, "");
    if (layout != 0) write(wal, layout == 1 ? rest.substr(split) : rest);

    const auto storeBefore = contents(store), walBefore = contents(wal);
    const auto filesBefore = names(dir);
    auto opened = engine::PrefsStore::open(dir);
    if (!opened) {
        if (opened.error().message.find("prefs store ") != 0) std::abort();
        if (contents(store) != storeBefore || contents(wal) != walBefore || names(dir) != filesBefore) std::abort();
        return 0;
    }
    auto before = opened.value()->snapshot();
    opened.value()->setString("fuzz.key", "kept");
    if (!opened.value()->save()) return 0;  // a full disk or a locked file: refused, nothing lost in memory
    opened.value().reset();

    auto again = engine::PrefsStore::open(dir);
    if (!again) std::abort();
    auto after = again.value()->snapshot();
    for (const auto& [key, value] : before) {
        if (key == "fuzz.key") continue;
        bool found = false;
        for (const auto& [k, v] : after) found = found || (k == key && same(v, value));
        if (!found) std::abort();
    }
    if (again.value()->getString("fuzz.key") != "kept") std::abort();
    return 0;
}
