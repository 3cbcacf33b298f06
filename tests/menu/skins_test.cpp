// The player's skins: the switcher's hand-over (controller, parameter values,
// triggers, the character controller's animator), the stored choice put on
// the player, bad indices, and the in-level skin offer through a rewarded ad.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/physics/collider.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "menu/character_skin_panel.hpp"
#include "menu/character_skin_switcher.hpp"
#include "menu/character_switcher.hpp"
#include "menu/menu_character_preview.hpp"
#include "app/scene_services.hpp"
#include "engine/character/character_body.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "menu/player_skin_initializer.hpp"
#include "menu/rewarded_skin.hpp"
#include "support/frame.hpp"
#include "support/warnings.hpp"
#include "ui/panels/panel_manager.hpp"

namespace parkour {
namespace {

engine::AnimatorControllerRef controller(const std::string& name) {
    const std::string json = R"({"name": ")" + name + R"(",
        "parameters": [{"name": "Die", "type": "bool"}, {"name": "Speed", "type": "float"},
                       {"name": "Level", "type": "int"}, {"name": "Jump", "type": "trigger"},
                       {"name": "Hit", "type": "trigger"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
    auto r = engine::parseAnimatorController(nlohmann::json::parse(json), name);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : nullptr;
}

struct Skins : ::testing::Test {
    engine::World w;
    std::vector<std::string> warnings;
    engine::GameObject* player = nullptr;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
    }
    // A player whose skins each have their own animator and controller ("C0", "C1", ...).
    CharacterSkinSwitcher* switcher(int count, int current = 0) {
        player = w.createObject("Player");
        auto* s = player->addComponent<CharacterSkinSwitcher>();
        s->currentSkinIndex = current;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* look = w.createObject("Skin" + std::to_string(i), player);
            auto* skin = look->addComponent<CharacterSkin>();
            auto* a = look->addComponent<engine::Animator>();
            a->setController(controller("C" + std::to_string(i)));
            skin->animator = a;
            s->characterSkins.emplace_back(skin);
        }
        return s;
    }
    bool shown(int i) const { return player->children()[i]->activeSelf(); }
    engine::Animator* animator(CharacterSkinSwitcher* s, int i) { return s->characterSkins[i]->animator.get(); }
};

TEST_F(Skins, ChangingSkinHandsTheAnimationStateToTheNewSkin) {
    CharacterSkinSwitcher* s = switcher(3);
    auto* actor = player->addComponent<engine::CharacterActor>();
    int changes = 0;
    s->OnSkinChanged.addListener([&] { ++changes; });
    w.frame(test_support::kFrame);  // start: only the current skin shows
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(2));
    EXPECT_EQ(actor->animator().get(), animator(s, 0));

    engine::Animator* old = animator(s, 0);
    old->setBool("Die", true);
    old->setFloat("Speed", 3.5f);
    old->setInteger("Level", 4);
    old->setTrigger("Jump");
    s->SetSkin(2);

    engine::Animator* now = animator(s, 2);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(2));
    EXPECT_EQ(now->runtimeAnimatorController(), old->runtimeAnimatorController());  // skin 0's controller
    EXPECT_TRUE(now->getBool("Die"));
    EXPECT_FLOAT_EQ(now->getFloat("Speed"), 3.5f);
    EXPECT_EQ(now->getInteger("Level"), 4);
    EXPECT_TRUE(now->getBool("Jump"));   // a set trigger is set on the new skin
    EXPECT_FALSE(now->getBool("Hit"));   // an unset one is not fired
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(actor->animator().get(), now);  // the controller drives the new skin
    EXPECT_EQ(s->GetCurrentSkin(), s->characterSkins[2].get());

    s->SetSkin(2);  // the current one: nothing
    EXPECT_EQ(changes, 1);
    s->NextSkin();  // from the last back to the first
    EXPECT_EQ(s->currentSkinIndex, 0);
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(Skins, AnIndexOutsideTheListIsAWarningNamingTheObjectAndChangesNothing) {
    CharacterSkinSwitcher* s = switcher(2);
    int changes = 0;
    s->OnSkinChanged.addListener([&] { ++changes; });
    for (int bad : {2, -1, 99}) s->SetSkin(bad);
    EXPECT_EQ(s->currentSkinIndex, 0);
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("CharacterSkinSwitcher 'Player': SetSkin(2) is outside its 2 skins"), std::string::npos)
        << warnings[0];

    // An authored current index outside the list: no skin, said once, and the
    // character controller simply has no animator.
    warnings.clear();
    CharacterSkinSwitcher* bad = switcher(2, 7);
    auto* actor = player->addComponent<engine::CharacterActor>();
    w.frame(test_support::kFrame);
    EXPECT_EQ(bad->GetCurrentSkin(), nullptr);
    EXPECT_FALSE(actor->animator());
    EXPECT_FALSE(shown(0));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("current skin 7 is not one of its 2 skins"), std::string::npos) << warnings[0];
    bad->SetSkin(1);  // a good index recovers it
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(actor->animator().get(), animator(bad, 1));

    // No skins at all: nothing to change to, nothing breaks.
    CharacterSkinSwitcher* none = switcher(0);
    none->NextSkin();
    none->SetSkin(0);
    EXPECT_EQ(none->GetCurrentSkin(), nullptr);
}

