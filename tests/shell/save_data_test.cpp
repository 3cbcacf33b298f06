#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/world/world.hpp"
#include "engine/storage/prefs_store.hpp"
#include "shell/save_data.hpp"

namespace parkour {
namespace {

struct SaveDataTest : ::testing::Test {
    engine::World world;
    void SetUp() override {
        world.makeCurrent();
        world.logger().setStderr(false);
    }
    engine::PrefsStore& prefs() { return world.prefs(); }
};

TEST_F(SaveDataTest, FreshInstallDefaults) {
    EXPECT_EQ(SaveData::Level(), 1);
    EXPECT_EQ(SaveData::SelectedCountry(), 1);
    EXPECT_EQ(SaveData::speedAddition(), 1);
    EXPECT_EQ(SaveData::healthAddition(), 1);
    EXPECT_EQ(SaveData::SelectedCharacter(), 0);
    EXPECT_EQ(SaveData::SelectedHat(), 0);
    EXPECT_EQ(SaveData::SelectedBag(), 0);
    EXPECT_EQ(SaveData::SelectedShoes(), 0);
    EXPECT_EQ(SaveData::SelectedPet(), 0);
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_TRUE(SaveData::Music());
    EXPECT_TRUE(SaveData::Sound());
    // A missing name is an empty optional, so callers can tell it from a stored empty name.
    EXPECT_FALSE(SaveData::PlayerName().has_value());
    // Reading never creates keys.
    EXPECT_TRUE(prefs().snapshot().empty());
}

TEST_F(SaveDataTest, CoinsAreClampedToEightNines) {
    // Values below zero become 0 and values above 99999999 become 99999999, so 100000000 loses
    // one. Reading with a default of -1 proves that the key was written, even when the stored
    // value is 0.
    struct Case {
        int set, stored;
    } cases[] = {{-5, 0}, {0, 0}, {250, 250}, {99999999, 99999999}, {100000000, 99999999}, {INT32_MAX, 99999999}};
    for (auto c : cases) {
        SaveData::Coins(c.set);
        EXPECT_EQ(prefs().getInt("Coins", -1), c.stored) << c.set;
    }
}

TEST_F(SaveDataTest, BooleansReadAnyNonZeroAsTrueAndWriteOneOrZero) {
    prefs().setInt("Music", 7);
    EXPECT_TRUE(SaveData::Music());
    prefs().setInt("Music", 0);
    EXPECT_FALSE(SaveData::Music());
    SaveData::Sound(false);
    EXPECT_EQ(prefs().getInt("Sound", -1), 0);
    SaveData::Sound(true);
    EXPECT_EQ(prefs().getInt("Sound", -1), 1);
}

// The key's shape is the store's business, not the callers'.
template <class T>
concept ExposesItemKey = requires { T::ItemKey(std::string{}); };
static_assert(!ExposesItemKey<SaveData>);

// The key is the prefix followed by the item name with its space and capitals intact, so renaming
// an item would lose its ownership. Unlike the booleans above, a stored 2 does not count as owned.
// Removing ownership writes 0 and keeps the key.
TEST_F(SaveDataTest, OwnershipIsExactlyOneUnderTheUnchangedItemKey) {
    SaveData::SetOwned("Police Hat", true);
    EXPECT_EQ(prefs().getInt("SHOP_ITEM_Police Hat", -1), 1);
    EXPECT_FALSE(prefs().hasKey("SHOP_ITEM_police hat"));
    EXPECT_TRUE(SaveData::IsOwned("Police Hat"));
    prefs().setInt("SHOP_ITEM_Police Hat", 2);
    EXPECT_FALSE(SaveData::IsOwned("Police Hat"));
    SaveData::SetOwned("Police Hat", false);
    EXPECT_EQ(prefs().getInt("SHOP_ITEM_Police Hat", -1), 0);
}

TEST_F(SaveDataTest, PlayerIdIsDrawnFreshUntilStoredAndTheSetterPrefixes) {
    // Four characters of prefix and nine digits make 13. The lambda takes unsigned char because
    // isdigit is undefined for negative values.
    auto shaped = [](const std::string& id) {
        return id.size() == 13 && id.rfind("ID: ", 0) == 0 &&
               std::all_of(id.begin() + 4, id.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    std::string a = SaveData::PlayerID();
    std::string b = SaveData::PlayerID();
    EXPECT_TRUE(shaped(a)) << a;
    EXPECT_TRUE(shaped(b)) << b;
    EXPECT_NE(a, b);
    // The getter does not store the drawn ID, so it changes from read to read until the setter is
    // called.
    EXPECT_FALSE(prefs().hasKey("PlayerID"));
    SaveData::PlayerID("000123");
    EXPECT_EQ(prefs().getString("PlayerID", ""), "ID: 000123");
    EXPECT_EQ(SaveData::PlayerID(), "ID: 000123");
    // The setter adds the prefix without looking for one, so passing back a value from the getter
    // doubles it.
    SaveData::PlayerID("ID: 7");
    EXPECT_EQ(SaveData::PlayerID(), "ID: ID: 7");
}

TEST_F(SaveDataTest, LeadingZerosOfTheDrawnIdAreKept) {
    // Draws are uniform over nine digits; a seeded run hits small values often
    // enough to see the padding within a few thousand reads.
    bool sawLeadingZero = false;
    // Index 4 is the first digit after the prefix. It is zero for draws below 100000000, about one
    // in ten, so 5000 tries are ample.
    for (int i = 0; i < 5000 && !sawLeadingZero; ++i) sawLeadingZero = SaveData::PlayerID()[4] == '0';
    EXPECT_TRUE(sawLeadingZero);
}

TEST_F(SaveDataTest, IntListsRoundTripAsCompactJsonAndSaveAtOnce) {
    int saves = 0;
    // The comparison adds 1 for a save and 0 for other operations. Two lists are written below, so
    // the total is 2, and loading adds nothing.
    prefs().setObserver([&](const engine::PrefsEvent& e) { saves += e.op == engine::PrefsEvent::Op::Save; });
    EXPECT_TRUE(SaveData::LoadIntList("Unlocked").empty());
    EXPECT_FALSE(prefs().hasKey("Unlocked"));
    SaveData::SaveIntList("Unlocked", {3, -1, 2147483647});
    EXPECT_EQ(prefs().getString("Unlocked", ""), R"({"list":[3,-1,2147483647]})");
    EXPECT_EQ(SaveData::LoadIntList("Unlocked"), (std::vector<std::int32_t>{3, -1, 2147483647}));
    SaveData::SaveIntList("Empty", {});
    EXPECT_EQ(prefs().getString("Empty", ""), R"({"list":[]})");
    EXPECT_TRUE(SaveData::LoadIntList("Empty").empty());
    EXPECT_EQ(saves, 2);
}

TEST_F(SaveDataTest, DamagedListTextReadsEmptyAndIsKept) {
    for (const char* bad : {"not json", R"({"list":"x"})", R"([1,2])", R"({"list":[1,"a"]})", R"({"list":[4294967296]})",
                            R"({"list":[18446744071562067968]})", R"({"list":[18446744073709551615]})",
                            R"({"list":[2147483648]})", R"({"list":[-2147483649]})"}) {
        prefs().setString("L", bad);
        EXPECT_TRUE(SaveData::LoadIntList("L").empty()) << bad;
        EXPECT_EQ(prefs().getString("L", ""), bad);
    }
}

TEST_F(SaveDataTest, OnlySelectedCharacterFlushes) {
    std::vector<engine::PrefsEvent::Op> ops;
    prefs().setObserver([&](const engine::PrefsEvent& e) { ops.push_back(e.op); });
    SaveData::Coins(5);
    SaveData::SetValue("X", 3);
    SaveData::SetOwned("a", true);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), engine::PrefsEvent::Op::Save), 0);
    SaveData::SelectedCharacter(2);
    // The save is the last operation seen, so it follows the write and includes the new value.
    EXPECT_EQ(ops.back(), engine::PrefsEvent::Op::Save);
    EXPECT_EQ(SaveData::GetValue("X", 9), 3);
    EXPECT_EQ(SaveData::GetValue("Y", 9), 9);
}

}  // namespace
}  // namespace parkour
