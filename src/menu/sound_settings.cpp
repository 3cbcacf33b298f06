/*
 * Keeps both sound switches in the current world's preferences, with one shared reader and one
 * shared writer behind the four accessors.
 */
#include "menu/sound_settings.hpp"

#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace {

// A stored 2 (or anything but 1) reads as off.
bool readSwitch(const char* key) {
    auto* w = engine::World::current();
    // With no current world a switch reads as on, the same answer as the default of 1 for an
    // absent key.
    return !w || w->prefs().getInt(key, 1) == 1;
}

void writeSwitch(const char* key, bool on) {
    if (auto* w = engine::World::current()) w->prefs().setInt(key, on ? 1 : 0);
}

}  // namespace

bool SoundSettings::IsSfxOn() { return readSwitch("IsSfxOn"); }
void SoundSettings::IsSfxOn(bool on) { writeSwitch("IsSfxOn", on); }
bool SoundSettings::IsMusicOn() { return readSwitch("IsMusicOn"); }
void SoundSettings::IsMusicOn(bool on) { writeSwitch("IsMusicOn", on); }

}  // namespace parkour
