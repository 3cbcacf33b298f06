#pragma once
// A class whose virtual call the benchmark's loop cannot see through: the
// derived class lives in another file, as a component type does for the
// world's frame loop, so the compiler neither inlines nor guesses the target.

#include <memory>

namespace bench {

struct Ticker {
    virtual ~Ticker() = default;
    virtual void tick() = 0;
};

std::unique_ptr<Ticker> makeTicker();

}  // namespace bench
