#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "support/frame.hpp"

#include "engine/core/packed_pool.hpp"
#include "engine/world/world.hpp"

namespace engine::test {
namespace {

using test_support::kFrame;

struct Small : Component {
    int value = 0;
};
struct Large : Component {
    char bytes[2000] = {};  // beyond the packed sizes: from the general heap
    int value = 0;
};
struct alignas(64) Aligned : Component {
    int value = 0;
};

TEST(PackedPool, ComponentsOfEverySizeKeepTheirFieldsThroughReuse) {
    World w;
    std::vector<Small*> small;
    std::vector<Large*> large;
    std::vector<Aligned*> aligned;
    auto make = [&](int round) {
        for (int i = 0; i < 300; ++i) {
            GameObject* o = w.createObject("O");
            small.push_back(o->addComponent<Small>());
            small.back()->value = round * 1000 + i;
            large.push_back(o->addComponent<Large>());
            large.back()->value = round * 1000 + i;
            aligned.push_back(o->addComponent<Aligned>());
            aligned.back()->value = round * 1000 + i;
        }
    };
    make(0);
    // Free half, so the next round reuses their slots between live ones.
    for (std::size_t i = 0; i < small.size(); i += 2) w.destroy(&small[i]->gameObject());
    w.frame(kFrame);
    std::vector<Small*> keptSmall;
    for (std::size_t i = 1; i < small.size(); i += 2) keptSmall.push_back(small[i]);
    small.clear();
    large.clear();
    aligned.clear();
    make(1);
    w.frame(kFrame);
    for (std::size_t i = 0; i < keptSmall.size(); ++i) EXPECT_EQ(keptSmall[i]->value, static_cast<int>(2 * i + 1));
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(small[i]->value, 1000 + i);
        EXPECT_EQ(large[i]->value, 1000 + i);
        EXPECT_EQ(aligned[i]->value, 1000 + i);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned[i]) % 64, 0u) << "component " << i;
    }
}

TEST(PackedPool, SlotsAreDistinctAndSixteenByteAligned) {
    std::vector<std::pair<void*, std::size_t>> taken;
    // Every size the pool serves, and past it; a few blocks each, so that
    // neighbours in a chunk are checked too.
    for (std::size_t size = 1; size <= detail::kMaxPacked + 16; ++size)
        for (int i = 0; i < 3; ++i) taken.emplace_back(detail::allocatePacked(size), size);
    for (auto& [p, size] : taken) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        std::memset(p, 0xab, size);  // the address sanitizer flags a slot shorter than asked
    }
    std::vector<void*> addresses;
    for (auto& t : taken) addresses.push_back(t.first);
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());
    for (auto& [p, size] : taken) detail::freePacked(p, size);
}

}  // namespace
}  // namespace engine::test
