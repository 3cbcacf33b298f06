// What the simulated SDKs and the Android runtime put over the game: drawn off
// screen (SDL's offscreen driver, Mesa's llvmpipe) and checked by what they
// show, and answered by taps and keys through the window's input, which take
// the same ways in as the QA runner's "ad" and "dialog" steps. The PNGs stay
// in the build's screenshots folder.

#include <algorithm>
#include <filesystem>
#include <memory>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ad_sim_setup.hpp"
#include "app/android_services.hpp"
#include "app/journal_recorder.hpp"
#include "app/run_context.hpp"
#include "app/screen_overlays.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/input_state.hpp"
#include "engine/platform/device.hpp"
#include "engine/world/world.hpp"
#include "platform/dialogs/native_popups.hpp"
#include "png.hpp"
#include "render/front_end.hpp"
#include "render/gl_surface.hpp"
#include "render/overlay_layout.hpp"
#include "render/window_input.hpp"
#include "sim/ads/ad_sim.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
namespace med = engine::sdk::mediation;
namespace net = engine::sdk::ad_network;
using render_test::near;
using render_test::nearWhite;
using render_test::Png;

// The frame's clear colour: what shows where nothing is drawn.
const auto background = near(0.08f, 0.09f, 0.12f, 3);

// A 540×960 phone at 240 dpi (1.5 pixels a dp), with the program's services
// as a run sets them up: the ad simulation, the Android runtime, the
// overlays over both, and the window's input on them.
class PhoneScreen : public ::testing::Test {
protected:
    const glm::vec2 screen{540, 960};
    parkour::app::JournalRecorder recorder;
    std::unique_ptr<parkour::app::AndroidServices> android;  // after the world: its objects hold Java references
    engine::World world;
    std::unique_ptr<parkour::app::RunContext> ctx;
    std::unique_ptr<parkour::app::ScreenOverlays> overlays;
    render::WindowInput input{world};
    std::vector<engine::ojson> journal;

    void SetUp() override {
        world.makeCurrent();
        world.logger().setStderr(false);
        world.journal().setSink([this](const engine::ojson& l) { journal.push_back(l); });
        engine::DeviceProfile p = engine::DeviceProfile::defaults();
        p.screen = {540, 960};
        p.safe_area = {0, 0, 540, 960};
        p.density = 240;
        world.device().setProfile(p);
        ctx = std::make_unique<parkour::app::RunContext>(world, recorder, 60);
        ctx->setServices({{"ads",
                           {{"mediation",
                             {{"interstitial", {{"show_seconds", 15}, {"network_name", "TestNet"}}},
                              {"rewarded", {{"show_seconds", 5}}}}},
                            {"network", {{"banner", {{"collapsible", true}, {"show_seconds", 30}}},
                                         {"app_open", {{"show_seconds", 5}}}}}}}});
        parkour::app::installAdSim(*ctx);
        auto started = parkour::app::AndroidServices::start(*ctx, false, p, "overlay_test.json");
        ASSERT_TRUE(started) << started.error().message;
        android = std::move(started.value());
        ctx->aroundFrame = [this] { android->sync(); };
        ctx->pressDialog = [this](const std::string& b) { return android->pressDialog(b); };
        overlays = std::make_unique<parkour::app::ScreenOverlays>(*ctx, android.get());
        ctx->setOverlays(overlays.get());
        input.setOverlays(overlays.get());
        mediation().initializeSdk();
        frames(2);
    }
    void TearDown() override { ctx.reset(); }

