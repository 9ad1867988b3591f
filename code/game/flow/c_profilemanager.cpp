// Player profiles: the list, its look-ups and its packed file.
#include "game/flow/c_profilemanager.h"

#include <cstdlib>

#include "game/flow/c_savedata.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/a_guitypes.h"
#include "tessel/shell/a_log.h"

namespace {
// Holds the player profiles in m_profiles and remembers the last one looked up in m_cursor. Names
// act as keys: Add and Decode both refuse a second profile of the same name, and the other
// operations locate theirs through indexOf. Load and Save move the whole list between memory and
// file by way of Decode and Encode. Changes made by Add, Remove or SetData stay in memory until
// Save is called.
const char* orEmpty(const char* s) { return s ? s : ""; }
constexpr std::size_t kMaxCount = 0xFFFF;  // the count field's limit
}  // namespace

std::vector<std::uint8_t> CProfileManager::Encode(const std::vector<Profile>& profiles) {
  const std::size_t count = profiles.size() < kMaxCount ? profiles.size() : kMaxCount;
  CSaveWriter w;
  w.U16(static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    // Settings are written before progress, the reverse of their order in Profile. Decode reads in
    // this same order, so the two must change together.
    w.Text(profiles[i].name);
    w.Settings(profiles[i].settings);
    w.Progress(profiles[i].progress);
  }
  return w.Bytes();
}

bool CProfileManager::Decode(const unsigned char* data, std::size_t size, std::vector<Profile>& out) {
  CSaveReader r(data, size);
  std::uint16_t count = 0;
  if (!r.U16(count)) return false;
  bool whole = true;
  for (unsigned i = 0; i < count; ++i) {
    Profile p;
    // A repeated profile is still read in full before it is skipped, which leaves the reader at
    // the start of the next one.
    if (!r.Text(p.name) || !r.Settings(p.settings) || !r.Progress(p.progress)) return false;
    bool seen = false;
    // The first profile of a name wins. For names A, B, A the result is two profiles and a return
    // of false, so Load keeps the file aside.
    for (const Profile& q : out) seen = seen || q.name == p.name;
    if (seen) {
      whole = false;  // names are unique; our writer never makes such a file
      continue;
    }
    out.push_back(std::move(p));
  }
  return whole && r.Left() == 0;
}

bool CProfileManager::Load(const char* path) {
  m_profiles.clear();
  m_cursor = -1;
  if (!file_exists(path)) return false;
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(path, &size);
  if (!data) return false;  // an empty file: nothing to keep
  const bool whole = Decode(data, size, m_profiles);
  if (!whole) {
    writeLog("CProfileManager. File %s is damaged: %u profiles read", path, static_cast<unsigned>(m_profiles.size()));
    save_keepAside("CProfileManager", path, data, size);
  }
  std::free(data);
  return true;
}

bool CProfileManager::Save(const char* path) const {
  // Encode does the actual cutting; this only reports it. The surplus profiles stay in memory, and
  // Save can still return true.
  if (m_profiles.size() > kMaxCount) writeLog("CProfileManager. Only %u profiles saved", unsigned(kMaxCount));
  const std::vector<std::uint8_t> bytes = Encode(m_profiles);
  if (file_writeFull(path, bytes.data(), static_cast<unsigned>(bytes.size()))) return true;
  writeLog("CProfileManager. Cannot write %s", path);
  return false;
}

int CProfileManager::indexOf(const char* name) const {
  // A null name is looked up as the empty string, matching how Add stores it.
  const std::string wanted = orEmpty(name);
  for (std::size_t i = 0; i < m_profiles.size(); ++i)
    if (m_profiles[i].name == wanted) return static_cast<int>(i);
  return -1;
}

bool CProfileManager::Find(const char* name) {
  const int i = indexOf(name);
  if (i < 0) return false;
  m_cursor = i;
  return true;
}

bool CProfileManager::Add(const char* name) {
  if (indexOf(name) >= 0) return false;
  // The initialisers follow the member order of Profile: name, progress, settings.
  m_profiles.push_back(Profile{orEmpty(name), GameProgress{}, GameSettings{}});
  return true;
}

bool CProfileManager::Remove(const char* name) {
  const int i = indexOf(name);
  if (i < 0) return false;
  m_profiles.erase(m_profiles.begin() + i);
  // Pulls the cursor back inside the shortened list: with three profiles and the cursor at 2,
  // removing one moves it to 1. Removing the only profile gives -1, the same as before any
  // look-up.
  if (m_cursor >= static_cast<int>(m_profiles.size())) m_cursor = static_cast<int>(m_profiles.size()) - 1;
  return true;
}

void CProfileManager::GetData(const char* name, GameProgress& progress, GameSettings& settings) {
  // Going through Find means that reading or writing a profile's data also moves the cursor to it.
  // An unknown name leaves the cursor where it was.
  if (!Find(name)) return;
  progress = m_profiles[static_cast<std::size_t>(m_cursor)].progress;
  settings = m_profiles[static_cast<std::size_t>(m_cursor)].settings;
}

void CProfileManager::SetData(const char* name, const GameProgress& progress, const GameSettings& settings) {
  if (!Find(name)) return;
  m_profiles[static_cast<std::size_t>(m_cursor)].progress = progress;
  m_profiles[static_cast<std::size_t>(m_cursor)].settings = settings;
}

void CProfileManager::FillList(aGUI* window, const char* listName, const char* fontName, std::uint32_t colour,
                               float scale) const {
  const std::uint16_t list = window ? window->findControl(orEmpty(listName)) : kGuiNoIndex;
  if (list == kGuiNoIndex) {
    writeLog("CProfileManager. ListBox '%s' not found", orEmpty(listName));
    return;
  }
  const std::uint16_t font = aGUI::findFont(orEmpty(fontName));
  if (font == kGuiNoIndex) {
    writeLog("CProfileManager. Font '%s' not found", orEmpty(fontName));
    return;
  }
  // The list is cleared only after both the control and the font are found, so a failed look-up
  // leaves the old rows in place. Rows then follow m_profiles order.
  window->listClear(list);
  for (const Profile& p : m_profiles) window->listAddRow(list, p.name.c_str(), font, colour, false, true, scale);
  window->listSelectRow(list, 0);
}
