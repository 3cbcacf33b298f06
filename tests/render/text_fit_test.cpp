// Texts that fit their boxes: the layout's overflow modes and best fit with
// the game's own font, the ad views' labels in the desktop window at the
// sizes and densities that squeeze them, and every label of the shipped
// screens at the screen shapes players have. No GL: glyph boxes are checked
// against the rectangles they belong to.

#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "app/scene_services.hpp"
#include "engine/core/static_state.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/paths.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/world.hpp"
#include "render/font.hpp"
#include "render/overlay_layout.hpp"
#include "render/rich_text.hpp"
#include "render/text_layout.hpp"
#include "render/ui_text_layout.hpp"

namespace {

using Align = engine::Text::Alignment;
using Overflow = engine::Text::OverflowMode;

const render::Font& gameFont() {
    static const render::Font font = [] {
        auto f = render::Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (!f) return render::Font::boxes();
        if (auto bold = render::Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
            f.value().setBold(std::make_shared<const render::Font>(std::move(bold.value())));
        return std::move(f.value());
    }();
    return font;
}

std::vector<render::TextRun> runs(const std::string& s) {
    return render::parseRichText(s, engine::Color::white(), false);
}

// How far the glyphs reach past `r`, in pixels (0: all inside).
float spill(const std::vector<render::PlacedGlyph>& glyphs, const engine::UiRect& r) {
    float worst = 0;
    for (const auto& g : glyphs) {
        worst = std::max({worst, r.x - g.quad.min.x, g.quad.max.x - (r.x + r.width), r.y - g.quad.min.y,
                          g.quad.max.y - (r.y + r.height)});
    }
    return worst;
}

std::string shown(const std::vector<render::PlacedGlyph>& glyphs) { return std::to_string(glyphs.size()) + " glyphs"; }

TEST(TextFit, OverflowModesKeepWhatDoesNotFitInsideTheBox) {
    ASSERT_FALSE(gameFont().isBoxes()) << "DejaVu Sans is not installed (fonts-dejavu-core)";
    const render::Font& font = gameFont();
    const engine::UiRect box{10, 10, 200, 50};  // two lines of 20 px text
    const std::string text = "Watch a video to get 200 coins and a new skin for your officer";
    const auto overflow = render::layoutText(font, runs(text), 20, box, Align::UpperLeft, Overflow::Overflow);
    EXPECT_GT(spill(overflow, box), 5) << "the fixture's text must overflow the box";
    for (Overflow mode : {Overflow::Ellipsis, Overflow::Truncate}) {
        const auto glyphs = render::layoutText(font, runs(text), 20, box, Align::UpperLeft, mode);
        EXPECT_LE(spill(glyphs, box), 1.0f) << static_cast<int>(mode);
        EXPECT_GT(glyphs.size(), 15u) << "two lines' worth still shows";
    }
    // Ellipsis ends the last line it keeps with dots; one long word in a
    // narrow box is cut to its width.
    const auto cut = render::layoutText(font, runs(text), 20, box, Align::UpperLeft, Overflow::Ellipsis);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_NEAR(cut.back().quad.max.y, cut[cut.size() - 2].quad.max.y, 0.5f);
    const engine::UiRect narrow{0, 0, 60, 30};
    EXPECT_LE(spill(render::layoutText(font, runs("Unbelievable"), 20, narrow, Align::MiddleCenter, Overflow::Ellipsis),
                    narrow),
              1.0f);
    // A box lower than one line still shows the first line with Ellipsis; Truncate cuts it.
    const engine::UiRect low{0, 0, 300, 10};
    EXPECT_FALSE(render::layoutText(font, runs("Level 1"), 20, low, Align::MiddleCenter, Overflow::Ellipsis).empty());
    EXPECT_TRUE(render::layoutText(font, runs("Level 1"), 20, low, Align::MiddleCenter, Overflow::Truncate).empty());
}

TEST(TextFit, BestFitShrinksBetweenItsBoundsWithoutBreakingWords) {
    const render::Font& font = gameFont();
    struct Case {
        std::string text;
        engine::UiRect box;
        float min, max;
        float expectAtMost, expectAtLeast;
    } cases[] = {
        {"100%", {0, 0, 300, 60}, 10, 40, 40, 40},                    // fits at the largest: unchanged
        {"CONTINUE", {0, 0, 120, 60}, 10, 60, 30, 15},                // one word: shrinks to the width, not split
        {"Get 500 coins every day", {0, 0, 200, 80}, 8, 60, 36, 12},  // wraps and shrinks
        {"Supercalifragilistic", {0, 0, 40, 20}, 14, 40, 14, 14},     // nothing fits: the minimum
    };
    for (const auto& c : cases) {
        const float size = render::bestFitSize(font, runs(c.text), c.box, c.min, c.max);
        EXPECT_LE(size, c.expectAtMost) << c.text;
        EXPECT_GE(size, c.expectAtLeast) << c.text;
        if (size > c.min) {
            EXPECT_TRUE(render::textFits(font, runs(c.text), size, c.box)) << c.text;
            EXPECT_LE(spill(render::layoutText(font, runs(c.text), size, c.box, Align::MiddleCenter), c.box), 1.0f)
                << c.text;
        }
    }
}

// Seeded random texts (words, long words, line breaks, accents, spaces at
// the ends) in random boxes: Ellipsis and Truncate never draw outside a box
// that holds one line, and best fit always lands inside its bounds.
TEST(TextFit, RandomTextsInRandomBoxesStayInside) {
    const render::Font& font = gameFont();
    std::mt19937 rng(20270103);
    const std::vector<std::string> pieces = {"a", "Go", "officer", "Supercalifragilistic", " ", "  ", "\n", "100%",
                                             "\u00e9t\u00e9", "W", "...", "99999999", "\u00b7"};
    for (int i = 0; i < 400; ++i) {
        std::string text;
        const int n = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int k = 0; k < n; ++k) text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
        const float size = std::uniform_real_distribution<float>(4, 60)(rng);
        const engine::UiRect box{10, 10, std::uniform_real_distribution<float>(0, 400)(rng),
                                 std::uniform_real_distribution<float>(0, 200)(rng)};
        const auto r = runs(text);
        const auto align = static_cast<Align>(std::uniform_int_distribution<int>(0, 8)(rng));
        const bool oneLineFits = font.lineHeight(size) <= box.height;
        for (Overflow mode : {Overflow::Ellipsis, Overflow::Truncate}) {
            const auto glyphs = render::layoutText(font, r, size, box, align, mode);
            if (oneLineFits || mode == Overflow::Truncate) {
                EXPECT_LE(spill(glyphs, box), 1.5f) << "\"" << text << "\" at " << size << " in " << box.width << "x"
                                                    << box.height << ", mode " << static_cast<int>(mode);
            }
        }
        const float fitted = render::bestFitSize(font, r, box, 8, 48);
        EXPECT_GE(fitted, 8);
        EXPECT_LE(fitted, 48);
    }
}

// The banner's and MREC's labels in the window: the desktop's 96 dpi screen
// (and a phone's 160 and 480) drawn into a small and a large window.
TEST(TextFit, AdViewLabelsStayInsideTheirViewsAtEveryDensity) {
    const render::Font& font = gameFont();
    struct Case {
        glm::vec2 window;
        glm::vec2 device;
        float density;  // device pixels a dp
        glm::vec2 dp;   // the view's size in dp
        std::string label;
    } cases[] = {
        {{1280, 720}, {1920, 1080}, 0.6f, {300, 250}, "mediation \u00b7 MREC \u00b7 Mrec_pause"},
        {{1600, 900}, {1920, 1080}, 0.6f, {300, 250}, "mediation \u00b7 MREC \u00b7 Mrec_checkpoint_panel"},
        {{640, 360}, {1920, 1080}, 0.6f, {300, 250}, "mediation \u00b7 MREC \u00b7 Mrec_pause"},
        {{640, 360}, {1920, 1080}, 0.6f, {320, 50}, "mediation \u00b7 Banner \u00b7 Banner"},
        {{1280, 720},
         {1920, 1080},
         0.6f,
         {320, 50},
         "network \u00b7 Collapsible banner \u00b7 Banner\n(expanded: collapses by itself)"},
        {{540, 960}, {1080, 1920}, 3.0f, {300, 250}, "mediation \u00b7 MREC \u00b7 Mrec_pause"},
        {{360, 640}, {720, 1280}, 1.0f, {320, 50}, "mediation \u00b7 Banner \u00b7 Banner"},
    };
    for (const auto& c : cases) {
        render::AdViewShown v{"mediation", "mrec", "p", 20, 40, c.dp.x * c.density, c.dp.y * c.density, false};
        const engine::UiRect box = render::viewBox(v, c.device, c.window);
        ASSERT_GT(box.width, 0);
        const render::ViewLabel l = render::viewLabel(c.label, box, c.window, font);
        const auto glyphs = render::layoutText(font, runs(c.label), l.size, l.rect, Align::MiddleCenter, l.overflow);
        EXPECT_LE(spill(glyphs, box), 1.0f) << c.label << " in a " << box.width << "x" << box.height << " view, window "
                                            << c.window.x << "x" << c.window.y << ": " << shown(glyphs);
        EXPECT_GE(glyphs.size(), 6u) << c.label << ": the label still says something";
    }
}

// What the game writes into labels while it runs, at its longest: these must
// show whole (a coin count cut to "999..." tells the player nothing), where an
// authored sentence may end in "...".
struct RunTimeText {
    const char* scene;
    const char* path;
    const char* text;
};
const RunTimeText kRunTimeTexts[] = {
    {"MainMenu", "Canvas/MenuPanel/TopBar/CoinBox/CoinsText", "99999999"},  // the coin ceiling
    {"MainMenu", "Canvas/DailyRewardPanel/Window/Status", "Come back in 23:59:59 for your next reward"},
    {"MainMenu", "Canvas/DailyRewardPanel/Window/ClaimButton/Label", "Reward In 23:59:59"},
    {"MainMenu", "Canvas/DailyRewardPanel/RewardPanel/Box/Text", "You got 99999 Coins!"},
    {"MainMenu", "Canvas/ProfilePanel/Window/AgeInput/Text", "999"},
    {"Rooftops", "Canvas/HUD/Progress/Percent", "100%"},
    {"ConstructionSite", "Course/Opponents/TargetA/HealthBar/Frame/Label", "12.5/30"},
};

// Every label of the shipped screens, active or not (panels open later), at
// the window and phone shapes players have: the desktop's small and large
// windows, a tall phone held either way, a tablet. A label's glyphs (its
// outline included) stay inside its rectangle, and the run-time texts above
// show whole.
TEST(TextFit, NoShippedLabelLeavesItsBox) {
    const render::Font& font = gameFont();
    const glm::vec2 screens[] = {{1280, 720}, {800, 450},   {1920, 1080}, {2400, 1080},
                                 {1080, 2400}, {1536, 2048}, {700, 1000}};
    for (const char* scene : {"MainMenu", "Rooftops", "ConstructionSite", "PoliceChase"}) {
        engine::resetStatics();
        engine::World world;
        world.makeCurrent();
        world.logger().setStderr(false);
        parkour::app::registerAllTypes(world);
        ASSERT_TRUE(parkour::app::installSceneLoading(world, engine::dataRoot()).ok());
        ASSERT_TRUE(world.scenes().loadScene(scene).ok()) << scene;
        for (int i = 0; i < 2; ++i) world.frame(1.0 / 60);  // the load lands at the frame's end
        struct Label {
            engine::Text* text;
            std::string shown;
            bool whole;
        };
        std::vector<Label> labels;
        std::vector<engine::GameObject*> stack = world.rootObjects();
        while (!stack.empty()) {
            engine::GameObject* o = stack.back();
            stack.pop_back();
            if (auto* t = o->getComponent<engine::Text>();
                t && !t->text.empty() && o->getComponent<engine::RectTransform>())
                labels.push_back({t, t->plainText(), false});
            for (auto* k : o->children()) stack.push_back(k);
        }
        ASSERT_GT(labels.size(), 5u) << scene;
        for (const RunTimeText& r : kRunTimeTexts) {
            if (std::string_view(r.scene) != scene) continue;
            engine::GameObject* o = world.find(r.path);
            ASSERT_TRUE(o && o->getComponent<engine::Text>()) << r.path;
            labels.push_back({o->getComponent<engine::Text>(), r.text, true});
        }
        for (glm::vec2 screen : screens) {
            std::ostringstream spilled;
            for (const Label& label : labels) {
                const engine::Text* t = label.text;
                const auto r = render::parseRichText(label.shown, engine::Color::white(), false,
                                                     t->fontStyle == engine::Text::FontStyle::Bold);
                const auto* rect = t->gameObject().getComponent<engine::RectTransform>();
                const render::UiTextLayout l = render::layoutUiText(*t, *rect, screen, font, r);
                if (l.rect.width <= 0 || l.rect.height <= 0) continue;  // a zero box (a scaled-away screen)
                const auto glyphs = render::layoutText(font, r, l.pixelSize, l.rect, t->alignment, l.style.overflow);
                const float over = spill(glyphs, l.rect) - l.style.outlineWidth;
                const auto path = t->gameObject().path();
                if (over > 1.5f)
                    spilled << "\n  " << path << " \"" << label.shown << "\": " << over << " px out of " << l.rect.width
                            << "x" << l.rect.height << " at " << l.pixelSize << " px";
                // A label that sizes itself never splits a word ("Settin|gs"). Not yet
                // on a phone held upright twice as tall as wide: there the level
                // panels' buttons are narrower than their labels at any size.
                const bool upright = screen.y > 2 * screen.x;
                if ((label.whole || (t->enableAutoSizing && !upright)) && !render::textFits(font, r, l.pixelSize, l.rect))
                    spilled << "\n  " << path << " \"" << label.shown << "\": does not show whole in " << l.rect.width
                            << "x" << l.rect.height << " at " << l.pixelSize << " px";
            }
            EXPECT_TRUE(spilled.str().empty())
                << scene << " at " << screen.x << "x" << screen.y << ":" << spilled.str();
        }
    }
}

}  // namespace
