/*
 * Turns a seed into a random ad scenario in JSON and prints it as text. A Builder draws the
 * settings and the SDKs' starting behaviour, then appends player actions and SDK changes to one
 * list of steps, and ends with a probe that ads still show. Every choice comes from a single Rng
 * stream, so adding, removing or reordering a draw changes what existing seeds produce from that
 * point on. The steps are only described here; nothing is run.
 */
#include "ad_scenario_generator.hpp"

#include <initializer_list>
#include <iterator>

namespace ad_fuzz {

namespace {

// SplitMix64: small, fast and the same everywhere.
class Rng {
public:
    // The xor maps different seeds to different starting states.
    explicit Rng(std::uint64_t seed) : s_(seed ^ 0x6a09e667f3bcc909ull) {}
    std::uint64_t next() {
        // The state only steps by an odd constant, wrapping at 64 bits, so it visits every value
        // before repeating; the lines below scramble the output, not the state.
        std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must be positive, as zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Uses up one draw whatever p is; 0 never hits and 100 always does.
    bool percent(int p) { return below(100) < p; }
    // A value repeated in the list is that much likelier. The list must not be empty, and its
    // elements must share one type unless T is given, as in pick<Json>.
    template <class T>
    T pick(std::initializer_list<T> from) {
        return *(from.begin() + below(static_cast<int>(from.size())));
    }
    // An index drawn by weight.
    int weighted(std::initializer_list<int> weights) {
        // With weights 5, 2, 3, 2 the total is 12. A draw of 6 is not below 5, leaves 1, and 1 is
        // below 2, so the index is 1; draws 5 and 6 both land there.
        int total = 0;
        for (int w : weights) total += w;
        int r = below(total), i = 0;
        for (int w : weights) {
            if (r < w) return i;
            r -= w;
            ++i;
        }
        // Not reached while the weights add up to a positive total, since r starts below it.
        return i - 1;
    }

private:
    std::uint64_t s_;
};

// The calls below draw indexes into the placement and format tables with literal sizes (5, 4, 3),
// so a change in a table's length must be carried there too.
constexpr const char* kRewardedPlacements[] = {"Rwd_skip", "Rwd_unlock", "Chrctrs_get", "Rwd_coins", "Rwd_double"};
constexpr const char* kInterPlacements[] = {"Intr_lvl_fail", "Intr_lvl_cmplt", "Intr_home", "Intr_chk_poin_cmplt"};
constexpr const char* kMrecPlacements[] = {"Mrec_pause", "Mrec_lvl_fail", "Mrec_lvl_cmplt"};
constexpr const char* kFullScreenFormats[] = {"interstitial", "rewarded", "app_open"};
// Every name here is an on/off fault that stillServes switches off again. slow_init takes a number
// instead, so startingAds handles it apart.
constexpr const char* kFaults[] = {"reward_after_hidden", "duplicate_hidden",     "duplicate_reward", "callback_after_destroy",
                                   "background_during_ad", "lost_hidden",          "lost_closed"};
constexpr int kFaultCount = static_cast<int>(std::size(kFaults));

// Good for one scenario: build moves the collected steps out. It must draw fps_, adsOn_ and
// capping_ before the actions, because frames and stillServes read them.
class Builder {
public:
    explicit Builder(std::uint64_t seed) : rng_(seed) {}

