// The Java bridge over the simulated runtime: lookups, calls and the errors
// a missing class, method or wrong type gives.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "android_world.hpp"
#include "engine/android/java_bridge.hpp"
#include "engine/android/open_url.hpp"

namespace platform_test {
namespace {

using engine::android::JavaClass;
using engine::android::JavaObject;
using engine::android::JavaValue;

// With a null runtime in scope the lookup stops at the class, before the field is considered, and
// the typed getStatic passes that error on unchanged. The message carries the reason after the
// colon, which a class missing from a working runtime does not have.
TEST(JavaBridge, WithoutARuntimeEveryClassIsMissing) {
    engine::android::ScopedJavaRuntime none(nullptr);
    auto sdk = JavaClass("android.os.Build$VERSION").getStatic<int>("SDK_INT");
    ASSERT_FALSE(sdk);
    EXPECT_EQ(sdk.error().message, "Java class \"android.os.Build$VERSION\" not found: no Android runtime");
    EXPECT_FALSE(engine::android::currentActivity());
}

// The calls run while the table is being initialised and their results are stored in it, so the
// loop only compares. The runtime and the activity therefore have to exist before the table does.
TEST(JavaBridge, MistakesAreErrorsThatNameThem) {
    sim::android::SimAndroid rt(androidPhone());
    engine::android::ScopedJavaRuntime scope(&rt);
    auto activity = engine::android::currentActivity();
    ASSERT_TRUE(activity) << activity.error().message;

    struct Case {
        const char* name;
        // Holding an untyped JavaValue lets field reads, static calls and instance calls share one
        // column; the typed form is tried separately after the loop.
        engine::Result<JavaValue> got;
        const char* message;
    };
    // Argument numbers in the messages count from 1: in makeText(activity, 5, 0) the 5 is argument
    // 2. A list that is too short is reported the same way, so checkSelfPermission with only the
    // activity lacks argument 2. JavaValue{} stands for a Java null.
    const Case cases[] = {
        {"class", JavaClass("android.os.Missing").getStatic("X"), "Java class \"android.os.Missing\" not found"},
        {"static field", JavaClass("android.os.Build$VERSION").getStatic("CODENAME"),
         "android.os.Build$VERSION: no static field \"CODENAME\""},
        {"static method", JavaClass("android.widget.Toast").callStatic("cancelAll"),
         "android.widget.Toast: no static method \"cancelAll\""},
        {"method", activity->call("finishAffinity"), "android.app.Activity: no method \"finishAffinity\""},
        {"argument type", JavaClass("android.widget.Toast").callStatic("makeText", {activity->ref(), 5, 0}),
         "Toast.makeText argument 2: expected String, got int"},
        {"missing argument", JavaClass("androidx.core.app.ActivityCompat").callStatic("checkSelfPermission", {activity->ref()}),
         "ActivityCompat.checkSelfPermission: missing argument 2"},
        {"null context", JavaClass("android.widget.Toast").callStatic("makeText", {JavaValue{}, std::string("x"), 0}),
         "Toast.makeText: the context is null"},
        {"null object", JavaObject().call("show"), "call of \"show\" on a null Java object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.got.ok());
        EXPECT_EQ(c.got.error().message, c.message);
    }
    // The field exists and holds an int, so this failure comes from the conversion to the
    // requested type, and the message names both class and field.
    auto wrong = JavaClass("android.os.Build$VERSION").getStatic<std::string>("SDK_INT");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message, "android.os.Build$VERSION.SDK_INT: expected String, got int");
    // Dialog classes only work on the UI thread, as on a phone.
    auto builder = JavaObject::create("android/app/AlertDialog$Builder", {activity->ref()});
    ASSERT_TRUE(builder) << builder.error().message;
    // Creating the builder off the UI thread succeeds; the first call on it is what fails. The
    // test body runs on its own thread, not on the simulated UI thread.
    auto offThread = builder->call("setTitle", {std::string("t")});
    ASSERT_FALSE(offThread);
    EXPECT_NE(offThread.error().message.find("off the UI thread"), std::string::npos);
}

TEST(SimAndroid, AnswersFromTheDeviceProfile) {
    sim::android::SimAndroid rt(androidPhone(34, "denied"));
    engine::android::ScopedJavaRuntime scope(&rt);
    auto activity = engine::android::currentActivity();
    ASSERT_TRUE(activity);

    // Class names are accepted with slashes as well as with dots; the other tests look up the same
    // class in dotted form.
    EXPECT_EQ(JavaClass("android/os/Build$VERSION").getStatic<int>("SDK_INT").value(), 34);
    auto metrics = activity->callObject("getResources").value().callObject("getDisplayMetrics").value();
    EXPECT_FLOAT_EQ(metrics.get<float>("density").value(), 3.0f);
    auto pm = activity->callObject("getPackageManager").value();
    EXPECT_EQ(pm.callObject("getInstalledPackages", {0}).value().call<int>("size").value(), 2);
    // A Java exception arrives as an ordinary error whose message is the exception's class name, a
    // colon and its text.
    auto missing = pm.call("getPackageInfo", {std::string("com.nope"), 0});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "android.content.pm.PackageManager$NameNotFoundException: com.nope");

