#include "platform/internet_check.hpp"

#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "platform/dialogs/native_popups.hpp"

namespace parkour {

// The step is scheduled as a callable rather than by name: online it runs
// once a frame, and a call by name builds its (empty) argument list each time.
void InternetCheck::ScheduleInternet() {
    invokeAfter([this] { Internet(); }, 0.0);
}

void InternetCheck::start() { ScheduleInternet(); }

void InternetCheck::Internet() { CheckConnection(); }

void InternetCheck::Retry_Btn_Clicked() { CheckConnection(); }

void InternetCheck::CheckConnection() {
    if (world().device().internetReachability() != engine::Reachability::NotReachable) {
        // A zero delay runs on the next frame: online, the check is once a frame.
        ScheduleInternet();
        return;
    }
    world().logger().log("No internet connection");
    ShowNativeAlert();
}

void InternetCheck::ShowNativeAlert() {
    engine::Handle<InternetCheck> self(this);
    NativePopups::ShowAlert("No Internet Connection", "Check Your Internet Connection And Try Again.", "Try Again",
                            [self] {
                                if (InternetCheck* c = self.get()) c->Retry_Btn_Clicked();
                            });
}

}  // namespace parkour
