/*
 * Sends a condition to the holds or seen function of its table entry, and compares JSON values for
 * those functions. The c.type pointer must be set, as readCondition does.
 */
#include "app/condition_check.hpp"

namespace parkour::app {

namespace {

template <class A, class B>
bool sameJson(const A& expected, const B& actual) {
    // 0.7 and 0.699999988 differ as doubles but become the same float, so they match.
    if (expected.is_number() && actual.is_number()) {
        const double e = expected.template get<double>(), a = actual.template get<double>();
        return e == a || static_cast<float>(e) == static_cast<float>(a);
    }
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!sameJson(expected[i], actual[i])) return false;
        return true;
    }
    if (expected.is_object() && actual.is_object()) {
        if (expected.size() != actual.size()) return false;
        // Sizes are equal here, so finding each expected key is enough; key order does not matter.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            auto other = actual.find(it.key());
            if (other == actual.end() || !sameJson(it.value(), *other)) return false;
        }
        return true;
    }
    // The number 5 dumps as 5 and the string as "5", so they differ.
    return expected.dump() == actual.dump();
}

}  // namespace

bool valuesEqual(const nlohmann::json& expected, const engine::ojson& actual) { return sameJson(expected, actual); }

bool conditionHolds(RunContext& ctx, const Condition& c) { return c.type->holds(ctx, c); }

std::string conditionSeen(RunContext& ctx, const Condition& c) { return c.type->seen(ctx, c); }

}  // namespace parkour::app
