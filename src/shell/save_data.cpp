/*
 * Keeps the player's saved values in the current world's PrefsStore. Getters and setters all reach
 * it through store(), which is asked again on each call, so nothing is cached here and a getter
 * returns its default while its key is absent. Most setters change the store without saving it;
 * SelectedCharacter and SaveIntList also call flush(), which saves the whole store and so carries
 * earlier unsaved changes along. Integer lists travel as JSON text and are checked when read back.
 */
#include "shell/save_data.hpp"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/logger.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/random.hpp"
#include "engine/storage/prefs_store.hpp"

namespace parkour {

namespace {

engine::PrefsStore& store() {
    // Looked up on every call, so a value follows whichever world is current; a reference kept
    // across a change of world would point at the former world's store.
    if (auto* w = engine::World::current()) return w->prefs();
    // Only tools without a running world get here; their values are not kept.
    static std::unique_ptr<engine::PrefsStore> scratch = engine::PrefsStore::inMemory();
    return *scratch;
}

// A failed flush keeps the values in memory for the next one; say so.
void flush() {
    // The setters return nothing, so the log is the one place where a failed save shows.
    engine::Status s = store().save();
    if (!s) engine::logger().error("Saving player data failed: " + s.error().message);
}

// Ownership flags are stored as 1 under this key; the format is kept for stored data.
std::string ItemKey(const std::string& id) { return "SHOP_ITEM_" + id; }

int getInt(const char* key, int def) { return store().getInt(key, def); }
void setInt(const char* key, int v) { store().setInt(key, v); }

}  // namespace

int SaveData::SelectedCharacter() { return getInt("SelectedCharacter", 0); }
// Flushing here also saves changes made before it by setters that do not flush, such as Coins.
void SaveData::SelectedCharacter(int v) {
    setInt("SelectedCharacter", v);
    flush();
}
int SaveData::speedAddition() { return getInt("speedAddition", 1); }
void SaveData::speedAddition(int v) { setInt("speedAddition", v); }
int SaveData::healthAddition() { return getInt("healthAddition", 1); }
void SaveData::healthAddition(int v) { setInt("healthAddition", v); }
int SaveData::Coins() { return getInt("Coins", 0); }
// Clamped on writing only: -5 is stored as 0 and 100000000 as 99999999, while the getter returns
// whatever the key holds, including a number put there through SetValue.
void SaveData::Coins(int v) { setInt("Coins", std::clamp(v, 0, kMaxCoins)); }
int SaveData::SelectedHat() { return getInt("SelectedHat", 0); }
void SaveData::SelectedHat(int v) { setInt("SelectedHat", v); }
int SaveData::SelectedBag() { return getInt("SelectedBag", 0); }
void SaveData::SelectedBag(int v) { setInt("SelectedBag", v); }
int SaveData::SelectedShoes() { return getInt("SelectedShoes", 0); }
void SaveData::SelectedShoes(int v) { setInt("SelectedShoes", v); }
int SaveData::SelectedPet() { return getInt("SelectedPet", 0); }
void SaveData::SelectedPet(int v) { setInt("SelectedPet", v); }
int SaveData::Level() { return getInt("Level", 1); }
void SaveData::Level(int v) { setInt("Level", v); }
// Any nonzero number reads as on, and so does a missing key.
bool SaveData::Music() { return getInt("Music", 1) != 0; }
void SaveData::Music(bool on) { setInt("Music", on ? 1 : 0); }
bool SaveData::Sound() { return getInt("Sound", 1) != 0; }
void SaveData::Sound(bool on) { setInt("Sound", on ? 1 : 0); }

std::optional<std::string> SaveData::PlayerName() {
    // Checking the key first keeps a stored empty name apart from no name at all.
    if (!store().hasKey("PlayerName")) return std::nullopt;
    return store().getString("PlayerName", "");
}
void SaveData::PlayerName(const std::string& name) { store().setString("PlayerName", name); }

std::string SaveData::PlayerID() {
    if (store().hasKey("PlayerID")) return store().getString("PlayerID", "");
    // Not stored on purpose: the identifier is only fixed once something sets it.
    int n = 0;
    if (auto* w = engine::World::current()) {
        // Each read without a stored ID takes a number from the world's random sequence, so an
        // extra call shifts the draws that follow it.
        n = w->random().range(0, 1000000000);
    } else {
        // The seed is fixed and the generator static: without a world, successive calls continue
        // one sequence that starts the same in each run.
        static engine::Random fallback(0x5eed);
        n = fallback.range(0, 1000000000);
    }
    char digits[16];
    // Zero-padded to nine digits: 42 gives "ID: 000000042".
    std::snprintf(digits, sizeof digits, "%09d", n);
    return std::string("ID: ") + digits;
}
void SaveData::PlayerID(const std::string& id) { store().setString("PlayerID", "ID: " + id); }

int SaveData::SelectedCountry() { return getInt("SelectedCountry", 1); }
void SaveData::SelectedCountry(int v) { setInt("SelectedCountry", v); }

// Only exactly 1 counts as owned; a missing key or any other number does not.
bool SaveData::IsOwned(const std::string& id) { return store().getInt(ItemKey(id), 0) == 1; }
void SaveData::SetOwned(const std::string& id, bool owned) { store().setInt(ItemKey(id), owned ? 1 : 0); }

void SaveData::SaveIntList(const std::string& key, const std::vector<std::int32_t>& list) {
    IntListWrapper wrapper(list);
    nlohmann::json j = nlohmann::json::object();
    // The list {3, -1} is stored as {"list":[3,-1]}; an empty one keeps its array, {"list":[]},
    // and so loads without a warning.
    j["list"] = wrapper.list;
    store().setString(key, j.dump());
    flush();
}

std::vector<std::int32_t> SaveData::LoadIntList(const std::string& key) {
    if (!store().hasKey(key)) return {};
    std::string text = store().getString(key, "");
    // A damaged value reads as an empty list; the stored text is left as it is.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::int32_t> out;
    // Text that fails to parse gives a discarded value rather than an exception, and is_object()
    // is false for it. The order matters: j["list"] throws on a non-object such as an array, and
    // on an object without the key it would insert a null.
    if (!j.is_object() || !j.contains("list") || !j["list"].is_array()) {
        engine::logger().warning("Saved list \"" + key + "\" is not a list; reading it as empty");
        return out;
    }
    for (auto& v : j["list"]) {
        // Numbers past 2^63 are held unsigned: read as int64 they would wrap to negatives.
        bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                    : v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
        if (!fits) {
            engine::logger().warning("Saved list \"" + key + "\" holds a value that is not a 32-bit integer; reading it as empty");
            // One bad element drops the whole list: [3, 1.5] gives an empty result, not {3}.
            return {};
        }
        out.push_back(static_cast<std::int32_t>(v.get<std::int64_t>()));
    }
    return out;
}

void SaveData::SetValue(const std::string& key, int value) { store().setInt(key, value); }
int SaveData::GetValue(const std::string& key, int defaultValue) { return store().getInt(key, defaultValue); }

}  // namespace parkour
