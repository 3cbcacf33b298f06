// The QA runner drives the player: "move" holds the on-screen stick (and taps
// jump at given moments of the hold), "jump" presses jump for one frame,
// "teleport" puts the player on an object, "orbit" turns the follow camera;
// the scene dump and the position, velocity and grounded conditions show
// where things are.

#include "run_fixture.hpp"
#include "yard_scene.hpp"

namespace app_test {
namespace {

// The plain yard, shared by several tests as a constant. A test that needs a different yard edits
// a copy or passes an extra object to yardScene.
const std::string kYard = yardScene();

// Finds an object in a scene dump by its path and returns the first match, or nullptr when there
// is none. The pointer refers into the dump passed in, so that dump must outlive it; callers keep
// the dumps in a local vector for this reason.
const engine::ojson* objectIn(const engine::ojson& dump, const std::string& path) {
    for (const auto& o : dump["snapshot"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// The scenario dumps the scene three times: at the end of the 2 s hold, after half a second
// without input, and 0.2 s after the jump. Comparing neighbouring dumps separates the effect of
// each step.
TEST_F(HeadlessRunTest, MoveAndJumpStepsDriveThePlayerAndTheDumpShowsWhereItIs) {
    writeFile(root() / "scenes" / "second.json", kYard);
    auto r = run(R"({"steps": [{"load": "Second"}, {"run": 0.2},
                               {"move": {"x": 0, "y": 1}, "seconds": 2}, {"dump": "scene"},
                               {"run": 0.5}, {"dump": "scene"},
                               {"jump": true}, {"run": 0.2}, {"dump": "scene"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    auto dumps = linesOf(r.outcome, "dump");
    // Checked before the indexing below, which would otherwise read past the end if a dump were
    // absent.
    ASSERT_EQ(dumps.size(), 3u);
    const auto* ran = objectIn(dumps[0], "Player");
    const auto* stood = objectIn(dumps[1], "Player");
    const auto* jumped = objectIn(dumps[2], "Player");
    // The lookups can return nullptr, so they are checked before they are dereferenced.
    ASSERT_TRUE(ran && stood && jumped) << dumps[0].dump();
    // About 2 s at 5 units/s forward, facing forward (no turn about y).
    EXPECT_NEAR((*ran)["position"][2].get<double>(), 9.5, 0.5);
    // Index 1 of the rotation is the turn about y; pushing the stick straight forward must leave
    // it at 0.
    EXPECT_NEAR((*ran)["rotation"][1].get<double>(), 0.0, 1e-3);
    EXPECT_NEAR((*ran)["position"][1].get<double>(), 0.0, 0.01);
    // The stick was released: the player stopped within the half second.
    EXPECT_NEAR((*stood)["position"][2].get<double>(), (*ran)["position"][2].get<double>(), 0.5);
    EXPECT_GT((*jumped)["position"][1].get<double>(), 0.5) << "in the air 0.2 s after the jump";
    // An object nobody moves must be dumped at its exact coordinates, hence the comparison without
    // a tolerance.
    EXPECT_EQ((*objectIn(dumps[0], "Ground"))["position"], engine::ojson::parse("[0.0, -0.5, 0.0]"));
}

TEST_F(HeadlessRunTest, OrbitTurnsTheFollowCameraAroundThePlayer) {
    // The camera starts 3 up and 5 behind the player. A smoothTime of 0 removes the follow lag, so
    // the dump can be compared with the final position rather than a point on the way.
    writeFile(root() / "scenes" / "second.json", R"({"name": "Second", "objects": [
        {"name": "Cam", "position": [0, 3, -5], "components": [{"type": "Camera"}, {"type": "FollowCamera", "smoothTime": 0}]},
        {"name": "Hero", "tag": "Player"}]})");
    // No run step stands between the first orbit and its dump, so the orbit step itself must leave
    // the camera turned.
    auto r = run(R"({"steps": [{"load": "Second"}, {"run": 0.1}, {"orbit": {"x": 90, "y": 0}}, {"dump": "scene"},
                               {"orbit": {"x": 0, "y": 300}}, {"run": 0.1}, {"dump": "scene"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err;
    auto dumps = linesOf(r.outcome, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    const auto* turned = objectIn(dumps[0], "Cam");
    ASSERT_TRUE(turned);
    EXPECT_NEAR((*turned)["position"][0].get<double>(), -5.0, 1e-3);  // a quarter turn right: on the player's left
    EXPECT_NEAR((*turned)["position"][2].get<double>(), 0.0, 1e-3);
    // From the player's left, at x = -5, the camera has to look along +x to face the player, which
    // is a turn of 90 about y.
    EXPECT_NEAR((*turned)["rotation"][1].get<double>(), 90.0, 1e-2);
    // A big tilt stops at the camera's maxPitch, 35° by default.
    const auto* tilted = objectIn(dumps[1], "Cam");
    ASSERT_TRUE(tilted);
    // The step asks for 300 degrees of tilt, a value the step accepts, and the camera does the
    // limiting.
    EXPECT_NEAR((*tilted)["rotation"][0].get<double>(), 35.0, 1e-2);

    // One case each for an angle out of range, a missing axis, a value that is not a number, and
    // an array in place of the object. They are refused with exit code 2 and the step's index and
    // name.
    for (const char* bad : {R"({"x": 400, "y": 0})", R"({"x": 1})", R"({"x": "left", "y": 0})", R"([1, 2])"}) {
        SCOPED_TRACE(bad);
        auto refused = run(std::string(R"({"steps": [{"orbit": )") + bad + "}]}");
        EXPECT_EQ(refused.outcome.exitCode, 2);
        EXPECT_NE(refused.err.find("step 0 (\"orbit\")"), std::string::npos) << refused.err;
    }
}

TEST_F(HeadlessRunTest, MoveWithoutAJoystickIsAFailedStep) {
    auto r = run(R"({"steps": [{"move": {"x": 1, "y": 0}, "seconds": 1}]})");
    // The step is well formed, so this is not the code 2 of a refused scenario: the runner starts,
    // finds no stick to hold and ends with 5.
    EXPECT_EQ(r.outcome.exitCode, 5);
    EXPECT_NE(r.err.find("step 0 (\"move\"): no enabled FloatingJoystick"), std::string::npos) << r.err;
}

// A running jump keeps the stick held through the flight: it carries about
// 5 m; the same jump with the stick let go at take-off stops within a metre.
TEST_F(HeadlessRunTest, MoveCanJumpWithTheStickHeldAndConditionsReadWhereThePlayerIs) {
    writeFile(root() / "scenes" / "second.json", kYard);
    // The jump comes 1.0 s into a 1.2 s hold, so the first check after it sees the player 0.2 s
    // into the flight, still rising and at nearly full planar speed. The following 0.8 s hold
    // carries on through the flight, giving 2 s of stick in total, about 10 m at 5 units/s. The
    // last part starts from at most 10.5, runs about 5 m more and lets go before jumping; adding
    // less than a metre of flight keeps it below 17.
    auto r = run(R"({"steps": [{"load": "Second"}, {"run": 0.2},
        {"expect": {"all": [{"grounded": "Player"}, {"position": "Player", "axis": "z", "less": 0.01, "greater": -0.01}]}},
        {"move": {"x": 0, "y": 1}, "seconds": 1.2, "jump_at": [1.0]},
        {"expect": {"all": [{"not": {"grounded": "Player"}}, {"velocity": "Player", "axis": "y", "greater": 1},
                            {"velocity": "Player", "axis": "planar", "greater": 4.9},
                            {"value": {"component": "CharacterActor", "field": "grounded"}, "equals": false}]}},
        {"move": {"x": 0, "y": 1}, "seconds": 0.8},
        {"run": 1},
        {"expect": {"all": [{"grounded": "Player"}, {"velocity": "Player", "axis": "speed", "less": 0.01},
                            {"position": "Player", "axis": "z", "greater": 9.3, "less": 10.5}]}},
        {"move": {"x": 0, "y": 1}, "seconds": 1.0}, {"jump": true}, {"run": 1.5},
        {"expect": {"position": "Player", "axis": "z", "less": 17.0}}]})");
    // The checks are expect steps inside the scenario, so exit code 0 is the whole verdict here.
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err << r.outcome.message;
}

TEST_F(HeadlessRunTest, TeleportPutsThePlayerOnAnObjectFacingItsWay) {
    // The extra object is turned 90 degrees about y, so copying its position without its rotation
    // would fail the last check on the dump.
    writeFile(root() / "scenes" / "second.json",
              yardScene(R"({"name": "Flag", "position": [3, 0, 40], "rotation": [0, 90, 0]})"));
    // Position and speed are checked straight after the teleport, before the player has time to
    // drift. The half second that follows shows that it stands on the ground there instead of
    // falling.
    auto r = run(R"({"steps": [{"load": "Second"}, {"run": 0.2}, {"teleport": "Flag"},
        {"expect": {"all": [{"position": "Player", "within": 0.05, "of": "Flag"},
                            {"velocity": "Player", "axis": "speed", "less": 0.5}]}},
        {"run": 0.5}, {"expect": {"grounded": "Player"}}, {"dump": "scene"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.err << r.outcome.message;
    auto dumps = linesOf(r.outcome, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NEAR((*objectIn(dumps[0], "Player"))["rotation"][1].get<double>(), 90.0, 1e-3);

    // The target is looked up when the step runs, so a wrong name gives exit code 5. It is step 1
    // because the load before it is step 0.
    auto missing = run(R"({"steps": [{"load": "Second"}, {"teleport": "Nowhere"}]})");
    EXPECT_EQ(missing.outcome.exitCode, 5);
    EXPECT_NE(missing.err.find("step 1 (\"teleport\"): no object \"Nowhere\" to teleport to"), std::string::npos)
        << missing.err;
}

TEST_F(HeadlessRunTest, AReadOnlyPropertyCannotBeSetFromASceneFile) {
    std::string yard = kYard;
    // Replacing zero characters inserts the text in front of the joystick field, which puts
    // "grounded" in the same component. If yardScene stops writing that field in exactly this
    // form, find returns npos and replace throws.
    yard.replace(yard.find(R"("joystick": "Stick")"), 0, R"("grounded": true, )");
    writeFile(root() / "scenes" / "second.json", yard);
    auto r = run(R"({"steps": [{"load": "Second"}]})");
    // The scenario is valid and the scene file is at fault, which has its own exit code, 4. The
    // message names both the component and the field.
    EXPECT_EQ(r.outcome.exitCode, 4);
    EXPECT_NE(r.outcome.message.find(R"(component "CharacterActor", field "grounded": is read-only)"), std::string::npos)
        << r.outcome.message;
}

// What a failed condition says it saw, and conditions on what is not there.
TEST_F(HeadlessRunTest, BodyConditionsSayWhatTheySawInstead) {
    writeFile(root() / "scenes" / "second.json", kYard);
    // Each condition is well formed but does not hold. For example, the player stands at height 0
    // and the centre of the ground is at -0.5, so the distance reported is 0.5 where 0.1 was
    // allowed. An absent object or component is also a condition that fails, not a step that
    // breaks.
    struct Case {
        const char* cond;
        const char* seen;
    } cases[] = {
        {R"({"position": "Player", "axis": "y", "greater": 3})", "it is at [0, "},
        {R"({"position": "Player", "within": 0.1, "of": "Ground"})", "0.5 from \"Ground\""},
        {R"({"position": "Ghost", "axis": "x", "less": 1})", "no object \"Ghost\""},
        {R"({"velocity": "Ground", "axis": "x", "less": 1})", "the object has no Rigidbody"},
        {R"({"velocity": "Player", "axis": "planar", "greater": 1})", "planar 0, must be above 1"},
        {R"({"grounded": "Ground"})", "the object has no CharacterActor"},
        {R"({"value": {"component": "NormalMovement", "field": "baseSpeedLimit"}, "greater": 5})", "the field is 5"},
        {R"({"value": {"component": "CharacterActor", "field": "joystick"}, "less": 5})", "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cond);
        auto r = run(std::string(R"({"steps": [{"load": "Second"}, {"run": 0.2}, {"expect": )") + c.cond + "}]}");
        // Code 3 marks an expectation that was not met, as opposed to 5 for a step that could not
        // be carried out.
        EXPECT_EQ(r.outcome.exitCode, 3);
        EXPECT_NE(r.outcome.message.find(c.seen), std::string::npos) << r.outcome.message;
    }
}

TEST_F(HeadlessRunTest, BadBodyConditionsAndJumpMomentsAreRefusedBeforeTheRun) {
    // Each step breaks one rule of form, and the message must say which. With "jump_at", for
    // instance, [0.5, 0.2] goes backwards and [2] lies beyond the hold of 1 s.
    struct Case {
        const char* step;
        const char* message;
    } cases[] = {
        {R"({"expect": {"position": "P", "axis": "w", "less": 1}})", "\"axis\" must be \"x\", \"y\" or \"z\", not \"w\""},
        {R"({"expect": {"position": "P", "axis": "x"}})", "needs \"less\", \"greater\" or both"},
        {R"({"expect": {"position": "P", "within": 2}})", "\"within\" needs \"of\""},
        {R"({"expect": {"position": "P", "within": -1, "of": "Q"}})", "\"within\" must be 0 or more"},
        {R"({"expect": {"position": "P", "axis": "x", "within": 1, "of": "Q"}})", "unknown key \"axis\""},
        {R"({"expect": {"velocity": "P", "axis": "up", "less": 1}})", "\"planar\" or \"speed\""},
        {R"({"expect": {"value": {"component": "NormalMovement", "field": "gravity"}, "less": "low"}})", "\"less\" must be a finite number"},
        {R"({"expect": {"value": {"component": "NormalMovement", "field": "gravity"}, "less": 1, "equals": 2}})", "unknown key \"equals\""},
        {R"({"move": {"x": 0, "y": 1}, "seconds": 1, "jump_at": [0.5, 0.2]})", "\"jump_at\" must rise"},
        {R"({"move": {"x": 0, "y": 1}, "seconds": 1, "jump_at": [2]})", "seconds from 0 to the hold's 1"},
        {R"({"move": {"x": 0, "y": 1}, "seconds": 1, "jump_at": 0.5})", "must be an array"},
        {R"({"teleport": 3})", "\"teleport\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // No scene is loaded and objects such as "P" are not set up, which does not matter because
        // the steps are refused on their form alone.
        auto r = run(std::string(R"({"steps": [)") + c.step + "]}");
        EXPECT_EQ(r.outcome.exitCode, 2);
        // The reason is looked for in the error output, whereas the failed conditions above are
        // read from the outcome's message.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace app_test
