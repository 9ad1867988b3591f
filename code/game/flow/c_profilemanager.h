// The list of player profiles and its file "userdata:profiles.save".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/c_gameprogress.h"

class aGUI;

struct Profile {
  std::string name;
  GameProgress progress;
  GameSettings settings;
};

class CProfileManager {
 public:
  // Clears the list and reads the file; false (list empty) when there is no such file. A damaged
  // file is read up to its last complete profile, logged and kept aside as "<path>.corrupt".
  bool Load(const char* path);
  // Replaces the file with the whole list; false (logged) when it cannot be written.
  bool Save(const char* path) const;

  // Moves the cursor to the first profile of exactly that name.
  bool Find(const char* name);
  // False when the name exists; otherwise appends it with zero progress and default settings.
  bool Add(const char* name);
  bool Remove(const char* name);
  // Both leave everything alone for a name no profile has.
  void GetData(const char* name, GameProgress& progress, GameSettings& settings);
  void SetData(const char* name, const GameProgress& progress, const GameSettings& settings);
  bool IsEmpty() const { return m_profiles.empty(); }

  // Fills the window's list box with the profile names and selects the first row.
  void FillList(aGUI* window, const char* listName, const char* fontName, std::uint32_t colour, float scale) const;

  const std::vector<Profile>& GetProfiles() const { return m_profiles; }
  // Index of the last profile found; -1 before any.
  int GetCursor() const { return m_cursor; }

  // The file's bytes for a list, and the list for a file's bytes. Decode appends every complete
  // profile (a name seen before is skipped) and is true only when the bytes were exactly a whole
  // file.
  static std::vector<std::uint8_t> Encode(const std::vector<Profile>& profiles);
  static bool Decode(const unsigned char* data, std::size_t size, std::vector<Profile>& out);

 private:
  int indexOf(const char* name) const;

  std::vector<Profile> m_profiles;
  int m_cursor = -1;
};
