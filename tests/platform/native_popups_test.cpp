// Native dialogs: built on the Android UI thread, answered once, on the main
// thread, by a button or by a result message to the bridge object.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

#include "android_world.hpp"
#include "platform/dialogs/native_popups.hpp"
#include "support/warnings.hpp"

namespace platform_test {
namespace {

using parkour::NativePopups;

// Each test gets a fresh world with the bridge already bootstrapped and one frame run. The thread
// id is taken on the thread that also runs the frames, which makes it the main thread for the
// callbacks.
struct NativePopupsTest : ::testing::Test {
    AndroidWorld a;
    std::thread::id mainThread = std::this_thread::get_id();
    void SetUp() override {
        NativePopups::Bootstrap(a.w);
        a.frame();
    }
};

// A dialog's whole path: the show call, a frame after which the journal has the dialog, a press
// that closes it and queues the answer, and a second frame that runs the callback.
TEST_F(NativePopupsTest, TheAlertIsAnsweredOnceOnTheMainThreadAndCannotBeCancelled) {
    int calls = 0;
    bool onMain = false;
    NativePopups::ShowAlert("Try Later", "Ad is Not Available right now.", "OK", [&] {
        ++calls;
        onMain = std::this_thread::get_id() == mainThread;
    });
    a.frame();
    auto shown = a.linesOf("dialog");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["event"], "shown");
    EXPECT_EQ(shown[0]["type"], "alert");
    EXPECT_EQ(shown[0]["title"], "Try Later");
    EXPECT_EQ(shown[0]["message"], "Ad is Not Available right now.");
    EXPECT_EQ(shown[0]["buttons"], nlohmann::json::array({"OK"}));
    EXPECT_FALSE(a.android.back());  // not cancelable

