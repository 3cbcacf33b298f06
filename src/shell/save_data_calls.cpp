// SaveData's operations as static calls, so a QA scenario can set up a
// player's saved state through the same code the game uses.

#include "engine/scene/static_calls.hpp"
#include "shell/register_shell.hpp"
#include "shell/save_data.hpp"

namespace parkour {

namespace {

using A = engine::StaticArg;
using engine::StaticCalls;
using nlohmann::json;

// The parameter type void (*)(int) picks the setter out of each overloaded pair, since
// &SaveData::Coins alone also names the getter.
void addIntSetter(StaticCalls& calls, const char* name, void (*set)(int)) {
    calls.add("SaveData", {name, {A::Int}, [set](const json& a) { set(a[0].get<int>()); }});
}

}  // namespace

// Scenario calls go through the setters themselves, so their effects hold here too: Coins is
// clamped, and SelectedCharacter and SaveIntList save at once while the others wait for a later
// flush.
void registerShellCalls(StaticCalls& calls) {
    addIntSetter(calls, "SelectedCharacter", &SaveData::SelectedCharacter);
    addIntSetter(calls, "speedAddition", &SaveData::speedAddition);
    addIntSetter(calls, "healthAddition", &SaveData::healthAddition);
    addIntSetter(calls, "Coins", &SaveData::Coins);
    addIntSetter(calls, "SelectedHat", &SaveData::SelectedHat);
    addIntSetter(calls, "SelectedBag", &SaveData::SelectedBag);
    addIntSetter(calls, "SelectedShoes", &SaveData::SelectedShoes);
    addIntSetter(calls, "SelectedPet", &SaveData::SelectedPet);
    addIntSetter(calls, "Level", &SaveData::Level);
    addIntSetter(calls, "SelectedCountry", &SaveData::SelectedCountry);
    // The bool setters do not match addIntSetter's pointer type, so they get lambdas of their own.
    calls.add("SaveData", {"Music", {A::Bool}, [](const json& a) { SaveData::Music(a[0].get<bool>()); }});
    calls.add("SaveData", {"Sound", {A::Bool}, [](const json& a) { SaveData::Sound(a[0].get<bool>()); }});
    calls.add("SaveData",
              {"PlayerName", {A::String}, [](const json& a) { SaveData::PlayerName(a[0].get<std::string>()); }});
    // The argument is the bare ID: "7" is stored as "ID: 7".
    calls.add("SaveData", {"PlayerID", {A::String}, [](const json& a) { SaveData::PlayerID(a[0].get<std::string>()); }});
    // Arguments are read by position, so the type list and the indexes in the lambda have to
    // change together.
    calls.add("SaveData", {"SetOwned", {A::String, A::Bool},
                           [](const json& a) { SaveData::SetOwned(a[0].get<std::string>(), a[1].get<bool>()); }});
    calls.add("SaveData", {"SaveIntList", {A::String, A::IntList}, [](const json& a) {
                               SaveData::SaveIntList(a[0].get<std::string>(), a[1].get<std::vector<std::int32_t>>());
                           }});
    // Writes any integer key as given; setting "Coins" this way skips the clamp.
    calls.add("SaveData", {"SetValue", {A::String, A::Int},
                           [](const json& a) { SaveData::SetValue(a[0].get<std::string>(), a[1].get<int>()); }});
}

}  // namespace parkour
