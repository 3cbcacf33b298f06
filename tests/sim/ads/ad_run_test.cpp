// Whole headless runs with the simulated ad SDKs: a scenario's "ads" section
// and "set" steps drive them, the "ad" step closes or taps the ad showing,
// {"dump": "ads"} shows their state, and bad sections are refused (exit 2).

#include "app/run_fixture.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"

namespace ads_test {
namespace {

namespace med = engine::sdk::mediation;
using app_test::linesOf;

// Stands in for the game's ad controller: asks the mediation SDK for a
// rewarded ad and logs the outcome and the app's pause callbacks.
class AdProbe : public engine::Component {
public:
    void awake() override {
        auto* sdk = world().adSdks().mediation.get();
        if (!sdk) return;
        med::AdCallbacks cb;
        cb.onReceivedReward = [this](const std::string&, const med::Reward&, const med::AdInfo&) { log("reward"); };
        cb.onHidden = [this](const std::string&, const med::AdInfo&) { log("hidden"); };
        sub_ = sdk->subscribe(med::AdFormat::Rewarded, cb);
    }
    void onApplicationPause(bool paused) override { log(paused ? "paused" : "resumed"); }
    void Init() { world().adSdks().mediation->initializeSdk(); }
    void Load() { world().adSdks().mediation->loadAd(med::AdFormat::Rewarded, "rew"); }
    void Show() { world().adSdks().mediation->showAd(med::AdFormat::Rewarded, "rew", "Rewarded_skip"); }

private:
    void log(const std::string& what) { world().logger().warning("adprobe: " + what); }
    engine::sdk::Subscription sub_;
};

class AdRunTest : public app_test::HeadlessRunTest {
protected:
    void SetUp() override {
        HeadlessRunTest::SetUp();
        app_test::writeFile(root() / "scenes" / "first.json",
                            R"({"name": "First", "objects": [{"name": "Ads", "components": [{"type": "AdProbe"}]}]})");
    }
    app_test::RunResult runAds(const std::string& scenario) {
        return run(scenario, [](parkour::app::RunOptions& o) {
            o.extraTypes = [](engine::TypeRegistry& t) {
                app_test::registerProbe(t);
                t.component<AdProbe>("AdProbe")
                    .method("Init", &AdProbe::Init)
                    .method("Load", &AdProbe::Load)
                    .method("Show", &AdProbe::Show);
            };
        });
    }
    static std::vector<std::string> probeLines(const parkour::app::RunOutcome& r) {
        std::vector<std::string> out;
        for (const auto& l : linesOf(r, "log"))
            if (l["text"].get<std::string>().rfind("adprobe: ", 0) == 0)
                out.push_back(l["text"].get<std::string>().substr(9));
        return out;
    }
};

std::string scenario(const std::string& ads, const std::string& steps) {
    return R"({"seed": 3, "ads": )" + ads + R"(, "steps": [
        {"call": {"component": "AdProbe", "method": "Init"}}, {"run": 0.1},
        {"call": {"component": "AdProbe", "method": "Load"}}, {"run": 0.1},
        {"call": {"component": "AdProbe", "method": "Show"}}, {"run": 0.1}, )" +
           steps + "]}";
}

TEST_F(AdRunTest, AdStepClosesOrTapsTheAdAndTheAppResumes) {
    struct Case {
        const char* name;
        const char* ads;
        const char* steps;
        std::vector<std::string> probe;
    };
    const std::vector<Case> cases = {
        {"closed early",
         R"({"mediation": {"rewarded": {"show_seconds": 30}}})",
         R"({"ad": "close"}, {"run": 0.1})",
         {"paused", "resumed", "hidden"}},
        {"watched to end",
         R"({"mediation": {"rewarded": {"show_seconds": 5}}})",
         R"({"run": 6})",
         {"paused", "resumed", "reward", "hidden"}},
        {"fault: hidden first",
         R"({"mediation": {"rewarded": {"show_seconds": 5}}, "faults": {"reward_after_hidden": true}})",
         R"({"ad": "click"}, {"run": 6})",
         {"paused", "resumed", "hidden", "reward"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = runAds(scenario(c.ads, c.steps));
        EXPECT_EQ(r.outcome.exitCode, 0) << r.outcome.message;
        EXPECT_EQ(probeLines(r.outcome), c.probe);
    }
}

TEST_F(AdRunTest, AdStepWithNoAdShowingFailsNamingTheStep) {
    auto r = runAds(scenario("{}", R"({"run": 1}, {"ad": "close"})"));
    EXPECT_NE(r.outcome.exitCode, 0);
    EXPECT_NE(r.outcome.message.find("step 7 (\"ad\"): cannot close the ad: no full-screen ad is showing"),
              std::string::npos)
        << r.outcome.message;
}

TEST_F(AdRunTest, SetStepChangesTheSimulationFromNowOnAndDumpShowsIt) {
    auto r = runAds(R"({"steps": [
        {"call": {"component": "AdProbe", "method": "Init"}}, {"run": 0.1},
        {"set": {"ads": {"mediation": {"rewarded": {"fill": false, "error": "NetworkTimeout"}}}}},
        {"call": {"component": "AdProbe", "method": "Load"}}, {"run": 0.1},
        {"set": {"ads": {"mediation": {"rewarded": {"fill": null, "load_seconds": 5}}}}},
        {"call": {"component": "AdProbe", "method": "Load"}}, {"run": 0.1},
        {"dump": "ads"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.outcome.message;
    auto events = linesOf(r.outcome, "ad_event", "load_failed");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["error"], "NetworkTimeout");
    auto dump = linesOf(r.outcome, "dump").at(0);
    EXPECT_EQ(dump["what"], "ads");
    const auto& rewarded = dump["snapshot"]["mediation"]["formats"]["rewarded"].at(0);
    EXPECT_EQ(rewarded["loading"], true);
    EXPECT_EQ(rewarded["pending"], engine::ojson::parse(R"(["loaded"])"));
}

TEST_F(AdRunTest, SameScenarioAndSeedGiveTheSameJournalBytes) {
    const std::string s = scenario(R"({"mediation": {"rewarded": {"fill": 0.5, "show_seconds": 2}}})",
                                   R"({"run": 3}, {"call": {"component": "AdProbe", "method": "Load"}}, {"run": 1})");
    auto a = runAds(s), b = runAds(s);
    ASSERT_EQ(a.outcome.exitCode, 0) << a.outcome.message;
    // The data folder differs per run and is written in the start line.
    auto body = [](const std::string& text) { return text.substr(text.find('\n')); };
    EXPECT_EQ(body(a.journalText), body(b.journalText));
    EXPECT_FALSE(linesOf(a.outcome, "ad").empty());
}

// Bad "ads" sections are refused before anything runs, naming the field.
TEST_F(AdRunTest, BadAdsSectionsAreRefusedNamingTheField) {
    struct Case {
        const char* ads;
        std::vector<const char*> mentions;
    };
    const std::vector<Case> cases = {
        {R"({"mediation": {"popup": {}}})", {"\"ads\": \"mediation\"", "\"popup\"", "\"interstitial\""}},
        {R"({"network": {"mrec": {}}})", {"\"ads\": \"network\"", "\"mrec\""}},
        {R"({"mediation": {"rewarded": {"fill": 1.5}}})", {"\"rewarded\": \"fill\"", "0 to 1", "1.5"}},
        {R"({"mediation": {"rewarded": {"fill": "often"}}})", {"\"fill\"", "\"often\""}},
        {R"({"mediation": {"banner": {"load_seconds": -1}}})", {"\"banner\": \"load_seconds\"", "-1"}},
        {R"({"mediation": {"init_seconds": -2}})", {"\"init_seconds\"", "null"}},
        {R"({"mediation": {"interstitial": {"error": "Oops"}}})", {"\"error\"", "\"Oops\"", "\"NoFill\""}},
        {R"({"network": {"banner": {"error": "NoNetwork"}}})",
         {"\"network\": \"banner\": \"error\"", "\"NetworkError\""}},
        {R"({"mediation": {"interstitial": {"collapsible": true}}})", {"\"collapsible\""}},
        {R"({"faults": {"slow_init": "yes"}})", {"\"faults\": \"slow_init\""}},
        {R"({"faults": {"late_everything": true}})", {"\"faults\"", "\"late_everything\"", "\"duplicate_hidden\""}},
        {R"({"mediation": {"rewarded": {"revenue": -0.5}}})", {"\"revenue\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        for (bool inSet : {false, true}) {
            const std::string text = inSet
                                         ? std::string(R"({"steps": [{"run": 0.1}, {"set": {"ads": )") + c.ads + "}}]}"
                                         : std::string(R"({"ads": )") + c.ads + R"(, "steps": []})";
            auto r = runAds(text);
            EXPECT_EQ(r.outcome.exitCode, 2);
            for (const char* m : c.mentions)
                EXPECT_NE(r.outcome.message.find(m), std::string::npos) << r.outcome.message;
            if (inSet) {
                EXPECT_NE(r.outcome.message.find("step 1 (\"set\")"), std::string::npos) << r.outcome.message;
            }
        }
    }
}

}  // namespace
}  // namespace ads_test