    // The seed passed here is only written into the scenario; the randomness comes from the
    // constructor's. Both must be the same for the file to name its own stream.
    Json build(std::uint64_t seed) {
        // 10 fps in six draws of nine, 30 in two, 60 in one.
        fps_ = rng_.pick({10, 10, 10, 10, 10, 10, 30, 30, 60});
        adsOn_ = !rng_.percent(6);
        capping_ = rng_.pick({0, 2, 5, 10, 10, 15});
        Json s;
        s["seed"] = seed;
        s["fps"] = fps_;
        Json prefs = Json::object();
        if (rng_.percent(50)) prefs["AppOpenSplash"] = 1;  // a later run: the splash app-open is wanted
        if (!adsOn_) prefs["ADS_KEY"] = 0;
        if (!prefs.empty()) s["prefs"] = prefs;
        s["remote_config"] = {{"values",
                               {{"use_admob_appOpen", rng_.percent(50)},
                                {"use_admob_banner", rng_.percent(70)},
                                {"adDelayTime_sdk", capping_},
                                {"Use_AppOpen_Ad", rng_.percent(90)},
                                {"ApOpn_first_time", rng_.percent(50)}}}};
        s["ads"] = startingAds();
        steps_.push_back({{"run_until", {{"scene", "MainMenu"}}}, {"timeout", 90}});
        // 16 to 39 actions. After three in ten of them no gap is added, so the next may follow in
        // the same moment.
        const int actions = 16 + rng_.below(24);
        for (int i = 0; i < actions; ++i) {
            action();
            if (rng_.percent(70)) gap();
        }
        // Checked before stillServes changes the SDKs, so a broken rule from the random part is
        // caught here.
        steps_.push_back({{"expect", {{"ad_invariants", "hold"}}}});
        stillServes();
        steps_.push_back({{"expect", {{"ad_invariants", "hold"}}}});
        s["steps"] = std::move(steps_);
        return s;
    }

private:
    // ---------------------------------------------------------------- the SDKs

    Json fill() { return rng_.pick<Json>({1, 1, 1, 0.8, 0.5, 0.2, false}); }
    // Json is named as the type because the list mixes integers and fractions, which would not
    // deduce to one T.
    Json loadSeconds() { return rng_.pick<Json>({0, 0, 0.2, 0.5, 1, 3}); }
    // At most 40 seconds; the 45-second run in stillServes counts on that bound.
    Json showSeconds() { return rng_.pick<Json>({0, 0.5, 1, 3, 8, 20, 40}); }

    Json fullScreenAd(bool rewarded) {
        // Elements in braces are evaluated left to right, so the draws keep a fixed order, which
        // plain function arguments would not promise.
        Json a = {{"fill", fill()}, {"load_seconds", loadSeconds()}, {"show_seconds", showSeconds()}};
        if (rng_.percent(10)) a["display_fail"] = true;
        if (rng_.percent(15)) a["error"] = rng_.pick({"NetworkError", "NetworkTimeout", "AdLoadFailed"});
        if (rewarded && rng_.percent(20)) a["watch_to_end"] = false;
        return a;
    }

    Json startingAds() {
        Json mediation = {{"init_seconds", rng_.pick<Json>({0, 0, 0.5, 2, 8})},
                          {"banner", {{"fill", fill()}, {"load_seconds", loadSeconds()}}},
                          {"mrec", {{"fill", fill()}, {"load_seconds", loadSeconds()}}},
                          {"interstitial", fullScreenAd(false)},
                          {"rewarded", fullScreenAd(true)},
                          {"app_open", fullScreenAd(false)}};
        Json appOpen = {{"fill", fill()}, {"load_seconds", loadSeconds()}, {"show_seconds", showSeconds()}};
        if (rng_.percent(10)) appOpen["display_fail"] = true;
        Json network = {{"init_seconds", rng_.pick<Json>({0, 0, 0.5, 2})},
                        {"banner", {{"fill", fill()}, {"load_seconds", loadSeconds()}}},
                        {"app_open", appOpen}};
        Json faults = Json::object();
        // Each fault is drawn on its own at 12 %, so about two scenarios in five (0.88 to the 7th,
        // 0.41) start with none of the seven.
        for (const char* f : kFaults)
            if (rng_.percent(12)) faults[f] = true;
        if (rng_.percent(10)) faults["slow_init"] = rng_.pick({1, 4});
        Json ads = {{"mediation", mediation}, {"network", network}};
        if (!faults.empty()) ads["faults"] = faults;
        return ads;
    }

