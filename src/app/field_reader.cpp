/*
 * Checks single JSON values of a scenario and words the errors. A FieldReader carries the place,
 * built by forStep, and its methods return either the checked value or a fail() result, so callers
 * can pass errors straight up.
 */
#include "app/field_reader.hpp"

#include <cmath>

#include "app/json_text.hpp"
#include "engine/core/file_name.hpp"

namespace parkour::app {

using nlohmann::json;

// A name from a scenario can hold any character JSON spells ("\u0000", "\n",
// an escape): shown as \u00XX so the message stays one line of plain text.
std::string inQuotes(std::string_view s) { return "\"" + engine::printableFileName(s) + "\""; }

std::string quotedList(std::span<const std::string_view> names) {
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + inQuotes(n);
    return list;
}

// The span points into the list's own array, which lives until this call returns; the result is a
// new string.
std::string quotedList(std::initializer_list<std::string_view> names) {
    return quotedList(std::span<const std::string_view>(names.begin(), names.size()));
}

FieldReader FieldReader::forStep(const std::string& file, std::size_t index, std::string_view kind) {
    return forStep(file, std::to_string(index), kind);
}

// With file a.json, label 3, kind expect and an empty more, the place reads a.json: step 3
// ("expect").
FieldReader FieldReader::forStep(const std::string& file, std::string_view label, std::string_view kind,
                                 std::string_view more) {
    return FieldReader(file + ": step " + std::string(label) + " (" + inQuotes(kind) + std::string(more) + ")");
}

engine::Result<double> FieldReader::seconds(const json& j, const std::string& field, double max) const {
    if (!j.is_number()) return fail(inQuotes(field) + " must be a number of seconds, not " + j.type_name());
    double v = j.get<double>();
    // NaN has to be caught here, since it compares false both with 0 and with max and would pass
    // the tests below.
    if (!std::isfinite(v)) return fail(inQuotes(field) + " must be a finite number of seconds");
    if (v < 0) return fail(inQuotes(field) + " must not be negative (got " + numberText(v) + ")");
    // A value equal to max is accepted.
    if (v > max)
        return fail(inQuotes(field) + " is " + numberText(v) + " s, more than the " + numberText(max) +
                    " s a step may take");
    return v;
}

engine::Result<std::string> FieldReader::text(const json& j, const std::string& field, bool allowEmpty) const {
    if (!j.is_string()) return fail(inQuotes(field) + " must be a string, not " + j.type_name());
    std::string s = j.get<std::string>();
    if (s.empty() && !allowEmpty) return fail(inQuotes(field) + " must not be empty");
    return s;
}

// The value must be an object, as key() throws on array elements and plain values. The first
// unknown key ends the check, so one error is reported at a time.
engine::Status FieldReader::onlyKeys(const json& o, std::span<const std::string_view> allowed,
                                     const std::string& inside) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || a == it.key();
        if (!known)
            return fail("unknown key " + inQuotes(it.key()) + (inside.empty() ? "" : " in " + inQuotes(inside)) +
                        " (known: " + quotedList(allowed) + ")");
    }
    return {};
}

}  // namespace parkour::app
