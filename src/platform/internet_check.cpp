#include "platform/internet_check.hpp"

#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "platform/dialogs/native_popups.hpp"

namespace parkour {

void InternetCheck::start() { invoke("Internet", 0.0); }

void InternetCheck::Internet() { CheckConnection(); }

void InternetCheck::Retry_Btn_Clicked() { CheckConnection(); }

void InternetCheck::CheckConnection() {
    if (world().device().internetReachability() != engine::Reachability::NotReachable) {
        // A zero delay runs on the next frame: online, the check is once a frame.
        invoke("Internet", 0.0);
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
