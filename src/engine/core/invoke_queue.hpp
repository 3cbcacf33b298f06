#pragma once
// Methods invoked by name (or callables) after a delay of game time. A zero
// delay runs on the next frame, never inside the requesting call. Calls run in
// the routine pass, in request order; a call whose component is gone is dropped.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"

namespace engine {

class Component;
class Time;

class InvokeQueue {
public:
    explicit InvokeQueue(const Time& time) : time_(time) {}

    void add(Component* owner, std::string method, double delay);
    void add(Component* owner, std::function<void()> fn, double delay);
    void cancel(const Component* owner);
    bool pending(const Component* owner) const;

    void update();  // runs every call that is due

private:
    struct Entry {
        Handle<Component> owner;
        const Component* key = nullptr;
        std::string method;
        std::function<void()> fn;
        double due = 0;  // game time in the clock's ticks
        long long frame = 0;
        bool cancelled = false;
    };
    const Time& time_;
    std::vector<Entry> entries_;
};

}  // namespace engine
