// libFuzzer target: result payloads for the dialog bridge. Any text given to
// the three entry points must be split as documented and answer a pending
// request at most once, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/world/world.hpp"
#include "platform/dialogs/native_popups.hpp"

using parkour::NativePopups;

namespace {
engine::World& world() {
    static engine::World* w = [] {
        auto* made = new engine::World();
        made->makeCurrent();
        made->logger().setStderr(false);
        NativePopups::Bootstrap(*made);
        return made;
    }();
    return *w;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NativePopups* bridge = (world(), NativePopups::instance());
    if (!bridge) std::abort();
    const std::string payload(reinterpret_cast<const char*>(data), size);

    auto [id, text] = NativePopups::SplitPayload(payload);
    const std::size_t bar = payload.find('|');
    if (bar != std::string::npos && bar > 0) {
        if (id + "|" + text != payload) std::abort();
    } else if (id != payload || !text.empty()) {
        std::abort();
    }

    // A pending request answered by a payload that may or may not name it.
    int calls = 0;
    const std::string mine = NativePopups::NewRequest(nullptr, [&](bool) { ++calls; }, nullptr);
    for (const std::string& p : {payload, mine + "|" + payload, mine + payload}) {
        bridge->OnAlertOk(p);
        bridge->OnConfirmResult(p);
        bridge->OnPromptResult(p);
    }
    if (calls > 1) std::abort();
    NativePopups::InvokeBool(mine, false);  // leave the table empty for the next input
    if (NativePopups::PendingCount() != 0) std::abort();
    return 0;
}
