// A level's life: checkpoints taken in course order (skipping forwards,
// never back), the one saved index shared by every level and the resume at
// it, deaths that queue one fail panel, respawns whose speed comes back 2 s
// later whatever happened meanwhile, the skip, the finish, lava, and the
// checkpoint panel's close. Built in code from the shipped templates, with no
// ad layer (without its controller the facade shows nothing and grants
// rewards at once); the placements are checked on whole runs in
// level_panels_test.

#include "analytics/orvo_remote_config.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "level/check_point_manager.hpp"
#include "level/check_point_panel.hpp"
#include "level/fail_panel.hpp"
#include "level/level_manager.hpp"
#include "level/player_boost_switch.hpp"
#include "level/win_panel.hpp"
#include "level/lava_detector.hpp"
#include "level_fixture.hpp"
#include "ui/panels/screens/in_game_ads.hpp"
#include "ui/panels/panel_manager.hpp"
#include "ui/panels/screens/progress_bar.hpp"

namespace parkour::test {
namespace {

// The pointers are null and cps is empty until build() has run, so each test calls build() first.
struct Level : LevelWorld {
    LevelManager* level = nullptr;
    CheckPointManager* checkPoints = nullptr;
    PanelManager* panels = nullptr;
    FailPanel* fail = nullptr;
    WinPanel* win = nullptr;
    CheckPointPanel* checkPointPanel = nullptr;
    ProgressBar* bar = nullptr;
    engine::Text* barText = nullptr;
    std::vector<engine::GameObject*> cps;
    engine::GameObject* start = nullptr;

    template <class P>
    P* makePanel(const std::string& name) {
        engine::GameObject* o = w.createObject(name);
        engine::GameObject* ui = w.createObject("UI", o);
        // Only the UI child starts hidden; the panel component sits on the active parent, so it
        // can run while the panel is closed.
        ui->setActive(false);
        auto* p = o->addComponent<P>();
        p->panelUi = ui;
        return p;
    }

    // A course of `count` checkpoints every 10 m along +z from the start at
    // z = -5, the saved index set to `savedIndex` before the level wakes.
    void build(int count = 5, int savedIndex = 0, bool dressed = true) {
        w.prefs().setInt(CheckPointManager::kIndexKey, savedIndex);
        floor();
        start = w.createObject("Start");
        start->transform().setPosition({0, 0, -5});
        makePlayer({0, 0, -5}, dressed);
        panels = w.createObject("PanelManager")->addComponent<PanelManager>();
        fail = makePanel<FailPanel>("FailPanel");
        win = makePanel<WinPanel>("WinPanel");
        checkPointPanel = makePanel<CheckPointPanel>("CheckPointPanel");
        engine::GameObject* b = w.createObject("ProgressBar");
        auto* fill = w.createObject("Fill", b)->addComponent<engine::Image>();
        fill->setFillAmount(0);
        barText = w.createObject("Label", b)->addComponent<engine::Text>();
        bar = b->addComponent<ProgressBar>();
        bar->filler = fill;
        bar->progressText = barText;
        // Checkpoint i stands at z = 10 × i and keeps index i in cps, so tests can use the course
        // index and the list index as one number.
        for (int i = 0; i < count; ++i) cps.push_back(place("templates/level/check_point.json", {0, 0, 10.0f * i}));

        engine::GameObject* managers = w.createObject("LevelManager");
        // Both managers stay inactive until their references, the checkpoint list and the saved
        // index are in place, because resuming uses all of these when they wake.
        managers->setActive(false);
        level = managers->addComponent<LevelManager>();
        level->characterActor = actor;
        level->failPanel = fail;
        level->winPanel = win;
        level->checkPointPanel = checkPointPanel;
        level->lavaDeathParticle = place("templates/level/lava_death_effect.json");
        checkPoints = managers->addComponent<CheckPointManager>();
        // The order of this list is the order of the course, and its last entry is the finish.
        for (auto* c : cps) checkPoints->checkPoints.emplace_back(c->getComponent<CheckPoint>());
        checkPoints->progressBar = bar;
        checkPoints->startPoint = start;
        managers->setActive(true);
        frames(2);
    }

