#pragma once
// Watches the network while the game runs: once a frame while online; as soon
// as the device is offline, a native alert that only offers "Try Again",
// and no further check until it is pressed. Play goes on only once a
// connection is back. No fields.

#include "engine/core/component.hpp"

namespace parkour {

class InternetCheck : public engine::Component {
public:
    void start() override;
    void CheckConnection();
    void Retry_Btn_Clicked();
    void Internet();  // the scheduled step (registered: Invoke calls it by name)

private:
    void ScheduleInternet();
    void ShowNativeAlert();
};

}  // namespace parkour
