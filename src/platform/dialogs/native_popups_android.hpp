#pragma once
// The Android side of NativePopups: each call reaches the current activity
// on the main thread, schedules the dialog's construction on the Android UI
// thread with runOnUiThread and returns at once. The result callbacks run on
// the UI thread; NativePopups hands them to the main thread.
//
// A missing activity is logged as a warning and nothing is shown (the
// request stays pending). A failure while building the dialog on the UI
// thread is the runtime's to report; the request then stays pending too.

#include <functional>
#include <string>

#include "engine/android/java_proxy.hpp"

namespace parkour::native_popups_android {

void ShowToast(const std::string& message, bool longDuration);
void ShowAlert(const std::string& title, const std::string& message, const std::string& okText,
               std::function<void()> onOk);
void ShowConfirm(const std::string& title, const std::string& message, const std::string& okText,
                 const std::string& cancelText, std::function<void(bool)> onResult);
void ShowPrompt(const std::string& title, const std::string& hint, const std::string& okText,
                const std::string& cancelText, std::function<void(bool, std::string)> onResult);

// "android.content.DialogInterface$OnClickListener": onClick(dialog, which)
// runs the callback with `which`, then dismisses the dialog (a failure to
// dismiss is ignored).
class DialogClickProxy : public engine::android::JavaProxy {
public:
    explicit DialogClickProxy(std::function<void(int)> cb)
        : JavaProxy("android.content.DialogInterface$OnClickListener"), _cb(std::move(cb)) {}
    engine::Result<engine::android::JavaValue> invoke(std::string_view method,
                                                      const engine::android::JavaArgs& args) override;

private:
    std::function<void(int)> _cb;
};

}  // namespace parkour::native_popups_android
