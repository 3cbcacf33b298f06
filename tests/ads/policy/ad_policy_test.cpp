// The ad policy's persistent switches and helpers, and the identifiers file.
#include "ads/policy/ads_ids.hpp"
#include "engine/platform/paths.hpp"
#include "engine/storage/prefs_store.hpp"
#include "analytics/game_fixture.hpp"

namespace analytics_test {
namespace {

using parkour::AdConstants;
using parkour::AdsIds;

TEST(AdPolicy, AFreshInstallShowsAdsOffersRatingAndCountsItsFirstStart) {
    GameWorld g;
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
    EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
    AdConstants::CountGameSession();
    EXPECT_EQ(AdConstants::getGameSession(), 1);
    AdConstants::disableAds();
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(g.w.prefs().getInt("ADS_KEY", -1), 0);
    AdConstants::EnableAds();
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    g.w.prefs().setInt("ADS_KEY", 2);
    EXPECT_FALSE(AdConstants::shouldDisplayAds()) << "anything but 1 is off";
    AdConstants::userHasRatedApp();
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
}

TEST(AdPolicy, FirstAppOpenEverySecondStartAndColourTags) {
    GameWorld g;
    // Indexed by the stored session count: 0 and 2 allow the first app-open ad, 1 and 3 do not.
    const bool expected[] = {true, false, true, false};
    for (int session = 0; session < 4; ++session) {
        g.w.prefs().setInt("GameSession", session);
        EXPECT_EQ(AdConstants::CanShowFirstAppOpen(), expected[session]) << session;
    }
    EXPECT_EQ(AdConstants::Colorize("x", "Red", false), "<color=Red>x</color>");
    EXPECT_EQ(AdConstants::Colorize("x", "Red", true), "<color=Red><b>x</b></color>");
    g.setDevice({{"network", "offline"}, {"installed_packages", {"com.android.vending"}}});
    EXPECT_FALSE(AdConstants::isInternetReachable());
    // Off Android there is no package manager to ask, whatever the profile lists.
    EXPECT_FALSE(AdConstants::checkPackageAppIsPresent("com.android.vending"));
}

TEST(AdsIdentifiers, TheShippedFileLoadsAndBadFilesNameTheFieldButNeverTheValue) {
    ASSERT_TRUE(AdsIds::Load(engine::dataRoot() / "config" / "ads_ids.json"));
    EXPECT_EQ(AdsIds::BannerAdUnitId().size(), 16u);
    EXPECT_EQ(AdsIds::SDKKey().size(), 86u);
    EXPECT_EQ(AdsIds::TenjinKey().size(), 32u);

    // Each row breaks one rule: upper-case digits where lower-case ones are required, a text of
    // the wrong form, a number instead of a string, and a key the loader does not know.
    const std::pair<nlohmann::json, const char*> bad[] = {
        {{{"BannerAdUnitId", "3F9A1C7E5B2D4086"}}, "\"BannerAdUnitId\" must be empty or 16 lower-case hexadecimal"},
        {{{"TenjinKey", "secret-tenjin-key"}}, "\"TenjinKey\" must be empty or 32 upper-case"},
        {{{"SDKKey", 5}}, "\"SDKKey\" must be a string"},
        {{{"BannerId", ""}}, "unknown key \"BannerId\""},
    };
    // The message must name the field so that the file can be corrected, but must not repeat the
    // value, since error texts end up in logs. The row holding "secret-tenjin-key" is the one that
    // puts this to the test.
    for (const auto& [j, message] : bad) {
        auto st = AdsIds::LoadJson(j, "ids.json");
        ASSERT_FALSE(st) << j.dump();
        EXPECT_NE(st.error().message.find(message), std::string::npos) << st.error().message;
        EXPECT_EQ(st.error().message.find("secret"), std::string::npos);
        // The shipped file loaded above had filled this key with 32 characters, so finding it
        // empty shows that a failed load also drops identifiers from an earlier good one.
        EXPECT_TRUE(AdsIds::TenjinKey().empty()) << "a bad file leaves every identifier empty";
    }
    ASSERT_TRUE(AdsIds::LoadJson({{"BannerAdUnitId", ""}}, "ids.json"));
    EXPECT_TRUE(AdsIds::BannerAdUnitId().empty()) << "empty switches the format off";
    // The identifiers are static and outlive the test, so they are cleared for whichever test runs
    // next.
    AdsIds::Clear();
}

}  // namespace
}  // namespace analytics_test
