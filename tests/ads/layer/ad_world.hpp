#pragma once
// A world with the simulated services and ad SDKs, the game's ad identifiers,
// and an AdController on an object of its own, driven the way the runner
// drives a run: a frame while the app is in front, a frame's length of real
// time while a full-screen ad has it. The statics start from launch values.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/policy/ad_constants.hpp"
#include "ads/layer/ad_controller.hpp"
#include "ads/layer/orvo_admob.hpp"
#include "ads/layer/register_direct_ads.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "ads/policy/ads_ids.hpp"
#include "ads/layer/register_ad_layer.hpp"
#include "ads/policy/register_ads.hpp"
#include "analytics/register_analytics.hpp"
#include "engine/scene/engine_types.hpp"
#include "engine/core/static_state.hpp"
#include "engine/scene/type_registry.hpp"
#include "services/service_world.hpp"
#include "sim/ads/ad_sim.hpp"

namespace ad_layer_test {

inline const nlohmann::json kIds = {{"BannerAdUnitId", "3f9a1c7e5b2d4086"},
                                    {"MRECBannerAdUnitId", "a41e6b0c92d7f358"},
                                    {"InterstitialAdUnitId", "7c2e9f4a1b6d0835"},
                                    {"RewardedAdUnitId", "e05b8d3a6f1c9247"},
                                    {"AppOpenAdUnitId_MAX", "5d7f0a2c8e4b1963"}};

struct AdWorld : test_support::ServiceWorld {
    std::unique_ptr<sim::ads::AdSim> sim;
    parkour::AdController* ctrl = nullptr;

    explicit AdWorld(const nlohmann::json& ads = nlohmann::json::object(), const nlohmann::json& ids = kIds) {
        engine::resetStatics();
        w.journal().setStampSource([this] {
            return engine::JournalStamp{w.time().frameCount(), w.time().time(), w.time().realtimeSinceStartup()};
        });
        engine::registerEngineTypes(w.types());
        parkour::registerAdsTypes(w.types());
        parkour::registerAdLayerTypes(w.types());
        parkour::registerAnalyticsTypes(w.types());
        EXPECT_TRUE(parkour::AdsIds::LoadJson(ids, "ids"));
        auto p = sim::ads::readAdSimProfile(ads, "test.json");
        EXPECT_TRUE(p.ok()) << p.error().message;
        sim = std::make_unique<sim::ads::AdSim>(w, std::move(p.value()));
    }
    ~AdWorld() {
        // Every object goes while the journal and the logs it writes to are
        // still here: a controller journals as it goes (the direct network's
        // banner is destroyed, and journaled, with its object).
        w.destroyScene(kNoScene);
        sim.reset();
        engine::resetStatics();
    }
    static constexpr engine::SceneId kNoScene = -1000;

    // The controller, created (awake runs), configured by `setup`, and not started.
    parkour::AdController* create(const std::function<void(parkour::AdController&)>& setup = {}) {
        auto* o = w.createObject("AdController");
        ctrl = o->addComponent<parkour::AdController>();
        if (setup) setup(*ctrl);
        return ctrl;
    }
    // Created, started, and the SDK initialised (the formats' first loads under way).
    parkour::AdController* started(const std::function<void(parkour::AdController&)>& setup = {}) {
        create(setup);
        ctrl->StartAdController();
        EXPECT_TRUE(until([this] { return ctrl->isSdkInitialized; }));
        return ctrl;
    }

    // The controller started with the direct network's app-open ad in use
    // (as the remote switch asks for), and that network's ad loaded; null,
    // with the failure, if it never loads.
    parkour::OrvoAdmob* startedWithDirectAppOpen() {
        parkour::registerDirectAdTypes(w.types());
        parkour::OrvoRemoteConfig::use_admob_appOpen = true;
        started();
        auto* direct = w.createObject("OrvoAdmob")->addComponent<parkour::OrvoAdmob>();
        direct->appOpenID = "direct-app-open";
        direct->Init();
        const bool loaded = until([&] { return direct->IsAppOpenAvailable(); }, 10);
        EXPECT_TRUE(loaded) << "the direct network's app-open ad never loaded";
        return loaded ? direct : nullptr;
    }

    void step() {
        if (w.applicationPaused()) w.advanceRealTime(test_support::kFrame);
        else w.frame(test_support::kFrame);
        w.tickServices();
    }
    void play(double seconds) {
        const double end = rt() + seconds - 1e-9;
        while (rt() < end) step();
    }
    template <class Done>
    bool until(Done done, double seconds = 30) {
        const double end = rt() + seconds;
        while (!done()) {
            if (rt() >= end) return false;
            step();
        }
        return true;
    }
    double rt() const { return w.time().realtimeSinceStartup(); }
    void setAds(const nlohmann::json& ads) {
        auto p = sim::ads::readAdSimProfile(ads, "test.json");
        ASSERT_TRUE(p.ok()) << p.error().message;
        sim->setProfile(std::move(p.value()));
    }

    // The mediation requests of one op (and format), in order.
    std::vector<engine::ojson> requests(const std::string& op, const std::string& format = {}) const {
        std::vector<engine::ojson> out;
        for (const auto& l : journal)
            if (l["kind"] == "ad" && l["sdk"] == "mediation" && l["op"] == op &&
                (format.empty() || (l.contains("format") && l["format"] == format)))
                out.push_back(l);
        return out;
    }
    int count(std::string_view text) const {
        int n = 0;
        for (const auto& l : logs) n += l.find(text) != std::string::npos;
        return n;
    }
    // Until the format's ad is loaded (the SDK says it is ready).
    bool loaded(engine::sdk::mediation::AdFormat f, const std::string& unit) {
        return until([&] { return w.adSdks().mediation->isAdReady(f, unit); });
    }
};

}  // namespace ad_layer_test
