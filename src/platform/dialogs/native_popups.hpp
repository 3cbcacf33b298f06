#pragma once
// Android system dialogs from game code: a toast, an alert with one button, a
// confirmation with two and a prompt with a text field. Callers pass texts
// and a callback; the dialog is built through the Java bridge on the Android
// UI thread, and the press comes back to the callback on the main thread,
// once, through the table of pending requests.
//
// The persistent bridge object "NativePopupsBridgeGO" also takes results as
// messages addressed to it by name (OnAlertOk, OnConfirmResult,
// OnPromptResult with "<request id>|<text>"), so a Java-side dialog can
// answer the same requests.
//
// Threads: the Show* calls, the table, the entry points and every callback
// run on the main thread. A button press on the UI thread only queues the
// result; the live bridge's update() takes the queue each frame.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/static_state.hpp"

namespace engine {
class World;
}

namespace parkour {

class NativePopups : public engine::Component {
public:
    static constexpr std::string_view BridgeGoName = "NativePopupsBridgeGO";

    struct Req {
        std::function<void()> onOk;                                   // alerts
        std::function<void(bool)> onBool;                             // confirmations
        std::function<void(bool, const std::string&)> onBoolString;  // prompts
    };

    // ---- main thread
    static void ShowToast(const std::string& message, bool longDuration);
    static void ShowAlert(const std::string& title, const std::string& message, const std::string& okText,
                          std::function<void()> onOk);
    static void ShowConfirm(const std::string& title, const std::string& message, const std::string& okText,
                            const std::string& cancelText, std::function<void(bool)> onResult);
    static void ShowPrompt(const std::string& title, const std::string& hint, const std::string& okText,
                           const std::string& cancelText, std::function<void(bool, const std::string&)> onResult);

    // Creates the bridge object before the first scene unless a live one exists.
    static void Bootstrap(engine::World& world);
    static NativePopups* instance() { return _instance.get(); }

    // ---- result entry points, "<id>|<text>"
    void OnAlertOk(const std::string& payload);
    void OnConfirmResult(const std::string& payload);
    void OnPromptResult(const std::string& payload);

    // ---- the request table
    static std::string NewRequest(std::function<void()> onOkAction, std::function<void(bool)> onBool,
                                  std::function<void(bool, const std::string&)> onBoolString);
    static bool Take(const std::string& id, Req& r);
    static void InvokeOk(const std::string& id);
    static void InvokeBool(const std::string& id, bool val);
    static void InvokeBoolString(const std::string& id, bool ok, const std::string& text);
    static std::size_t PendingCount();
    // (id, text): split at the first "|" when it is past the start; else (payload, "").
    static std::pair<std::string, std::string> SplitPayload(const std::optional<std::string>& payload);

    // Any thread: runs `fn` on the main thread at the live bridge's next update.
    static void HandToMainThread(std::function<void()> fn);

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static void DrainHandOff();
    static engine::Handle<NativePopups> _instance;
    PARKOUR_STATICS(NativePopups, _instance);
};

}  // namespace parkour
