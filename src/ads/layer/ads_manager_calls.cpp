// The ads facade's static operations as static calls, so a QA scenario can
// ask for ads the way a screen does: {"call": {"component": "AdsManager",
// "method": "ShowInterstitilAd", "args": ["Intr_lvl_fail", true]}}.
//
// Answers are journaled: the availability questions as an "answer" line
// ({"component", "method", "value"}), a granted reward as a "reward" line
// ({"placement"}), whichever way it was granted (after the ad, or at once
// when there is no ad controller).

#include "ads/layer/ads_manager.hpp"
#include "ads/layer/register_ad_layer.hpp"
#include "engine/scene/static_calls.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace {

using A = engine::StaticArg;
using engine::StaticCalls;
using nlohmann::json;
constexpr const char* kFacade = "AdsManager";

void journal(const char* kind, engine::ojson fields) {
    if (engine::World* w = engine::World::current()) w->journal().record(kind, std::move(fields));
}

void addQuestion(StaticCalls& calls, const char* name, bool (*ask)()) {
    calls.add(kFacade, {name, {}, [name, ask](const json&) {
                            journal("answer", {{"component", kFacade}, {"method", name}, {"value", ask()}});
                        }});
}

void addPlain(StaticCalls& calls, const char* name, void (*op)()) {
    calls.add(kFacade, {name, {}, [op](const json&) { op(); }});
}

}  // namespace

void registerAdLayerCalls(StaticCalls& calls) {
    addPlain(calls, "ShowBanner", &AdsManager::ShowBanner);
    addPlain(calls, "HideBanner", &AdsManager::HideBanner);
    addPlain(calls, "ShowMaxBanner", &AdsManager::ShowMaxBanner);
    addPlain(calls, "HideMaxBanner", &AdsManager::HideMaxBanner);
    calls.add(kFacade, {"ShowMrec", {A::String}, [](const json& a) { AdsManager::ShowMrec(a[0].get<std::string>()); }});
    addPlain(calls, "HideMrec", &AdsManager::HideMrec);
    addQuestion(calls, "IsInterstitialAvailable", &AdsManager::IsInterstitialAvailable);
    addQuestion(calls, "IsRewardedAvailable", &AdsManager::IsRewardedAvailable);
    calls.add(kFacade, {"ShowInterstitilAd", {A::String, A::Bool}, [](const json& a) {
                            AdsManager::ShowInterstitilAd(a[0].get<std::string>(), a[1].get<bool>());
                        }});
    calls.add(kFacade, {"ShowRewardedAd", {A::String}, [](const json& a) {
                            std::string placement = a[0].get<std::string>();
                            AdsManager::ShowRewardedAd(placement, [placement] {
                                journal("reward", {{"placement", placement}});
                            });
                        }});
    calls.add(kFacade, {"SendFirebaseEevents", {A::String},
                        [](const json& a) { AdsManager::SendFirebaseEevents(a[0].get<std::string>()); }});
}

}  // namespace parkour
