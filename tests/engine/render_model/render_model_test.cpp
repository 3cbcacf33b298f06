/*
 * Tests the render components by building small scenes from JSON text, stepping the world frame by
 * frame and checking what the components report, without drawing a picture. The fixture's load()
 * reads the text, builds the objects and activates them; at() then fetches a component by object
 * path. Time moves only through the world's frame(), so the effect and camera tests count frames
 * of 1/60 s to reach a chosen moment. Orbit input has to be added before the frame that should use
 * it. The last test needs no scene and sets up a lone camera by hand.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/world/world.hpp"
#include "engine/render_model/camera.hpp"
#include "engine/render_model/follow_camera.hpp"
#include "engine/render_model/light.hpp"
#include "engine/render_model/orbit_input.hpp"
#include "engine/render_model/line_renderer.hpp"
#include "engine/render_model/particle_effect.hpp"
#include "engine/render_model/register_render_model.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "support/frame.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

using test_support::kFrame;

// The directory is declared before the world, so the world is destroyed first and the data root
// outlives whatever uses it. The two are made anew for each test, so no material or object carries
// over.
struct RenderScene : ::testing::Test {
    test_support::TempDir dir;
    World w;
    void SetUp() override {
        w.logger().setStderr(false);
        registerRenderModelTypes(w.types());
        w.types().assets().setDataRoot(dir.path());
        // The only asset under the data root. Scenes that name "materials/red.json" resolve to it,
        // and a different path such as "materials/none.json" has to fail.
        test_support::writeFile(dir / "materials/red.json", R"({"name": "Red", "colors": {"_Color": [1, 0, 0, 1]}})");
    }
    // Takes the text of a JSON array of objects and wraps it in a scene. A document that can't be
    // read returns its error before anything is built, so a failed load adds no objects. Text that
    // isn't JSON throws from the parser instead of giving a Status.
    Status load(const std::string& objects) {
        auto doc = readSceneJson(w.types(), "level.json", nlohmann::json::parse(R"({"name": "Level", "objects": )" + objects + "}"));
        if (!doc) return doc.error();
        w.activateBuilt(buildScene(w, *doc.value(), w.scenes().activeScene().id));
        return Status::success();
    }
    // The path must name an existing object, since the result of find() is used unchecked; call it
    // after a load that succeeded. A missing component shows up as the result of getComponent().
    template <class T>
    T* at(const char* path) {
        return w.find(path)->getComponent<T>();
    }
};

// A and B name the same file while C carries an inline material that has only a name, which covers
// both forms the field accepts.
TEST_F(RenderScene, RenderersShareTheirMaterialUntilOneTakesItsOwn) {
    ASSERT_TRUE(load(R"([{"name": "A", "components": [{"type": "Renderer", "material": "materials/red.json"}]},
                        {"name": "B", "components": [{"type": "Renderer", "material": "materials/red.json"}]},
                        {"name": "C", "components": [{"type": "Renderer", "material": {"name": "Unlit"}}]}])")
                    .ok());
    auto *a = at<Renderer>("A"), *b = at<Renderer>("B"), *c = at<Renderer>("C");
    // Compares the material pointers, not their colours: two components that name one file must
    // hold one object.
    EXPECT_EQ(a->sharedMaterial, b->sharedMaterial);
    a->sharedMaterial->setColor(Color{0, 1, 0, 1});  // an edit of the shared material shows on both
    EXPECT_EQ(b->drawnMaterial()->color(), (Color{0, 1, 0, 1}));
    // Asking for material() is what splits A from B. The copy is made after the green edit, and
    // drawnMaterial() on A returns it from here on.
    Material& own = a->material();
    own.setColor(Color{0, 0, 1, 0.5f});
    EXPECT_TRUE(own.instance);
    EXPECT_EQ(&a->material(), &own);  // made once
    EXPECT_EQ(a->drawnMaterial()->color().a, 0.5f);
    // B still draws the shared green, so the blue went into A's copy alone.
    EXPECT_EQ(b->drawnMaterial()->color(), (Color{0, 1, 0, 1}));
    // Properties exist only when given: the inline material lists no colours, so its copy has no
    // "_Color" either.
    EXPECT_FALSE(c->material().hasProperty("_Color"));
    // A shared material reads back as its file path, even though its colour was changed at run
    // time.
    EXPECT_EQ(w.types().readFields(*b)["material"], "materials/red.json");
}

// Each component below has one bad field. The test wants the load to fail with text that leads to
// that field or value, and with the name of the object that holds it.
TEST_F(RenderScene, BadMaterialsAndLightsAreSceneErrorsNamingTheField) {
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "Renderer", "material": {"colors": {"_Color": [2, 0, 0]}}})",
         "inline material: colors._Color: channel 0 must be a number from 0 to 1, got 2"},
        {R"({"type": "Renderer", "material": "materials/none.json"})", "materials/none.json"},
        {R"({"type": "Light", "shadows": "Sharp"})", "Sharp"},
        {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView"},
        {R"({"type": "Renderer", "mesh": "Teapot"})", "Capsule"},  // the valid names are listed
        {R"({"type": "ParticleEffect", "burst": -1})", "burst"},
    };
    // Since each case is refused while the document is read, nothing is built, and the same world
    // and the name "X" can serve all of them.
    for (auto c : cases) {
        Status s = load(std::string(R"([{"name": "X", "components": [)") + c.component + "]}]");
        ASSERT_FALSE(s.ok()) << c.component;
        EXPECT_NE(s.error().message.find(c.message), std::string::npos) << s.error().message;
        EXPECT_NE(s.error().message.find("object \"X\""), std::string::npos) << s.error().message;
    }
}

TEST_F(RenderScene, EffectsPlayForTheirDurationLinesKeepTheirPointsLightsTheirShadows) {
    ASSERT_TRUE(load(R"([{"name": "Burst", "components": [{"type": "ParticleEffect", "duration": 0.5, "playOnAwake": false}]},
                        {"name": "Smoke", "components": [{"type": "ParticleEffect", "duration": 0.5, "loop": true}]},
                        {"name": "Beam", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 1, 5]]}]},
                        {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional", "shadows": "Soft"}]}])")
                    .ok());
    auto* burst = at<ParticleEffect>("Burst");
    EXPECT_FALSE(burst->isPlaying());
    // Play is called by name through the type registry, with an empty argument array, so this also
    // shows that the method is registered.
    ASSERT_TRUE(w.types().invoke(*burst, "Play", nlohmann::json::array()).ok());
    // 29 frames are 0.483 s, just inside the 0.5 s duration, and the two frames after them reach
    // 0.517 s. The check skips frame 30, where the summed time is 0.5 s give or take rounding.
    for (int i = 0; i < 29; ++i) w.frame(kFrame);
    EXPECT_TRUE(burst->isPlaying());
    w.frame(kFrame);
    w.frame(kFrame);
    EXPECT_FALSE(burst->isPlaying());
    // Smoke was never told to play, so it started by itself on waking. After 31 frames it is past
    // its 0.5 s and still plays because it loops; only Stop() ends it.
    auto* smoke = at<ParticleEffect>("Smoke");
    EXPECT_TRUE(smoke->isPlaying());
    smoke->Stop();
    EXPECT_FALSE(smoke->isPlaying());
    auto* beam = at<LineRenderer>("Beam");
    EXPECT_EQ(beam->positionCount(), 2);
    // Index 1 is the last of the two authored points, so this is the highest index a write may
    // use.
    beam->setPosition(1, {1, 2, 3});
    beam->setPosition(5, {9, 9, 9});  // outside: ignored
    EXPECT_EQ(beam->getPosition(1), glm::vec3(1, 2, 3));
    EXPECT_EQ(at<Light>("Sun")->shadows, LightShadows::Soft);
}

// The checks follow one effect through its whole life: before Play, at age 0, while emitting,
// after emission with particles still out, and empty. The counts come from a burst of 10 at 0 s
// and a stream of 20 per second, one each 0.05 s, with a lifetime of 1 s.
TEST_F(RenderScene, ParticlesFollowFromTheTimeSincePlayAndOutliveTheEmission) {
    ASSERT_TRUE(load(R"([{"name": "Hit", "position": [0, 2, 0], "components": [{"type": "ParticleEffect",
                          "duration": 0.5, "playOnAwake": false, "rateOverTime": 20, "burst": 10,
                          "startLifetime": 1, "startSpeed": 3, "startColor": [1, 0.5, 0, 1], "endColor": [1, 0, 0, 0]}]}])")
                    .ok());
    auto* fx = at<ParticleEffect>("Hit");
    std::vector<Particle> out;
    fx->particles(out);
    EXPECT_TRUE(out.empty());  // not played yet
    fx->Play();
    fx->particles(out);
    ASSERT_EQ(out.size(), 11u);  // the burst and the first of the stream, all at the origin, in the start colour
    for (const Particle& p : out) {
        EXPECT_EQ(p.position, glm::vec3(0, 2, 0));
        EXPECT_EQ(p.color, (Color{1, 0.5f, 0, 1}));
    }
    for (int i = 0; i < 25; ++i) w.frame(kFrame);  // 5/12 s
    std::vector<Particle> again;
    out.clear();
    fx->particles(out);
    fx->particles(again);
    ASSERT_EQ(out.size(), again.size());  // the same age gives the same particles
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].position, again[i].position);
    // At 5/12 s, or 0.417 s, the stream has given particles at 0, 0.05 and so on up to 0.40 s,
    // which makes 9. Nothing is 1 s old yet, so the burst's 10 are all still out.
    EXPECT_EQ(out.size(), 10u + 9u);
    // The first particle belongs to the burst and is 5/12 s old: at speed 3 it has gone 1.25 units
    // from the emitter.
    EXPECT_NEAR(glm::distance(out[0].position, glm::vec3(0, 2, 0)), 3 * 5 / 12.0f, 1e-3);  // speed × age
    // Alpha runs from 1 to 0 over the 1 s lifetime, so 1 - 5/12 leaves 7/12.
    EXPECT_NEAR(out[0].color.a, 7 / 12.0f, 1e-3);  // fading with its age

    // Emission ends at 0.5 s; the stream's last particles are out until 1.5 s.
    for (int i = 0; i < 36; ++i) w.frame(kFrame);  // 61/60 s
    // Playing and being alive are separate: isPlaying() ends with the emission at 0.5 s, while
    // isAlive() holds until the last particle expires.
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(fx->isAlive());
    out.clear();
    fx->particles(out);
    // At 1.017 s the burst and the stream's particle from 0 s are older than 1 s. Those born at
    // 0.05 to 0.50 s remain, which makes 10, so the one born right at the end of the duration
    // counts.
    EXPECT_EQ(out.size(), 10u);  // born after 0 s up to 0.5 s: the burst has gone
    // 92 frames in all are 1.533 s, past the 1.5 s at which the particle born at 0.5 s expires.
    for (int i = 0; i < 31; ++i) w.frame(kFrame);
    EXPECT_FALSE(fx->isAlive());
    out.clear();
    fx->particles(out);
    EXPECT_TRUE(out.empty());

    // Without the cap, half a second would leave the burst of 10 and about as many from the
    // stream, far more than 4.
    fx->maxParticles = 4;  // the cap keeps the newest
    fx->loop = true;
    fx->Play();
    for (int i = 0; i < 30; ++i) w.frame(kFrame);
    fx->particles(out);
    EXPECT_EQ(out.size(), 4u);
}

// The offset is taken from the authored places: (0, 12, -18) less (0, 0, -6) is (0, 12, -12). The
// goals further down are the player's position plus this offset.
TEST_F(RenderScene, FollowCameraKeepsItsPlaceBehindThePlayerAndEasesAfterIt) {
    ASSERT_TRUE(load(R"([{"name": "Cam", "position": [0, 12, -18], "rotation": [30, 0, 0],
                          "components": [{"type": "Camera"}, {"type": "FollowCamera", "smoothTime": 0.2}]},
                         {"name": "Hero", "tag": "Player", "position": [0, 0, -6]}])")
                    .ok());
    GameObject* cam = w.find("Cam");
    GameObject* hero = w.find("Hero");
    const glm::quat turned = cam->transform().rotation();
    w.frame(kFrame);
    EXPECT_EQ(cam->transform().position(), glm::vec3(0, 12, -18));  // the authored offset is kept: no jump
    hero->transform().setPosition({4, 0, 10});
    w.frame(kFrame);
    // The player at (4, 0, 10) plus the offset. The camera has about 16.5 units to go, so the
    // bound for the first step is about 3.3.
    const glm::vec3 goal(4, 12, -2);
    const float firstStep = glm::distance(cam->transform().position(), glm::vec3(0, 12, -18));
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(firstStep, glm::distance(goal, glm::vec3(0, 12, -18)) * 0.2f);  // eases, does not snap
    // 120 frames are 2 s, ten times the smoothing time, which is enough for the easing to close to
    // within 0.01.
    for (int i = 0; i < 120; ++i) w.frame(kFrame);
    EXPECT_LT(glm::distance(cam->transform().position(), goal), 0.01f);
    EXPECT_EQ(cam->transform().rotation(), turned);  // the stick keeps its meaning

    // Without a player it stays where it is, and finds the next one tagged "Player".
    w.destroy(hero);
    for (int i = 0; i < 10; ++i) w.frame(kFrame);
    EXPECT_LT(glm::distance(cam->transform().position(), goal), 0.01f);
    // The new player stands at the origin, so the camera must end at the first offset, (0, 12,
    // -12). Had the offset been measured again from the new player, the camera would have stayed
    // at the old goal.
    GameObject* next = w.createObject("Next");
    next->setTag("Player");
    next->transform().setPosition({0, 0, 0});
    for (int i = 0; i < 120; ++i) w.frame(kFrame);
    EXPECT_LT(glm::distance(cam->transform().position(), glm::vec3(0, 12, -12)), 0.01f);
}

// With a smoothing time of 0 the camera reaches its goal within the frame, so positions can be
// compared directly after one step.
TEST_F(RenderScene, ThePlayerTurnsTheFollowCameraAroundThePlayerAndItKeepsLookingAtIt) {
    ASSERT_TRUE(load(R"([{"name": "Cam", "position": [0, 3, -5], "rotation": [30, 0, 0],
                          "components": [{"type": "Camera"}, {"type": "FollowCamera", "smoothTime": 0}]},
                         {"name": "Hero", "tag": "Player", "position": [0, 0, 0]}])")
                    .ok());
    auto* follow = at<FollowCamera>("Cam");
    Transform& cam = w.find("Cam")->transform();
    OrbitInput& orbit = OrbitInput::of(w);
    w.frame(kFrame);
    // Read after a frame without a turn, as the view that the turned one is compared with: level
    // in x, tilted 30 degrees down, facing +Z.
    const glm::vec3 lookedAt = cam.forward();
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-3f; };

    // A quarter turn to the right: the camera swings to the player's left, looking right.
    orbit.addTurn({90, 0});
    w.frame(kFrame);
    // A yaw of 90 degrees takes +Z to +X, so the offset (0, 3, -5) becomes (-5, 3, 0). The forward
    // vector turns the same way, with its height unchanged.
    EXPECT_TRUE(near(cam.position(), {-5, 3, 0})) << cam.position().x << " " << cam.position().z;
    EXPECT_TRUE(near(cam.forward(), {lookedAt.z, lookedAt.y, 0}));
    // Pitch is clamped: the camera rises to maxPitch and no further, looking down as much more.
    orbit.addTurn({0, 100});
    w.frame(kFrame);
    EXPECT_FLOAT_EQ(follow->pitch(), follow->maxPitch);
    // Pitching moves the camera along a sphere around the player: the distance stays at the square
    // root of 34, about 5.83.
    EXPECT_NEAR(glm::distance(cam.position(), glm::vec3(0)), glm::length(glm::vec3(0, 3, -5)), 1e-3);
    EXPECT_GT(cam.position().y, 3.0f);
    // pitch() counts from the authored tilt, so the view looks down by the scene's 30 degrees plus
    // the clamped pitch.
    EXPECT_NEAR(glm::degrees(std::asin(-cam.forward().y)), 30.0f + follow->maxPitch, 0.01);

    // A held stick turns at orbitSpeed on game time (a paused game stands still).
    orbit.setStick({1, 0});
    for (int i = 0; i < 60; ++i) w.frame(kFrame);
    // 60 frames are one second, so the stick adds orbitSpeed degrees to the 90 already turned.
    // yaw() is kept within plus or minus 180, hence the remainder: a speed of 120 would give 210,
    // which reads as -150.
    EXPECT_NEAR(follow->yaw(), std::remainder(90.0f + follow->orbitSpeed * 60 * kFrame, 360.0f), 1e-2);
    const float stickYaw = follow->yaw();
    w.time().setTimeScale(0);
    for (int i = 0; i < 10; ++i) w.frame(kFrame);
    EXPECT_FLOAT_EQ(follow->yaw(), stickYaw);
    // Time runs again and the stick is released, or the yaw would go on changing in the steps
    // below.
    w.time().setTimeScale(1);
    orbit.setStick({0, 0});

    // An easing camera turns at once: the player stays where the view has it.
    follow->smoothTime = 0.2f;
    auto* lens = at<Camera>("Cam");
    // The player's place on screen before the turn. The camera's position must swing with its
    // rotation in one frame; easing the position after the new rotation would push this point away
    // from where it was.
    const glm::vec3 seen = lens->worldToScreenPoint(glm::vec3(0));
    orbit.addTurn({40, -10});
    w.frame(kFrame);
    EXPECT_LT(glm::distance(lens->worldToScreenPoint(glm::vec3(0)), seen), 0.5f);
    // Back to no smoothing, with one frame to settle, before the yaw is taken as the reference for
    // the last check.
    follow->smoothTime = 0;
    w.frame(kFrame);
    const float yaw = follow->yaw();

    // A turn no camera took in its frame is dropped, not kept for later.
    follow->setEnabled(false);
    orbit.addTurn({45, 0});
    // The follow camera is disabled during this frame, so nothing takes the 45 degrees. Had they
    // been kept, the next frame would show them in the yaw.
    w.frame(kFrame);
    follow->setEnabled(true);
    w.frame(kFrame);
    EXPECT_FLOAT_EQ(follow->yaw(), yaw);
}

TEST(CameraModel, RaysAndScreenPointsAgree) {
    World w;
    auto* cam = w.createObject("Cam")->addComponent<Camera>();
    cam->transform().setPosition({1, 2, 3});
    cam->transform().setEulerAngles({0, 90, 0});  // looking along +X
    float cx = cam->pixelWidth() / 2.0f, cy = cam->pixelHeight() / 2.0f;
    // The ray through the middle of the screen runs along the view and starts on the near plane,
    // not at the camera's own position.
    Ray centre = cam->screenPointToRay({cx, cy});
    EXPECT_NEAR(centre.direction.x, 1.0f, 1e-5);
    EXPECT_NEAR(centre.origin.x, 1.0f + cam->nearClipPlane, 1e-4);
    glm::vec3 p(11, 4, 5);
    glm::vec3 s = cam->worldToScreenPoint(p);
    // z is the depth along the view, from x = 1 to x = 11, not the distance to the point, which
    // would be about 10.39.
    EXPECT_NEAR(s.z, 10.0f, 1e-4);
    Ray r = cam->screenPointToRay({s.x, s.y});
    // Goes from the near plane along the ray by the distance to p. It lands on p only if the ray
    // runs through it and its direction has length 1.
    glm::vec3 hit = r.origin + r.direction * glm::distance(r.origin, p);
    EXPECT_NEAR(glm::distance(hit, p), 0.0f, 1e-3);
    // The point is 6 units behind a camera at x = 1, so its depth is negative; callers can tell it
    // from a visible point by the sign of z.
    EXPECT_LT(cam->worldToScreenPoint({-5, 2, 3}).z, 0.0f);  // behind
}

}  // namespace
}  // namespace engine
