#pragma once
// Saved values as the journal shows them: ints as ints, floats as the float
// that was set (0.7, not 0.699999988), strings as strings.

#include <string_view>

#include "engine/core/journal.hpp"
#include "engine/storage/prefs_store.hpp"

namespace parkour::app {

engine::ojson prefsValueJson(const engine::PrefsValue& value);
// The key's value; null when absent.
engine::ojson prefsValueJson(const engine::PrefsStore& prefs, std::string_view key);
// Every key and its value, sorted by key.
engine::ojson prefsSnapshot(const engine::PrefsStore& prefs);

}  // namespace parkour::app
