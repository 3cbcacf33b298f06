/*
 * Feeds a table of malformed controller documents to parseAnimatorController and checks that it
 * refuses them with a message that leads to the mistake. The JSON is parsed first by
 * nlohmann::json, so the inputs are well-formed JSON with wrong content. The name passed as the
 * second argument comes back at the front of the message, followed by the path of the offending
 * element and then the reason.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animator_controller.hpp"

namespace engine {
namespace {

TEST(ControllerFile, MistakesAreNamedWithTheirPlace) {
    // Several inputs hold a second mistake, an empty layers array, which pins the order of the
    // checks: parameters and clips are reported before layers. In the same way the misspelt
    // "layer" is reported as an unknown key and not as missing layers.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"layers": []})", "c.json: layers: a controller needs at least one layer"},
        {R"({"layer": []})", "c.json: layer: unknown key (valid keys: name, parameters, clips, layers)"},
        {R"({"parameters": [{"name": "A", "type": "double"}], "layers": [{"name": "B", "states": [{"name": "S"}]}]})",
         "c.json: parameters[0].type: \"double\" is not a parameter type (valid: float, int, bool, trigger)"},
        {R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "int"}], "layers": []})",
         "c.json: parameters[1].name: a second parameter \"A\""},
        {R"({"layers": [{"name": "B", "states": [{"name": "S"}],
             "transitions": [{"from": "S", "to": "T", "exitTime": 1}]}]})",
         "c.json: layers[0].transitions[0].to: no state \"T\" (states: S)"},
        {R"({"layers": [{"name": "B", "states": [{"name": "S"}, {"name": "T"}], "transitions": [{"from": "S", "to": "T"}]}]})",
         "c.json: layers[0].transitions[0]: a transition needs \"when\" conditions or an \"exitTime\""},
        {R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{"name": "B", "states": [{"name": "S"}],
             "transitions": [{"from": "Any", "to": "S", "when": [{"parameter": "F", "mode": "If"}]}]}]})",
         "c.json: layers[0].transitions[0].when[0].mode: \"If\" does not apply to the float parameter \"F\""},
        {R"({"layers": [{"name": "B", "states": [{"name": "S"}],
             "transitions": [{"from": "Any", "to": "S", "when": [{"parameter": "G", "mode": "If"}]}]}]})",
         "c.json: layers[0].transitions[0].when[0].parameter: no parameter \"G\" (parameters: none)"},
        {R"({"clips": [{"name": "C", "length": 0}], "layers": []})",
         "c.json: clips[0].length: 0 is out of range"},
        {R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 2, "function": "F"}]}], "layers": []})",
         "c.json: clips[0].events[0].time: 2 is out of range"},
        {R"({"clips": [{"name": "C", "events": [{"time": 0, "function": "F", "int": 1, "string": "x"}]}], "layers": []})",
         "c.json: clips[0].events[0]: give at most one of \"int\", \"float\" and \"string\""},
        {R"({"layers": [{"name": "B", "default": "Run", "states": [{"name": "S"}]}]})",
         "c.json: layers[0].default: no state \"Run\" (states: S)"},
        {R"([1, 2])", "c.json: expected an object, got an array"},
    };
    for (const auto& c : cases) {
        auto r = parseAnimatorController(nlohmann::json::parse(c.json), "c.json");
        ASSERT_FALSE(r.ok()) << c.json;
        // rfind with start position 0 can match only at the front, so this is a starts-with test:
        // the parser may add text after the expected message but nothing before it.
        EXPECT_EQ(r.error().message.rfind(c.message, 0), 0u) << r.error().message;
    }
}

}  // namespace
}  // namespace engine
