// The QA runner drives the player: "move" holds the on-screen stick, "jump"
// presses jump for one frame, "orbit" turns the follow camera, and the scene
// dump shows where things are.

#include "run_fixture.hpp"

namespace app_test {
namespace {

// The ground box is 1 high and centred at y -0.5, so its top lies at y 0, the height at which the
// player is expected to stand. CharacterActor names its joystick object, so "Stick" has to match
// in both places, and baseSpeedLimit 5 sets the distance the move test expects.
inline constexpr const char* kYard = R"({
  "name": "Second",
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
    {"name": "Stick", "components": [{"type": "FloatingJoystick"}]},
    {"name": "Player", "components": [{"type": "CharacterActor", "joystick": "Stick"}],
     "children": [{"name": "States", "components": [
       {"type": "CharacterStateController"}, {"type": "NormalMovement", "baseSpeedLimit": 5}]}]}
  ]
})";

// Returns a pointer into the dump itself, so the dump has to outlive it. The result is null when
// no object has that path, so a test checks it before reading a position.
const engine::ojson* objectIn(const engine::ojson& dump, const std::string& path) {
    for (const auto& o : dump["snapshot"])
        if (o["path"] == path) return &o;
    return nullptr;
}

TEST_F(HeadlessRunTest, MoveAndJumpStepsDriveThePlayerAndTheDumpShowsWhereItIs) {
    writeFile(root() / "scenes" / "second.json", kYard);
    // The three dumps are taken at the end of the move, half a second after the stick is let go,
    // and 0.2 s after the jump. Their order is what gives dumps[0] to dumps[2] their meaning
    // below.
    auto r = run(R"({"steps": [{"load": "Second"}, {"run": 0.2},
                               {"move": {"x": 0, "y": 1}, "seconds": 2}, {"dump": "scene"},
                               {"run": 0.5}, {"dump": "scene"},
                               {"jump": true}, {"run": 0.2}, {"dump": "scene"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    auto dumps = linesOf(r.outcome, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    const auto* ran = objectIn(dumps[0], "Player");
    const auto* stood = objectIn(dumps[1], "Player");
    const auto* jumped = objectIn(dumps[2], "Player");
    ASSERT_TRUE(ran && stood && jumped) << dumps[0].dump();
    // About 2 s at 5 units/s forward, facing forward (no turn about y).
    EXPECT_NEAR((*ran)["position"][2].get<double>(), 9.5, 0.5);
    EXPECT_NEAR((*ran)["rotation"][1].get<double>(), 0.0, 1e-3);
    // Ground top: -0.5 + 1/2 = 0, so the player neither sinks in nor floats while running.
    EXPECT_NEAR((*ran)["position"][1].get<double>(), 0.0, 0.01);
    // The stick was released: the player stopped within the half second.
    EXPECT_NEAR((*stood)["position"][2].get<double>(), (*ran)["position"][2].get<double>(), 0.5);
    EXPECT_GT((*jumped)["position"][1].get<double>(), 0.5) << "in the air 0.2 s after the jump";
    EXPECT_EQ((*objectIn(dumps[0], "Ground"))["position"], engine::ojson::parse("[0.0, -0.5, 0.0]"));
}

TEST_F(HeadlessRunTest, OrbitTurnsTheFollowCameraAroundThePlayer) {
    writeFile(root() / "scenes" / "second.json", R"({"name": "Second", "objects": [
        {"name": "Cam", "position": [0, 3, -5], "components": [{"type": "Camera"}, {"type": "FollowCamera", "smoothTime": 0}]},
        {"name": "Hero", "tag": "Player"}]})");
    // No run step stands between the first orbit and its dump, so the turn must already show
    // there. With smoothTime 0 the camera does not trail behind its target position.
    auto r = run(R"({"steps": [{"load": "Second"}, {"run": 0.1}, {"orbit": {"x": 90, "y": 0}}, {"dump": "scene"},
                               {"orbit": {"x": 0, "y": 300}}, {"run": 0.1}, {"dump": "scene"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    auto dumps = linesOf(r.outcome, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    const auto* turned = objectIn(dumps[0], "Cam");
    ASSERT_TRUE(turned);
    // The camera starts at x 0, z -5; turned 90° about y, that offset becomes x -5, z 0.
    EXPECT_NEAR((*turned)["position"][0].get<double>(), -5.0, 1e-3);  // a quarter turn right: on the player's left
    EXPECT_NEAR((*turned)["position"][2].get<double>(), 0.0, 1e-3);
    EXPECT_NEAR((*turned)["rotation"][1].get<double>(), 90.0, 1e-2);
    // A big tilt stops at the camera's maxPitch, 35° by default.
    const auto* tilted = objectIn(dumps[1], "Cam");
    ASSERT_TRUE(tilted);
    EXPECT_NEAR((*tilted)["rotation"][0].get<double>(), 35.0, 1e-2);

    // In turn: an angle out of range (300 was accepted above), a missing y, a string for a number,
    // and an array for the object. Each is refused with exit 2.
    for (const char* bad : {R"({"x": 400, "y": 0})", R"({"x": 1})", R"({"x": "left", "y": 0})", R"([1, 2])"}) {
        SCOPED_TRACE(bad);
        auto refused = run(std::string(R"({"steps": [{"orbit": )") + bad + "}]}");
        EXPECT_EQ(refused.outcome.exitCode, 2);
        EXPECT_NE(refused.err.find("step 0 (\"orbit\")"), std::string::npos) << refused.err;
    }
}

TEST_F(HeadlessRunTest, MoveWithoutAJoystickIsAFailedStep) {
    // The step is well formed, so it is not refused with 2; it fails when it runs, which is exit
    // 5.
    auto r = run(R"({"steps": [{"move": {"x": 1, "y": 0}, "seconds": 1}]})");
    EXPECT_EQ(r.outcome.exitCode, 5);
    EXPECT_NE(r.err.find("step 0 (\"move\"): no enabled FloatingJoystick"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace app_test
