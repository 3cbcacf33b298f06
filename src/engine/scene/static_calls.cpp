/*
 * Looks up a registered method by type and method name, checks JSON arguments against its declared
 * kinds, then runs it. Everything reads the one table that add() fills, so registration has to
 * come before lookups. invoke() goes through find() and checkArgs() and returns their error before
 * the bound function runs, so a refused call has no effect.
 */
#include "engine/scene/static_calls.hpp"

#include <limits>


namespace engine {

using nlohmann::json;

std::string_view staticArgName(StaticArg a) {
    switch (a) {
        case StaticArg::Int: return "int";
        case StaticArg::Bool: return "bool";
        case StaticArg::String: return "string";
        case StaticArg::IntList: return "list of int";
    }
    return "?";
}

namespace {

bool isInt(const json& j) {
    if (!j.is_number_integer()) return false;
    // Compared as unsigned 64-bit: a cast to a signed type first could turn a huge value negative.
    // 2147483647 passes, 3000000000 does not.
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    const auto v = j.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool fits(StaticArg a, const json& j) {
    switch (a) {
        case StaticArg::Int: return isInt(j);
        case StaticArg::Bool: return j.is_boolean();
        case StaticArg::String: return j.is_string();
        case StaticArg::IntList:
            // An empty array fits; one element that is not an int refuses the whole list.
            if (!j.is_array()) return false;
            for (const auto& e : j)
                if (!isInt(e)) return false;
            return true;
    }
    return false;
}

}  // namespace

void StaticCalls::add(const std::string& type, StaticMethod method) { types_[type].push_back(std::move(method)); }

bool StaticCalls::hasType(std::string_view type) const { return types_.find(type) != types_.end(); }

// The first match wins when a name was added twice. The pointer leads into the type's vector, so a
// later add() to that type may invalidate it.
const StaticMethod* StaticCalls::find(std::string_view type, std::string_view method) const {
    auto it = types_.find(type);
    if (it == types_.end()) return nullptr;
    for (const auto& m : it->second)
        if (m.name == method) return &m;
    return nullptr;
}

std::vector<std::string> StaticCalls::methodNames(std::string_view type) const {
    std::vector<std::string> out;
    if (auto it = types_.find(type); it != types_.end())
        for (const auto& m : it->second) out.push_back(m.name);
    return out;
}

Status StaticCalls::checkArgs(const StaticMethod& method, std::string_view type, const json& args) const {
    const StaticMethod* m = &method;
    // Anything but an array, null included, counts as no arguments, which suits a method without
    // parameters.
    const std::size_t given = args.is_array() ? args.size() : 0;
    if (given != m->params.size())
        return Error{std::string(type) + "." + m->name + " takes " + std::to_string(m->params.size()) +
                             " argument(s), not " + std::to_string(given)};
    // The counts are equal here, so one index serves both lists; the message counts from 1.
    for (std::size_t i = 0; i < given; ++i)
        if (!fits(m->params[i], args[i]))
            return Error{"argument " + std::to_string(i + 1) + " of " + std::string(type) + "." + m->name +
                                 " must be " + std::string(staticArgName(m->params[i])) + ", not " + args[i].dump()};
    return {};
}

Status StaticCalls::invoke(std::string_view type, std::string_view method, const json& args) const {
    const StaticMethod* m = find(type, method);
    if (!m) return Error{std::string(type) + " has no method \"" + std::string(method) + "\""};
    if (engine::Status s = checkArgs(*m, type, args); !s) return s;
    // The function gets the JSON as passed in, so one without parameters may see null instead of
    // an array.
    m->call(args);
    return {};
}

}  // namespace engine
