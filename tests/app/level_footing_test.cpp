// What a player sees of a shipped level and what they stand on agree: every
// solid box of the course has something drawn at its top (no standing on
// air), and every drawn floor (a roof, a platform, the bridge's deck, a crate,
// the water tower's tank) has a solid box at its top (no falling through a
// floor that is there to see). The scenes are loaded as the game loads them,
// with the models' own bounds, so a refitted model or a moved box both show.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/scene_services.hpp"
#include "engine/core/static_state.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render_model/renderer.hpp"
#include "engine/world/world.hpp"

namespace {

// The models a player walks on, with the height of their walking surface in
// the model's own space (empty: the top of the model) and whether it is round.
struct Floor {
    const char* model;
    std::optional<float> deck;
    bool round = false;
};
const Floor kFloors[] = {
    {"models/course/rooftop_4x4.glb", {}},   {"models/course/rooftop_8x8.glb", {}},
    {"models/course/rooftop_6x12.glb", {}},  {"models/course/rooftop_12x12.glb", {}},
    {"models/course/platform_1x4.glb", {}},  {"models/course/platform_2x2.glb", {}},
    {"models/course/platform_4x4.glb", {}},  {"models/course/bridge_10.glb", 0.0f},
    {"models/course/scaffold_4x2.glb", {}},  {"models/course/crate_wood.glb", {}},
    {"models/course/crate_metal.glb", {}},   {"models/props/water_tower.glb", {}, true},
    {"models/props/hideout.glb", {}},        {"models/props/girder_6.glb", {}},
};

// Drawn a little off their box is still the box: a floor's top within these
// of the box's top, its plan within kEdge of the box's plan. A round top's
// rim may pass its boxes by less than half the officer's width (0.4 m): a
// foot there stands on a box.
constexpr float kBelow = 0.15f, kAbove = 0.2f, kEdge = 0.06f, kStep = 0.5f, kRoundRim = 0.45f;

struct Box {
    glm::vec3 lo, hi;
    std::string path;
    bool holdsPlan(float x, float z, float slack = kEdge) const {
        return x >= lo.x - slack && x <= hi.x + slack && z >= lo.z - slack && z <= hi.z + slack;
    }
    bool holds(glm::vec3 p) const { return holdsPlan(p.x, p.z, 0) && p.y >= lo.y && p.y <= hi.y; }
};

Box worldBox(const engine::GameObject& o, glm::vec3 lo, glm::vec3 hi) {
    const glm::mat4 m = o.transform().localToWorldMatrix();
    Box b{glm::vec3(1e9f), glm::vec3(-1e9f), o.path()};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1));
        b.lo = glm::min(b.lo, w);
        b.hi = glm::max(b.hi, w);
    }
    return b;
}

// The course's own pieces: opponents and pickups bring their own bodies.
bool ofTheCourse(const std::string& path) {
    return path.starts_with("Course/") && !path.starts_with("Course/Opponents/") &&
           !path.starts_with("Course/Pickups/");
}

struct Drawn {
    Box box;
    float top;                // the walking surface (a floor's deck) or the top of what is drawn
    const Floor* floor;       // null: not a floor
};

std::pair<glm::vec3, glm::vec3> meshBounds(engine::MeshKind k) {
    switch (k) {
        case engine::MeshKind::Capsule:
        case engine::MeshKind::Cylinder: return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
        case engine::MeshKind::Plane: return {{-5, 0, -5}, {5, 0, 5}};
        default: return {glm::vec3(-0.5f), glm::vec3(0.5f)};
    }
}

struct Course {
    std::vector<Box> solids;
    std::vector<Drawn> drawn;

