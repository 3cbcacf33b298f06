#include "bound_types.hpp"

namespace bench {
namespace {
struct Spin final : Ticker {
    float angle = 0;
    void tick() override { angle += 0.5f; }
};
}  // namespace

std::unique_ptr<Ticker> makeTicker() { return std::make_unique<Spin>(); }

}  // namespace bench
