/*
 * Checks that a device answers from its current profile, including after a change in mid-run. The
 * tests build a Device from the defaults, apply JSON to it and read the result back through its
 * accessors. An apply that fails must leave the whole profile as it was.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/device.hpp"

using engine::Device;
using engine::DeviceProfile;
using engine::Reachability;
using nlohmann::json;

namespace {

TEST(Device, NetworkTextMapsToReachability) {
    const std::pair<const char*, Reachability> cases[] = {
        {"offline", Reachability::NotReachable},
        {"carrier", Reachability::ViaCarrier},
        {"wifi", Reachability::ViaLocalArea},
    };
    Device d(DeviceProfile::defaults());
    for (auto [text, expected] : cases) {
        ASSERT_TRUE(d.apply(json{{"network", text}}, "t").ok());
        EXPECT_EQ(d.internetReachability(), expected) << text;
    }
}

TEST(Device, MidRunChangesAnswerAtOnceAndBadOnesChangeNothing) {
    Device d(DeviceProfile::defaults());
    EXPECT_TRUE(d.notificationPermissionGranted());
    EXPECT_FALSE(d.isPackageInstalled("com.whatsapp"));

    ASSERT_TRUE(d.apply(json::parse(R"({"battery": 0.05, "notification_permission": "denied",
                                        "installed_packages": ["com.whatsapp"], "screen": [720, 1520]})"),
                        "qa step 3")
                    .ok());
    EXPECT_FLOAT_EQ(d.batteryLevel(), 0.05f);
    EXPECT_FALSE(d.notificationPermissionGranted());
    EXPECT_TRUE(d.isPackageInstalled("com.whatsapp"));
    // A mere prefix of an installed name must not match.
    EXPECT_FALSE(d.isPackageInstalled("com.whats"));
    EXPECT_EQ(d.screenWidth(), 720);
    EXPECT_EQ(d.screenHeight(), 1520);
    // The JSON gave no safe area, so it follows the new screen to its full height.
    EXPECT_EQ(d.safeArea().height, 1520.0f);

    const DeviceProfile before = d.profile();
    // The battery value is valid, but "lte" is not an accepted network, so neither may be applied.
    auto s = d.apply(json::parse(R"({"battery": 0.5, "network": "lte"})"), "qa step 4");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().message.find("qa step 4"), std::string::npos) << s.error().message;
    EXPECT_EQ(d.profile(), before);
}

}  // namespace
