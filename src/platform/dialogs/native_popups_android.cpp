/*
 * Builds a toast and three kinds of AlertDialog through Java calls. Each Show function packs its
 * work into a step, which RunOnUi wraps in a Runnable and posts to the UI thread; a dialog's step
 * creates a builder, configures it with chain and ends in createAndShow. Buttons get a
 * DialogClickProxy, whose invoke runs the C++ callback on the UI thread and then dismisses the
 * dialog. An error inside a step is returned as its Status, not logged here.
 */
#include "platform/dialogs/native_popups_android.hpp"

#include "engine/android/java_bridge.hpp"
#include "engine/core/logger.hpp"
#include "platform/dialogs/native_popups.hpp"

namespace parkour::native_popups_android {

using engine::Error;
using engine::Result;
using engine::Status;
using engine::android::JavaArgs;
using engine::android::JavaObject;
using engine::android::JavaRef;
using engine::android::JavaValue;
using engine::android::ProxyRef;

namespace {

constexpr const char* kBuilder = "android/app/AlertDialog$Builder";

// Runs `step` on the Android UI thread. Everything Java the step makes is
// released when it returns.
void RunOnUi(const char* what, std::function<Status(const JavaObject& activity)> step) {
    auto activity = engine::android::currentActivity();
    if (!activity) {
        engine::logger().warning(std::string("NativePopups: cannot show the ") + what + ": " + activity.error().message);
        return;
    }
    JavaObject act = activity.value();
    // The runnable owns the step and its own handle to the activity, because both are used after
    // this function's locals are gone.
    auto runnable = std::make_shared<engine::android::RunnableProxy>([act, step = std::move(step)] { return step(act); });
    // This checks only the posting; a failure inside the step comes back later through the
    // runnable's Status.
    if (auto r = act.call("runOnUiThread", {JavaValue{ProxyRef(runnable)}}); !r)
        engine::logger().warning(std::string("NativePopups: cannot show the ") + what + ": " + r.error().message);
}

// Calls each builder method in order; the first failure ends the step.
Status chain(const JavaObject& o, std::initializer_list<std::pair<const char*, JavaArgs>> calls) {
    // Successful results are dropped: the builder's setters change the builder itself, so each
    // call can go to the same `o`.
    for (const auto& [method, args] : calls)
        if (auto r = o.call(method, args); !r) return r.error();
    return {};
}

ProxyRef clickProxy(std::function<void(int)> cb) { return std::make_shared<DialogClickProxy>(std::move(cb)); }

// The dialog takes its settings from the builder at create, so all setters must have run before
// this.
Status createAndShow(const JavaObject& builder) {
    auto dialog = builder.callObject("create");
    if (!dialog) return dialog.error();
    if (auto r = dialog->call("show"); !r) return r.error();
    return {};
}

}  // namespace

Result<JavaValue> DialogClickProxy::invoke(std::string_view method, const JavaArgs& args) {
    if (method != "onClick") return Error{interfaceName() + ": no method \"" + std::string(method) + "\""};
    // A bad argument does not stop the click: without `which` the callback gets 0, and without a
    // dialog only the dismissal is skipped.
    auto dialog = engine::android::javaArg<JavaRef>(args, 0, "onClick");
    auto which = engine::android::javaArg<int>(args, 1, "onClick");
    // Catching the exception here lets the dismissal below still run. Its text is copied because
    // the exception object is gone by the time the main thread logs it.
    try {
        if (_cb) _cb(which ? which.value() : 0);
    } catch (const std::exception& e) {
        // This is the UI thread: the logger belongs to the main thread.
        NativePopups::HandToMainThread([text = std::string(e.what())] {
            engine::logger().error("NativePopups: click callback threw: " + text);
        });
    }
    // Comes after the callback, so a prompt's text is read from its field before the dialog
    // closes.
    if (dialog && dialog.value()) (void)JavaObject(dialog.value()).call("dismiss");
    return JavaValue{};
}

void ShowToast(const std::string& message, bool longDuration) {
    // Captured by value: the step runs later, when the caller's strings may no longer exist. The
    // dialogs below copy their parameters with [=] for the same reason.
    RunOnUi("toast", [message, longDuration](const JavaObject& activity) -> Status {
        engine::android::JavaClass toast("android.widget.Toast");
        auto duration = toast.getStatic<int>(longDuration ? "LENGTH_LONG" : "LENGTH_SHORT");
        if (!duration) return duration.error();
        // makeText only constructs the toast; nothing appears until show.
        auto made = toast.callStaticObject("makeText", {activity.ref(), message, duration.value()});
        if (!made) return made.error();
        if (auto r = made->call("show"); !r) return r.error();
        return {};
    });
}

void ShowAlert(const std::string& title, const std::string& message, const std::string& okText,
               std::function<void()> onOk) {
    RunOnUi("alert", [=](const JavaObject& activity) -> Status {
        auto builder = JavaObject::create(kBuilder, {activity.ref()});
        if (!builder) return builder.error();
        // The button index is ignored, as there is one button. An empty onOk would throw
        // std::bad_function_call, which invoke catches.
        auto ok = clickProxy([onOk](int) { onOk(); });
        // setCancelable(false) keeps the back key from closing the alert, which leaves the button
        // as the user's way out.
        if (Status st = chain(builder.value(), {{"setTitle", {title}},
                                                {"setMessage", {message}},
                                                {"setCancelable", {false}},
                                                {"setPositiveButton", {okText, ok}}});
            !st)
            return st;
        return createAndShow(builder.value());
    });
}

void ShowConfirm(const std::string& title, const std::string& message, const std::string& okText,
                 const std::string& cancelText, std::function<void(bool)> onResult) {
    RunOnUi("confirmation", [=](const JavaObject& activity) -> Status {
        auto builder = JavaObject::create(kBuilder, {activity.ref()});
        if (!builder) return builder.error();
        // Each button has its own proxy carrying its answer, so `which` never has to be decoded.
        auto yes = clickProxy([onResult](int) { onResult(true); });
        auto no = clickProxy([onResult](int) { onResult(false); });
        if (Status st = chain(builder.value(), {{"setTitle", {title}},
                                                {"setMessage", {message}},
                                                {"setCancelable", {true}},
                                                {"setPositiveButton", {okText, yes}},
                                                {"setNegativeButton", {cancelText, no}}});
            !st)
            return st;
        return createAndShow(builder.value());
    });
}

void ShowPrompt(const std::string& title, const std::string& hint, const std::string& okText,
                const std::string& cancelText, std::function<void(bool, std::string)> onResult) {
    RunOnUi("prompt", [=](const JavaObject& activity) -> Status {
        auto builder = JavaObject::create(kBuilder, {activity.ref()});
        if (!builder) return builder.error();
        auto field = JavaObject::create("android/widget/EditText", {activity.ref()});
        if (!field) return field.error();
        // A hint is not part of the field's text, so an untouched prompt confirmed with OK answers
        // with an empty string.
        if (auto r = field->call("setHint", {hint}); !r) return r.error();
        JavaObject input = field.value();
        // Holding `input` in the callback keeps the field reachable until the press, when the text
        // is read. If getText or toString fails, the answer is still true, with empty text.
        auto yes = clickProxy([onResult, input](int) {
            std::string text;
            if (auto editable = input.callObject("getText"); editable && !editable->isNull())
                if (auto s = editable->call<std::string>("toString")) text = s.value();
            onResult(true, text);
        });
        // Whatever was typed is discarded on cancel.
        auto no = clickProxy([onResult](int) { onResult(false, ""); });
        if (Status st = chain(builder.value(), {{"setTitle", {title}},
                                                {"setCancelable", {true}},
                                                {"setView", {input.ref()}},
                                                {"setPositiveButton", {okText, yes}},
                                                {"setNegativeButton", {cancelText, no}}});
            !st)
            return st;
        return createAndShow(builder.value());
    });
}

}  // namespace parkour::native_popups_android
