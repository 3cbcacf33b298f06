// The ads facade without a mediation controller (rewards granted at once,
// no availability, no break), the ad-break overlay on real time, the coin
// flight and the custom event's name.

#include <filesystem>

#include "ad_layer_world.hpp"
#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/temp_dir.hpp"

namespace ad_layer_test {
namespace {

using parkour::AdsManager;

// No AdController is created here, so the facade's calls take their path without mediation. The
// panel starts inactive, which means that a panel seen active later was raised by the facade.
struct FacadeWorld : AdLayerWorld {
    FacadeWorld() {
        auto* o = w.createObject("AdsManager");
        panel = w.createObject("AdBreakPanel");
        panel->setActive(false);
        facade = o->addComponent<AdsManager>();
        facade->adBreakPanel = panel;
    }
    AdsManager* facade = nullptr;
    engine::GameObject* panel = nullptr;
};

TEST(AdsManager, WithoutAControllerRewardsAtOnceAnswersNoAndShowsNoBreak) {
    FacadeWorld g;
    int rewards = 0;
    AdsManager::ShowRewardedAd("Rwd_skip_checkpoint", [&] { ++rewards; });
    EXPECT_EQ(rewards, 1) << "at once, within the call";
    AdsManager::ShowRewardedAd("Rwd_skip_checkpoint", nullptr);  // no action: nothing to grant
    g.play(1);
    EXPECT_EQ(rewards, 1);

    EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    bool panelSeen = false;
    // Both forms are asked for: true is the one that raises the overlay when a controller has an
    // ad, so it is the one that could wrongly flash the panel here.
    AdsManager::ShowInterstitilAd("Intr_lvl_fail", true);
    AdsManager::ShowInterstitilAd("Intr_lvl_fail", false);
    // The panel is looked at before each step, so one raised within the call is caught on the
    // first pass and one up for a single frame is not missed.
    for (int f = 0; f < 120; ++f) {
        panelSeen = panelSeen || g.panel->activeSelf();
        g.step();
    }
    EXPECT_FALSE(panelSeen);
    AdsManager::ShowBanner();
    AdsManager::HideBanner();
    AdsManager::ShowMrec("Mrec_pause");
    AdsManager::HideMrec();
    // The banner and MREC calls reach no SDK without a controller, yet ShowMrec and HideMrec still
    // write their log lines.
    EXPECT_TRUE(g.adLines("ad", "mediation").empty());
    EXPECT_TRUE(g.logged("<color=yellow>ShowMrec</color>"));
    EXPECT_TRUE(g.logged("<color=yellow>hideMrec</color>"));
}

TEST(AdsManager, TheAdBreakOverlayStaysUpOneAndAHalfSecondsOfRealTimeEvenWhenTheGameIsStopped) {
    FacadeWorld g;
    // At time scale 0 game time stands still, so an overlay timed on it would never come down. The
    // checks at 1.45 s and 1.55 s bracket the 1.5 s of real time.
    g.w.time().setTimeScale(0);
    g.facade->startRoutine(g.facade->ShowInterstitialAd("Intr_lvl_fail"));
    EXPECT_TRUE(g.panel->activeSelf()) << "within the call";
    g.play(1.45);
    EXPECT_TRUE(g.panel->activeSelf());
    g.play(0.1);
    EXPECT_FALSE(g.panel->activeSelf());
    EXPECT_EQ(g.w.time().time(), 0.0) << "no game time passed meanwhile";
}

// Unlike a duplicate AdController, which destroys itself, a second facade lives on; the static
// instance must go on pointing to the first.
TEST(AdsManager, ASecondFacadeStaysAliveUnregistered) {
    FacadeWorld g;
    auto* second = g.w.createObject("AdsManager2")->addComponent<AdsManager>();
    g.play(0.1);
    EXPECT_EQ(AdsManager::instance.get(), g.facade);
    EXPECT_FALSE(second->destroyed());
    EXPECT_TRUE(g.w.find("AdsManager2"));
}

// The root is stretched over the whole canvas, and the counter is set away from the centre so that
// coins have a distance to fly. Coins are created as children of parent, which is how coinsUnder
// can count them.
struct CoinWorld : FacadeWorld {
    CoinWorld() {
        auto* canvas = w.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* root = canvas->addComponent<engine::RectTransform>();
        root->setAnchorMin({0, 0});
        root->setAnchorMax({1, 1});
        root->setSizeDelta({0, 0});
        auto* p = w.createObject("Coins", canvas);
        parent = p->addComponent<engine::RectTransform>();
        auto* t = w.createObject("Counter", canvas);
        target = t->addComponent<engine::RectTransform>();
        target->setAnchoredPosition({300, 800});
    }
    int coinsUnder() const {
        int n = 0;
        // Objects already marked destroyed are skipped, so the count means live coins even if the
        // child list still holds dead ones.
        for (const auto* c : parent->gameObject().children()) n += !c->destroyed();
        return n;
    }
    engine::RectTransform* parent = nullptr;
    engine::RectTransform* target = nullptr;
};

TEST(AdsManager, AnimateStarsFliesOneToTwentyCoinsAndCompletesOnceAfterTheLast) {
    // The count asked for is clamped to 1 to 20: -3 and 0 still fly one coin, 2 flies two and 50
    // flies twenty. Completion therefore comes even when no coins were asked for.
    const std::pair<int, int> counts[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {20, 20}, {50, 20}};
    for (auto [asked, flown] : counts) {
        SCOPED_TRACE(asked);
        CoinWorld g;
        int completed = 0;
        AdsManager::AnimateStars(asked, g.parent, g.target, [&] { ++completed; });
        EXPECT_EQ(g.coinsUnder(), flown);
        g.play(1.0);
        EXPECT_EQ(completed, 0) << "no coin can land before its pop and flight";
        g.play(1.0);  // the longest: 0.3 delay + 0.3 pop + 1.2 flight
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(g.coinsUnder(), 0);
        // A further second after the last landing shows that no late coin or routine calls the
        // completion a second time.
        g.play(1.0);
        EXPECT_EQ(completed, 1);
    }
    CoinWorld g;
    AdsManager::AnimateStars(5, g.parent, g.target, nullptr);  // no completion to call
    g.play(2);
    EXPECT_EQ(g.coinsUnder(), 0);
}

TEST(AdsManager, AnimateStarsWithoutTheCoinTemplateReportsItAndNeverCompletes) {
    CoinWorld g;
    test_support::TempDir empty;
    // Pointing the data root at an empty directory makes the template impossible to find, without
    // touching the real resources.
    engine::TypeRegistry::of(g.w).assets().setDataRoot(empty.path());
    int completed = 0;
    AdsManager::AnimateStars(5, g.parent, g.target, [&] { ++completed; });
    g.play(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(g.coinsUnder(), 0);
    EXPECT_TRUE(g.logged("CoinImage prefab not found in Resources!"));

    std::filesystem::create_directories(empty.path() / "resources");
    // This file is valid JSON but names a component type that is not registered, so the template
    // is found and then cannot be built, which has its own message. The stream is a temporary,
    // closed at the end of the statement, so the file is complete before it is read.
    std::ofstream(empty.path() / "resources" / "CoinImage.json") << R"({"name": "CoinImage", "components": [{"type": "Nope"}]})";
    AdsManager::AnimateStars(5, g.parent, g.target, [&] { ++completed; });
    EXPECT_TRUE(g.logged("CoinImage prefab could not be read: "));
    EXPECT_EQ(g.coinsUnder(), 0);
}

TEST(AdsManager, SendFirebaseEeventsDropsEverySpace) {
    const std::pair<const char*, const char*> names[] = {
        {"Level 1 Complete", "Level1Complete"}, {" lead and trail ", "leadandtrail"}, {"   ", ""}};
    // The name takes one of two routes: an analytics event when a manager is present, or else a
    // log line with a prefix, such as "Orvo_Level1Complete". Spaces must be gone on both, and a
    // name of spaces alone is still sent, as an empty one.
    for (bool withManager : {false, true}) {
        SCOPED_TRACE(withManager);
        AdLayerWorld g;
        if (withManager) {
            auto* m = g.w.createObject("Analytics")->addComponent<parkour::OrvoAnalysisManager>();
            // Events are sent only once the manager has switched sendAnalytics on, which takes
            // some frames after its creation.
            ASSERT_TRUE(g.until([&] { return m->sendAnalytics; }, 5));
        }
        for (auto [given, sent] : names) {
            AdsManager::SendFirebaseEevents(given);
            if (withManager) {
                EXPECT_EQ(g.kind("analytics").back()["name"], sent);
            } else {
                EXPECT_EQ(g.logs.back(), std::string("Orvo_") + sent);
            }
        }
    }
}

}  // namespace
}  // namespace ad_layer_test
