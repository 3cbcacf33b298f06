/*
 * Reads a JSON object of SDK identifiers and publishes them as one process-wide set, or leaves
 * that set empty. Load parses the file and hands the value to LoadJson, which checks the keys
 * first and then the type and text form of the values against one table. Both clear the shared set
 * at the start, and a single assignment after the last check fills it, so a failed load cannot
 * leave old and new identifiers mixed.
 */
#include "ads/policy/ads_ids.hpp"

#include <cctype>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.hpp"

namespace parkour {

namespace {

bool allOf(const std::string& s, const std::function<bool(unsigned char)>& ok) {
    // The bytes go through as unsigned char because std::isdigit and its relatives are undefined
    // for most negative values. An empty text passes, so the callers test the length as well.
    for (unsigned char c : s)
        if (!ok(c)) return false;
    return true;
}

bool unitIdForm(const std::string& s) {
    return s.size() == 16 && allOf(s, [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}
bool sdkKeyForm(const std::string& s) {
    return s.size() == 86 && allOf(s, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}
bool tenjinKeyForm(const std::string& s) {
    return s.size() == 32 && allOf(s, [](unsigned char c) { return std::isdigit(c) || std::isupper(c); });
}

}  // namespace

void AdsIds::Clear() { ids() = Ids{}; }

engine::Status AdsIds::Load(const std::filesystem::path& file) {
    // LoadJson clears too, but it is not reached when the file cannot be read or parsed.
    Clear();
    auto j = engine::readJsonFile(file, file.string(), engine::JsonLimits{1u << 16, 4});
    if (!j) return j.error();
    return LoadJson(j.value(), file.string());
}

engine::Status AdsIds::LoadJson(const nlohmann::json& j, const std::string& display) {
    Clear();
    if (!j.is_object()) return engine::Error{display + ": must be a JSON object of identifiers"};
    struct Entry {
        const char* key;
        std::string Ids::*field;
        bool (*form)(const std::string&);
        const char* formText;
    };
    // A new identifier needs a row here as well as a field in Ids; without the row its key is
    // refused as unknown.
    static const Entry entries[] = {
        {"BannerAdUnitId", &Ids::banner, unitIdForm, "16 lower-case hexadecimal digits"},
        {"MRECBannerAdUnitId", &Ids::mrec, unitIdForm, "16 lower-case hexadecimal digits"},
        {"InterstitialAdUnitId", &Ids::interstitial, unitIdForm, "16 lower-case hexadecimal digits"},
        {"RewardedAdUnitId", &Ids::rewarded, unitIdForm, "16 lower-case hexadecimal digits"},
        {"AppOpenAdUnitId_MAX", &Ids::appOpen, unitIdForm, "16 lower-case hexadecimal digits"},
        {"SDKKey", &Ids::sdkKey, sdkKeyForm, "86 letters, digits, '-' or '_'"},
        {"TenjinKey", &Ids::tenjinKey, tenjinKeyForm, "32 upper-case letters and digits"},
    };
    Ids read;
    // Keys are checked before values, so a misspelt key is an error rather than a format that
    // silently stays off.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const auto& e : entries) known = known || it.key() == e.key;
        if (!known) return engine::Error{display + ": unknown key \"" + it.key() + "\""};
    }
    for (const auto& e : entries) {
        if (!j.contains(e.key)) continue;  // absent: the format stays off
        const auto& v = j.at(e.key);
        // The value itself is never quoted in a message: it may be a key.
        if (!v.is_string()) return engine::Error{display + ": \"" + e.key + "\" must be a string"};
        std::string s = v.get<std::string>();
        if (!s.empty() && !e.form(s))
            return engine::Error{display + ": \"" + e.key + "\" must be empty or " + e.formText};
        read.*(e.field) = std::move(s);
    }
    ids() = std::move(read);
    return {};
}

}  // namespace parkour