TEST_F(Skins, TheStoredChoiceIsClampedIntoTheList) {
    struct Case {
        int stored;  // -100: no key
        int worn;
    };
    for (Case c : {Case{-100, 0}, Case{2, 2}, Case{7, 3}, Case{-2, 0}}) {
        if (c.stored == -100)
            w.prefs().deleteKey("SelectedCharacter");
        else
            w.prefs().setInt("SelectedCharacter", c.stored);
        CharacterSkinSwitcher* s = switcher(4);
        player->addComponent<PlayerSkinInitializer>();
        EXPECT_EQ(s->currentSkinIndex, c.worn) << "stored " << c.stored;
        EXPECT_TRUE(warnings.empty());
    }
    // The plain switcher by child, clamped the same way.
    w.prefs().setInt("SelectedCharacter", 5);
    engine::GameObject* looks = w.createObject("Looks");
    for (int i = 0; i < 3; ++i) w.createObject("Look" + std::to_string(i), looks);
    engine::GameObject* o = w.createObject("Switch");
    o->setActive(false);
    auto* cs = o->addComponent<CharacterSwitcher>();
    cs->graphicsParent = looks;
    o->setActive(true);
    EXPECT_EQ(cs->activeCharacter.get(), looks->children()[2]);
    EXPECT_FALSE(looks->children()[0]->activeSelf());
    EXPECT_TRUE(looks->children()[2]->activeSelf());
}

TEST_F(Skins, TakingAnOfferedSkinWearsItForTheLevelOnly) {
    w.prefs().setInt("SelectedCharacter", 0);
    CharacterSkinSwitcher* s = switcher(3);
    auto* manager = w.createObject("PanelManager")->addComponent<PanelManager>();
    engine::GameObject* panelObject = w.createObject("CharacterSkinPanel");
    auto* panel = panelObject->addComponent<CharacterSkinPanel>();
    panel->panelUi = w.createObject("Ui", panelObject);
    panel->characterImage = w.createObject("Image", panelObject)->addComponent<engine::Image>();
    panel->skinSwitcher = s;
    manager->characterSkinPanel = panel;

    engine::GameObject* pickupObject = w.createObject("SkinPickup");
    auto* pickup = pickupObject->addComponent<RewardedSkin>();
    pickup->skinIndex = 1;
    auto icon = std::make_shared<engine::Sprite>();
    icon->name = "skin1_icon";
    for (int i = 0; i < 3; ++i) {
        auto* d = w.createObject("Show" + std::to_string(i), pickupObject)->addComponent<SkinData>();
        if (i == 1) d->icon = icon;
        pickup->skins.emplace_back(d);
    }
    pickup->collider = pickupObject->addComponent<engine::BoxCollider>();
    pickup->EnableSkin();
    EXPECT_TRUE(pickupObject->children()[1]->activeSelf());
    EXPECT_FALSE(pickupObject->children()[0]->activeSelf());

    pickup->SetUpPanel();
    EXPECT_FALSE(pickup->collider->enabled());
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->characterImage->sprite, icon);
    // No mediation controller in this world: the facade grants the reward at once.
    panel->GetCharacterSkin();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(s->currentSkinIndex, 1);
    EXPECT_FALSE(pickupObject->activeSelf());
    EXPECT_EQ(w.prefs().getInt("SelectedCharacter", -1), 0);

    for (int i = 0; i < 60 * 5 - 2; ++i) w.frame(test_support::kFrame);
    EXPECT_FALSE(pickupObject->activeSelf());
    w.time().setTimeScale(0);  // real time: a frozen game still brings it back
    for (int i = 0; i < 3; ++i) w.frame(test_support::kFrame);
    EXPECT_TRUE(pickupObject->activeSelf());
    EXPECT_TRUE(pickup->collider->enabled());
    EXPECT_FALSE(manager->IsBusy());

    // A pickup offering a skin it does not list: a warning naming it, no icon, no crash.
    warnings.clear();
    pickup->skinIndex = 5;
    pickup->EnableSkin();
    pickup->SetUpPanel();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("RewardedSkin 'SkinPickup': skinIndex 5 is not one of its 3 skins"), std::string::npos)
        << warnings[0];
}

// The menu's preview: an inert copy of the player whose switcher the
// character screen drives; the stored choice is on it as on the player.
TEST_F(Skins, ThePreviewIsAnInertCopyWithItsOwnSwitcher) {
    app::registerAllTypes(w);
    ASSERT_TRUE(app::installSceneLoading(w, engine::dataRoot()).ok());
    w.prefs().setInt("SelectedCharacter", 1);
    engine::GameObject* o = w.createObject("Preview");
    o->transform().setPosition({2, 0, 5});
    auto* preview = o->addComponent<MenuCharacterPreview>();
    auto doc = engine::readTemplateFile(w.types(), "test/templates/skinned_player.json");
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    preview->playerCharacterPrefab = {"test/templates/skinned_player.json", doc.value()};
    for (int i = 0; i < 30; ++i) w.frame(test_support::kFrame);
    CharacterSkinSwitcher* s = preview->previewSwitcher.get();
    ASSERT_NE(s, nullptr);
    engine::GameObject& copy = s->gameObject();
    EXPECT_EQ(copy.parent(), o);
    EXPECT_EQ(copy.transform().position(), glm::vec3(2, 0, 5));
    EXPECT_EQ(s->currentSkinIndex, 1);
    EXPECT_FALSE(copy.getComponent<engine::CharacterActor>()->enabled());
    EXPECT_FALSE(copy.getComponent<engine::CharacterBody>()->enabled());
    EXPECT_TRUE(copy.getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(copy.getComponent<engine::Rigidbody>()->useGravity);
    for (auto* a : copy.getComponentsInChildren<engine::Animator>(true)) EXPECT_FALSE(a->enabled());
    s->SetSkin(0);  // the character screen's tap
    EXPECT_TRUE(copy.findChild("Officer")->activeSelf());
    EXPECT_FALSE(copy.findChild("Swat")->activeSelf());
    EXPECT_EQ(copy.transform().position(), glm::vec3(2, 0, 5));  // it never fell
}

}  // namespace
}  // namespace parkour
