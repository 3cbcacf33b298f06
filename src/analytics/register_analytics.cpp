/*
 * Makes the analytics components known to the engine's type registry, so that scenes can set their
 * fields and scene events or QA calls can run their methods by name. Hooks with several parameters
 * go through an adapter that turns a JSON array into typed arguments: it checks the count, reads
 * each element strictly, checks an enumeration's range where asked, and calls the hook once
 * everything has passed. A call the adapter refuses returns an error text and never reaches the
 * component. The name strings are what scenes and callers refer to, so they have to stay stable.
 */
#include "analytics/register_analytics.hpp"

#include "ads/policy/ad_constants.hpp"
#include "analytics/analytics_manager.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "analytics/orvo_session_analytics_manager.hpp"
#include "analytics/tenjin_sdk_initializer.hpp"
#include "engine/scene/type_registry.hpp"

#include <climits>
#include <optional>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

namespace parkour {

namespace {

// Reads one element without converting between kinds: for an int, the values true, 1.0 and "1" all
// give nullopt. A V other than bool or int is read as text.
template <class V>
std::optional<V> readArg(const nlohmann::json& j) {
    if constexpr (std::is_same_v<V, bool>) {
        if (j.is_boolean()) return j.get<bool>();
    } else if constexpr (std::is_same_v<V, int>) {
        // The range is tested on the wide value, because narrowing first would hide an overflow:
        // 3000000000 is an integer but exceeds INT32_MAX, so it is refused.
        if (j.is_number_integer() && j.get<long long>() >= INT32_MIN && j.get<long long>() <= INT32_MAX)
            return static_cast<int>(j.get<long long>());
    } else {
        if (j.is_string()) return j.get<std::string>();
    }
    return std::nullopt;
}

// Wording for the kinds readArg accepts; both functions branch on the same types and have to
// change together.
template <class V>
const char* argKind() {
    if constexpr (std::is_same_v<V, bool>) return "true or false";
    else if constexpr (std::is_same_v<V, int>) return "an integer";
    else return "a text";
}

// The analytics hooks with several parameters, bound for scene events and QA
// calls as an array of arguments. `firstLimit`, when set, is the count of
// values of an enumeration taken as the first argument.
template <class... V, class F>
auto withArgs(F fn, int firstLimit = 0) {
    // fn and the limit are captured by value, since the closure outlives this call.
    return [fn, firstLimit](AnalyticsManager& a, const nlohmann::json& args) -> engine::Status {
        constexpr std::size_t n = sizeof...(V);
        // The count must match exactly; the reads below index args up to n - 1 and rely on it.
        if (!args.is_array() || args.size() != n)
            return engine::Error{"expected " + std::to_string(n) + " arguments"};
        std::tuple<std::optional<V>...> read;
        std::string problem;
        std::size_t i = 0;
        // The comma fold visits the slots left to right while i keeps step with them, and problem
        // keeps the first failure. For two ints and the array [3, "x"], the second slot stays
        // empty and the text becomes "argument 2: expected an integer".
        std::apply([&](auto&... slot) {
            ((slot = readArg<typename std::remove_reference_t<decltype(slot)>::value_type>(args[i]),
              problem = problem.empty() && !slot
                            ? "argument " + std::to_string(i + 1) + ": expected " +
                                  argKind<typename std::remove_reference_t<decltype(slot)>::value_type>()
                            : problem,
              ++i),
             ...);
        }, read);
        // Must return before the slots are dereferenced below, because an empty one holds no
        // value.
        if (!problem.empty()) return engine::Error{problem};
        // A limit needs an int as the first parameter; its kind has been checked above. With a
        // limit of 5, the values 0 to 4 pass, while -1 and 5 are refused before the hook casts
        // them to an enumerator.
        if (firstLimit > 0) {
            int first = args[0].get<int>();
            if (first < 0 || first >= firstLimit)
                return engine::Error{"argument 1: expected 0 to " + std::to_string(firstLimit - 1)};
        }
        std::apply([&](auto&... slot) { fn(a, *slot...); }, read);
        // Success means that the arguments were accepted and the hook was called; a result of the
        // hook itself is not passed on.
        return engine::Status::success();
    };
}

// A count, not the highest value: the last accepted state is 7. A new enumerator needs a higher
// count, or calls that use it are refused.
constexpr int kRewardedStates = 8;  // FREE_COINS .. DOUBLE_COINS
constexpr int kLevelStates = 5;     // LEVEL_STARTED .. OTHER_MODES

}  // namespace

void registerAnalyticsTypes(engine::TypeRegistry& types) {
    types.enumeration<AnalyticsType>("AnalyticsType", {{"ENGINE", AnalyticsType::ENGINE},
                                                       {"FIREBASE", AnalyticsType::FIREBASE},
                                                       {"FACEBOOK", AnalyticsType::FACEBOOK},
                                                       {"NONE", AnalyticsType::NONE},
                                                       {"FIREBASE_AND_GAMEANALYTICS",
                                                        AnalyticsType::FIREBASE_AND_GAMEANALYTICS}});
    types.component<OrvoAnalysisManager>("OrvoAnalysisManager")
        .field("adController", &OrvoAnalysisManager::adController)
        .field("analyticsType", &OrvoAnalysisManager::analyticsType)
        .field("OnFirebaseInitialized", &OrvoAnalysisManager::OnFirebaseInitialized)
        .field("OnRemoteConfigInitialized", &OrvoAnalysisManager::OnRemoteConfigInitialized)
        .field("sendAnalytics", &OrvoAnalysisManager::sendAnalytics)
        .method("CustomEvent", &OrvoAnalysisManager::CustomEvent)
        .method("FetchFireBase", &OrvoAnalysisManager::FetchFireBase)
        .method("InitGameAnalytics", &OrvoAnalysisManager::InitGameAnalytics);
    // Registered without fields, as its values are static and come from FetchRemoteVariables, not
    // from a scene.
    types.component<OrvoRemoteConfig>("OrvoRemoteConfig");
    using S = OrvoSessionAnalyticsManager;
    types.component<S>("OrvoSessionAnalyticsManager")
        .field("for1minutes", &S::for1minutes)
        .field("for2minutes", &S::for2minutes)
        .field("for3minutes", &S::for3minutes)
        .field("for4minutes", &S::for4minutes)
        .field("for5minutes", &S::for5minutes)
        .field("for10minutes", &S::for10minutes)
        .field("for15inutes", &S::for15inutes)
        .field("for20inutes", &S::for20inutes)
        .field("for25inutes", &S::for25inutes)
        .field("for30inutes", &S::for30inutes)
        .field("for35inutes", &S::for35inutes)
        .field("for40inutes", &S::for40inutes)
        .field("for45inutes", &S::for45inutes)
        .field("for50inutes", &S::for50inutes)
        .field("currentMinutes", &S::currentMinutes);
    types.component<TenjinSdkInitializer>("TenjinSdkInitializer").method("TenjinConnect", &TenjinSdkInitializer::TenjinConnect);
    using A = AnalyticsManager;
    types.component<A>("AnalyticsManager")
        .field("TimeSpentAnalytics", &A::TimeSpentAnalytics)
        .method("MoreGamesQuit", &A::MoreGamesQuit)
        .method("MoreGamesCancel", &A::MoreGamesCancel)
        .method("MoreGamesMore", &A::MoreGamesMore)
        .method("PrivacyPolicyConsentYes", &A::PrivacyPolicyConsentYes)
        .method("PrivacyPolicyConsentNo", &A::PrivacyPolicyConsentNo)
        .method("PrivacyPolicyDocumentReading", &A::PrivacyPolicyDocumentReading)
        .method("HouseAdsNameEvent", &A::HouseAdsNameEvent)
        .method("HouseAds_SpecificGameEvent_Click",
                withArgs<std::string, std::string>([](A& a, std::string g, std::string e) {
                    a.HouseAds_SpecificGameEvent_Click(g, e);
                }))
        .method("otherads", &A::otherads)
        .method("adsServed", &A::adsServed)
        .method("currentVersion", &A::currentVersion)
        .method("GameStartStatus", &A::GameStartStatus)
        .method("InternetConnection", &A::InternetConnection)
        .method("characterUnlock", &A::characterUnlock)
        .method("characterDeath", withArgs<int, int>([](A& a, int c, int l) { a.characterDeath(c, l); }))
        .method("miniEvents",
                withArgs<std::string, std::string>([](A& a, std::string n, std::string v) { a.miniEvents(n, v); }))
        .method("rewarded_watch", withArgs<int, int, int>([](A& a, int state, int x, int y) {
                    // The limit given with this hook has already confined state to 0 to 7, so no
                    // other number reaches the cast.
                    a.rewarded_watch(static_cast<A::rewardedstate>(state), x, y);
                }, kRewardedStates))
        .method("LevelStatus", withArgs<int, int>([](A& a, int state, int level) {
                    a.LevelStatus(static_cast<A::levelState>(state), level);
                }, kLevelStates))
        .method("rateus", &A::rateus)
        .method("moregames", &A::moregames)
        .method("AdsLoadStatus", &A::AdsLoadStatus)
        .method("InHouseLoadStatus", &A::InHouseLoadStatus)
        .method("languageSelect", &A::languageSelect)
        .method("inAppPurchaseAnalytics",
                withArgs<std::string, bool>([](A& a, std::string id, bool ok) { a.inAppPurchaseAnalytics(id, ok); }))
        .method("AutoFire", withArgs<std::string, bool>([](A& a, std::string id, bool on) { a.AutoFire(id, on); }))
        .method("MatchesWon", &A::MatchesWon)
        .method("MatchesLoss", &A::MatchesLoss)
        .method("NeverAskAgainForRemoveAds", &A::NeverAskAgainForRemoveAds)
        .method("crossPromotionAnalysis", &A::crossPromotionAnalysis);
}

}  // namespace parkour
