// The progress bar: the label's truncated percent, milestones reported once
// as the bar passes them (several in one call, in order), the end event on
// every call that reaches 100 %, and the start event before the first frame.
// The panel button, which reports its event only when it has one.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/orvo_analysis_manager.hpp"
#include "engine/world/world.hpp"
#include "support/frame.hpp"
#include "ui/panels/panel_manager.hpp"
#include "ui/panels/screens/open_panel_button.hpp"
#include "ui/panels/screens/progress_bar.hpp"

namespace parkour {
namespace {

struct Progress : ::testing::Test {
    engine::World w;
    std::vector<std::string> events;
    ProgressBar* bar = nullptr;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        w.logger().addListener([this](engine::LogLevel, std::string_view text, bool) {
            const std::string_view prefix = "Orvo_Firebase_";
            if (text.starts_with(prefix)) events.emplace_back(text.substr(prefix.size()));
        });
        auto* analytics = w.createObject("Analytics")->addComponent<OrvoAnalysisManager>();
        analytics->setEnabled(false);  // no start-up: reports go out at once
        analytics->sendAnalytics = true;
        OrvoAnalysisManager::Instance = analytics;
        engine::GameObject* o = w.createObject("ProgressBar");
        bar = o->addComponent<ProgressBar>();
        auto* fill = w.createObject("Fill", o)->addComponent<engine::Image>();
        fill->type = engine::Image::Type::Filled;
        fill->setFillAmount(0);
        bar->filler = fill;
        bar->progressText = w.createObject("Text", o)->addComponent<engine::Text>();
        bar->progressStartEventString = "level_start";
        bar->progressEndEventString = "level_end";
        bar->progressEventPrefix = "progress_";
        bar->progressEventSuffix = "_pct";
        bar->progressEvents = {25, 50, 75};
    }
    void TearDown() override { OrvoAnalysisManager::Instance.reset(); }
    // Lets the 0.5 s fill finish.
    void settle() {
        for (int i = 0; i < 40; ++i) w.frame(test_support::kFrame);
    }
};

TEST_F(Progress, MilestonesAreReportedAsTheBarPassesThem) {
    settle();
    EXPECT_EQ(events, std::vector<std::string>{"level_start"});
    events.clear();
    bar->SetProgress(0.25f);
    settle();
    bar->SetProgress(0.5f);
    settle();
    EXPECT_EQ(events, (std::vector<std::string>{"progress_25_pct", "progress_50_pct"}));
    EXPECT_FLOAT_EQ(bar->filler->fillAmount(), 0.5f);
    events.clear();
    bar->SetProgress(1.0f);  // passes 75 and reaches the end
    EXPECT_EQ(bar->progressText->text, "100%");
    settle();
    bar->SetProgress(1.0f);  // the end again; no milestone twice
    EXPECT_EQ(events, (std::vector<std::string>{"progress_75_pct", "level_end", "level_end"}));

    // A jump from the start over every milestone reports each, in array order.
    events.clear();
    bar->filler->setFillAmount(0);
    bar->SetProgress(0.8f);
    EXPECT_EQ(events, (std::vector<std::string>{"progress_25_pct", "progress_50_pct", "progress_75_pct"}));
}

TEST_F(Progress, TheLabelTruncatesAndMilestonesKeepTheirShortestForm) {
    struct Case {
        float progress;
        const char* label;
    };
    for (Case c : {Case{1.0f / 3.0f, "33%"}, Case{0.999f, "99%"}, Case{0.0f, "0%"}, Case{0.25f, "25%"}}) {
        bar->SetProgress(c.progress);
        EXPECT_EQ(bar->progressText->text, c.label) << c.progress;
    }
    EXPECT_EQ(ProgressBar::milestoneText(25), "25");
    EXPECT_EQ(ProgressBar::milestoneText(12.5f), "12.5");
    // A milestone off the whole numbers is passed at the first whole percent above it.
    bar->progressEvents = {12.5f};
    bar->filler->setFillAmount(0.12f);
    events.clear();
    bar->SetProgress(0.13f);
    EXPECT_EQ(events, std::vector<std::string>{"progress_12.5_pct"});
}

TEST_F(Progress, ThePanelButtonQueuesItsPanelAndSendsItsEventOnlyWhenNamed) {
    auto* manager = w.createObject("PanelManager")->addComponent<PanelManager>();
    engine::GameObject* o = w.createObject("PausePanel");
    auto* pause = o->addComponent<UiPanel>();
    auto* button = w.createObject("PauseButton")->addComponent<OpenPanelButton>();
    button->panel = pause;
    w.frame(test_support::kFrame);  // the bar's start event goes out first
    events.clear();
    button->OnClick();
    EXPECT_TRUE(pause->IsOpen());
    EXPECT_TRUE(events.empty());
    pause->ClosePanel();
    w.frame(test_support::kFrame);
    button->analyticEvent = "pause_clicked";
    button->OnClick();
    EXPECT_TRUE(pause->IsOpen());
    EXPECT_EQ(events, std::vector<std::string>{"pause_clicked"});
    EXPECT_TRUE(manager->IsBusy());
}

}  // namespace
}  // namespace parkour