    // One change of the SDKs' behaviour, from now on.
    void changeAds() {
        Json ads;
        switch (rng_.weighted({5, 2, 3, 2})) {
            case 0: {  // a mediation full-screen format
                const char* f = kFullScreenFormats[rng_.below(3)];
                Json a;
                // One setting per change; the others are left out of the step.
                switch (rng_.below(5)) {
                    case 0: a["fill"] = fill(); break;
                    case 1: a["load_seconds"] = loadSeconds(); break;
                    case 2: a["show_seconds"] = showSeconds(); break;
                    case 3: a["display_fail"] = rng_.percent(40); break;
                    // watch_to_end is drawn for the rewarded format only. The null error is the
                    // value stillServes uses for a healthy SDK.
                    default:
                        if (std::string(f) == "rewarded") a["watch_to_end"] = rng_.percent(60);
                        else a["error"] = rng_.pick<Json>({"NetworkError", "NoFill", nullptr});
                }
                ads["mediation"][f] = a;
                break;
            }
            case 1: {  // the direct network's app-open ad
                Json a;
                switch (rng_.below(3)) {
                    case 0: a["fill"] = fill(); break;
                    case 1: a["show_seconds"] = showSeconds(); break;
                    default: a["display_fail"] = rng_.percent(40);
                }
                ads["network"]["app_open"] = a;
                break;
            }
            // Half of these turn the fault off, possibly one set earlier. The right side of the
            // assignment is evaluated first, so the on/off draw precedes the index draw.
            case 2: ads["faults"][kFaults[rng_.below(kFaultCount)]] = rng_.percent(50); break;
            default:
                // The network is a setting of its own beside the ads, so this case pushes its step
                // and skips the one below.
                steps_.push_back({{"set", {{"network", rng_.pick({"offline", "wifi", "wifi"})}}}});
                return;
        }
        steps_.push_back({{"set", {{"ads", ads}}}});
    }

    // ---------------------------------------------------------------- the player

    void call(const char* method, Json args = Json::array()) {
        // The method goes by name as text, so the compiler cannot check the spelling or the
        // arguments.
        steps_.push_back({{"call", {{"component", "AdsManager"}, {"method", method}, {"args", std::move(args)}}}});
    }
    void rewarded() { call("ShowRewardedAd", {kRewardedPlacements[rng_.below(5)]}); }
    // The braces build a JSON array of arguments: the placement, then a flag that is true in 30 %
    // of the calls.
    void interstitial() { call("ShowInterstitilAd", {kInterPlacements[rng_.below(4)], rng_.percent(30)}); }
    void fullScreenRequest() { rng_.percent(55) ? rewarded() : interstitial(); }

    // N frames exactly: the runner runs ceil(S * fps) frames.
    void frames(int n) { run((n - 0.5) / fps_); }
    void run(double seconds) { steps_.push_back({{"run", seconds}}); }
    // All written as doubles so that pick deduces one type.
    void background() { steps_.push_back({{"background", rng_.pick({0.05, 0.5, 2.0, 5.0, 15.0, 40.0, 300.0})}}); }

    // The time between a request and the next: none (the same moment), a
    // frame or two (before the SDK's first answer), or a stretch of play.
    void shortGap() {
        switch (rng_.below(4)) {
            case 0: break;
            case 1: frames(1); break;
            // At 10 fps this is a run of 0.15 s, and ceil(1.5) is 2; the half frame keeps a
            // rounding error from adding a third.
            case 2: frames(2); break;
            default: run(0.3);
        }
    }
    void gap() {
        switch (rng_.weighted({3, 2, 4, 4, 3, 2, 1})) {
            case 0: frames(1); break;
            case 1: frames(3); break;
            case 2: run(rng_.pick({0.5, 1.0, 2.5})); break;
            case 3: run(rng_.pick({4.0, 6.0, 9.0})); break;
            case 4: run(rng_.pick({12.0, 20.0})); break;
            case 5: run(35); break;
            default: run(66);  // past the longest retry wait
        }
    }

    void action() {
        // The weights add up to 93; the three overlapping cases (2, 3 and 4) hold 30 of them,
        // nearly a third of the actions.
        switch (rng_.weighted({16, 11, 12, 9, 9, 7, 8, 3, 12, 6})) {
            case 0: rewarded(); break;
            case 1: interstitial(); break;
            case 2:  // a double tap, or two screens asking at once
                fullScreenRequest();
                shortGap();
                fullScreenRequest();
                break;
            case 3:  // home pressed between the request and its ad
                fullScreenRequest();
                shortGap();
                background();
                break;
            case 4:  // a request in the moment the app comes back (its app-open attempt too)
                background();
                if (rng_.percent(30)) frames(1);
                fullScreenRequest();
                if (rng_.percent(30)) fullScreenRequest();
                break;
            case 5: background(); break;
            case 6: views(); break;
            case 7: call(rng_.percent(50) ? "IsInterstitialAvailable" : "IsRewardedAvailable"); break;
            case 8: changeAds(); break;
            default: gap();
        }
    }

