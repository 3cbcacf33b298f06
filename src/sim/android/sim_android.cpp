/*
 * Simulates the part of Android's Java API that a game reaches by name: activity, packages,
 * display metrics, permissions, toasts and alert dialogs. A caller finds a class with findClass,
 * and its statics, constructor and objects answer with values, further objects or an Error. Dialog
 * work runs as tasks on ui_, where a failing task becomes an error event instead of a return
 * value. The profile, the list of showing dialogs and the event queue are guarded by mutex_.
 * Whoever plays the user presses, types or goes back on the last shown dialog, then collects what
 * happened with takeEvents. Wait for ui_ before locking mutex_, because tasks lock it too.
 */
#include "sim/android/sim_android.hpp"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/android/java_proxy.hpp"

namespace sim::android {

using engine::Error;
using engine::Result;
using engine::Status;
using engine::android::javaArg;
using engine::android::JavaArgs;
using engine::android::JavaClassDef;
using engine::android::JavaInstance;
using engine::android::JavaRef;
using engine::android::JavaValue;
using engine::android::ProxyRef;
using engine::android::StringArray;

namespace {

constexpr std::string_view kPostNotifications = "android.permission.POST_NOTIFICATIONS";
// From this API level (Android 13) checkSelfPermission can answer denied and requestPermissions
// can open a dialog. Both compare against it and must stay in step.
constexpr int kNotificationPermissionSdk = 33;

// The shared answer to an unknown method, for example: android.app.Activity: no method "finish". A
// call the simulation doesn't cover therefore surfaces as an error naming the class instead of
// passing silently.
Error noMethod(const std::string& cls, std::string_view method) {
    return Error{cls + ": no method \"" + std::string(method) + "\""};
}

// An object whose methods are a table of callables.
class TableObject : public JavaInstance {
public:
    using Method = std::function<Result<JavaValue>(const JavaArgs&)>;
    explicit TableObject(std::string cls) : class_(std::move(cls)) {}
    const std::string& className() const override { return class_; }
    Result<JavaValue> call(std::string_view method, const JavaArgs& args) override {
        // The maps use std::less<>, so a string_view can be looked up without building a
        // std::string first.
        auto it = methods_.find(method);
        if (it == methods_.end()) return noMethod(class_, method);
        return it->second(args);
    }
    Result<JavaValue> field(std::string_view name) const override {
        auto it = fields_.find(name);
        // A name missing from the table goes to the base class, which decides what an unknown
        // field yields.
        if (it == fields_.end()) return JavaInstance::field(name);
        return it->second;
    }
    // Public because the code that creates an object fills its tables afterwards. The callables
    // capture what they need by value, or the runtime by pointer, so an object that captured the
    // runtime must not be used after it.
    std::map<std::string, Method, std::less<>> methods_;
    std::map<std::string, JavaValue, std::less<>> fields_;

private:
    std::string class_;
};

// A class whose statics and constructor are tables of callables.
class TableClass : public JavaClassDef {
public:
    using Static = std::function<Result<JavaValue>(const JavaArgs&)>;
    explicit TableClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    // Static fields are stored as callables and evaluated on each read. That is how SDK_INT
    // follows a later setProfile, where a stored value would stay at what the constructor saw.
    Result<JavaValue> getStatic(std::string_view f) const override {
        auto it = fields_.find(f);
        if (it == fields_.end()) return JavaClassDef::getStatic(f);
        return it->second();
    }
    Result<JavaValue> callStatic(std::string_view m, const JavaArgs& args) override {
        auto it = statics_.find(m);
        if (it == statics_.end()) return JavaClassDef::callStatic(m, args);
        return it->second(args);
    }
    // An empty constructor_ means the class has no simulated constructor, and the base class
    // answers. Calling an empty std::function would throw.
    Result<JavaRef> construct(const JavaArgs& args) override {
        if (!constructor_) return JavaClassDef::construct(args);
        return constructor_(args);
    }
    std::map<std::string, std::function<Result<JavaValue>()>, std::less<>> fields_;
    std::map<std::string, Static, std::less<>> statics_;
    std::function<Result<JavaRef>(const JavaArgs&)> constructor_;

private:
    std::string name_;
};

// Checks that argument 0 is a non-null object and otherwise names the method in the error. Callers
// test the result and drop it: the simulated classes need a context to be passed but never read
// from it.
Result<JavaRef> contextArg(const JavaArgs& args, std::string_view method) {
    auto ctx = javaArg<JavaRef>(args, 0, method);
    if (!ctx) return ctx.error();
    if (!ctx.value()) return Error{std::string(method) + ": the context is null"};
    return ctx;
}

}  // namespace

// ---- text fields

class EditTextObject : public JavaInstance {
public:
    // One instance is shared by the game, the builder and the dialog. That sharing carries typed
    // text back: typeText writes text_ and the game then reads it through its own reference with
    // getText.
    const std::string& className() const override { return name_; }
    Result<JavaValue> call(std::string_view method, const JavaArgs& args) override {
        if (method == "setHint" || method == "setText") {
            auto s = javaArg<std::string>(args, 0, "EditText." + std::string(method));
            if (!s) return s.error();
            (method == "setHint" ? hint_ : text_) = s.value();
            return JavaValue{};
        }
        if (method == "getHint") return JavaValue{hint_};
        if (method == "getText") {
            auto editable = std::make_shared<TableObject>("android.text.Editable");
            // The text is copied into the Editable, so toString keeps returning what the field
            // held when getText was called, even if more is typed later.
            std::string text = text_;
            editable->methods_["toString"] = [text](const JavaArgs&) -> Result<JavaValue> { return JavaValue{text}; };
            return JavaValue{JavaRef(editable)};
        }
        return noMethod(name_, method);
    }
    std::string hint_;
    std::string text_;

private:
    std::string name_ = "android.widget.EditText";
};

// ---- dialogs

struct DialogButton {
    std::string text;
    // Either kButtonPositive or kButtonNegative. It identifies the button within its dialog and is
    // passed to onClick as the second argument.
    int which = 0;
    // May be null, in which case press dismisses the dialog itself.
    ProxyRef listener;
};

// A dialog as the builder or the permission request made it. Title, message and buttons don't
// change after construction, so they can be read from the caller's thread, while show, dismiss and
// cancel work through the runtime's list of showing dialogs. It must be owned by a shared_ptr,
// because show hands the runtime a share of itself.
class AlertDialogObject : public JavaInstance, public std::enable_shared_from_this<AlertDialogObject> {
public:
    AlertDialogObject(SimAndroid& rt, std::string title, std::string message, bool cancelable,
                      std::vector<DialogButton> buttons, std::shared_ptr<EditTextObject> view)
        : rt_(rt), title_(std::move(title)), message_(std::move(message)), cancelable_(cancelable),
          buttons_(std::move(buttons)), view_(std::move(view)) {}