    // The fallback -99 is no index that a test uses, so a missing key cannot pass for a saved one.
    int saved() { return w.prefs().getInt(CheckPointManager::kIndexKey, -99); }
    bool arrowShown(int i) { return cps[i]->getComponent<CheckPoint>()->arrow->activeSelf(); }
    // Every checkpoint in cps is read here, so this must not be called once one of them has been
    // destroyed.
    std::vector<int> arrowsShown() {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(cps.size()); ++i)
            if (arrowShown(i)) out.push_back(i);
        return out;
    }
    // Runs into checkpoint i as a player would: the trigger does the rest.
    void take(int i) {
        // A player already standing in the trigger does not enter it again, so tests that take
        // checkpoints in turn have to move away in between.
        actor->teleport(cps[i]->transform().position());
        frames(2);
    }
    // Whole lines are compared, so "WinPanel" cannot match a longer name. The count runs from the
    // start of the test, which is why later checks expect totals such as 2.
    int opened(const std::string& panel) const {
        int n = 0;
        for (const auto& l : logs) n += l == "Panel Opened: " + panel;
        return n;
    }
    glm::vec3 at() const { return player->transform().position(); }
};

TEST_F(Level, CheckpointsCountOnlyForwardsAndTheArrowPointsAtTheNextOne) {
    build(6);
    EXPECT_EQ(arrowsShown(), std::vector<int>{0}) << "only the first arrow at the start";
    // build() saved 0, yet no checkpoint is current: a saved 0 means a fresh start and not a
    // resume at the first checkpoint.
    EXPECT_EQ(checkPoints->CurrentPosition(), -1);
    struct Step {
        int enter;
        int current;  // afterwards
        int saved;
        std::vector<int> arrows;
        const char* label;
    };
    for (const Step& s : {Step{0, 0, 0, {1}, "first"}, Step{1, 1, 1, {2}, "in order"}, Step{2, 2, 2, {3}, "in order"},
                          Step{1, 2, 2, {3}, "going back changes nothing"},
                          // Taking a checkpoint hides only its own arrow, so
                          // the skipped one keeps the arrow it had as the goal.
                          Step{4, 4, 4, {3, 5}, "skipping forwards is allowed"},
                          Step{3, 4, 4, {3, 5}, "a skipped one taken late changes nothing"}}) {
        take(s.enter);
        EXPECT_EQ(checkPoints->CurrentPosition(), s.current) << s.label;
        EXPECT_EQ(saved(), s.saved) << s.label;
        EXPECT_EQ(arrowsShown(), s.arrows) << s.label;
        // Going back to the start takes the player out of the trigger, so that the next step is a
        // new entry even for a checkpoint visited before.
        actor->teleport(start->transform().position());
        frames(1);
    }
    // The time lets the progress label reach its final text; six checkpoints make five steps from
    // index 0 to 5, and index 4 gives 4 / 5.
    runFor(2);
    EXPECT_EQ(barText->text, "80%") << "4 of 5 steps";
    EXPECT_EQ(opened("WinPanel"), 0);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(Level, TheFinishWinsAtOnceAndTheCheckpointPanelFollowsBehindTheWinPanel) {
    build(5);
    take(3);
    runFor(2);
    ASSERT_EQ(opened("CheckPointPanel"), 1) << "1.5 s after a checkpoint";
    // The open checkpoint panel is closed first, as panels open one at a time and the win panel
    // would otherwise have to wait behind it.
    checkPointPanel->ContinueButton();
    frames(1);
    take(4);
    // The key is shared, so leaving 4 there would make the next level try to resume at 4; 0 lets
    // it start fresh.
    EXPECT_EQ(saved(), 0) << "the finish resets the shared index";
    EXPECT_EQ(opened("WinPanel"), 1) << "queued at once";
    EXPECT_EQ(barText->text, "100%");
    // Three seconds is well past the 1.5 s delay, so the second checkpoint panel is due by now and
    // only the win panel holds it back.
    runFor(3);
    EXPECT_EQ(opened("CheckPointPanel"), 1) << "waits behind the win panel";
    win->ClosePanel();
    frames(2);
    EXPECT_EQ(opened("CheckPointPanel"), 2) << "and opens once the win panel has closed";
}

TEST_F(Level, ALevelOpenedWithASavedIndexResumesThere) {
    build(5, 3);
    EXPECT_EQ(checkPoints->CurrentPosition(), 3);
    EXPECT_EQ(arrowsShown(), std::vector<int>{4});
    // Five checkpoints make four steps, so index 3 reads 3 / 4. The label is right straight after
    // build(), before the player has been moved.
    EXPECT_EQ(barText->text, "75%");
    // The teleport comes 0.1 s after the start, so 0.2 s leaves room for it.
    runFor(0.2);
    EXPECT_NEAR(glm::distance(at(), cps[3]->transform().position()), 0.0f, 0.1f) << "teleported 0.1 s in";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// A resumesAt of -1 stands for no checkpoint, with the player left at the start point; warning is
// the part of the message that tells the cases apart.
struct SavedIndexCase {
    int count, savedIndex, resumesAt;
    const char* warning;
};

// Adding WithParamInterface to Level gives the cases build() and all the helpers along with
// GetParam().
struct SavedIndex : Level, ::testing::WithParamInterface<SavedIndexCase> {};

TEST_P(SavedIndex, ThatTheLevelCannotResumeAtIsClampedOrDroppedWithAWarningNamingTheManager) {
    const SavedIndexCase& c = GetParam();
    // With 5 checkpoints the finish is index 4, so both 9 and 4 come down to 3, the last one
    // before it. With a single checkpoint nothing lies before the finish, so the index is dropped.
    build(c.count, c.savedIndex);
    runFor(0.2);
    EXPECT_EQ(checkPoints->CurrentPosition(), c.resumesAt);
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.back().find("CheckPointManager on \"LevelManager\""), std::string::npos) << problems.back();
    EXPECT_NE(problems.back().find(c.warning), std::string::npos) << problems.back();
    // -1 cannot index cps, so a fresh start is measured against the start point instead.
    if (c.resumesAt >= 0) EXPECT_NEAR(glm::distance(at(), cps[c.resumesAt]->transform().position()), 0.0f, 0.1f);
    else EXPECT_NEAR(glm::distance(at(), start->transform().position()), 0.0f, 0.1f);
}

// A saved index comes from whichever level was played last, so it may be
// longer than this one; resuming on the finish would make it unwinnable.
INSTANTIATE_TEST_SUITE_P(Cases, SavedIndex,
                         ::testing::Values(SavedIndexCase{5, 9, 3, "does not fit 5 checkpoints; resuming at 3"},
                                           SavedIndexCase{5, 4, 3, "does not fit 5 checkpoints; resuming at 3"},
                                           SavedIndexCase{5, -2, -1, "is negative; the level starts fresh"},
                                           SavedIndexCase{1, 2, -1, "cannot be resumed with 1 checkpoints"}));

// Index 0 is both first and last here, so taking it must win, and progress must read 100% although
// there are 0 steps to divide by.
TEST_F(Level, AOneCheckpointLevelIsWarnedAboutAndItsOnlyCheckpointWins) {
    build(1);
    EXPECT_TRUE(logged("needs at least two checkpoints (the last is the finish), has 1"));
    take(0);
    EXPECT_EQ(opened("WinPanel"), 1);
    EXPECT_EQ(barText->text, "100%");
}

TEST_F(Level, AGapInTheCheckpointListIsNamedAndTheRestOfTheCourseStillWorks) {
    build(4);
    // A checkpoint destroyed under the level (a broken scene edit): the list keeps a dead entry.
    w.destroy(cps[2]);
    // The dead entry keeps its place in the manager's list, so the finish is still index 3 and
    // checkpoint 1 is still followed by index 2.
    frames(1);
    take(1);
    EXPECT_EQ(checkPoints->CurrentPosition(), 1);
    // The checkpoint panel opens 1.5 s after the take and has to be closed, or the fail panel
    // would queue behind it.
    runFor(2);
    checkPointPanel->ContinueButton();
    level->PlayerDead();
    runFor(1);
    ASSERT_TRUE(fail->IsOpen());
    fail->SkipWithTicketsButton();  // the next one is the gap
    EXPECT_FALSE(level->isGameFailed) << "restarted where it was instead";
    EXPECT_NEAR(glm::distance(at(), cps[1]->transform().position()), 0.0f, 0.01f);
    EXPECT_TRUE(logged("there is no next checkpoint to skip to; restarting at the last one"));
    // The gap blocks only the skip; reaching index 3 on foot still counts as going forwards from
    // 1.
    take(3);
    frames(2);
    EXPECT_EQ(opened("WinPanel"), 1) << "the finish still wins";
}

TEST_F(Level, TwoDeathsInQuickSuccessionGiveOneFailPanel) {
    build();
    level->PlayerDead();
    level->PlayerDead();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "dead"), 2) << "both are logged";
    EXPECT_EQ(movement->planarSpeedLimit(), 0.0f);
    EXPECT_TRUE(skinAnimator->getBool("Die"));
    // The panel is due 0.5 s after the death; 0.45 s and then 0.1 s more check just before and
    // just after that moment.
    runFor(0.45);
    EXPECT_EQ(opened("FailPanel"), 0) << "the death animation plays first";
    runFor(0.1);
    EXPECT_EQ(opened("FailPanel"), 1);
    runFor(2);
    EXPECT_EQ(opened("FailPanel"), 1);
    EXPECT_TRUE(fail->IsOpen());
}