    void views() {
        // What is on screen is not tracked, so a hide may come with nothing shown and a show may
        // come twice.
        switch (rng_.below(6)) {
            case 0: call("ShowBanner"); break;
            case 1: call("HideBanner"); break;
            case 2: call("ShowMaxBanner"); break;
            case 3: call("HideMaxBanner"); break;
            case 4: call("ShowMrec", {kMrecPlacements[rng_.below(3)]}); break;
            default: call("HideMrec");
        }
    }

    // ---------------------------------------------------------------- the end

    // Healthy SDKs from now on; after the longest retry wait a rewarded ad
    // (and an interstitial, when ads are on) must still show and close.
    void stillServes() {
        // Names every key that fullScreenAd and changeAds can set on a mediation format; a key
        // added there needs its healthy value here, or the probe runs with the old one.
        const Json healthy = {{"fill", 1},           {"load_seconds", 0.2}, {"show_seconds", 1},
                              {"display_fail", false}, {"watch_to_end", true}, {"error", nullptr}};
        Json faults = Json::object();
        // Each is named as false outright, since any may be on from the start or from changeAds.
        for (const char* f : kFaults) faults[f] = false;
        steps_.push_back({{"set",
                           {{"network", "wifi"},
                            {"ads",
                             {{"mediation", {{"interstitial", healthy}, {"rewarded", healthy}, {"app_open", healthy}}},
                              {"network", {{"app_open", {{"fill", 1}, {"show_seconds", 1}, {"display_fail", false}}}}},
                              {"faults", faults}}}}}});
        // An ad still up closes within its longest show time; then a stretch
        // of play longer than the longest retry wait (delayed calls count
        // only play, not the time an ad keeps the app away).
        run(45);
        // Must stay longer than the longest retry wait, which the 66-second run in gap also
        // passes.
        run(70);
        // Closes the journal window: the reward below is the probe's own.
        steps_.push_back({{"expect", {{"ad_invariants", "hold"}}}});
        // The probe placements are in neither table above, which tells these requests from the
        // random ones.
        call("ShowRewardedAd", {"Probe_reward"});
        steps_.push_back({{"run_until", {{"journal", "reward"}}}, {"timeout", 10}});
        if (!adsOn_) return;
        // capping_ is also the adDelayTime_sdk value, so the wait outlasts it by 1.5 s: 16.5 s at
        // the largest, 15.
        run(capping_ + 1.5);
        call("ShowInterstitilAd", {"Probe_interstitial", false});
        // Matches a log line by its text; rewording that line makes this step time out.
        steps_.push_back({{"run_until", {{"log", "-------- Interstitial dismissed --------"}}}, {"timeout", 10}});
    }

    Rng rng_;
    // build replaces these three defaults before anything reads them.
    int fps_ = 10;
    bool adsOn_ = true;
    int capping_ = 10;
    Json steps_ = Json::array();
};

}  // namespace

Json generateAdScenario(std::uint64_t seed) { return Builder(seed).build(seed); }

// Puts each step on a line of its own and every other value on its key's line; only the layout
// differs from a plain dump, so parsing gives the scenario back.
std::string scenarioText(const Json& scenario) {
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : scenario.items()) {
        // The separator goes before each key but the first, which leaves no trailing comma.
        out += first ? "  " : ",\n  ";
        first = false;
        // Dumping the key as JSON adds its quotes and escapes.
        out += Json(key).dump() + ": ";
        if (key != "steps") {
            out += value.dump();
            continue;
        }
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) out += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
        out += "  ]";
    }
    return out + "\n}\n";
}

}  // namespace ad_fuzz