    const std::string& className() const override { return name_; }
    Result<JavaValue> call(std::string_view method, const JavaArgs&) override {
        // The check comes before the method is examined, so an unknown method called off the UI
        // thread also reports the thread. Code in this runtime that needs these methods goes
        // through postTask for that reason.
        if (!rt_.ui().isCurrent()) return Error{"AlertDialog." + std::string(method) + " called off the UI thread"};
        if (method == "show") {
            rt_.dialogShown(shared_from_this());
            return JavaValue{};
        }
        // Both simply take the dialog off the showing list. Dismissing one that isn't showing
        // succeeds and changes nothing.
        if (method == "dismiss" || method == "cancel") {
            rt_.dialogDismissed(this);
            return JavaValue{};
        }
        return noMethod(name_, method);
    }

    // The system's own screens (the permission dialog) name their kind.
    void setKind(std::string kind) { kind_ = std::move(kind); }

    // Takes a snapshot for the journal and for whoever drives the dialog. dialogShown calls this
    // while holding mutex_, so it must not call anything on rt_ that locks.
    DialogInfo info() const {
        DialogInfo i;
        // The first match wins: an explicit kind, then a text field, then the button count. A
        // dialog with a text field and two buttons is a "prompt", the same without the field is a
        // "confirm", and one with a single button or none is an "alert".
        i.type = !kind_.empty() ? kind_ : view_ ? "prompt" : buttons_.size() >= 2 ? "confirm" : "alert";
        i.title = title_;
        i.message = message_;
        for (const auto& b : buttons_) i.buttons.push_back(b.text);
        i.cancelable = cancelable_;
        if (view_) {
            i.hint = view_->hint_;
            i.text = view_->text_;
        }
        return i;
    }
    // Returns a reference into the dialog, so the caller must hold the dialog while using it, as
    // press does with its own shared_ptr.
    const std::vector<DialogButton>& buttons() const { return buttons_; }
    const std::shared_ptr<EditTextObject>& view() const { return view_; }
    bool cancelable() const { return cancelable_; }

private:
    SimAndroid& rt_;
    std::string name_ = "android.app.AlertDialog";
    std::string title_, message_;
    bool cancelable_;
    std::vector<DialogButton> buttons_;
    std::shared_ptr<EditTextObject> view_;
    // Empty for dialogs the game builds, whose type is then worked out from their contents. The
    // permission dialog sets it to "permission"; its two buttons would otherwise make it a
    // "confirm".
    std::string kind_;
};

// The answer to the system's permission dialog: the permission is granted or
// stays denied, journaled, and the dialog goes.
class PermissionAnswer : public engine::android::JavaProxy {
public:
    PermissionAnswer(SimAndroid& rt, std::string permission)
        : JavaProxy("android.content.DialogInterface$OnClickListener"), rt_(rt), permission_(std::move(permission)) {}
    Result<JavaValue> invoke(std::string_view method, const JavaArgs& args) override {
        if (method != "onClick") return noMethod(interfaceName(), method);
        auto dialog = javaArg<JavaRef>(args, 0, "OnClickListener.onClick");
        if (!dialog) return dialog.error();
        auto which = javaArg<int>(args, 1, "OnClickListener.onClick");
        if (!which) return which.error();
        // Both buttons of the dialog share this listener, so which tells them apart. Any value
        // other than the positive button counts as a refusal.
        const bool granted = which.value() == kButtonPositive;
        // The answer is stored before the dialog goes, so the permission is already settled once
        // the dialog has left the list.
        rt_.answerPermission(permission_, granted);
        if (dialog.value()) {
            // dismiss insists on the UI thread. That holds here because press delivers onClick
            // from a task on it.
            auto gone = dialog.value()->call("dismiss", {});
            if (!gone) return gone.error();
        }
        return JavaValue{};
    }

private:
    SimAndroid& rt_;
    std::string permission_;
};

// Collects a dialog's settings and turns them into an AlertDialogObject on create. Each setter
// returns the builder itself, which lets the game chain calls; this needs shared_from_this, so a
// builder must live in a shared_ptr.
class BuilderObject : public JavaInstance, public std::enable_shared_from_this<BuilderObject> {
public:
    explicit BuilderObject(SimAndroid& rt) : rt_(rt) {}
    const std::string& className() const override { return name_; }

