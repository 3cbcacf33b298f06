// Layout: where anchors, pivot, anchored position and size delta put a
// rectangle inside its parent, and how the canvas scaler maps that to pixels.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/world/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/platform/device.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/fit_in_parent.hpp"

namespace engine::test {
namespace {

// Checks rectangles against numbers worked out by hand, first in canvas units through rect() and
// then in screen pixels through screenRect(). Rectangles are given by their bottom-left corner and
// size, with y pointing up. The Layout fixture builds a root canvas, and its child() helper sets
// anchors, position, size and pivot in one call. The later tests add the canvas scale, local scale
// and the device's screen on top of that.
void expectRect(const UiRect& got, UiRect want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

struct Layout : ::testing::Test {
    World world;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        root = world.createObject("Canvas");
        canvas = root->addComponent<Canvas>();
        root->addComponent<RectTransform>();
    }

    // All children share the name "R", so tests must keep the returned pointer instead of finding
    // one by path. The pivot defaults to the centre.
    RectTransform* child(GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pos, glm::vec2 size,
                         glm::vec2 pivot = {0.5f, 0.5f}) {
        auto* rt = world.createObject("R", parent)->addComponent<RectTransform>();
        rt->setAnchorMin(aMin);
        rt->setAnchorMax(aMax);
        rt->setAnchoredPosition(pos);
        rt->setSizeDelta(size);
        rt->setPivot(pivot);
        return rt;
    }
};

TEST_F(Layout, RootCanvasFillsItsReferenceResolution) {
    expectRect(root->getComponent<RectTransform>()->rect(), {0, 0, 1080, 1920});
    // The root's size is not fixed at creation: the next rect() call already uses the new
    // reference.
    canvas->referenceResolution = {720, 1280};
    expectRect(root->getComponent<RectTransform>()->rect(), {0, 0, 720, 1280});
}

struct Placement {
    const char* name;
    glm::vec2 anchorMin, anchorMax, position, size, pivot;
    UiRect expected;
    friend void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }
};

// Combines the canvas scene with a Placement row, so each row places one child in a fresh 1080 by
// 1920 canvas.
class Anchors : public Layout, public ::testing::WithParamInterface<Placement> {};

TEST_P(Anchors, PlaceTheRectInTheCanvas) {
    const Placement& p = GetParam();
    expectRect(child(root, p.anchorMin, p.anchorMax, p.position, p.size, p.pivot)->rect(), p.expected);
}

// CentrePoint: the anchor is at 540, 960, the position moves the pivot to 550, 980, and half of
// 200 by 100 is taken off, giving 450, 930. FullStretchInset: the span of 1080 by 1920 shrinks by
// 40 and 60 to 1040 by 1860, centred, so it starts at 20, 30. TopBar: both y anchors are 1, so the
// height is the size delta of 200, and the top pivot puts the bottom edge at 1920 - 200 = 1720.
INSTANTIATE_TEST_SUITE_P(
    Cases, Anchors,
    ::testing::Values(
        // A point anchor: the size delta is the size, the position offsets the pivot.
        Placement{"CentrePoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}, {0.5f, 0.5f}, {450, 930, 200, 100}},
        Placement{"CornerPointCornerPivot", {1, 0}, {1, 0}, {-30, 40}, {100, 50}, {1, 0}, {950, 40, 100, 50}},
        // Stretch anchors: the size delta is added to the anchors' span.
        Placement{"FullStretchInset", {0, 0}, {1, 1}, {0, 0}, {-40, -60}, {0.5f, 0.5f}, {20, 30, 1040, 1860}},
        Placement{"TopBar", {0, 1}, {1, 1}, {0, 0}, {0, 200}, {0.5f, 1}, {0, 1720, 1080, 200}},
        Placement{"StretchShifted", {0, 0}, {1, 0.5f}, {15, -10}, {0, 0}, {0, 0}, {15, -10, 1080, 960}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

TEST_F(Layout, NestedRectsPlaceInsideTheirParent) {
    RectTransform* bar = child(root, {0, 1}, {1, 1}, {0, 0}, {0, 200}, {0.5f, 1});
    RectTransform* coin = child(&bar->gameObject(), {0, 0}, {0, 0}, {10, 10}, {50, 50}, {0, 0});
    // The bar starts at 0, 1720, so the coin's offset of 10, 10 puts it at 10, 1730. The coin is
    // anchored to the bar, not to the canvas.
    expectRect(coin->rect(), {10, 1730, 50, 50});
    // Moving the parent carries the child.
    bar->setAnchoredPosition({0, -100});
    expectRect(coin->rect(), {10, 1630, 50, 50});
}

TEST_F(Layout, PlainObjectsInBetweenAreLookedThrough) {
    // The group gets no RectTransform, so the child has to take the canvas as its parent
    // rectangle.
    GameObject* group = world.createObject("Group", root);
    RectTransform* r = child(group, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    expectRect(r->rect(), {0, 0, 1080, 1920});
    EXPECT_EQ(r->parentRect(), root->getComponent<RectTransform>());
}

TEST_F(Layout, TallerScreenStretchesTheCanvasAlongTheUnmatchedAxis) {
    RectTransform* full = child(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform* centre = child(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    glm::vec2 tall{1080, 2400};

    canvas->matchWidthOrHeight = 0;  // width matched: scale 1, the canvas grows taller
    expectRect(full->rect(tall), {0, 0, 1080, 2400});
    // At scale 1 the canvas is 1080 by 2400, its centre is 540, 1200, and half of 100 comes off
    // each axis.
    expectRect(centre->screenRect(tall), {490, 1150, 100, 100});

    canvas->matchWidthOrHeight = 1;  // height matched: scale 1.25, the canvas narrows
    EXPECT_FLOAT_EQ(canvas->scaleFactor(tall), 1.25f);
    expectRect(full->rect(tall), {0, 0, 864, 1920});
    // The canvas is now 864 by 1920 units, so the box starts at 382, 910. Times 1.25 that is
    // 477.5, 1137.5, and 100 becomes 125.
    expectRect(centre->screenRect(tall), {477.5f, 1137.5f, 125, 125});
}

TEST_F(Layout, HalfMatchBlendsInLogSpace) {
    // The width ratio is 2 and the height ratio 0.5. Their logarithms cancel out, so the scale is
    // 1, where a plain average would give 1.25.
    canvas->matchWidthOrHeight = 0.5f;
    // Twice as wide and half as tall as the reference: the blend is exactly 1.
    EXPECT_FLOAT_EQ(canvas->scaleFactor({2160, 960}), 1.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor({540, 960}), 0.5f);
}

TEST_F(Layout, BrokenScreenOrReferenceDrawsOneToOne) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor({0, 0}), 1.0f);
    // A zero reference width would mean dividing by zero, so the scale falls back to 1, as it does
    // for a screen of no size.
    canvas->referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(canvas->scaleFactor({1080, 1920}), 1.0f);
}

TEST_F(Layout, LocalScaleGrowsTheDrawnRectAboutEachPivot) {
    // A pulsing reward badge: scaled 2x about its centre inside a panel
    // scaled 0.5x about its bottom-left corner.
    RectTransform* panel = child(root, {0, 0}, {0, 0}, {100, 100}, {400, 400}, {0, 0});
    RectTransform* badge = child(&panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    badge->gameObject().transform().setLocalScale({2, 2, 1});
    // The screen matches the reference, so the canvas scale is 1 and the numbers below come from
    // local scale alone.
    glm::vec2 screen{1080, 1920};
    // The badge lies at 250 to 350 on both axes. Doubled about its centre of 300 it spans 200 to
    // 400.
    expectRect(badge->screenRect(screen), {200, 200, 200, 200});
    panel->gameObject().transform().setLocalScale({0.5f, 0.5f, 1});
    // The panel's pivot is at 100, 100. Halving distances from it moves 200 to 150 and the size
    // from 200 to 100.
    expectRect(badge->screenRect(screen), {150, 150, 100, 100});
    // Layout itself ignores scale.
    expectRect(badge->rect(), {250, 250, 100, 100});
    auto corners = badge->worldCorners(screen);
    EXPECT_FLOAT_EQ(corners[1].y, 250.0f);  // top-left
    EXPECT_FLOAT_EQ(corners[3].x, 250.0f);  // bottom-right
}

// Coins fly from a panel onto the coin counter: the anchored position that
// puts a child of the panel over the counter holds whatever the panel's scale
// (mid pop-in) or its pivot, as drawn on the device's screen.
TEST_F(Layout, AnAnchoredPositionOverATargetHoldsUnderScale) {
    DeviceProfile phone = DeviceProfile::defaults();
    phone.screen = {540, 960};
    world.device().setProfile(phone);
    const struct {
        glm::vec3 panelScale;
        glm::vec2 panelPivot;
    } cases[] = {{{1, 1, 1}, {0.5f, 0.5f}}, {{2, 2, 1}, {0.5f, 0.5f}}, {{0.5f, 0.25f, 1}, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panelScale.x);
        RectTransform* panel = child(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 50}, {400, 300}, c.panelPivot);
        panel->gameObject().transform().setLocalScale(c.panelScale);
        RectTransform* counter = child(root, {0, 0}, {0, 0}, {300, 800}, {120, 60}, {0.25f, 0.5f});
        const glm::vec2 p = panel->anchoredPositionOver(*counter);
        // A coin: a child anchored at the panel's pivot, of no size, its pivot in the middle.
        RectTransform* coin = child(&panel->gameObject(), c.panelPivot, c.panelPivot, p, {0, 0});
        const UiRect drawn = coin->screenRect();
        const auto t = counter->worldCorners();
        const glm::vec2 want = t[0] + (t[3] - t[0]) * 0.25f + (t[1] - t[0]) * 0.5f;
        EXPECT_NEAR(drawn.x, want.x, 0.01f);
        EXPECT_NEAR(drawn.y, want.y, 0.01f);
    }
}

TEST_F(Layout, DeviceScreenIsTheDefaultScreen) {
    DeviceProfile phone = DeviceProfile::defaults();
    // Half the reference on both axes gives a scale of 0.5 whatever the match setting is.
    // screenRect() without an argument must then halve position and size.
    phone.screen = {540, 960};
    world.device().setProfile(phone);
    RectTransform* r = child(root, {0, 0}, {0, 0}, {100, 200}, {50, 50}, {0, 0});
    expectRect(r->screenRect(), {50, 100, 25, 25});
}

TEST_F(Layout, RootWithoutCanvasReadsAbsolute) {
    // With no parent to anchor to, the position is taken from the origin: the pivot sits at 30,
    // 40, and half of 20 by 10 comes off, giving 20, 35.
    auto* rt = world.createObject("Loose")->addComponent<RectTransform>();
    rt->setAnchoredPosition({30, 40});
    rt->setSizeDelta({20, 10});
    expectRect(rt->rect(), {20, 35, 20, 10});
}

// A 900x960 box on a width-matched portrait canvas shown on a landscape
// screen: it is scaled down to fit the visible height with its margin, whole
// on screen; where it fits it stays at scale 1.
TEST_F(Layout, FitInParentShrinksABoxThatWouldNotFitAndLeavesOneThatDoes) {
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{1280, 720, (607.5f - 48) / 960}, Case{1080, 1920, 1.0f}}) {
        DeviceProfile p = world.device().profile();
        p.screen.w = c.w;
        p.screen.h = c.h;
        world.device().setProfile(p);
        RectTransform* box = child(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 960});
        box->gameObject().addComponent<FitInParent>();  // fits as it is enabled
        EXPECT_NEAR(box->transform().localScale().x, c.scale, 1e-3) << c.w << "x" << c.h;
        EXPECT_EQ(box->transform().localScale().x, box->transform().localScale().y);
        const UiRect shown = box->screenRect(glm::vec2(c.w, c.h));
        EXPECT_GE(shown.y, 0.0f);
        EXPECT_LE(shown.y + shown.height, static_cast<float>(c.h));
    }
}

}  // namespace
}  // namespace engine::test
