#pragma once
// A world with the simulated services and ad SDKs (from an "ads" section),
// the game's ad and UI types registered and the ad statics at their launch
// values; frames run the way the runner runs them (real time alone while a
// full-screen ad has the app). Helpers read the journal's ad lines.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/register_ad_layer.hpp"
#include "ads/register_direct_ads.hpp"
#include "ads/register_ads.hpp"
#include "analytics/register_analytics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/register_physics.hpp"
#include "engine/scene/engine_types.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/ui/register_ui.hpp"
#include "services/service_world.hpp"
#include "sim/ads/ad_sim.hpp"

namespace ad_layer_test {

struct AdLine {
    std::string op;  // "ad": the request; "ad_event": the event (with ":error")
    std::string format;
    long long frame = 0;
    double rt = 0;
};

struct AdLayerWorld : test_support::ServiceWorld {
    std::unique_ptr<sim::ads::AdSim> ads;

    explicit AdLayerWorld(const std::string& adsSection = "{}") {
        resetStatics();
        w.time().setTicksPerSecond(3000 * 60);
        engine::registerEngineTypes(w.types());
        engine::registerUiTypes(w.types());
        engine::registerPhysicsTypes(w.types());
        parkour::registerAdsTypes(w.types());
        parkour::registerAnalyticsTypes(w.types());
        parkour::registerAdLayerTypes(w.types());
        setAds(adsSection, true);
    }
    ~AdLayerWorld() {
        // Every object goes while the journal and the logs it writes to are
        // still here (a controller's banner is destroyed, and journaled, with it).
        w.destroyScene(kNoScene);
        ads.reset();
        resetStatics();
    }
    static constexpr engine::SceneId kNoScene = -1000;
    static void resetStatics() {
        parkour::resetServiceStatics();
        parkour::resetDirectAdStatics();
    }

    // From now on (or, the first time, installs the simulation).
    void setAds(const std::string& section, bool install = false) {
        auto p = sim::ads::readAdSimProfile(nlohmann::json::parse(section), "test.json");
        ASSERT_TRUE(p.ok()) << p.error().message;
        if (install)
            ads = std::make_unique<sim::ads::AdSim>(w, std::move(p.value()));
        else
            ads->setProfile(std::move(p.value()));
    }

    void step() {
        if (w.applicationPaused())
            w.advanceRealTime(test_support::kFrame);
        else
            w.frame(test_support::kFrame);
        w.tickServices();
    }
    void advance(double seconds) {
        const double until = w.time().realtimeSinceStartup() + seconds - 1e-9;
        while (w.time().realtimeSinceStartup() < until) step();
    }
    template <class Done>
    bool advanceUntil(Done done, double seconds = 30) {
        const double until = w.time().realtimeSinceStartup() + seconds;
        while (!done()) {
            if (w.time().realtimeSinceStartup() >= until) return false;
            step();
        }
        return true;
    }

    // The ad requests ("ad") or events ("ad_event") of one SDK since journal line `from`.
    std::vector<AdLine> adLines(const std::string& kind, const std::string& sdk, std::size_t from = 0) const {
        std::vector<AdLine> out;
        for (std::size_t i = from; i < journal.size(); ++i) {
            const auto& l = journal[i];
            if (l["kind"] != kind || l["sdk"] != sdk) continue;
            AdLine a;
            a.op = l[kind == "ad" ? "op" : "event"].get<std::string>();
            if (l.contains("error")) a.op += ":" + l["error"].get<std::string>();
            a.format = l.contains("format") ? l["format"].get<std::string>() : "";
            a.frame = l["frame"].get<long long>();
            a.rt = l["rt"].get<double>();
            out.push_back(a);
        }
        return out;
    }
    std::vector<std::string> ops(const std::vector<AdLine>& lines, const std::string& format) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.format == format) out.push_back(l.op);
        return out;
    }
    bool sawEvent(const std::string& sdk, const std::string& format, const std::string& event, std::size_t from = 0) const {
        for (const auto& l : adLines("ad_event", sdk, from))
            if (l.format == format && l.op == event) return true;
        return false;
    }
    int countLogged(std::string_view text) const {
        int n = 0;
        for (const auto& l : logs) n += l.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace ad_layer_test
