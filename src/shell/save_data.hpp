#pragma once
// Typed access to the player's saved values. SaveData keeps nothing itself:
// every property reads or writes one PrefsStore key on each access, so the
// store stays the single source of truth. The key names and encodings are
// shared with screens that use PrefsStore directly ("SelectedCharacter",
// "PlayerName"); changing them would orphan players' saved data.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class PrefsStore;
}

namespace parkour {

class SaveData {
public:
    static constexpr int kMaxCoins = 99999999;

    static int SelectedCharacter();
    static void SelectedCharacter(int value);  // saves at once
    static int speedAddition();
    static void speedAddition(int value);
    static int healthAddition();
    static void healthAddition(int value);
    static int Coins();
    static void Coins(int value);  // clamped to 0 .. 99999999
    static int SelectedHat();
    static void SelectedHat(int value);
    static int SelectedBag();
    static void SelectedBag(int value);
    static int SelectedShoes();
    static void SelectedShoes(int value);
    static int SelectedPet();
    static void SelectedPet(int value);
    static int Level();
    static void Level(int value);
    static bool Music();
    static void Music(bool on);
    static bool Sound();
    static void Sound(bool on);
    static std::optional<std::string> PlayerName();  // no value until a name was stored
    static void PlayerName(const std::string& name);
    // Until one is stored, each read draws a new "ID: " + nine digits.
    static std::string PlayerID();
    static void PlayerID(const std::string& id);  // stores "ID: " + id
    static int SelectedCountry();
    static void SelectedCountry(int value);

    static bool IsOwned(const std::string& id);
    static void SetOwned(const std::string& id, bool owned);  // not saved until the next flush

    // Integer lists are stored as {"list":[...]} text; SaveIntList saves at once.
    struct IntListWrapper {
        std::vector<std::int32_t> list;
        explicit IntListWrapper(std::vector<std::int32_t> l) : list(std::move(l)) {}
    };
    static void SaveIntList(const std::string& key, const std::vector<std::int32_t>& list);
    static std::vector<std::int32_t> LoadIntList(const std::string& key);

    static void SetValue(const std::string& key, int value);
    static int GetValue(const std::string& key, int defaultValue);
};

}  // namespace parkour
