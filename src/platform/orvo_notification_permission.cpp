/*
 * Counts starts in the prefs and, on every fifth one, asks Android for the notification permission
 * through ActivityCompat. start() is a chain of early returns: SDK level, count, activity, current
 * permission state, and only then the request.
 */
#include "platform/orvo_notification_permission.hpp"

#include <climits>

#include "engine/android/java_bridge.hpp"
#include "engine/world/world.hpp"
#include "engine/storage/prefs_store.hpp"

namespace parkour {

namespace {
constexpr const char* kCountKey = "PremissionCount";
constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
// The value of Android's PackageManager.PERMISSION_GRANTED.
constexpr int kGranted = 0;
}  // namespace

std::function<void()> Orvo_NotificationPermission::beforeSystemDialog;

// Without a current world this reads as 0, and the setter below does nothing.
int Orvo_NotificationPermission::PremissionCount() {
    engine::World* w = engine::World::current();
    return w ? w->prefs().getInt(kCountKey, 0) : 0;
}

void Orvo_NotificationPermission::SetPremissionCount(int value) {
    if (engine::World* w = engine::World::current()) w->prefs().setInt(kCountKey, value);
}

void Orvo_NotificationPermission::start() {
    using engine::android::JavaClass;
    engine::Logger& log = world().logger();

    auto sdk = JavaClass("android.os.Build$VERSION").getStatic<int>("SDK_INT");
    if (!sdk) {
        // Not on Android (or a runtime without the class): nothing to ask for.
        log.log("Notification permission: no Android SDK level (" + sdk.error().message + ")");
        return;
    }
    if (sdk.value() < kFirstSdkWithPermission) return;

    // `c` is the count before this start, so the first start sees 0 and the sixth sees 5; both
    // pass the test below. The new count is stored before anything can fail, so a failed request
    // still uses up its turn.
    const int c = PremissionCount();
    // An edited prefs file may hold the largest int; the count then stays there.
    SetPremissionCount(c == INT_MAX ? c : c + 1);
    if (c != 0 && c % kAskEvery != 0) return;

    auto activity = engine::android::currentActivity();
    if (!activity) {
        log.warning("Notification permission: " + activity.error().message);
        return;
    }
    JavaClass compat("androidx.core.app.ActivityCompat");
    auto state = compat.callStatic<int>("checkSelfPermission", {activity->ref(), std::string(kPermission)});
    if (!state) {
        log.warning("Notification permission: " + state.error().message);
        return;
    }
    if (state.value() == kGranted) return;

    // Placed after the granted check, so the hook does not run when no dialog is needed.
    if (beforeSystemDialog) beforeSystemDialog();
    auto asked = compat.callStatic("requestPermissions",
                                   {activity->ref(), engine::android::StringArray{kPermission}, 0});
    if (!asked) log.warning("Notification permission: " + asked.error().message);
}

}  // namespace parkour
