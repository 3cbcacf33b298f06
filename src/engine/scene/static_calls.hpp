#pragma once
// Operations of the game's static classes (SaveData, the ads facade) that a
// scenario may `call` by name, as it calls component methods: {"call":
// {"component": "SaveData", "method": "Coins", "args": [500]}}. They belong
// to no object. Each game folder adds its own in its register file, beside
// its component types.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace engine {

// One argument's kind as the listing shows it.
enum class StaticArg { Int, Bool, String, IntList };
std::string_view staticArgName(StaticArg a);  // "int", "bool", "string", "list of int"

struct StaticMethod {
    std::string name;
    std::vector<StaticArg> params;
    // `args` has been checked against `params`.
    std::function<void(const nlohmann::json& args)> call;
};

class StaticCalls {
public:
    void add(const std::string& type, StaticMethod method);
    bool hasType(std::string_view type) const;
    const StaticMethod* find(std::string_view type, std::string_view method) const;
    // Method names of a type, in registration order.
    std::vector<std::string> methodNames(std::string_view type) const;
    const std::map<std::string, std::vector<StaticMethod>, std::less<>>& all() const { return types_; }

    // Whether `args` fit the method; the error names the argument.
    Status checkArgs(const StaticMethod& m, std::string_view type, const nlohmann::json& args) const;
    // Checks the arguments against the method's and calls it.
    Status invoke(std::string_view type, std::string_view method, const nlohmann::json& args) const;

private:
    std::map<std::string, std::vector<StaticMethod>, std::less<>> types_;
};

}  // namespace engine
