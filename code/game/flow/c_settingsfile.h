// The last active player's state in "userdata:settings.save": name, progress and settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/c_gameprogress.h"

struct SettingsRecord {
  std::string name;  // may be empty
  GameProgress progress;
  GameSettings settings;
};

// Reads the file into record; false, and record untouched, when there is none or it is too short
// to hold one record (then logged and kept aside as "<path>.corrupt").
bool settings_load(const char* path, SettingsRecord& record);
// Replaces the file; false (logged) when it cannot be written.
bool settings_save(const char* path, const SettingsRecord& record);

std::vector<std::uint8_t> settings_encode(const SettingsRecord& record);
// True only when the bytes are exactly one record; record is filled whenever one was complete.
bool settings_decode(const unsigned char* data, std::size_t size, SettingsRecord& record, bool* complete = nullptr);