TEST_F(Level, TheSpeedComesBackTwoSecondsAfterARespawnOverridingABoostTakenMeanwhile) {
    build();
    EXPECT_EQ(level->ogSpeed, 6.0f);
    level->PlayerDead();
    // Slightly more than the 0.5 s delay, so the fail panel is open and its button acts on a
    // visible panel.
    runFor(0.6);
    fail->RestartButton();
    EXPECT_FALSE(fail->IsOpen());
    EXPECT_FALSE(level->isGameFailed);
    EXPECT_FALSE(skinAnimator->getBool("Die"));
    EXPECT_NEAR(glm::distance(at(), start->transform().position()), 0.0f, 0.01f) << "no checkpoint yet: the start";
    // Respawning clears the death at once but not the stop; the speed waits for its own 2 s
    // countdown, which starts here.
    EXPECT_EQ(movement->planarSpeedLimit(), 0.0f) << "still stopped after the respawn";
    runFor(1);
    w.createObject("Pad")->addComponent<PlayerBoostSwitch>()->SwitchBoost(player);
    EXPECT_EQ(movement->planarSpeedLimit(), 10.0f);
    // Counted from the respawn, the boost comes at 1 s, this check falls at 1.95 s and the next at
    // 2.05 s, so the two enclose the 2 s mark.
    runFor(0.95);
    EXPECT_EQ(movement->planarSpeedLimit(), 10.0f);
    runFor(0.1);
    // The speed restored is ogSpeed, read when the level began, so a boost picked up during the
    // wait is lost.
    EXPECT_EQ(movement->planarSpeedLimit(), 6.0f) << "the level's starting speed, not the boost";
}

