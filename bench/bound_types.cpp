/*
 * Supplies the concrete ticker behind the factory, so callers see only the abstract type.
 */
#include "bound_types.hpp"

namespace bench {
namespace {
struct Spin final : Ticker {
    float angle = 0;
    // With 8-byte pointers this is 48 - 8 - 4 = 36 bytes.
    char rest[kTickerSize - sizeof(void*) - sizeof(float)] = {};  // the component's other fields
    void tick() override { angle += 0.5f; }
};
static_assert(sizeof(Spin) == kTickerSize);
}  // namespace

std::unique_ptr<Ticker> makeTicker() { return std::make_unique<Spin>(); }

}  // namespace bench
