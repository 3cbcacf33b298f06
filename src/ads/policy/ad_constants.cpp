#include "ads/policy/ad_constants.hpp"

#include "engine/android/java_bridge.hpp"
#include "engine/memory/garbage_collector.hpp"

#include <nlohmann/json.hpp>

#include "ads/policy/ad_layer_start.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/storage/prefs_store.hpp"

namespace parkour {

namespace {

// The ad policy is a static class: it reaches the running world's prefs the
// way SaveData does. Without a world (a tool) the answers are the defaults.
int prefInt(const char* key, int fallback) {
    engine::World* w = engine::World::current();
    return w ? w->prefs().getInt(key, fallback) : fallback;
}

void setPrefInt(const char* key, int value, bool save) {
    engine::World* w = engine::World::current();
    if (!w) return;
    w->prefs().setInt(key, value);
    if (save)
        if (engine::Status st = w->prefs().save(); !st) w->logger().error(st.error().message);
}

}  // namespace

bool AdConstants::shouldDisplayAds() { return prefInt(kAdsKey, 1) == 1; }

void AdConstants::disableAds() {
    setPrefInt(kAdsKey, 0, true);
    if (auto* controller = AdLayerStart::registered.get()) controller->OnAdsDisabled();
}

void AdConstants::EnableAds() { setPrefInt(kAdsKey, 1, true); }

bool AdConstants::shouldDisplayRateMenu() { return prefInt(kRateKey, 1) == 1; }

void AdConstants::userHasRatedApp() { setPrefInt(kRateKey, 0, true); }

bool AdConstants::shouldDisplayCPMenu() { return prefInt(kCpMenuKey, 1) == 1; }

int AdConstants::getGameSession() { return prefInt(kGameSessionKey, 0); }

void AdConstants::CountGameSession() { setPrefInt(kGameSessionKey, getGameSession() + 1, false); }

bool AdConstants::CanShowFirstAppOpen() {
    // A period of 0 would divide by zero; no app-open on first runs then.
    return firstAppOpenSession > 0 && getGameSession() % firstAppOpenSession == 0;
}

bool AdConstants::isInternetReachable() {
    engine::World* w = engine::World::current();
    return w && w->device().internetReachability() != engine::Reachability::NotReachable;
}

bool AdConstants::checkPackageAppIsPresent(std::string_view package) {
    // The package manager's list, reached through the Android bridge; where
    // there is no Android runtime nothing is installed.
    auto activity = engine::android::currentActivity();
    if (!activity) return false;
    auto manager = activity->callObject("getPackageManager");
    if (!manager || manager->isNull()) return false;
    auto list = manager->callObject("getInstalledPackages", {0});
    if (!list || list->isNull()) return false;
    auto size = list->call<int>("size");
    if (!size) return false;
    for (int i = 0; i < size.value(); ++i) {
        auto entry = list->callObject("get", {i});
        if (!entry || entry->isNull()) continue;
        auto name = entry->get<std::string>("packageName");
        if (name && name.value() == package) return true;
    }
    return false;
}

void AdConstants::EnableGC() {
    // Collection goes back to the engine, and one full collection runs now.
    engine::GarbageCollector& gc = engine::GarbageCollector::current();
    gc.setMode(engine::GcMode::Enabled);
    gc.collect(engine::GarbageCollector::kAllGenerations);
    if (engine::World* w = engine::World::current()) {
        w->journal().record("gc", {{"op", "enable"}});
        w->journal().record("gc", {{"op", "collect"}, {"generation", "all"}});
    }
}

std::string AdConstants::Colorize(std::string_view text, std::string_view color, bool bold) {
    std::string out = "<color=";
    out += color;
    out += ">";
    if (bold) out += "<b>";
    out += text;
    if (bold) out += "</b>";
    out += "</color>";
    return out;
}

}  // namespace parkour