// The two ends of the skip are covered: from no checkpoint, where -1 becomes 0, and from index 3
// of 5, where the next one is the finish.
TEST_F(Level, TheSkipMovesOneCheckpointOnAndFromTheOneBeforeTheFinishWins) {
    build(5);
    level->PlayerDead();
    runFor(0.6);
    fail->SkipWithTicketsButton();
    EXPECT_EQ(checkPoints->CurrentPosition(), 0) << "with none current, the first";
    EXPECT_NEAR(glm::distance(at(), cps[0]->transform().position()), 0.0f, 0.01f);
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(arrowsShown(), std::vector<int>{1});
    EXPECT_EQ(opened("CheckPointPanel"), 0) << "a skip has no checkpoint panel";

    // Jumping from 0 straight to 3 is allowed and puts the player one short of the finish without
    // walking the course.
    take(3);
    runFor(2);
    checkPointPanel->ContinueButton();
    level->PlayerDead();
    runFor(1);
    // An ASSERT, because pressing skip on a panel that never opened would test nothing.
    ASSERT_TRUE(fail->IsOpen());
    fail->SkipWithTicketsButton();
    EXPECT_NEAR(glm::distance(at(), cps[4]->transform().position()), 0.0f, 0.01f);
    // The skip only moves the player onto the finish; these frames let its trigger notice the
    // arrival and win the level.
    frames(2);
    EXPECT_EQ(opened("WinPanel"), 1) << "skipping onto the finish wins";
    EXPECT_EQ(saved(), 0);
}