    med::MediationSdk& mediation() { return *world.adSdks().mediation; }
    net::AdNetworkSdk& network() { return *world.adSdks().network; }
    bool adUp() { return ctx->adSim()->adShowing(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_FALSE(ctx->frame());
    }
    Png shot(const std::string& name) {
        const fs::path file = fs::path(PARKOUR_SCREENSHOTS) / name;
        fs::create_directories(file.parent_path());
        auto fe = ctx->drawingFrontEnd();
        EXPECT_TRUE(fe) << fe.error().message;
        fe.value()->screenshot(file);
        EXPECT_TRUE(fe.value()->finish());
        return Png(file);
    }
    // The finger at p, in pixels from the bottom left; the window is the screen, one point a pixel.
    void finger(Uint32 type, glm::vec2 p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(p.x);
            e.motion.y = static_cast<int>(screen.y - p.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(screen.y - p.y);
        }
        input.handle(e, screen, screen);
    }
    void tap(glm::vec2 p) {
        finger(SDL_MOUSEBUTTONDOWN, p);
        finger(SDL_MOUSEBUTTONUP, p);
    }
    void key(SDL_Keycode k, bool down = true) {
        SDL_Event e{};
        e.type = e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        input.handle(e, screen, screen);
    }
    void type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        input.handle(e, screen, screen);
    }
    int adEvents(const std::string& event) const {
        int n = 0;
        for (const auto& l : journal) n += l["kind"] == "ad_event" && l["event"] == event ? 1 : 0;
        return n;
    }
    // The rectangle's pixels in the PNG (y from the top).
    template <class Want>
    static int countIn(const Png& png, const engine::UiRect& r, Want want) {
        return png.count(static_cast<int>(r.x), png.h - static_cast<int>(r.y + r.height), static_cast<int>(r.x + r.width),
                         png.h - static_cast<int>(r.y), want);
    }
    static int area(const engine::UiRect& r) { return static_cast<int>(r.width) * static_cast<int>(r.height); }
};

TEST_F(PhoneScreen, TheInterstitialCoversTheScreenCountsDownAndAnswersTheFinger) {
    mediation().loadAd(med::AdFormat::Interstitial, "inter");
    frames(1);
    key(SDLK_w);  // the player runs as the ad comes, a thumb on the stick
    auto* stick = world.createObject("Stick")->addComponent<engine::FloatingJoystick>();
    finger(SDL_MOUSEBUTTONDOWN, {100, 200});
    finger(SDL_MOUSEMOTION, {100, 300});
    ASSERT_TRUE(stick->held());
    mediation().showAd(med::AdFormat::Interstitial, "inter", "Intr_lvl_fail");
    frames(2);
    ASSERT_TRUE(adUp());
    // The ad's activity cancels the game's touch: the stick lets go at the next frame's
    // events, and the thumb's moves and its lift under the ad reach neither.
    input.beforeEvents();
    EXPECT_FALSE(stick->held()) << "the player would run on after the ad with no thumb down";
    finger(SDL_MOUSEMOTION, {100, 400});
    finger(SDL_MOUSEBUTTONUP, {100, 400});
    EXPECT_FALSE(stick->held());
    frames(60);  // a second with the app away: no game frames, the clock goes on
    const auto state = overlays->overlays();
    ASSERT_TRUE(state.fullscreen);
    EXPECT_EQ(state.fullscreen->format, "interstitial");
    EXPECT_EQ(state.fullscreen->placement, "Intr_lvl_fail");
    EXPECT_EQ(state.fullscreen->network, "TestNet");
    EXPECT_NEAR(state.fullscreen->secondsLeft, 14.0, 0.05);
    EXPECT_NEAR(state.fullscreen->closableIn, 4.0, 0.05);

    Png png = shot("interstitial.png");
    ASSERT_EQ(png.w, 540);
    const render::FullscreenLayout layout = render::layoutFullscreen(screen);
    EXPECT_EQ(png.count(0, 0, png.w, png.h, background) - countIn(png, layout.close, background), 0)
        << "the game shows through";
    EXPECT_GT(png.count(0, 0, png.w, png.h, near(0.16f, 0.22f, 0.55f)), png.w * png.h / 2);
    EXPECT_GT(countIn(png, layout.title, nearWhite), 200) << "no title text";
    EXPECT_GT(countIn(png, layout.countdown, nearWhite), 50) << "no countdown";
    EXPECT_LT(countIn(png, layout.close, nearWhite), area(layout.close) / 2)
        << "the close button shows only after five seconds";
    tap(layout.close.center());
    EXPECT_TRUE(adUp()) << "closed before the close button showed";
    frames(4 * 60);
    EXPECT_LE(overlays->overlays().fullscreen->closableIn, 0.0);
    EXPECT_GT(countIn(png = shot("interstitial_closable.png"), layout.close, nearWhite), area(layout.close) / 2)
        << "no close button";

    // Keys are the ad's while it is up, but a key held before it comes up is let go.
    key(SDLK_SPACE);
    EXPECT_FALSE(engine::InputState::of(world).key(engine::Key::Jump));
    key(SDLK_SPACE, false);

    // A tap on the ad is a click; the close button closes it. Both answers come once the app is back.
    tap(layout.title.center());
    EXPECT_TRUE(adUp());
    tap(layout.close.center());
    EXPECT_FALSE(adUp());
    key(SDLK_w, false);
    EXPECT_FALSE(engine::InputState::of(world).key(engine::Key::Forward));
    EXPECT_FALSE(world.applicationPaused());
    frames(1);
    EXPECT_EQ(adEvents("clicked"), 1);
    EXPECT_EQ(adEvents("hidden"), 1);
    EXPECT_FALSE(overlays->overlays().fullscreen);
}

