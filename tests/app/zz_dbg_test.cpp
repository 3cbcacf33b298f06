/*
 * Runs two small scenarios and prints the second one's journal and error text to be read by eye.
 */
#include "run_fixture.hpp"
namespace app_test {
TEST_F(HeadlessRunTest, Dbg) {
    auto r = run(R"({"steps": [{"quit": true}, {"run_until": {"scene": "Never"}, "timeout": 1}]})");
    auto game = run(R"({"steps": [{"call": {"component": "Probe", "method": "Quit"}}, {"run": 1},
                                  {"click": "Canvas/Nope"}]})");
    for (auto& l : game.outcome.journal) std::cout << l.dump() << "\n";
    std::cout << game.err;
}
}