TEST_F(Level, LavaKillsOnceAndLeavesOneDeathEffectWhereThePlayerFell) {
    build();
    player->addComponent<LavaDetector>();
    engine::GameObject* lava = place("templates/level/lava.json", {0, 0, 5});
    // The player is dropped straight into the lava, so the contact and the death it causes are
    // handled within the same two frames.
    actor->teleport({0, 0.2f, 5});
    frames(2);
    EXPECT_TRUE(level->isGameFailed);
    EXPECT_TRUE(level->lavaDeathParticle->activeSelf()) << "the level's own effect is shown";
    EXPECT_TRUE(logged("Lava Hit"));
    auto copies = [&] {
        int n = 0;
        // The level's own effect is a root object made from the same template, so it is left out
        // by identity and only spawned copies are counted.
        for (auto* o : w.rootObjects()) n += o->name() == "LavaDeathEffect" && o != level->lavaDeathParticle.get();
        return n;
    };
    EXPECT_EQ(copies(), 1) << "the contact and the death came in one step, in whatever order";
    // Out and back in while still dead: no second effect.
    actor->teleport({0, 0, -5});
    frames(2);
    actor->teleport({0, 0.2f, 5});
    frames(2);
    EXPECT_EQ(copies(), 1);
    (void)lava;
    // One second covers the 0.5 s delay of the fail panel; the second contact must not have queued
    // another one.
    runFor(1);
    EXPECT_EQ(opened("FailPanel"), 1);
    fail->RestartButton();
    EXPECT_FALSE(level->lavaDeathParticle->activeSelf()) << "hidden again on respawn";
}

TEST_F(Level, TheBackKeyNeverLeavesThePlayerDeadOrAPanelsAdUp) {
    build();
    level->PlayerDead();
    runFor(0.6);
    ASSERT_TRUE(fail->IsOpen());
    // Back closes the panel without either of its buttons, so the restart has to come from the
    // close itself or the player would stay dead with no panel to answer.
    panels->Back();
    EXPECT_FALSE(fail->IsOpen());
    EXPECT_FALSE(level->isGameFailed) << "closed while dead: a restart";
    EXPECT_NEAR(glm::distance(at(), start->transform().position()), 0.0f, 0.01f);

    auto* timer = w.createObject("InGameAds")->addComponent<InGameAds>();
    frames(1);
    // Time is stopped by hand, so a scale of 1 afterwards can only come from the panel's closing
    // work. The ad flag keeps its launch value here; the next test shows that time restarts only
    // with it on.
    w.time().setTimeScale(0);
    panels->AddPanel(checkPointPanel);
    panels->Back();
    EXPECT_FALSE(checkPointPanel->IsOpen());
    EXPECT_EQ(w.time().timeScale(), 1.0) << "the checkpoint panel's own close ran";
    (void)timer;
}

TEST_F(Level, ClosingTheCheckpointPanelRestartsTheAdTimerOnlyWhenItsFlagIsOn) {
    build();
    auto* timer = w.createObject("InGameAds")->addComponent<InGameAds>();
    frames(1);
    for (bool flag : {false, true}) {
        OrvoRemoteConfig::Intr_chk_poin_cmplt = flag;
        // Set again on each pass, because the pass with the flag on ends at 1 and a leftover value
        // would hide whether the close changed anything.
        w.time().setTimeScale(0);  // as the timed break leaves it
        panels->AddPanel(checkPointPanel);
        // No frame runs between opening, closing and the checks, so both the close and the restart
        // of time have to happen inside this call.
        checkPointPanel->ContinueButton();
        EXPECT_FALSE(checkPointPanel->IsOpen());
        // With the flag off the panel still closes but leaves the time scale at 0, so the flag
        // governs the timer and not the close.
        EXPECT_EQ(w.time().timeScale(), flag ? 1.0 : 0.0) << "Intr_chk_poin_cmplt " << flag;
    }
    (void)timer;
}

}  // namespace
}  // namespace parkour::test
