#pragma once
// A simulated Android runtime for the Java bridge, answering from a device
// profile: the player class's current activity (runOnUiThread, package
// manager, display metrics), "android.os.Build$VERSION", the notification
// permission through "androidx.core.app.ActivityCompat", toasts, alert
// dialogs built with "android.app.AlertDialog$Builder" and text fields
// ("android.widget.EditText").
//
// Threads: Java calls may come from the main thread or the UI thread; the
// runtime's own state is behind one mutex. Dialogs are built, shown, clicked
// and dismissed on the UI thread only. The main thread reads what is on show
// and presses buttons through the calls below, each of which first waits for
// the UI thread to be idle, so a headless run sees the same thing at the same
// frame every time.
//
// What happens (dialogs shown and pressed, toasts, permission requests,
// failures of UI-thread tasks) is queued as events; the main thread takes
// them with takeEvents() and journals or logs them.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/android/java_runtime.hpp"
#include "engine/core/result.hpp"
#include "engine/platform/device_profile.hpp"
#include "sim/android/ui_thread.hpp"

namespace sim::android {

// Android's DialogInterface button ids.
inline constexpr int kButtonPositive = -1;
inline constexpr int kButtonNegative = -2;
inline constexpr int kPermissionGranted = 0;
inline constexpr int kPermissionDenied = -1;

struct SimEvent {
    enum class Kind { Journal, Error };
    Kind kind = Kind::Journal;
    std::string journalKind;          // "dialog", "permission"
    nlohmann::ordered_json fields;    // journal fields
    std::string message;              // error text
};

// A dialog on show, as the main thread sees it.
struct DialogInfo {
    std::string type;  // "alert" (one button), "confirm" (two), "prompt" (with a text field)
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // positive first
    bool cancelable = false;
    std::string hint;  // a prompt's field: its placeholder and what it holds
    std::string text;
};

class AlertDialogObject;

class SimAndroid : public engine::android::JavaRuntime {
public:
    explicit SimAndroid(engine::DeviceProfile profile);
    ~SimAndroid() override;

    std::shared_ptr<engine::android::JavaClassDef> findClass(std::string_view name) override;

    // ---- main thread
    void setProfile(const engine::DeviceProfile& profile);
    engine::DeviceProfile profile() const;
    void settle() { ui_.waitIdle(); }
    std::vector<SimEvent> takeEvents();
    std::optional<DialogInfo> topDialog();
    std::size_t dialogsShowing();
    // Presses the button labelled `text` on the top dialog, as a tap would;
    // an Error when nothing is on show or it has no such button.
    engine::Status press(std::string_view text);
    // The back key: closes a cancelable top dialog without a button.
    engine::Status back();
    // Types into the top dialog's text field.
    engine::Status typeText(std::string_view text);

    // ---- for the simulated classes (any thread)
    UiThread& ui() { return ui_; }
    void postTask(std::string what, std::function<engine::Status()> task);
    void emit(std::string kind, nlohmann::ordered_json fields);
    void fail(std::string message);
    void dialogShown(const std::shared_ptr<AlertDialogObject>& d);
    void dialogDismissed(const AlertDialogObject* d);
    // The player's answer to the permission dialog (the profile remembers it).
    void answerPermission(const std::string& permission, bool granted);
    const engine::android::JavaRef& activity() const { return activity_; }

private:
    std::shared_ptr<AlertDialogObject> top();
    void showPermissionDialog(const std::string& permission, const std::string& app);

    mutable std::mutex mutex_;
    engine::DeviceProfile profile_;
    std::vector<SimEvent> events_;
    std::vector<std::shared_ptr<AlertDialogObject>> showing_;  // bottom to top
    engine::android::JavaRef activity_;
    std::vector<std::shared_ptr<engine::android::JavaClassDef>> classes_;
    UiThread ui_;  // last: its thread stops first, before the state above goes
};

}  // namespace sim::android