    ASSERT_TRUE(a.android.press("OK"));
    EXPECT_EQ(calls, 0);  // handed to the main thread, run at the bridge's next update
    // The dialog is gone as soon as the button is pressed, one step before its callback runs.
    EXPECT_EQ(a.android.dialogsShowing(), 0u);
    a.frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(NativePopups::PendingCount(), 0u);
    // With the dialog closed there is no button left to press, so a second answer cannot come this
    // way.
    EXPECT_FALSE(a.android.press("OK"));
}

TEST_F(NativePopupsTest, ConfirmationsAndPromptsReportTheirButtons) {
    struct Case {
        const char* name;
        bool prompt;
        const char* typed;  // nullptr: leave the field alone
        const char* button;
        bool ok;
        const char* text;
    };
    // The typed "a|b" checks that an answer given by a button keeps its bar; only result messages
    // use the bar as a separator. In the cancelled prompt the typed text is dropped and the
    // callback gets an empty string.
    const Case cases[] = {
        {"confirm yes", false, nullptr, "Yes", true, ""},
        {"confirm no", false, nullptr, "No", false, ""},
        {"prompt typed", true, "a|b", "Yes", true, "a|b"},
        {"prompt empty", true, nullptr, "Yes", true, ""},
        {"prompt cancelled", true, "typed", "No", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // Both results start at values the case does not expect, so a callback that never ran
        // cannot pass for a right answer.
        bool gotOk = !c.ok;
        std::string gotText = "unset";
        if (c.prompt)
            NativePopups::ShowPrompt("Name", "Your name", "Yes", "No", [&](bool ok, const std::string& text) {
                ++calls;
                gotOk = ok;
                gotText = text;
            });
        else
            NativePopups::ShowConfirm("Quit?", "Leave the game?", "Yes", "No", [&](bool ok) {
                ++calls;
                gotOk = ok;
                // A confirmation reports no text; setting it empty lets both kinds of dialog share
                // the checks below.
                gotText = "";
            });
        a.frame();
        auto top = a.android.topDialog();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->type, c.prompt ? "prompt" : "confirm");
        EXPECT_EQ(top->buttons, (std::vector<std::string>{"Yes", "No"}));
        // Typing has to come before the press, which closes the dialog and its field.
        if (c.typed) {
            ASSERT_TRUE(a.android.typeText(c.typed));
        }
        ASSERT_TRUE(a.android.press(c.button));
        a.frame();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(gotOk, c.ok);
        EXPECT_EQ(gotText, c.text);
    }
    EXPECT_EQ(NativePopups::PendingCount(), 0u);
}

// Unlike the alert, a confirmation can be cancelled, so back() reports true and the dialog closes.
// No button was pressed, so neither yes nor no is reported and the request is never taken.
TEST_F(NativePopupsTest, ABackKeyClosesAConfirmationWithoutAnAnswer) {
    int calls = 0;
    NativePopups::ShowConfirm("Quit?", "", "Yes", "No", [&](bool) { ++calls; });
    a.frame();
    ASSERT_TRUE(a.android.back());
    a.frame(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(a.android.dialogsShowing(), 0u);
    EXPECT_EQ(NativePopups::PendingCount(), 1u);  // stays for the rest of the run
}

// The exception is caught inside the frame and logged with its text. The request is removed even
// though its callback failed, so the same answer cannot run it again.
TEST_F(NativePopupsTest, AThrowingCallbackIsLoggedAndItsRequestGone) {
    NativePopups::ShowAlert("t", "m", "OK", [] { throw std::runtime_error("boom"); });
    a.frame();
    ASSERT_TRUE(a.android.press("OK"));
    a.frame();
    EXPECT_TRUE(a.logged("error: NativePopups: callback threw: boom"));
    EXPECT_EQ(NativePopups::PendingCount(), 0u);
    EXPECT_EQ(a.android.dialogsShowing(), 0u);
}

TEST_F(NativePopupsTest, ButtonsAndResultMessagesRacingForTheSameRequestsAnswerEachOnce) {
    constexpr int kRequests = 200;
    // Sized in full before the callbacks are made, and each one writes only its own slot. Plain
    // ints are enough because both routes run the callbacks on the main thread.
    std::vector<int> calls(kRequests, 0);
    std::vector<std::string> ids;
    for (int i = 0; i < kRequests; ++i)
        ids.push_back(NativePopups::NewRequest(nullptr, [&calls, i](bool) { ++calls[i]; }, nullptr));
    // A UI thread answering every request while the main thread gets a
    // result message for each of them too.
    std::thread ui([&] {
        // The UI thread only queues the answers; InvokeBool runs later, in the main thread's
        // frame. Each queued job keeps its own copy of the identifier.
        for (const auto& id : ids) NativePopups::HandToMainThread([id] { NativePopups::InvokeBool(id, true); });
    });
    NativePopups* bridge = NativePopups::instance();
    ASSERT_NE(bridge, nullptr);
    // This route answers directly, without waiting for a frame, so it competes with the jobs still
    // being queued.
    for (const auto& id : ids) bridge->OnConfirmResult(id + "|OK");
    // Joining before the frame guarantees that all the queued answers are there to be run. Each
    // then finds its request already taken and does nothing, which leaves the count at 1.
    ui.join();
    a.frame();
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(calls[i], 1) << i;
    EXPECT_EQ(NativePopups::PendingCount(), 0u);
}

TEST_F(NativePopupsTest, ResultPayloadsAreSplitAtTheFirstBar) {
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(NativePopups::SplitPayload(std::nullopt), P("", ""));
    EXPECT_EQ(NativePopups::SplitPayload(""), P("", ""));
    EXPECT_EQ(NativePopups::SplitPayload("abc"), P("abc", ""));
    // A bar in first place has no identifier before it, so it does not split and the whole text is
    // taken as the identifier.
    EXPECT_EQ(NativePopups::SplitPayload("|OK"), P("|OK", ""));
    EXPECT_EQ(NativePopups::SplitPayload("id|"), P("id", ""));
    // Only the first bar separates; later ones belong to the text.
    EXPECT_EQ(NativePopups::SplitPayload("id|a|b"), P("id", "a|b"));

    NativePopups* bridge = NativePopups::instance();
    struct Case {
        const char* text;  // after "id|"; nullptr: the payload is the bare id
        bool confirm;      // what OnConfirmResult reports
        bool promptOk;     // what OnPromptResult reports
        const char* promptText;
    };
    // A confirmation is true for exactly "OK", with case respected, while a prompt is accepted
    // with any text that is not empty. So "a|b" gives false for the one and true with "a|b" for
    // the other.
    const Case cases[] = {{"OK", true, true, "OK"},  {"ok", false, true, "ok"}, {"", false, false, ""},
                          {"a|b", false, true, "a|b"}, {nullptr, false, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(bare id)");
        std::optional<bool> confirm;
        std::optional<std::pair<bool, std::string>> prompt;
        // NewRequest takes the alert, confirmation and prompt callbacks in that order, and each
        // request here fills just one of them.
        const std::string cid = NativePopups::NewRequest(nullptr, [&](bool v) { confirm = v; }, nullptr);
        const std::string pid =
            NativePopups::NewRequest(nullptr, nullptr, [&](bool ok, const std::string& t) { prompt = {ok, t}; });
        // An empty text still sends the bar, as "id|", while nullptr sends the identifier alone.
        // Both are read as an empty text.
        const std::string tail = c.text ? std::string("|") + c.text : "";
        bridge->OnConfirmResult(cid + tail);
        bridge->OnPromptResult(pid + tail);
        // No frame has run since the messages, so both callbacks must have been called from within
        // the handlers.
        ASSERT_TRUE(confirm && prompt);
        EXPECT_EQ(*confirm, c.confirm);
        EXPECT_EQ(prompt->first, c.promptOk);
        EXPECT_EQ(prompt->second, c.promptText);
    }
    // Unknown, answered, malformed and mismatched identifiers change nothing.
    int alerts = 0;
    const std::string id = NativePopups::NewRequest([&] { ++alerts; }, nullptr, nullptr);
    for (const char* junk : {"", "|", "||", "nope|OK", "\xff\xfe|x"}) bridge->OnAlertOk(junk);
    bridge->OnConfirmResult(id + "|OK");  // an alert has no bool callback: taken, nothing runs
    // The mismatched message above already took the request, so even the right kind of message now
    // finds nothing and the alert's callback stays uncalled.
    bridge->OnAlertOk(id);
    EXPECT_EQ(alerts, 0);
    EXPECT_EQ(NativePopups::PendingCount(), 0u);
}

TEST_F(NativePopupsTest, ALaterBridgeDestroysItselfAndResultsReachTheFirst) {
    NativePopups* first = NativePopups::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "NativePopupsBridgeGO");
    auto* second = a.w.createObject("AnotherBridge")->addComponent<NativePopups>();
    // The handle turns false once the object is destroyed. The raw component pointer would dangle
    // after the next frame and is not used again.
    engine::Handle<engine::GameObject> secondObject(&second->gameObject());
    a.frame();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(NativePopups::instance(), first);
    int calls = 0;
    // The dialog is shown after the duplicate is gone, to prove that its removal did not disturb
    // the first bridge's delivery of answers.
    NativePopups::ShowAlert("t", "m", "OK", [&] { ++calls; });
    a.frame();
    ASSERT_TRUE(a.android.press("OK"));
    a.frame();
    EXPECT_EQ(calls, 1);
}

TEST(NativePopupsWithoutAndroid, AShowIsLoggedAndStaysPending) {
    engine::World w;
    w.makeCurrent();
    std::vector<std::string> warnings;
    w.logger().setStderr(false);
    test_support::collectWarnings(w.logger(), warnings);
    engine::android::ScopedJavaRuntime none(nullptr);
    NativePopups::Bootstrap(w);
    int calls = 0;
    NativePopups::ShowAlert("t", "m", "OK", [&] { ++calls; });
    // A toast has no answer to wait for: it adds the second warning but no request, so the one
    // left pending is the alert's.
    NativePopups::ShowToast("hello", true);
    w.frame(test_support::kFrame);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("NativePopups: cannot show the alert: Java class \"com.parkour.engine.GamePlayer\" not found"),
              std::string::npos)
        << warnings[0];
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(NativePopups::PendingCount(), 1u);
}

// A runtime that lacks the text field class, as an old or stripped device might.
class WithoutEditText : public sim::android::SimAndroid {
public:
    using SimAndroid::SimAndroid;
    // The name is normalised before the comparison, so the class is missing in both its slashed
    // and its dotted spelling. Other names go to the ordinary simulated runtime.
    std::shared_ptr<engine::android::JavaClassDef> findClass(std::string_view name) override {
        if (engine::android::javaName(name) == "android.widget.EditText") return nullptr;
        return SimAndroid::findClass(name);
    }
};

TEST(NativePopupsOnAStrippedRuntime, AFailedBuildIsLoggedAndTheRequestStaysPending) {
    engine::World w;
    w.makeCurrent();
    w.logger().setStderr(false);
    WithoutEditText android(androidPhone());
    engine::android::ScopedJavaRuntime installed(&android);
    NativePopups::Bootstrap(w);
    // The text field is looked up inside the work posted to the UI thread, so the failure becomes
    // an error event of the runtime. A callback at any point would fail the test.
    NativePopups::ShowPrompt("Name", "hint", "OK", "Cancel", [](bool, const std::string&) { ADD_FAILURE(); });
    w.frame(test_support::kFrame);
    auto events = android.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, sim::android::SimEvent::Kind::Error);
    EXPECT_EQ(events[0].message, "Android UI thread: runOnUiThread: Java class \"android.widget.EditText\" not found");
    // The builder's failure comes before anything is shown, so no half-built dialog stays on the
    // screen.
    EXPECT_EQ(android.dialogsShowing(), 0u);
    EXPECT_EQ(NativePopups::PendingCount(), 1u);
}

// Both toasts are journaled within one frame, in the order of the calls, but they do not count as
// showing dialogs.
TEST_F(NativePopupsTest, ToastsAreShownLongOrShort) {
    NativePopups::ShowToast("Saved", true);
    NativePopups::ShowToast("Hi", false);
    a.frame();
    auto lines = a.linesOf("dialog");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["type"], "toast");
    EXPECT_EQ(lines[0]["message"], "Saved");
    EXPECT_EQ(lines[0]["long"], true);
    EXPECT_EQ(lines[1]["long"], false);
    EXPECT_EQ(a.android.dialogsShowing(), 0u);
}

}  // namespace
}  // namespace platform_test