    JavaClass compat("androidx.core.app.ActivityCompat");
    const std::string perm = "android.permission.POST_NOTIFICATIONS";
    // Android's own constants: -1 is PERMISSION_DENIED and 0 is PERMISSION_GRANTED.
    EXPECT_EQ(compat.callStatic<int>("checkSelfPermission", {activity->ref(), perm}).value(), -1);
    auto p = androidPhone(34, "granted");
    // The profile is swapped under a live runtime, so the activity and class obtained earlier stay
    // usable and the next check answers from the new device.
    rt.setProfile(p);
    EXPECT_EQ(compat.callStatic<int>("checkSelfPermission", {activity->ref(), perm}).value(), 0);
    p = androidPhone(32, "denied");  // before Android 13 there is nothing to grant
    rt.setProfile(p);
    EXPECT_EQ(compat.callStatic<int>("checkSelfPermission", {activity->ref(), perm}).value(), 0);

    ASSERT_TRUE(compat.callStatic("requestPermissions", {activity->ref(), engine::android::StringArray{perm}, 0}));
    // Exactly one event shows that the permission checks above record nothing; only the request
    // does.
    auto events = rt.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].journalKind, "permission");
    EXPECT_EQ(events[0].fields["request"], perm);
}

TEST(OpenUrl, OpensWebAddressesOnlyInTheInstalledBrowser) {
    struct Spy : engine::android::Browser {
        std::vector<std::string> opened;
        engine::Status open(const std::string& url) override {
            // The address is recorded before the failure is decided, so an open that fails still
            // counts in the comparison at the end.
            opened.push_back(url);
            if (url.ends_with("/broken")) return engine::Error{"no browser"};
            return {};
        }
    } spy;
    AndroidWorld a;
    EXPECT_TRUE(engine::android::openUrl(a.w, "https://example.com/privacy"));  // headless: journaled only
    // The browser is held by raw pointer and the spy is a local, so it is reset to nullptr before
    // the spy goes out of scope.
    engine::android::setBrowser(&spy);
    EXPECT_TRUE(engine::android::openUrl(a.w, "http://example.com/terms"));
    auto failed = engine::android::openUrl(a.w, "https://example.com/broken");
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message.find("no browser"), std::string::npos);
    // Refused are other schemes, an empty address, and web addresses holding a space, a line break
    // or a control byte. The spy is still installed here, so the later comparison also proves that
    // none of them reached the browser.
    for (const char* bad : {"intent://scan/#Intent;end", "file:///etc/passwd", "javascript:alert(1)", "",
                            "https://example.com/a b", "https://example.com/\n--help", "https://example.com/\x01"})
        EXPECT_FALSE(engine::android::openUrl(a.w, bad)) << bad;
    engine::android::setBrowser(nullptr);
    EXPECT_EQ(spy.opened, (std::vector<std::string>{"http://example.com/terms", "https://example.com/broken"}));
    auto urls = a.linesOf("url");
    // Three lines: the headless open, the successful one and the one whose browser failed. Refused
    // addresses are not journaled.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0]["open"], "https://example.com/privacy");
}

}  // namespace
}  // namespace platform_test
