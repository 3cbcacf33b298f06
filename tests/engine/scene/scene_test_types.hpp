/*
 * Gives scene files a set of C++ types to fill in and call. registerTestTypes ties the names used
 * in the files to members, and it has to run on a world's registry before a file using those names
 * is read. From then on a load writes fields and event calls reach methods by name. Panel and
 * WinPanel keep what they were called with in public members for a test to compare, while Recorder
 * reports to the world's journal instead. Members that aren't registered, such as Panel::count,
 * can't be set from a file.
 */
#pragma once
// Small component types for the scene tests and the scene fuzz target: one
// field of every kind a scene file can set, event lists, a base and a
// derived type, and a type the registry never hears of. The fixtures under
// data/test/ are written against them.

#include <string>
#include <vector>

#include "engine/world/world.hpp"
#include "engine/scene/type_registry.hpp"

namespace scene_test {

using namespace engine;

// Files use the names given in registerTestTypes, not the numbers. A new enumerator has to be
// added there as well, or a file naming it is refused as an unknown value.
enum class FadeMode { Linear = 0, EaseIn = 1, EaseOut = 2 };

// Writes each callback to the world's journal ({"kind": "callback", "who",
// "what"}), so a test reads the order they ran in.
class Recorder : public Component {
public:
    std::string label;
    Handle<GameObject> buddy;
    Handle<Recorder> partner;
    int pings = 0;

    void Ping() {
        ++pings;
        note("ping");
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void onDisable() override { note("disable"); }

private:
    // The label is read at the time of the call. Awake entries already carry it, which works
    // because fields are filled in before awake runs.
    void note(const char* what) { world().journal().record("callback", {{"who", label}, {"what", what}}); }
};

// A target for event calls, with setters for the different argument types: integer, string, float,
// bool, double, object pointer and handle.
class Panel : public Component {
public:
    std::string title;
    int count = 0;
    int shown = 0;
    std::string lastName;
    float scale = 1;
    bool flag = false;
    double weight = 0;
    GameObject* grabbed = nullptr;
    Handle<GameObject> held;

    void Show() { ++shown; }
    void SetCount(int n) { count = n; }
    void SetName(const std::string& s) { lastName = s; }
    void SetScale(float f) { scale = f; }
    void SetFlag(bool b) { flag = b; }
    void SetWeight(double d) { weight = d; }
    // Stores the pointer unchecked, so an event that passes null clears an earlier object.
    void Grab(GameObject* o) { grabbed = o; }
    void Hold(Handle<GameObject> o) { held = o; }
    int Peek() const { return count; }
    // The error text ends up in the logged message after "Panel.Fail: ", and the event call test
    // matches it.
    Status Fail() { return Error{"the panel is locked"}; }
};

// Its inherited methods are registered on Panel only, so a call to SetCount on this type tests the
// lookup through the base.
class WinPanel : public Panel {
public:
    int level = 0;
    Panel* picked = nullptr;
    void CompleteLevel() { ++level; }
    void Pick(Panel* p) { picked = p; }
};

class Fader : public Component {
public:
    // The defaults differ from most values in level.json, 1 against 2.5 here, so a field that was
    // skipped shows up in the test.
    float switchTime = 1;
    bool loop = false;
    int count = 0;
    double weight = 0;
    std::string label;
    FadeMode mode = FadeMode::Linear;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 rect{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint;
    SpriteRef sprite;
    std::vector<SpriteRef> frames;
    Handle<GameObject> target;
    Handle<Panel> panel;
    std::vector<Handle<GameObject>> points;
    TemplateRef spawn;
    // The three lists differ in what they pass on: nothing, an integer or an object. A call marked
    // dynamic needs an argument to forward, so it is refused on onDone.
    EventList onDone;
    BasicEventList<int> onValue;
    BasicEventList<GameObject*> onHit;

    const std::string& getLabel() const { return label; }
    void setLabel(const std::string& l) {
        label = l;
        ++labelSets;
    }
    int labelSets = 0;
};

// A type the registry never hears of.
class Unlisted : public Component {};

// Defined in a header, so it is inline to let several source files of one program include it.
inline void registerTestTypes(TypeRegistry& t) {
    t.enumeration<FadeMode>("FadeMode",
                            {{"Linear", FadeMode::Linear}, {"EaseIn", FadeMode::EaseIn}, {"EaseOut", FadeMode::EaseOut}});
    t.component<Recorder>("Recorder")
        .field("label", &Recorder::label)
        .field("buddy", &Recorder::buddy)
        .field("partner", &Recorder::partner)
        .method("Ping", &Recorder::Ping);
    // Derived before base on purpose: a base may be registered later.
    t.component<WinPanel>("WinPanel")
        .base<Panel>()
        .method("CompleteLevel", &WinPanel::CompleteLevel)
        .method("Pick", &WinPanel::Pick);
    t.component<Panel>("Panel")
        .field("title", &Panel::title)
        .method("Show", &Panel::Show)
        .method("SetCount", &Panel::SetCount)
        .method("SetName", &Panel::SetName)
        .method("SetScale", &Panel::SetScale)
        .method("SetFlag", &Panel::SetFlag)
        .method("SetWeight", &Panel::SetWeight)
        .method("Grab", &Panel::Grab)
        .method("Hold", &Panel::Hold)
        .method("Peek", &Panel::Peek)
        .method("Fail", &Panel::Fail)
        .method("AddAll", [](Panel& p, const nlohmann::json& args) -> Status {
            // Elements are added as they are checked: [2, 3] adds 5, while [2, "x"] adds 2 and
            // then fails, with the 2 kept. An empty array succeeds and changes nothing.
            for (const auto& a : args) {
                if (!a.is_number_integer()) return Error{"AddAll takes integers"};
                p.count += a.get<int>();
            }
            return {};
        });
    // "label" is a property, so loading goes through setLabel and is counted; the others are
    // written straight to the member.
    t.component<Fader>("Fader")
        .field("switchTime", &Fader::switchTime)
        .field("loop", &Fader::loop)
        .field("count", &Fader::count)
        .field("weight", &Fader::weight)
        .property("label", &Fader::getLabel, &Fader::setLabel)
        .field("mode", &Fader::mode)
        .field("size", &Fader::size)
        .field("offset", &Fader::offset)
        .field("rect", &Fader::rect)
        .field("turn", &Fader::turn)
        .field("tint", &Fader::tint)
        .field("sprite", &Fader::sprite)
        .field("frames", &Fader::frames)
        .field("target", &Fader::target)
        .field("panel", &Fader::panel)
        .field("points", &Fader::points)
        .field("spawn", &Fader::spawn)
        .field("onDone", &Fader::onDone)
        .field("onValue", &Fader::onValue)
        .field("onHit", &Fader::onHit);
}

}  // namespace scene_test