    explicit Course(engine::World& world) {
        for (auto* c : world.findObjectsOfType<engine::BoxCollider>()) {
            const std::string path = c->gameObject().path();
            if (c->isTrigger || !ofTheCourse(path)) continue;
            solids.push_back(worldBox(c->gameObject(), c->center - c->size * 0.5f, c->center + c->size * 0.5f));
        }
        for (auto* r : world.findObjectsOfType<engine::Renderer>()) {
            const std::string path = r->gameObject().path();
            if (!ofTheCourse(path)) continue;
            auto [lo, hi] = meshBounds(r->mesh);
            const Floor* floor = nullptr;
            if (r->model) {
                lo = r->model->boundsMin, hi = r->model->boundsMax;
                for (const Floor& f : kFloors)
                    if (r->model->path == f.model) floor = &f;
            }
            Drawn d{worldBox(r->gameObject(), lo, hi), 0, floor};
            d.top = d.box.hi.y;
            if (floor && floor->deck) {
                const glm::mat4 m = r->gameObject().transform().localToWorldMatrix();
                d.top = (m * glm::vec4(0, *floor->deck, 0, 1)).y;
            }
            drawn.push_back(d);
        }
    }
    // Inside a solid just over `y`: a top buried in another box, not a surface anyone stands on.
    bool buried(float x, float y, float z, const Box* self) const {
        return std::any_of(solids.begin(), solids.end(),
                           [&](const Box& b) { return &b != self && b.holds({x, y + 0.05f, z}); });
    }
};

template <class Each>
void sampleTop(const Box& b, float inset, Each each) {
    for (float x = b.lo.x + inset; x <= b.hi.x - inset + 1e-4f; x += kStep)
        for (float z = b.lo.z + inset; z <= b.hi.z - inset + 1e-4f; z += kStep) each(x, z);
}

class LevelFooting : public ::testing::TestWithParam<const char*> {
protected:
    engine::World world;
    void SetUp() override {
        engine::resetStatics();
        world.makeCurrent();
        world.logger().setStderr(false);
        parkour::app::registerAllTypes(world);
        ASSERT_TRUE(parkour::app::installSceneLoading(world, engine::dataRoot()).ok());
        const engine::SceneInfo* info = world.scenes().info(GetParam());
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(world.scenes().loadNow(info->index).ok());
        world.frame(1.0 / 60.0);
    }
};

TEST_P(LevelFooting, EverySolidTopIsDrawnAndEveryDrawnFloorIsSolid) {
    const Course course(world);
    ASSERT_GT(course.solids.size(), 20u);
    int floors = 0;
    std::vector<std::string> air, holes;

    for (const Box& s : course.solids) {
        sampleTop(s, 0.1f, [&](float x, float z) {
            if (course.buried(x, s.hi.y, z, &s)) return;
            const bool seen = std::any_of(course.drawn.begin(), course.drawn.end(), [&](const Drawn& d) {
                return d.box.holdsPlan(x, z) && d.top >= s.hi.y - kBelow && d.top <= s.hi.y + kAbove;
            });
            if (!seen && air.size() < 8) {
                std::ostringstream m;
                m << s.path << ": its top (y " << s.hi.y << ") has nothing drawn at x " << x << ", z " << z;
                air.push_back(m.str());
            }
        });
    }
    for (const Drawn& d : course.drawn) {
        if (!d.floor) continue;
        ++floors;
        const glm::vec3 mid = (d.box.lo + d.box.hi) * 0.5f;
        const float radius = std::min(d.box.hi.x - d.box.lo.x, d.box.hi.z - d.box.lo.z) * 0.5f - kRoundRim;
        sampleTop(d.box, kEdge, [&](float x, float z) {
            if (d.floor->round && glm::length(glm::vec2(x - mid.x, z - mid.z)) > radius) return;
            if (course.buried(x, d.top, z, nullptr)) return;
            const bool solid = std::any_of(course.solids.begin(), course.solids.end(), [&](const Box& s) {
                return s.holdsPlan(x, z) && s.hi.y >= d.top - kAbove && s.hi.y <= d.top + kBelow;
            });
            if (!solid && holes.size() < 8) {
                std::ostringstream m;
                m << d.box.path << ": its floor (y " << d.top << ") has nothing solid under x " << x << ", z " << z;
                holes.push_back(m.str());
            }
        });
    }
    EXPECT_GT(floors, 10) << "the course is drawn with its floor models";
    for (const auto& a : air) ADD_FAILURE() << "standing on air: " << a;
    for (const auto& h : holes) ADD_FAILURE() << "falling through a floor: " << h;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFooting, ::testing::Values("Rooftops", "ConstructionSite", "PoliceChase"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