TEST_F(PhoneScreen, EveryFullScreenFormatShowsItsNameColourAndPlacement) {
    const struct {
        const char* format;
        const char* sdk;
        const char* placement;
        engine::Color fill;
    } cases[] = {
        {"rewarded", "mediation", "Rwd_skip_level", {0.1f, 0.42f, 0.24f, 1}},
        {"app_open", "network", "", {0.42f, 0.16f, 0.36f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::shared_ptr<net::AppOpenAd> appOpen;
        if (std::string(c.sdk) == "mediation") {
            mediation().loadAd(med::AdFormat::Rewarded, "rwd");
            frames(1);
            mediation().showAd(med::AdFormat::Rewarded, "rwd", c.placement);
        } else {
            network().loadAppOpenAd("open", {}, [&](std::shared_ptr<net::AppOpenAd> ad, const net::AdError*) {
                appOpen = std::move(ad);
            });
            frames(1);
            ASSERT_TRUE(appOpen);
            appOpen->show();
        }
        frames(2);
        const auto state = overlays->overlays();
        ASSERT_TRUE(state.fullscreen);
        EXPECT_EQ(state.fullscreen->sdk, c.sdk);
        EXPECT_EQ(state.fullscreen->format, c.format);
        EXPECT_EQ(state.fullscreen->placement, c.placement);
        EXPECT_EQ(state.fullscreen->network, "SimNetwork");
        const Png png = shot(std::string(c.format) + ".png");
        EXPECT_GT(png.count(0, 0, png.w, png.h, near(c.fill.r, c.fill.g, c.fill.b)), png.w * png.h / 2);
        tap(render::layoutFullscreen(screen).close.center());
        EXPECT_FALSE(adUp());
        frames(1);
    }
}

TEST_F(PhoneScreen, BannersAndTheMrecSitWhereTheirSdkLaidThemOut) {
    // The mediation banner at the bottom centre, the MREC at a dp position, the
    // direct network's collapsible banner at the top, which opens expanded.
    mediation().createAdView(med::AdFormat::Banner, "banner", med::AdViewPosition::BottomCenter);
    mediation().setAdViewPlacement(med::AdFormat::Banner, "banner", "Banner");
    mediation().showAdView(med::AdFormat::Banner, "banner");
    mediation().createAdView(med::AdFormat::Mrec, "mrec", 30, 250);
    mediation().setAdViewPlacement(med::AdFormat::Mrec, "mrec", "Mrec_pause");
    mediation().showAdView(med::AdFormat::Mrec, "mrec");
    auto top = network().createBannerView("net", net::AdSize::banner(), net::AdPosition::Top);
    top->loadAd({{{"collapsible", "top"}}});
    frames(2);

    const auto views = overlays->overlays().views;
    ASSERT_EQ(views.size(), 3u);
    const Png png = shot("banner_mrec.png");
    // 320×50 dp at the bottom: 480×75 px from x 30; the MREC 450×375 px from (45, 375) down.
    const engine::UiRect banner{30, 0, 480, 75}, mrec{45, 960 - 375 - 375, 450, 375};
    const engine::UiRect expanded{30, 960 - 320, 480, 320};  // a third of the screen from the top edge
    const auto amber = near(0.96f, 0.76f, 0.25f), blue = near(0.36f, 0.68f, 0.9f), orange = near(0.98f, 0.55f, 0.2f);
    EXPECT_GT(countIn(png, banner, amber), area(banner) / 2);
    EXPECT_GT(countIn(png, mrec, blue), area(mrec) / 2);
    EXPECT_GT(countIn(png, expanded, orange), area(expanded) / 2);
    for (const auto& r : {banner, mrec})
        EXPECT_GT(countIn(png, r, [](const unsigned char* p) { return p[0] < 80 && p[1] < 80; }), 30)
            << "no label";
    // Between them, the game.
    EXPECT_GT(png.count(0, 760, 540, 870, background), 540 * 100);

    // A hidden view leaves the screen.
    mediation().hideAdView(med::AdFormat::Banner, "banner");
    for (const auto& v : overlays->overlays().views) EXPECT_NE(v.placement, "Banner");
}

TEST_F(PhoneScreen, DialogsAndToastsAnswerTheFingerAndTheKeys) {
    parkour::NativePopups::Bootstrap(world);
    frames(1);
    std::optional<bool> confirmed;
    parkour::NativePopups::ShowConfirm("Quit?", "Leave the level now?", "OK", "Cancel",
                                       [&](bool ok) { confirmed = ok; });
    frames(1);
    auto state = overlays->overlays();
    ASSERT_TRUE(state.dialog);
    const render::DialogLayout layout = render::layoutDialog(*state.dialog, screen);
    const Png png = shot("confirm_dialog.png");
    EXPECT_GT(countIn(png, layout.panel, near(0.98f, 0.98f, 0.98f)), area(layout.panel) / 2) << "no dialog panel";
    EXPECT_GT(countIn(png, layout.title, [](const unsigned char* p) { return p[0] < 100; }), 30) << "no title";
    ASSERT_EQ(layout.buttons.size(), 2u);
    EXPECT_GT(countIn(png, layout.buttons[1], near(0.0f, 0.47f, 0.42f, 40)), 10) << "no Cancel label";

    tap(layout.buttons[1].center());  // "Cancel"
    frames(1);
    EXPECT_EQ(confirmed, false);
    EXPECT_FALSE(overlays->overlays().dialog);

    // The prompt's field takes what is typed; Enter presses its first button.
    std::optional<std::pair<bool, std::string>> answer;
    parkour::NativePopups::ShowPrompt("Your name", "Name", "OK", "Cancel",
                                      [&](bool ok, const std::string& t) { answer = std::make_pair(ok, t); });
    frames(1);
    type("Ne");
    type("ox");
    key(SDLK_BACKSPACE);
    EXPECT_EQ(overlays->overlays().dialog->text, "Neo");
    const Png prompt = shot("prompt_dialog.png");
    const auto field = render::layoutDialog(*overlays->overlays().dialog, screen).field;
    EXPECT_GT(countIn(prompt, field, [](const unsigned char* p) { return p[0] < 100; }), 30) << "no typed text";
    key(SDLK_RETURN);
    frames(1);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::make_pair(true, std::string("Neo")));

    // The alert cannot be sent away with Esc or a tap beside it; only its button answers.
    int oks = 0;
    parkour::NativePopups::ShowAlert("No Internet", "Check your connection.", "Try Again", [&] { ++oks; });
    frames(1);
    key(SDLK_ESCAPE);
    tap({5, 5});
    frames(1);
    ASSERT_TRUE(overlays->overlays().dialog);
    tap(render::layoutDialog(*overlays->overlays().dialog, screen).buttons[0].center());
    frames(1);
    EXPECT_EQ(oks, 1);

    // A short toast shows for two seconds.
    parkour::NativePopups::ShowToast("Saved", false);
    frames(1);
    EXPECT_EQ(overlays->overlays().toast, "Saved");
    frames(120);
    EXPECT_FALSE(overlays->overlays().toast);
}

// A source that reports what no SDK should: the window draws what it can and says what was wrong.
struct BadReports : render::OverlaySource {
    render::OverlayState overlays() override {
        render::OverlayState s;
        s.views.push_back({"mediation", "video_native", "Odd", 100, 100, 200, 200, false});
        s.views.push_back({"network", "banner", "", 0, 900, 0, 50, false});
        return s;
    }
    engine::Status closeAd() override { return {}; }
    engine::Status clickAd() override { return {}; }
    engine::Status typeDialog(const std::string&) override { return {}; }
    engine::Status pressDialog(const std::string&) override { return {}; }
    engine::Status backDialog() override { return {}; }
};

TEST(OverlayReports, AnUnknownFormatDrawsPlainAndAViewWithNoSizeIsSkippedWithAWarning) {
    test_support::TempDir tmp;
    engine::World world;
    world.logger().setStderr(false);
    std::vector<std::string> warnings;
    world.logger().addListener([&](engine::LogLevel, std::string_view text, bool) { warnings.emplace_back(text); });
    engine::DeviceProfile p = engine::DeviceProfile::defaults();
    p.screen = {540, 960};
    p.safe_area = {0, 0, 540, 960};
    world.device().setProfile(p);
    render::FrontEndOptions o;
    o.visible = false;
    o.dataRoot = tmp.path();
    o.font = tmp / "missing.ttf";  // texts draw as boxes
    auto fe = render::FrontEnd::open(world, o);
    ASSERT_TRUE(fe) << fe.error().message;
    BadReports source;
    fe.value()->setOverlays(&source);
    for (int i = 0; i < 2; ++i) fe.value()->screenshot(tmp / "bad.png");  // twice: each warning once
    ASSERT_TRUE(fe.value()->finish());

    auto saidTimes = [&](const std::string& text) {
        return std::count_if(warnings.begin(), warnings.end(),
                             [&](const std::string& w) { return w.find(text) != std::string::npos; });
    };
    EXPECT_EQ(saidTimes("unknown ad format \"video_native\""), 1);
    EXPECT_EQ(saidTimes("banner \"\" has no size on screen"), 1);
    const Png png(tmp / "bad.png");
    EXPECT_GT(png.count(100, 100, 300, 300, near(0.35f, 0.35f, 0.38f)), 200 * 200 / 2);
}

}  // namespace

