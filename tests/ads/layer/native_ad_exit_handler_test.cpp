// The native-ad exit handler on a simulated holder: a re-arm 15 s of game
// time after each exit of the player, nothing for other colliders, a paused
// game pausing the wait, and impressions logged.

#include "ad_layer_world.hpp"
#include "ads/layer/native_ad_exit_handler.hpp"
#include "ads/layer/native_ad_holder_component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"

namespace ad_layer_test {
namespace {

using parkour::NativeAdExitHandler;
using parkour::NativeAdHolderComponent;

// The holder and the exit handler share one object. The two colliders matter only for their tags:
// one object is tagged as the player, the other is not. Tests call the trigger methods directly,
// so no physics has to run.
struct BillboardWorld : AdLayerWorld {
    BillboardWorld() {
        auto* o = w.createObject("Billboard");
        o->addComponent<NativeAdHolderComponent>()->adUnitId = "native-billboard";
        handler = o->addComponent<NativeAdExitHandler>();
        auto* p = w.createObject("Player");
        p->setTag("Player");
        player = p->addComponent<engine::BoxCollider>();
        auto* c = w.createObject("Crate");
        crate = c->addComponent<engine::BoxCollider>();
    }
    // Real times of the holder's re-arms (journaled as the native holder's loads).
    std::vector<double> rearms() const {
        std::vector<double> out;
        for (const auto& l : adLines("ad", "native"))
            if (l.op == "load") out.push_back(l.rt);
        return out;
    }
    NativeAdExitHandler* handler = nullptr;
    engine::Collider* player = nullptr;
    engine::Collider* crate = nullptr;
};

TEST(NativeAdExitHandler, EachExitOfThePlayerReArmsTheHolderFifteenSecondsLater) {
    BillboardWorld g;
    // The exits come at 0 s and 5 s, so their waits overlap. Re-arms at 15 s and 20 s show that
    // the second exit neither restarts nor replaces the first wait.
    g.handler->onTriggerExit(*g.player);
    g.play(5);
    g.handler->onTriggerExit(*g.player);
    g.handler->onTriggerExit(*g.crate);
    g.play(30);
    auto at = g.rearms();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 15.0, 2 * test_support::kFrame);
    EXPECT_NEAR(at[1], 20.0, 2 * test_support::kFrame);
    EXPECT_EQ(g.count("ResetTriggerByColliderAdFetchCondition"), 2);
}

TEST(NativeAdExitHandler, OtherCollidersChangeNothingAndAPausedGamePausesTheWait) {
    BillboardWorld g;
    g.handler->onTriggerExit(*g.crate);
    g.play(20);
    EXPECT_TRUE(g.rearms().empty());

    g.handler->onTriggerExit(*g.player);
    g.play(5);
    // Sixty seconds of real time pass with no game time. The wait resumes at 5 s; 9.9 s more makes
    // 14.9 s, still short, and the last 0.2 s makes 15.1 s.
    g.w.time().setTimeScale(0);
    g.play(60);
    EXPECT_TRUE(g.rearms().empty());
    g.w.time().setTimeScale(1);
    g.play(9.9);
    EXPECT_TRUE(g.rearms().empty());
    g.play(0.2);
    EXPECT_EQ(g.rearms().size(), 1u);
}

TEST(NativeAdExitHandler, LogsImpressionsUntilItIsDestroyed) {
    BillboardWorld g;
    auto* holder = g.handler->gameObject().getComponent<NativeAdHolderComponent>();
    holder->onTriggerEnter(*g.player);
    g.play(0.5);
    EXPECT_EQ(g.count("Ad impression event received!"), 1);

    // The holder is armed again so that a second entry could produce an impression. Without this,
    // the unchanged count would prove nothing about the handler.
    holder->holder()->resetTriggerByColliderAdFetchCondition();
    // Only the handler component is destroyed; its object and the holder stay and still receive
    // the second entry.
    g.w.destroy(g.handler);
    g.play(0.1);
    holder->onTriggerEnter(*g.player);
    g.play(0.5);
    EXPECT_EQ(g.count("Ad impression event received!"), 1);
}

}  // namespace
}  // namespace ad_layer_test
