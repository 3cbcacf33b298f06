// The main menu's screens in small worlds of their own (unlock keys, avatar
// indices that are not list positions, stored avatars that match nothing,
// the profile's defaults and gender wrap, the police colour of a stored 2,
// coins at the ceiling) and the save flow's timings read from the journal of
// the shipped interstitial scenario (6 s of game time without an
// interstitial, 5 s after an ad that closed at 3 s, the 8 s real-time give-up
// when its close is never reported).

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "app/headless_run.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/world.hpp"
#include "menu/avatar_selection.hpp"
#include "menu/main_menu.hpp"
#include "menu/menu_panel_switcher.hpp"
#include "menu/police_color.hpp"
#include "menu/profile_panel.hpp"
#include "shell/save_data.hpp"
#include "support/temp_dir.hpp"
#include "support/quiet_world.hpp"
#include "support/warnings.hpp"

namespace parkour {
namespace {

struct Menu : test_support::QuietWorld {
    engine::GameObject* child(engine::GameObject* parent, const std::string& name, bool active = true) {
        auto* o = w.createObject(name);
        o->setParent(parent);
        o->setActive(active);
        return o;
    }
};

TEST_F(Menu, OnlyAStoredOneUnlocksAndCharacterZeroAlwaysIs) {
    auto* root = w.createObject("Menu");
    auto* menu = root->addComponent<MenuPanelSwitcher>();
    w.prefs().setInt("CharacterUnlocked_0", 0);
    w.prefs().setInt("CharacterUnlocked_2", 2);
    w.prefs().setInt("CharacterUnlocked_3", 1);
    EXPECT_TRUE(menu->IsCharacterUnlocked(0));
    EXPECT_FALSE(menu->IsCharacterUnlocked(1));
    EXPECT_FALSE(menu->IsCharacterUnlocked(2));
    EXPECT_TRUE(menu->IsCharacterUnlocked(3));
    EXPECT_EQ(MenuPanelSwitcher::UnlockKey(12), "CharacterUnlocked_12");
    // The cards' markers follow, and a card without them is skipped.
    auto* content = child(root, "Content");
    for (int i = 0; i < 4; ++i) {
        auto* card = child(content, "Card" + std::to_string(i));
        if (i != 1) child(card, "Unlock", true), child(card, "Selected", false);
    }
    menu->CharacterContent = content;
    w.prefs().setInt("SelectedCharacter", 2);
    menu->UpdateCharacterUnlockVisuals();
    menu->RefreshSelectedVisual();
    const bool unlockShown[] = {false, false, true, false}, selectedShown[] = {false, false, true, false};
    for (int i : {0, 2, 3}) {
        auto* card = content->children()[static_cast<std::size_t>(i)];
        EXPECT_EQ(card->findChild("Unlock")->activeSelf(), unlockShown[i]) << i;
        EXPECT_EQ(card->findChild("Selected")->activeSelf(), selectedShown[i]) << i;
    }
}

TEST_F(Menu, AvatarsStoreTheirOwnIndexAndAStoredOneThatMatchesNothingFallsBackToTheFirst) {
    auto* panel = w.createObject("AvatarPanel");
    auto* m = panel->addComponent<AvatarSelectionManager>();
    std::vector<AvatarItem*> items;
    for (int index : {10, 20, 30}) {
        auto* o = child(panel, "Avatar" + std::to_string(index));
        auto* item = o->addComponent<AvatarItem>();
        item->avatarIndex = index;
        item->selectedObject = child(o, "Selected", false);
        m->avatars.push_back(item);
        items.push_back(item);
    }
    w.prefs().setInt("SelectedAvatar", 2);  // a list position, not any item's index
    frames(1);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(m->currentSelectedIndex, 10);
    EXPECT_TRUE(items[0]->selectedObject->activeSelf());
    items[2]->OnAvatarClicked();
    EXPECT_FALSE(items[0]->selectedObject->activeSelf());
    EXPECT_TRUE(items[2]->selectedObject->activeSelf());
    m->SaveSelection();
    EXPECT_EQ(w.prefs().getInt("SelectedAvatar", -1), 30);
    EXPECT_EQ(w.prefs().getInt("HasSelectedAvatar", 0), 1);
    // A stored 20 comes back highlighted in a new panel.
    auto* again = w.createObject("Again")->addComponent<AvatarSelectionManager>();
    again->avatars = m->avatars;
    w.prefs().setInt("SelectedAvatar", 20);
    again->LoadSavedAvatar();
    EXPECT_EQ(again->currentSelectedIndex, 20);
    EXPECT_TRUE(items[1]->selectedObject->activeSelf());
    EXPECT_FALSE(items[2]->selectedObject->activeSelf());
}

TEST_F(Menu, ProfileDefaultsAndGenderWrap) {
    auto* o = w.createObject("Profile");
    auto* p = o->addComponent<ProfilePanel>();
    p->nameInput = child(o, "Name")->addComponent<engine::InputField>();
    p->ageInput = child(o, "Age")->addComponent<engine::InputField>();
    p->genderText = child(o, "Gender")->addComponent<engine::Text>();
    frames(1);
    EXPECT_EQ(p->nameInput->text, "user_1978");
    EXPECT_EQ(p->ageInput->text, "18");
    EXPECT_EQ(p->genderText->text, "Male");
    p->PreviousGender();
    EXPECT_EQ(p->genderText->text, "Female");
    p->NextGender();
    EXPECT_EQ(p->genderText->text, "Male");
    p->NextGender();
    ASSERT_TRUE(p->nameInput->typeText("").ok());
    ASSERT_TRUE(p->ageInput->typeText("").ok());
    p->SaveProfile();
    EXPECT_EQ(w.prefs().getString("PlayerName"), "user_1978");
    EXPECT_EQ(w.prefs().getString("PlayerAge"), "18");
    EXPECT_EQ(w.prefs().getString("PlayerGender"), "Female");
}

TEST_F(Menu, PoliceColourPaintsEveryActiveRendererOnceAtStart) {
    auto blue = std::make_shared<engine::Material>(), red = std::make_shared<engine::Material>();
    struct Case {
        std::optional<int> stored;
        bool red;
    };
    for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, true}, Case{-1, true}}) {
        if (c.stored)
            w.prefs().setInt("PoliceColor", *c.stored);
        else
            w.prefs().deleteKey("PoliceColor");
        auto* model = w.createObject("Police");
        auto* applier = model->addComponent<PoliceMaterialApplier>();
        applier->blueMaterial = blue;
        applier->redMaterial = red;
        auto* body = model->addComponent<engine::Renderer>();
        auto* arm = child(model, "Arm")->addComponent<engine::Renderer>();
        auto* hidden = child(model, "Spare", false)->addComponent<engine::Renderer>();
        frames(1);
        const auto& want = c.red ? red : blue;
        EXPECT_EQ(body->sharedMaterial, want);
        EXPECT_EQ(arm->sharedMaterial, want);
        EXPECT_EQ(hidden->sharedMaterial, nullptr);  // inactive parts keep their own
        w.prefs().setInt("PoliceColor", c.red ? 0 : 1);  // a later choice does not repaint a started model
        frames(1);
        EXPECT_EQ(body->sharedMaterial, want);
        w.destroy(model);
        frames(1);
    }
}

