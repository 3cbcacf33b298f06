/*
 * Checks that JSON is merged over a device profile completely or not at all. Tables pair a JSON
 * text with the edit it should make, or with the key and wording its error should contain, and
 * each row starts from fresh defaults. The file tests go through loadFile, which can also fail on
 * a missing path, a folder, malformed text or deep nesting. The last test loads the profiles in
 * the data folder and compares them with the phones they stand for.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/device_profile.hpp"
#include "engine/platform/paths.hpp"
#include "temp_dir.hpp"

using engine::DeviceProfile;
using engine::Rect;
using engine::ScreenSize;
using nlohmann::json;
using platform_test::TempDir;
using platform_test::writeFile;

namespace {

// The intended edit is made in code on a copy of the defaults and whole profiles are then
// compared, so a merge that also touches another field fails.
struct GoodCase {
    const char* json;
    std::function<void(DeviceProfile&)> expect;  // applies the intended change to a copy of defaults()
};

TEST(DeviceProfileMerge, GoodValuesChangeOnlyTheirField) {
    // The rows include limits that must be accepted: battery 0 and 1 written as integers, the
    // special battery value -1, and an empty package list. There is no screen row because a new
    // screen can also move safe_area, which has its own test. The os row uses the delimiter j
    // because its text holds a closing parenthesis followed by a quote, which would end a plain
    // raw string early.
    const GoodCase cases[] = {
        {R"({"memory_mb": 2048})", [](DeviceProfile& p) { p.memory_mb = 2048; }},
        {R"({"memory_mb": 0})", [](DeviceProfile& p) { p.memory_mb = 0; }},
        {R"({"memory_mb": 12.0})", [](DeviceProfile& p) { p.memory_mb = 12; }},  // 12.0 is 12, as in scenes
        {R"({"graphics_memory_mb": 512})", [](DeviceProfile& p) { p.graphics_memory_mb = 512; }},
        {R"({"battery": 0.15})", [](DeviceProfile& p) { p.battery = 0.15f; }},
        {R"({"battery": 0})", [](DeviceProfile& p) { p.battery = 0.0f; }},
        {R"({"battery": 1})", [](DeviceProfile& p) { p.battery = 1.0f; }},
        {R"({"battery": -1})", [](DeviceProfile& p) { p.battery = -1.0f; }},
        {R"({"model": "samsung SM-A105F"})", [](DeviceProfile& p) { p.model = "samsung SM-A105F"; }},
        {R"j({"os": "Android OS 10 / API-29 (QP1A.190711.020/x)"})j",
         [](DeviceProfile& p) { p.os = "Android OS 10 / API-29 (QP1A.190711.020/x)"; }},
        {R"({"sdk_int": 29})", [](DeviceProfile& p) { p.sdk_int = 29; }},
        {R"({"unique_id": "abc"})", [](DeviceProfile& p) { p.unique_id = "abc"; }},
        {R"({"refresh_rate": 120})", [](DeviceProfile& p) { p.refresh_rate = 120; }},
        {R"({"safe_area": [0, 10.5, 1920, 1000]})", [](DeviceProfile& p) { p.safe_area = Rect{0, 10.5f, 1920, 1000}; }},
        {R"({"density": 440.5})", [](DeviceProfile& p) { p.density = 440.5f; }},
        {R"({"app_version": "2.3.1"})", [](DeviceProfile& p) { p.app_version = "2.3.1"; }},
        {R"({"product_name": "Cop Run"})", [](DeviceProfile& p) { p.product_name = "Cop Run"; }},
        {R"({"notification_permission": "denied"})", [](DeviceProfile& p) { p.notification_permission = "denied"; }},
        {R"({"installed_packages": ["com.a", "com.b"]})",
         [](DeviceProfile& p) { p.installed_packages = {"com.a", "com.b"}; }},
        {R"({"installed_packages": []})", [](DeviceProfile& p) { p.installed_packages.clear(); }},
        {R"({"network": "offline"})", [](DeviceProfile& p) { p.network = "offline"; }},
        {R"({"network": "carrier"})", [](DeviceProfile& p) { p.network = "carrier"; }},
        {R"({})", [](DeviceProfile&) {}},
        {R"({"sdk_int": 34, "network": "carrier", "battery": 0.5})",
         [](DeviceProfile& p) {
             p.sdk_int = 34;
             p.network = "carrier";
             p.battery = 0.5f;
         }},
    };
    for (const auto& c : cases) {
        DeviceProfile p = DeviceProfile::defaults();
        DeviceProfile expected = p;
        c.expect(expected);
        // The second argument is just the source name for error messages; no file of that name is
        // read here.
        auto s = p.applyJson(json::parse(c.json), "test.json");
        ASSERT_TRUE(s.ok()) << c.json << ": " << s.error().message;
        EXPECT_EQ(p, expected) << c.json;
    }
}

struct BadCase {
    // Must be well-formed JSON with wrong content, since json::parse throws on a syntax error
    // before the merge is reached.
    const char* json;
    const char* key;   // the field the message must name
    const char* what;  // a fragment saying what was wrong
};

TEST(DeviceProfileMerge, BadValuesAreErrorsNamingSourceAndKeyAndChangeNothing) {
    // Some rows are chosen for their number types. 3000000000 does not fit a 32-bit int, whose
    // limit is 2147483647. 18446744073709551615 is 2^64 - 1, which would turn into -1 as a signed
    // 64-bit value and draw the wrong message, "at least 0". 1e300 is a valid double but too large
    // for a float. For a bad array element the key carries its index, as in installed_packages[1].
    const BadCase cases[] = {
        {R"({"batery": 0.5})", "batery", "unknown key"},
        {R"({"memory_mb": -1})", "memory_mb", "at least 0"},
        {R"({"memory_mb": "2048"})", "memory_mb", "expected an integer"},
        {R"({"memory_mb": 2048.5})", "memory_mb", "expected an integer"},
        {R"({"memory_mb": 3000000000})", "memory_mb", "out of range"},
        {R"({"memory_mb": 18446744073709551615})", "memory_mb", "out of range"},
        {R"({"graphics_memory_mb": -512})", "graphics_memory_mb", "at least 0"},
        {R"({"battery": 1.5})", "battery", "between 0 and 1"},
        {R"({"battery": -0.5})", "battery", "between 0 and 1"},
        {R"({"battery": true})", "battery", "expected a number"},
        {R"({"battery": 1e300})", "battery", "out of range"},
        {R"({"model": 7})", "model", "expected a string"},
        {R"({"os": null})", "os", "expected a string"},
        {R"({"sdk_int": -3})", "sdk_int", "at least 0"},
        {R"({"unique_id": ["x"]})", "unique_id", "expected a string"},
        {R"({"refresh_rate": 0})", "refresh_rate", "at least 1"},
        {R"({"screen": [720]})", "screen", "two positive integers"},
        {R"({"screen": [720, 0]})", "screen", "two positive integers"},
        {R"({"screen": [-720, 1520]})", "screen", "two positive integers"},
        {R"({"screen": [720.5, 1520]})", "screen", "two positive integers"},
        {R"({"screen": {"w": 720, "h": 1520}})", "screen", "two positive integers"},
        {R"({"screen": [720, 1520, 3]})", "screen", "two positive integers"},
        {R"({"safe_area": [0, 0, 720]})", "safe_area", "four numbers"},
        {R"({"safe_area": [0, 0, -1, 100]})", "safe_area", "none negative"},
        {R"({"safe_area": [0, "0", 10, 100]})", "safe_area", "four numbers"},
        {R"({"density": 0})", "density", "greater than 0"},
        {R"({"density": "xhdpi"})", "density", "expected a number"},
        {R"({"app_version": 1.0})", "app_version", "expected a string"},
        {R"({"product_name": false})", "product_name", "expected a string"},
        {R"({"notification_permission": "maybe"})", "notification_permission", "\"granted\", \"denied\""},
        {R"({"notification_permission": true})", "notification_permission", "\"granted\", \"denied\""},
        {R"({"installed_packages": "com.a"})", "installed_packages", "array"},
        {R"({"installed_packages": ["com.a", 5]})", "installed_packages[1]", "expected a string"},
        {R"({"network": "5g"})", "network", "\"offline\", \"carrier\", \"wifi\""},
        // A good key beside a bad one must not be half applied.
        {R"({"memory_mb": 1024, "sdk_int": 29, "screen": [0, 5]})", "screen", "two positive integers"},
        {R"({"battery": 0.5, "zzz_extra": 1})", "zzz_extra", "unknown key"},
    };
    for (const auto& c : cases) {
        DeviceProfile p = DeviceProfile::defaults();
        auto s = p.applyJson(json::parse(c.json), "qa/phone.json");
        // Ends the test on a wrongly accepted row, because the lines below read an error that
        // exists only after a failure.
        ASSERT_FALSE(s.ok()) << "accepted " << c.json;
        const std::string& msg = s.error().message;
        EXPECT_NE(msg.find("qa/phone.json"), std::string::npos) << msg;
        // The key is searched for with its quotes, so a short one such as os cannot match inside
        // another word.
        EXPECT_NE(msg.find(std::string("\"") + c.key + "\""), std::string::npos) << "no key in: " << msg;
        EXPECT_NE(msg.find(c.what), std::string::npos) << "expected \"" << c.what << "\" in: " << msg;
        // Comparing the whole profile catches a partial merge: in the row with memory_mb 1024,
        // sdk_int 29 and a bad screen, the two good values must not stick.
        EXPECT_EQ(p, DeviceProfile::defaults()) << "changed by " << c.json;
    }
}

TEST(DeviceProfileMerge, TopLevelMustBeAnObject) {
    // These texts all parse as JSON, so the merge itself must refuse them; null does not count as
    // an empty object.
    for (const char* text : {"[1, 2]", "\"wifi\"", "null", "3"}) {
        DeviceProfile p = DeviceProfile::defaults();
        auto s = p.applyJson(json::parse(text), "mid-run change");
        ASSERT_FALSE(s.ok()) << text;
        EXPECT_NE(s.error().message.find("mid-run change"), std::string::npos) << s.error().message;
        EXPECT_EQ(p, DeviceProfile::defaults());
    }
}

TEST(DeviceProfileMerge, FullScreenSafeAreaFollowsANewScreen) {
    // One profile goes through all the steps below, so their order matters.
    DeviceProfile p = DeviceProfile::defaults();
    ASSERT_TRUE(p.applyJson(json::parse(R"({"screen": [720, 1520]})"), "t").ok());
    EXPECT_EQ(p.screen, (ScreenSize{720, 1520}));
    // No safe area had been set, so it still covered the whole old screen and is resized along
    // with it.
    EXPECT_EQ(p.safe_area, (Rect{0, 0, 720, 1520}));

    // A notch safe area was chosen on purpose: a later screen change keeps it.
    ASSERT_TRUE(p.applyJson(json::parse(R"({"safe_area": [0, 0, 720, 1450]})"), "t").ok());
    ASSERT_TRUE(p.applyJson(json::parse(R"({"screen": [1080, 2340]})"), "t").ok());
    // At 1450 high the area was shorter than the 1520 screen, so it counts as chosen and does not
    // grow to 1080 x 2340.
    EXPECT_EQ(p.safe_area, (Rect{0, 0, 720, 1450}));

    // Both given: the file's safe area wins.
    ASSERT_TRUE(p.applyJson(json::parse(R"({"screen": [100, 200], "safe_area": [0, 0, 100, 180]})"), "t").ok());
    EXPECT_EQ(p.safe_area, (Rect{0, 0, 100, 180}));
}

// ------------------------------------------------------------------ files

class DeviceProfileFile : public ::testing::Test {
protected:
    // Returns the full path, so that a call can stand directly as an argument of loadFile or
    // expectRejected.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto p = dir_.path() / name;
        writeFile(p, text);
        return p;
    }
    // Loads `file`, expects an Error naming it and containing `what`.
    void expectRejected(const std::filesystem::path& file, const std::string& what) {
        // A failed ASSERT below returns from this helper only, so the calling test still goes on
        // to its next bad file.
        auto r = DeviceProfile::loadFile(file, DeviceProfile::defaults());
        ASSERT_FALSE(r.ok()) << "loaded " << file;
        const std::string& msg = r.error().message;
        EXPECT_NE(msg.find(file.string()), std::string::npos) << msg;
        EXPECT_NE(msg.find(what), std::string::npos) << "expected \"" << what << "\" in: " << msg;
    }
    TempDir dir_;
};

TEST_F(DeviceProfileFile, MergesOverTheBaseGiven) {
    DeviceProfile base = DeviceProfile::defaults();
    // The file does not mention model, so this text survives only if the merge starts from the
    // base passed in.
    base.model = "kept from base";
    auto r = DeviceProfile::loadFile(write("p.json", R"({"memory_mb": 3072, "network": "offline"})"), base);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->memory_mb, 3072);
    EXPECT_EQ(r->network, "offline");
    EXPECT_EQ(r->model, "kept from base");
}

TEST_F(DeviceProfileFile, BadFilesAreErrorsNamingTheFile) {
    // The colon after "battery" is missing on the third line of the text, and the message must
    // point there.
    expectRejected(write("syntax.json", "{\n  \"memory_mb\": 2048,\n  \"battery\" 0.5\n}"), "line 3");
    expectRejected(write("empty.json", ""), "malformed JSON");
    expectRejected(write("truncated.json", R"({"memory_mb": 20)"), "malformed JSON");
    // This text parses but holds a bad value: the error must name the field as well as the file.
    expectRejected(write("field.json", R"({"battery": 2})"), "\"battery\"");
    expectRejected(write("list.json", "[]"), "JSON object");
    expectRejected(dir_.path() / "missing.json", "no such file");
    expectRejected(dir_.path(), "folder");
    // Deep nesting is refused before parsing; it is never a profile.
    expectRejected(write("deep.json", "{\"installed_packages\": " + std::string(5000, '[') + std::string(5000, ']') + "}"),
                   "nesting");
    // Brackets inside strings are text, not nesting.
    auto r = DeviceProfile::loadFile(write("brackets.json", R"({"model": "[[[[[[[[[[[[[[[[[[[[[[[[ \" {{{{{{{{{{{{{{{{{{"})"),
                                     DeviceProfile::defaults());
    // The escaped quote between the two runs of brackets matters: a nesting check that took it for
    // the end of the string would count the braces after it.
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->model, "[[[[[[[[[[[[[[[[[[[[[[[[ \" {{{{{{{{{{{{{{{{{{");
}

// The profiles QA runs use must stay loadable and describe the phones they name.
TEST(ShippedProfiles, LoadAndDescribeTheirPhones) {
    // Setting PARKOUR_DATA redirects dataRoot(), so the test then reads the profiles of that
    // folder.
    const auto dir = engine::dataRoot() / "profiles";
    // Loaded over the defaults, so a key dropped from the file would not fail the load but would
    // show a default value in the checks below.
    auto low = DeviceProfile::loadFile(dir / "low_end_android10.json", DeviceProfile::defaults());
    ASSERT_TRUE(low.ok()) << low.error().message;
    EXPECT_EQ(low->memory_mb, 2048);
    EXPECT_EQ(low->sdk_int, 29);
    EXPECT_EQ(low->refresh_rate, 60);
    EXPECT_FLOAT_EQ(low->battery, 0.15f);
    EXPECT_EQ(low->screen, (ScreenSize{720, 1520}));
    // Just this part of the text is pinned, so the build details around it may vary.
    EXPECT_NE(low->os.find("Android OS 10 / API-29"), std::string::npos);

    auto top = DeviceProfile::loadFile(dir / "flagship_android14.json", DeviceProfile::defaults());
    ASSERT_TRUE(top.ok()) << top.error().message;
    EXPECT_EQ(top->memory_mb, 12288);
    EXPECT_EQ(top->sdk_int, 34);
    EXPECT_EQ(top->refresh_rate, 120);
    EXPECT_EQ(top->screen, (ScreenSize{1440, 3120}));
    EXPECT_LT(top->safe_area.height, 3120.0f) << "the notch must cut into the safe area";
    // The bottom edge must stay on the screen: with a top inset of 100, for example, the height
    // may be at most 3020.
    EXPECT_LE(top->safe_area.y + top->safe_area.height, 3120.0f);
}

}  // namespace
