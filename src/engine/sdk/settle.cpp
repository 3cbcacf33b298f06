#include "engine/sdk/settle.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine::sdk {

Settle::Settle(std::function<bool()> giveUp) : giveUp_(std::move(giveUp)) {}

bool Settle::waitFor(const std::function<bool()>& ready) const {
    // Short pauses first: a loopback answer is usually there within them.
    auto pause = std::chrono::microseconds(20);
    for (;;) {
        if (ready()) return true;
        if (giveUp_ && giveUp_()) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(5));
    }
}

}  // namespace engine::sdk
