#pragma once
// How a headless run waits for work that is due on the frame loop but still
// running on another thread (a web answer, remote values being read).
//
// On the virtual clock a result must arrive at the same frame in every run,
// so the frame that is due for it holds still until it is there: no frame
// runs and no game time passes meanwhile. The wait looks again every few
// milliseconds and stops as soon as `giveUp` says so (the runner's stop
// signal), so a slow server can never keep a run from ending. Each piece of
// work it waits for has a deadline of its own, which bounds the wait too.
//
// In the window nothing waits: a result not yet in is taken at a later frame
// (see MainThreadQueue and engine/web/http_client.hpp).

#include <functional>

namespace engine::sdk {

class Settle {
public:
    explicit Settle(std::function<bool()> giveUp = {});
    // True once `ready()` holds; false if `giveUp()` said stop first.
    bool waitFor(const std::function<bool()>& ready) const;

private:
    std::function<bool()> giveUp_;
};

}  // namespace engine::sdk