    Result<JavaValue> call(std::string_view method, const JavaArgs& args) override {
        const std::string m = "AlertDialog$Builder." + std::string(method);
        if (!rt_.ui().isCurrent()) return Error{m + " called off the UI thread"};
        JavaValue self{JavaRef(shared_from_this())};
        if (method == "setTitle" || method == "setMessage") {
            auto s = javaArg<std::string>(args, 0, m);
            if (!s) return s.error();
            (method == "setTitle" ? title_ : message_) = s.value();
            return self;
        }
        if (method == "setCancelable") {
            auto b = javaArg<bool>(args, 0, m);
            if (!b) return b.error();
            cancelable_ = b.value();
            return self;
        }
        if (method == "setPositiveButton" || method == "setNegativeButton") {
            auto text = javaArg<std::string>(args, 0, m);
            if (!text) return text.error();
            auto listener = javaArg<ProxyRef>(args, 1, m);
            if (!listener) return listener.error();
            const int which = method == "setPositiveButton" ? kButtonPositive : kButtonNegative;
            // Setting the same button twice replaces the first one, so a dialog has at most one
            // button for each which and onClick stays unambiguous.
            std::erase_if(buttons_, [&](const DialogButton& b) { return b.which == which; });
            buttons_.push_back({text.value(), which, listener.value()});
            // Orders the buttons by descending which, whatever order the game set them in. With
            // Android's values, -1 for positive and -2 for negative, the positive button comes
            // first.
            std::sort(buttons_.begin(), buttons_.end(), [](auto& a, auto& b) { return a.which > b.which; });
            return self;
        }
        if (method == "setView") {
            auto v = javaArg<JavaRef>(args, 0, m);
            if (!v) return v.error();
            // The cast also yields null for a null view, so setView(null) ends in the error below.
            auto edit = std::dynamic_pointer_cast<EditTextObject>(v.value());
            if (!edit) return Error{m + ": only an EditText can be a dialog's view here"};
            view_ = edit;
            return self;
        }
        // Title, message and buttons are copied, so changing the builder afterwards leaves this
        // dialog as it is. The view is shared, not copied: dialogs created from one builder show
        // the same text field.
        if (method == "create")
            return JavaValue{JavaRef(std::make_shared<AlertDialogObject>(rt_, title_, message_, cancelable_, buttons_, view_))};
        return noMethod(name_, method);
    }

private:
    SimAndroid& rt_;
    std::string name_ = "android.app.AlertDialog$Builder";
    std::string title_, message_;
    bool cancelable_ = true;  // Android's default
    std::vector<DialogButton> buttons_;
    std::shared_ptr<EditTextObject> view_;
};

// ---- the runtime

SimAndroid::SimAndroid(engine::DeviceProfile initial) : profile_(std::move(initial)) {
    // The tables below capture this, so objects obtained from them depend on the runtime still
    // being alive.
    auto activity = std::make_shared<TableObject>("android.app.Activity");
    activity->methods_["runOnUiThread"] = [this](const JavaArgs& args) -> Result<JavaValue> {
        auto runnable = javaArg<ProxyRef>(args, 0, "Activity.runOnUiThread");
        if (!runnable) return runnable.error();
        if (!runnable.value()) return Error{"Activity.runOnUiThread: the runnable is null"};
        // The task keeps its own reference, so the runnable survives until it has run even if the
        // game drops it at once. A failing run is recorded as an event; the caller of
        // runOnUiThread doesn't see it.
        ProxyRef r = runnable.value();
        postTask("runOnUiThread", [r]() -> Status {
            auto done = r->invoke("run", {});
            if (!done) return done.error();
            return {};
        });
        return JavaValue{};
    };
    activity->methods_["getPackageManager"] = [this](const JavaArgs&) -> Result<JavaValue> {
        auto pm = std::make_shared<TableObject>("android.content.pm.PackageManager");
        // The package list is fixed when the manager is fetched. Its size and its indexes then
        // agree even if setProfile swaps the list between two calls; a new getPackageManager call
        // sees the new list.
        const auto installed = profile().installed_packages;
        pm->methods_["getInstalledPackages"] = [installed](const JavaArgs&) -> Result<JavaValue> {
            auto list = std::make_shared<TableObject>("java.util.List");
            const int n = static_cast<int>(installed.size());
            list->methods_["size"] = [n](const JavaArgs&) -> Result<JavaValue> { return JavaValue{n}; };
            list->methods_["get"] = [installed](const JavaArgs& a) -> Result<JavaValue> {
                auto i = javaArg<int>(a, 0, "List.get");
                if (!i) return i.error();
                // The negative test must come first: converted to size_t, -1 would be a huge
                // number and the message would still be right only by accident of the second test.
                // With 3 packages, indexes 0 to 2 pass.
                if (i.value() < 0 || static_cast<std::size_t>(i.value()) >= installed.size())
                    return Error{"java.lang.IndexOutOfBoundsException: " + std::to_string(i.value())};
                auto info = std::make_shared<TableObject>("android.content.pm.PackageInfo");
                info->fields_["packageName"] = installed[static_cast<std::size_t>(i.value())];
                return JavaValue{JavaRef(info)};
            };
            return JavaValue{JavaRef(list)};
        };
        pm->methods_["getPackageInfo"] = [installed](const JavaArgs& a) -> Result<JavaValue> {
            auto name = javaArg<std::string>(a, 0, "PackageManager.getPackageInfo");
            if (!name) return name.error();
            // Matches the whole name exactly. A package that isn't installed gives an error named
            // after the Java exception, which is how a game can tell absent from installed.
            if (std::find(installed.begin(), installed.end(), name.value()) == installed.end())
                return Error{"android.content.pm.PackageManager$NameNotFoundException: " + name.value()};
            auto info = std::make_shared<TableObject>("android.content.pm.PackageInfo");
            info->fields_["packageName"] = name.value();
            return JavaValue{JavaRef(info)};
        };
        return JavaValue{JavaRef(pm)};
    };
    activity->methods_["getResources"] = [this](const JavaArgs&) -> Result<JavaValue> {
        // One copy of the profile serves all four metrics, so they describe the same device even
        // if the profile changes between calls.
        const engine::DeviceProfile p = profile();
        auto res = std::make_shared<TableObject>("android.content.res.Resources");
        res->methods_["getDisplayMetrics"] = [p](const JavaArgs&) -> Result<JavaValue> {
            auto m = std::make_shared<TableObject>("android.util.DisplayMetrics");
            // The profile's density is in dpi: 480 becomes a density of 3.0 here, while densityDpi
            // below stays 480.
            m->fields_["density"] = p.density / 160.0f;  // Android's density is dpi / 160
            m->fields_["densityDpi"] = static_cast<int>(p.density);
            m->fields_["widthPixels"] = p.screen.w;
            m->fields_["heightPixels"] = p.screen.h;
            return JavaValue{JavaRef(m)};
        };
        return JavaValue{JavaRef(res)};
    };
    activity_ = activity;

    auto player = std::make_shared<TableClass>(std::string(engine::android::kPlayerClass));
    player->fields_["currentActivity"] = [this]() -> Result<JavaValue> { return JavaValue{activity_}; };
    classes_.push_back(player);

    auto version = std::make_shared<TableClass>("android.os.Build$VERSION");
    // Reads the profile at each access, so it agrees with the API level the permission checks use.
    version->fields_["SDK_INT"] = [this]() -> Result<JavaValue> { return JavaValue{profile().sdk_int}; };
    classes_.push_back(version);

    auto compat = std::make_shared<TableClass>("androidx.core.app.ActivityCompat");
    // Answers from the current profile, so the result changes as soon as answerPermission stores a
    // choice. Permissions other than notifications are reported as granted. For notifications at
    // API 33, any state but "granted" counts as denied; at API 32 the same state gives granted.
    compat->statics_["checkSelfPermission"] = [this](const JavaArgs& args) -> Result<JavaValue> {
        if (auto ctx = contextArg(args, "ActivityCompat.checkSelfPermission"); !ctx) return ctx.error();
        auto perm = javaArg<std::string>(args, 1, "ActivityCompat.checkSelfPermission");
        if (!perm) return perm.error();
        const engine::DeviceProfile p = profile();
        // Before Android 13 notifications need no runtime permission: granted.
        const bool denied = perm.value() == kPostNotifications && p.sdk_int >= kNotificationPermissionSdk &&
                            p.notification_permission != "granted";
        return JavaValue{denied ? kPermissionDenied : kPermissionGranted};
    };
    // Journals each requested permission, whether or not it needs asking, and returns without
    // waiting for the player. The choice lands in the profile later, where checkSelfPermission
    // finds it.
    compat->statics_["requestPermissions"] = [this](const JavaArgs& args) -> Result<JavaValue> {
        if (auto ctx = contextArg(args, "ActivityCompat.requestPermissions"); !ctx) return ctx.error();
        auto perms = javaArg<StringArray>(args, 1, "ActivityCompat.requestPermissions");
        if (!perms) return perms.error();
        auto code = javaArg<int>(args, 2, "ActivityCompat.requestPermissions");
        if (!code) return code.error();
        for (const auto& perm : perms.value()) {
            emit("permission", {{"request", perm}, {"code", code.value()}});
            // Read afresh for each permission in the array, because the UI thread may have stored
            // an answer since the last one.
            const engine::DeviceProfile p = profile();
            // The system asks the player over the game, which goes to the background meanwhile.
            if (perm == kPostNotifications && p.sdk_int >= kNotificationPermissionSdk &&
                p.notification_permission != "granted")
                showPermissionDialog(perm, p.product_name);
        }
        return JavaValue{};
    };
    classes_.push_back(compat);

    auto toast = std::make_shared<TableClass>("android.widget.Toast");
    toast->fields_["LENGTH_SHORT"] = [] { return Result<JavaValue>(JavaValue{0}); };
    toast->fields_["LENGTH_LONG"] = [] { return Result<JavaValue>(JavaValue{1}); };
    toast->statics_["makeText"] = [this](const JavaArgs& args) -> Result<JavaValue> {
        if (auto ctx = contextArg(args, "Toast.makeText"); !ctx) return ctx.error();
        auto text = javaArg<std::string>(args, 1, "Toast.makeText");
        if (!text) return text.error();
        auto duration = javaArg<int>(args, 2, "Toast.makeText");
        if (!duration) return duration.error();
        auto t = std::make_shared<TableObject>("android.widget.Toast");
        const std::string message = text.value();
        // 1 is the value LENGTH_LONG hands out above; any other duration is journaled as not long.
        const bool isLong = duration.value() == 1;
        t->methods_["show"] = [this, message, isLong](const JavaArgs&) -> Result<JavaValue> {
            // A toast may be made on any thread here but shown only on the UI thread. It is
            // journaled and never joins showing_, so press and back don't act on it.
            if (!ui_.isCurrent()) return Error{"Toast.show called off the UI thread"};
            emit("dialog", {{"event", "shown"}, {"type", "toast"}, {"message", message}, {"long", isLong}});
            return JavaValue{};
        };
        return JavaValue{JavaRef(t)};
    };
    classes_.push_back(toast);

    auto builder = std::make_shared<TableClass>("android.app.AlertDialog$Builder");
    builder->constructor_ = [this](const JavaArgs& args) -> Result<JavaRef> {
        if (auto ctx = contextArg(args, "AlertDialog$Builder(context)"); !ctx) return ctx.error();
        return JavaRef(std::make_shared<BuilderObject>(*this));
    };
    classes_.push_back(builder);

    auto edit = std::make_shared<TableClass>("android.widget.EditText");
    edit->constructor_ = [](const JavaArgs& args) -> Result<JavaRef> {
        if (auto ctx = contextArg(args, "EditText(context)"); !ctx) return ctx.error();
        return JavaRef(std::make_shared<EditTextObject>());
    };
    classes_.push_back(edit);
}

// Builds the system's question and queues it. It isn't cancelable, so back refuses it and the
// player has to choose a button.
void SimAndroid::showPermissionDialog(const std::string& permission, const std::string& app) {
    auto listener = std::make_shared<PermissionAnswer>(*this, permission);
    std::vector<DialogButton> buttons{{"Allow", kButtonPositive, listener}, {"Don't allow", kButtonNegative, listener}};
    auto dialog = std::make_shared<AlertDialogObject>(*this, "Allow " + app + " to send you notifications?", "", false,
                                                      std::move(buttons), nullptr);
    dialog->setKind("permission");
    // Posted because requestPermissions may be called from another thread, while show is refused
    // off the UI thread. The task holds the dialog until the showing list takes its own share.
    postTask("permission dialog", [dialog]() -> Status {
        auto shown = dialog->call("show", {});
        if (!shown) return shown.error();
        return {};
    });
}

// Stores the player's choice and journals it. Another permission would be journaled without
// changing the profile, which keeps a state for notifications alone.
void SimAndroid::answerPermission(const std::string& permission, bool granted) {
    {
        // The block ends the lock before emit, which locks mutex_ itself.
        std::lock_guard lock(mutex_);
        if (permission == kPostNotifications) profile_.notification_permission = granted ? "granted" : "denied";
    }
    emit("permission", {{"result", permission}, {"granted", granted}});
}

SimAndroid::~SimAndroid() {
    // Queued tasks use this runtime, so they must finish before its members go. Waiting has to
    // come before the lock, since a task that needs mutex_ could otherwise never finish.
    ui_.waitIdle();
    std::lock_guard lock(mutex_);
    showing_.clear();  // dialogs hold listeners, which may hold game callbacks
}

// The requested name goes through javaName before it is compared with the table names. Returns
// null for a class that isn't simulated. classes_ is read without the lock, having been filled in
// the constructor.
std::shared_ptr<JavaClassDef> SimAndroid::findClass(std::string_view name) {
    const std::string wanted = engine::android::javaName(name);
    for (const auto& c : classes_)
        if (c->name() == wanted) return c;
    return nullptr;
}

// Replaces the whole profile, including the notification answer the player gave. A caller that
// wants to keep that answer must start from profile() and change the copy.
void SimAndroid::setProfile(const engine::DeviceProfile& p) {
    std::lock_guard lock(mutex_);
    if (!(profile_ == p)) profile_ = p;
}

// Returns a copy, so a caller can read several fields that belong together without holding the
// lock.
engine::DeviceProfile SimAndroid::profile() const {
    std::lock_guard lock(mutex_);
    return profile_;
}

// Appends to the queue that takeEvents empties, so events come out in the order they were queued.
// It locks mutex_ and must not be called with the lock held.
void SimAndroid::emit(std::string kind, nlohmann::ordered_json fields) {
    std::lock_guard lock(mutex_);
    events_.push_back({SimEvent::Kind::Journal, std::move(kind), std::move(fields), {}});
}

void SimAndroid::fail(std::string message) {
    std::lock_guard lock(mutex_);
    events_.push_back({SimEvent::Kind::Error, {}, {}, std::move(message)});
}

// Queues work for the UI thread and turns a failed Status or a thrown std::exception into an error
// event. The label says where it came from: a failure during back starts with "Android UI thread:
// back key: ". The caller gets no result, so it has to look in the events.
void SimAndroid::postTask(std::string what, std::function<Status()> task) {
    ui_.post([this, what = std::move(what), task = std::move(task)] {
        // An exception on Android's UI thread would end the app; here it is
        // reported like any other failure, so a QA run shows it and goes on.
        try {
            if (Status st = task(); !st) fail("Android UI thread: " + what + ": " + st.error().message);
        } catch (const std::exception& e) {
            fail("Android UI thread: " + what + ": " + e.what());
        }
    });
}

std::vector<SimEvent> SimAndroid::takeEvents() {
    // Lets queued tasks finish first, so their events are part of this batch.
    ui_.waitIdle();
    std::lock_guard lock(mutex_);
    std::vector<SimEvent> out;
    // Swapping hands over the whole queue and leaves it empty under one lock, so no event is
    // returned twice or lost between reading and clearing.
    out.swap(events_);
    return out;
}

namespace {
// Shared by the "shown" and "pressed" events so that both describe a dialog with the same keys in
// the same order. press adds the pressed button's text after them.
nlohmann::ordered_json dialogFields(const char* event, const DialogInfo& i) {
    return {{"event", event}, {"type", i.type}, {"title", i.title}, {"message", i.message}, {"buttons", i.buttons}};
}
}  // namespace

void SimAndroid::dialogShown(const std::shared_ptr<AlertDialogObject>& d) {
    std::lock_guard lock(mutex_);
    // Showing a dialog that is already up does nothing: it keeps its place in the stack and no
    // second event is written.
    if (std::find(showing_.begin(), showing_.end(), d) != showing_.end()) return;
    showing_.push_back(d);
    // Pushed directly instead of through emit, because mutex_ is already held here.
    events_.push_back({SimEvent::Kind::Journal, "dialog", dialogFields("shown", d->info()), {}});
}

// Finds the dialog by address, wherever it is in the stack, so one below the top can go as well.
// Removal writes no journal event and drops just the list's share of the dialog.
void SimAndroid::dialogDismissed(const AlertDialogObject* d) {
    std::lock_guard lock(mutex_);
    std::erase_if(showing_, [d](const auto& s) { return s.get() == d; });
}

// The dialog shown last is on top and is the one that press, back and typeText act on. The wait
// lets a show that is still queued count; null means nothing is showing.
std::shared_ptr<AlertDialogObject> SimAndroid::top() {
    ui_.waitIdle();
    std::lock_guard lock(mutex_);
    return showing_.empty() ? nullptr : showing_.back();
}

std::optional<DialogInfo> SimAndroid::topDialog() {
    auto d = top();
    if (!d) return std::nullopt;
    return d->info();
}

std::size_t SimAndroid::dialogsShowing() {
    ui_.waitIdle();
    std::lock_guard lock(mutex_);
    return showing_.size();
}

// Presses the button with exactly this text on the top dialog and returns once the UI thread is
// idle, so what the listener did can be seen afterwards. An error means there was no dialog or no
// such button. A failure inside the listener is recorded as an event while press itself succeeds.
Status SimAndroid::press(std::string_view text) {
    auto d = top();
    if (!d) return Error{"no dialog is showing to press \"" + std::string(text) + "\" on"};
    const DialogInfo info = d->info();
    auto it = std::find_if(d->buttons().begin(), d->buttons().end(), [&](const auto& b) { return b.text == text; });
    if (it == d->buttons().end()) {
        std::string known;
        // Quotes and joins the texts, so a dialog with OK and Cancel lists "OK", "Cancel" and the
        // caller sees what could have been pressed.
        for (const auto& b : info.buttons) known += (known.empty() ? "\"" : ", \"") + b + "\"";
        return Error{"the " + info.type + " \"" + info.title + "\" has no button \"" + std::string(text) +
                     "\" (buttons: " + known + ")"};
    }
    auto fields = dialogFields("pressed", info);
    fields["button"] = it->text;
    // Journaled before the listener is queued, so the press comes ahead of the events the listener
    // causes.
    emit("dialog", std::move(fields));
    ProxyRef listener = it->listener;
    const int which = it->which;
    // Capturing d keeps the dialog alive through the callback, even when the listener dismisses it
    // and the list lets go. With a listener the dialog stays up until something dismisses it, as
    // PermissionAnswer does.
    postTask("DialogInterface$OnClickListener.onClick", [d, listener, which]() -> Status {
        if (!listener) {  // a button without a listener just closes the dialog
            d->call("dismiss", {}).ok();
            return {};
        }
        auto r = listener->invoke("onClick", {JavaValue{JavaRef(d)}, JavaValue{which}});
        if (!r) return r.error();
        return {};
    });
    ui_.waitIdle();
    return {};
}

// Acts as the back key on the top dialog. A dialog that isn't cancelable stays and gives an error;
// otherwise it is cancelled on the UI thread, and the dialog below it, if there is one, becomes
// the top.
Status SimAndroid::back() {
    auto d = top();
    if (!d) return Error{"no dialog is showing"};
    if (!d->cancelable()) return Error{"the dialog \"" + d->info().title + "\" cannot be cancelled"};
    postTask("back key", [d]() -> Status {
        auto r = d->call("cancel", {});
        if (!r) return r.error();
        return {};
    });
    ui_.waitIdle();
    return {};
}

// Replaces the field's whole text: typing "ab" and then "c" leaves "c". The write runs as a UI
// task, in turn with the game's own UI work, and is complete when this returns.
Status SimAndroid::typeText(std::string_view text) {
    auto d = top();
    if (!d) return Error{"no dialog is showing"};
    if (!d->view()) return Error{"the dialog \"" + d->info().title + "\" has no text field"};
    auto view = d->view();
    postTask("EditText.setText", [view, t = std::string(text)]() -> Status {
        view->text_ = t;
        return {};
    });
    ui_.waitIdle();
    return {};
}

}  // namespace sim::android
