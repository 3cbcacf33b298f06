// The officer at each level's start, in each skin, as the window draws it at
// 640×360: the same frame drawn twice, once with the officer and once with
// the skin put away, must differ inside the box where the officer stands (a
// body, not a speck) and nowhere outside it (nothing of the officer drawn
// where it is not, nothing else changed). The PNGs stay in the build's
// screenshots folder as "start_<level>_<skin>.png", with a half-size copy
// "..._small.png" for docs/screenshots.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render_model/camera.hpp"
#include "engine/storage/prefs_store.hpp"
#include "menu/character_skin_switcher.hpp"
#include "png.hpp"
#include "screen_fixture.hpp"

namespace level_start {

using render_test::Png;

constexpr int kW = 640, kH = 360;

struct Start {
    const char* level;
    int skin;  // "SelectedCharacter"
    const char* name;
};

class LevelStartScreens : public render_test::ScreenFixture, public ::testing::WithParamInterface<Start> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openWorld(kW, kH, "start_"));
        world.prefs().setInt("SelectedCharacter", GetParam().skin);
        const engine::SceneInfo* info = world.scenes().info(GetParam().level);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(world.scenes().loadNow(info->index).ok());
        ASSERT_NO_FATAL_FAILURE(openDrawing());
        frames(60);  // the follow camera settles behind the officer
    }
    glm::ivec2 onScreen(glm::vec3 p) {
        const glm::vec3 s = world.findObjectOfType<engine::Camera>()->worldToScreenPoint(p);
        return {static_cast<int>(s.x), kH - static_cast<int>(s.y)};
    }
};

TEST_P(LevelStartScreens, TheOfficerStandsInItsBoxAndNothingOfItOutside) {
    const Start& start = GetParam();
    engine::GameObject* player = world.find("Player");
    ASSERT_NE(player, nullptr);
    auto* skins = player->getComponent<parkour::CharacterSkinSwitcher>();
    ASSERT_NE(skins, nullptr);
    ASSERT_EQ(skins->currentSkinIndex, start.skin);
    engine::GameObject* worn = world.find(std::string("Player/") + start.name);
    ASSERT_NE(worn, nullptr);
    ASSERT_TRUE(worn->activeInHierarchy());

    const Png with = shoot(std::string(start.level) + "_" + start.name);
    EXPECT_TRUE(render_test::writeHalfSize(with, std::string(PARKOUR_SCREENSHOTS) + "/start_" + start.level + "_" +
                                                     start.name + "_small.png"));
    worn->setActive(false);
    const Png without = shoot(std::string(start.level) + "_" + start.name + "_away");
    worn->setActive(true);

    // The box the officer fills on screen: feet to cap, a shoulder's width either side.
    const glm::vec3 feet = player->transform().position();
    glm::ivec2 lo{kW, kH}, hi{0, 0};
    for (glm::vec3 corner : {glm::vec3(-0.5f, 0, -0.4f), glm::vec3(0.5f, 0, 0.4f), glm::vec3(-0.5f, 2.0f, -0.4f),
                             glm::vec3(0.5f, 2.0f, 0.4f), glm::vec3(-0.5f, 0, 0.4f), glm::vec3(0.5f, 2.0f, -0.4f)}) {
        const glm::ivec2 s = onScreen(feet + corner);
        lo = glm::min(lo, s), hi = glm::max(hi, s);
    }
    ASSERT_GT(hi.x - lo.x, 8);
    ASSERT_GT(hi.y - lo.y, 20);
    auto differs = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) {
                const unsigned char *a = with.at(x, y), *b = without.at(x, y);
                n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
            }
        return n;
    };
    const int box = (hi.x - lo.x) * (hi.y - lo.y);
    EXPECT_GT(differs(lo.x, lo.y, hi.x, hi.y), box / 5) << "the officer's body in its box";
    constexpr int m = 3;  // the edge pixels a box of whole pixels rounds off
    const int outside = differs(0, 0, kW, kH) - differs(lo.x - m, lo.y - m, hi.x + m, hi.y + m);
    EXPECT_LE(outside, 10) << "nothing of the officer outside its box";
}

INSTANTIATE_TEST_SUITE_P(
    Skins, LevelStartScreens,
    ::testing::Values(Start{"Rooftops", 0, "police_officer"}, Start{"Rooftops", 1, "police_patrol"},
                      Start{"Rooftops", 2, "police_swat"}, Start{"Rooftops", 3, "police_traffic"},
                      Start{"Rooftops", 4, "police_chief"}, Start{"Rooftops", 5, "police_moto"},
                      Start{"ConstructionSite", 0, "police_officer"}, Start{"PoliceChase", 0, "police_officer"}),
    [](const auto& info) { return std::string(info.param.level) + "_" + info.param.name; });

}  // namespace level_start
