#pragma once
// A listener's hold on an SDK's callbacks. The SDK keeps the callback; the
// listener keeps this token. Dropping the token (the listener is destroyed)
// unsubscribes, so a callback the SDK delivers afterwards finds nobody and is
// skipped instead of reaching a dead object. The token outlives the SDK
// safely: it only holds the SDK's list weakly.

#include <functional>
#include <memory>
#include <utility>

namespace engine::sdk {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto c = std::exchange(cancel_, nullptr)) c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

}  // namespace engine::sdk