namespace {

TEST(OverlayLayout, DialogButtonsStayOnScreenWhateverTheTextAndWindow) {
    const std::string huge(10000, 'w');
    for (glm::vec2 target : {glm::vec2(540, 960), glm::vec2(1920, 1080), glm::vec2(200, 120)})
        for (const std::string& message : {std::string("Sure?"), huge}) {
            SCOPED_TRACE(std::to_string(target.x) + "x" + std::to_string(target.y) + ", " +
                         std::to_string(message.size()) + " characters");
            const render::DialogShown d{"prompt", huge.substr(0, 300), message, {"OK", "Cancel"}, "Name", "", true};
            const render::DialogLayout l = render::layoutDialog(d, target);
            ASSERT_EQ(l.buttons.size(), 2u);
            for (const auto& b : l.buttons) {
                EXPECT_GE(b.x, 0);
                EXPECT_GE(b.y, 0);
                EXPECT_LE(b.x + b.width, target.x);
                EXPECT_LE(b.y + b.height, target.y);
                EXPECT_GT(b.width, 0);
            }
            EXPECT_LE(l.buttons[0].x, l.buttons[0].x + l.buttons[0].width);
            EXPECT_GE(l.buttons[0].x, l.buttons[1].x + l.buttons[1].width) << "OK is right of Cancel, apart";
            EXPECT_GT(l.field.height, 0);
        }
}

}  // namespace

namespace {

// The window never opens bigger than the screen it is on: a 1920×1080 phone
// on a 1280×720 desktop keeps its aspect inside the usable area.
TEST(WindowFit, TheWindowFitsTheDisplaysUsableAreaKeepingItsAspect) {
    const struct {
        glm::ivec2 wanted, usable, expected;
    } cases[] = {
        {{1600, 900}, {1280, 720}, {1166, 656}},  // landscape phone on a small desktop: the height decides
        {{506, 900}, {1280, 720}, {368, 656}},    // portrait phone
        {{800, 450}, {1920, 1080}, {800, 450}},   // already fits: never scaled up
        {{1600, 900}, {10, 10}, {1, 1}},          // a display with no room left: one pixel, not zero
    };
    for (const auto& c : cases) {
        const glm::ivec2 got = render::fitWindowSize(c.wanted, c.usable);
        EXPECT_EQ(got, c.expected) << c.wanted.x << "x" << c.wanted.y << " on " << c.usable.x << "x" << c.usable.y;
        EXPECT_LE(got.x, std::max(c.usable.x, 1));
        EXPECT_LE(got.y, std::max(c.usable.y, 1));
    }
}

}  // namespace
