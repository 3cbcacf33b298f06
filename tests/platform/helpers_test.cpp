// The JSON array reader, the singleton base, the restore record's text and
// the self-removing loading screen.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/policy/ad_constants.hpp"
#include "android_world.hpp"
#include "engine/world/world.hpp"
#include "engine/scene/type_registry.hpp"
#include "platform/generic_singleton_class.hpp"
#include "platform/iap_restore_ids.hpp"
#include "platform/in_app_loading_menu.hpp"
#include "platform/json_helper.hpp"
#include "support/frame.hpp"

namespace platform_test {
namespace {

using parkour::JsonHelper;

TEST(JsonHelper, ReadsBareArraysAndRefusesEverythingElseByName) {
    auto two = JsonHelper::FromJson<std::string>(R"(["a","b"])");
    ASSERT_TRUE(two);
    EXPECT_EQ(two.value(), (std::vector<std::string>{"a", "b"}));
    auto none = JsonHelper::FromJson<std::string>("[]");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none.value().empty());
    // Blanks around the array are accepted.
    EXPECT_EQ(JsonHelper::FromJson<int>(" [1, -2, 3] ").value(), (std::vector<int>{1, -2, 3}));

    struct Case {
        const char* text;
        const char* mentions;
    };
    // Elements are counted from 0, so the number in the third row is element 1. "null" is valid
    // JSON and fails on its type, while the empty and the unclosed text fail as JSON, hence the
    // different messages.
    const Case cases[] = {
        {R"({"array": ["a"]})", "expected an array, got object"},
        {R"(["a"], "array": ["b"])", "JSON array"},  // cannot be pasted into the wrapper's text
        {R"(["a", 1])", "element 1 is number, not a string"},
        {"[\"a\"", "JSON array"},
        {"", "JSON array"},
        {"null", "expected an array, got null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = JsonHelper::FromJson<std::string>(c.text);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().message.find(c.mentions), std::string::npos) << r.error().message;
    }
    // One more than the largest 32-bit int, 2147483647: it has to be an error that names the
    // element, not a wrapped negative number.
    auto big = JsonHelper::FromJson<int>("[2147483648]");
    ASSERT_FALSE(big);
    EXPECT_NE(big.error().message.find("element 0"), std::string::npos);
    // 1e300 fits a double but is far above the float limit of about 3.4e38, so it is refused and
    // does not turn into infinity.
    EXPECT_FALSE(JsonHelper::FromJson<float>("[1e300]"));
    EXPECT_EQ(JsonHelper::FromJson<float>("[0.5, -2]").value(), (std::vector<float>{0.5f, -2.0f}));
    auto deep = JsonHelper::FromJson<std::string>(std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_FALSE(deep);  // refused before parsing, not a stack overflow
}

TEST(IAPRestoreIDs, TextFormKeepsItsDoubleBlanks) {
    parkour::OrvoNativeIAP::IAPRestoreIDs fresh;
    EXPECT_EQ(fresh.ToString(), "status: -1 count: 0 productIds: ");
    parkour::OrvoNativeIAP::IAPRestoreIDs two{0, 2, std::vector<std::string>{"coins_100", "no_ads"}};
    // Each id adds " [i] id : " with a blank at both ends. Together with the blank after
    // "productIds:" and the one that ends the previous entry, this makes the double blanks.
    EXPECT_EQ(two.ToString(), "status: 0 count: 2 productIds:  [0] coins_100 :  [1] no_ads : ");
}

// The class passes itself as the template argument, which is how Instance() can return a Registry
// pointer without a cast.
class Registry : public parkour::GenericSingletonClass<Registry> {
public:
    static Registry* registered() { return instance.get(); }
};

TEST(GenericSingletonClass, CreatesOnFirstUseKeepsOneAndSurvivesLoads) {
    engine::World w;
    w.makeCurrent();
    w.types().component<Registry>("Registry");
    Registry* r = Registry::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->gameObject().name(), "Registry");
    // Living in the kept scene, not in a loaded one, is what carries the object through scene
    // loads.
    EXPECT_EQ(r->gameObject().scene(), engine::kKeptScene);
    EXPECT_EQ(Registry::Instance(), r);

    // A second copy, as a later scene might bring, has to remove its own object within a frame and
    // leave the first in place. The handle turns false once its object is destroyed, where a raw
    // pointer would dangle.
    engine::Handle<engine::GameObject> duplicate(&w.createObject("Later")->addComponent<Registry>()->gameObject());
    w.frame(test_support::kFrame);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(Registry::Instance(), r);
}

TEST(InAppLoadingMenu, RemovesItsWholeHierarchy) {
    engine::World w;
    w.makeCurrent();
    auto* root = w.createObject("LoadingScreen");
    // The menu sits two levels below the root, so destroying only its own object or its parent
    // would leave "LoadingScreen" behind.
    auto* inner = w.createObject("Panel", w.createObject("Frame", root));
    auto* menu = inner->addComponent<parkour::InAppLoadingMenu>();
    engine::Handle<engine::GameObject> rootHandle(root);
    engine::Handle<engine::GameObject> other(w.createObject("Other"));
    menu->destroyMe();
    w.frame(test_support::kFrame);
    EXPECT_FALSE(rootHandle);
    EXPECT_TRUE(other);
}

// The installed-package check asks the phone's package manager through the
// bridge (the simulated one answers from its own profile), exact names only.
TEST(InstalledPackages, AreReadFromThePackageManagerThroughTheBridge) {
    AndroidWorld a;  // its runtime lists com.android.vending and com.example.maps; the world's device lists none
    // As the world's own device lists no packages, a true answer can only come from the runtime's
    // package manager.
    EXPECT_TRUE(parkour::AdConstants::checkPackageAppIsPresent("com.example.maps"));
    EXPECT_TRUE(parkour::AdConstants::IsCurrentPackageAvailable("com.android.vending"));
    // "com.android" is the start of the listed "com.android.vending", so a prefix match would
    // wrongly answer true.
    EXPECT_FALSE(parkour::AdConstants::checkPackageAppIsPresent("com.android"));
    EXPECT_FALSE(parkour::AdConstants::checkPackageAppIsPresent(""));
}

}  // namespace
}  // namespace platform_test