TEST_F(Menu, CoinsStayWithinTheCeilingAndTheCounterShowsIt) {
    auto* m = w.createObject("Menu")->addComponent<MainMenu>();
    m->coinsText = w.createObject("Coins")->addComponent<engine::Text>();
    w.prefs().setInt("Coins", SaveData::kMaxCoins - 10);
    MainMenu::AddCoins(2LL * 2000000000);
    EXPECT_EQ(SaveData::Coins(), SaveData::kMaxCoins);
    w.prefs().setInt("Coins", 2147483647);  // an edited store
    MainMenu::AddCoins(100);
    EXPECT_EQ(SaveData::Coins(), SaveData::kMaxCoins);
    w.prefs().setInt("Coins", 2147483647);
    m->UpdateCoins();
    EXPECT_EQ(m->coinsText->text, std::to_string(SaveData::kMaxCoins));
}

// ---- the save flow's timings, from the shipped scenario's journal

// A journal line's text field, or "" when the line has none (lines of other
// kinds leave fields out).
std::string field(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct Line {
    nlohmann::json j;
    double t() const { return j.at("t").get<double>(); }
    double rt() const { return j.at("rt").get<double>(); }
};

std::vector<Line> journalOf(const std::string& scenario) {
    test_support::TempDir tmp;
    app::RunOptions o;
    o.scenario = engine::dataRoot() / "scenarios" / scenario;
    o.dataDir = tmp / "data";
    o.journal = tmp / "journal.jsonl";
    o.logToStderr = false;
    std::ostringstream out, err;
    auto r = app::runScenario(o, out, err);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    std::vector<Line> lines;
    std::istringstream in(test_support::readFile(tmp / "journal.jsonl"));
    for (std::string s; std::getline(in, s);) lines.push_back({nlohmann::json::parse(s)});
    return lines;
}

const Line& stepLine(const std::vector<Line>& lines, int index) {
    for (const auto& l : lines)
        if (field(l.j, "kind") == "step" && l.j.value("index", -1) == index) return l;
    static const Line none{nlohmann::json{{"t", -1}, {"rt", -1}}};
    ADD_FAILURE() << "no step " << index;
    return none;
}

TEST(SaveFlow, TimingsWithoutAnInterstitialAfterOneAndWhenItsCloseIsLost) {
    const auto lines = journalOf("menu_interstitials.json");
    auto find = [&](auto pred, std::size_t from = 0) -> const Line* {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (pred(lines[i].j)) return &lines[i];
        return nullptr;
    };
    // Steps of menu_interstitials.json: 2 Play, 5 character screen up, 7 Next,
    // 8 police panel up, 11 Blue, 12 mode panel up.
    const double frame = 1.0 / 60;
    EXPECT_NEAR(stepLine(lines, 5).t() - stepLine(lines, 2).t(), 6.0, frame);
    const auto interstitialShow = [](const nlohmann::json& j) {
        return field(j, "kind") == "ad" && field(j, "op") == "show" && field(j, "format") == "interstitial";
    };
    const Line* first = find(interstitialShow);
    ASSERT_TRUE(first);
    EXPECT_EQ(field(first->j, "placement"), "Inter_char_slct");  // none for the play button, whose flag is off
    const Line* hidden = find([](const nlohmann::json& j) {
        return field(j, "kind") == "ad_event" && field(j, "format") == "interstitial" && field(j, "event") == "hidden";
    });
    ASSERT_TRUE(hidden);
    EXPECT_NEAR(hidden->rt() - first->rt(), 3.0, 2 * frame);
    EXPECT_NEAR(stepLine(lines, 8).t() - hidden->t(), 5.0, 2 * frame);

    const Line* lost =
        find([&](const nlohmann::json& j) { return interstitialShow(j) && field(j, "placement") == "Inter_polce_slct"; });
    ASSERT_TRUE(lost);
    // The ad is up 3 s, then the wait counts 8 s of frames, then 5 s more.
    EXPECT_NEAR(stepLine(lines, 12).rt() - lost->rt(), 3.0 + 8.0 + 5.0, 3 * frame);
}

}  // namespace
}  // namespace parkour
