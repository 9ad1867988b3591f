// The built data directory checked the way the game will read it: every name of the manifest
// is there, the windows load without a single complaint, the configuration files refer only to
// things that exist, the particle systems emit, texts fit their boxes, and every window is drawn
// into a review picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/config/c_config.h"
#include "support/test_support.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/files/a_optionsfile.h"
#include "tessel/files/a_stringlist.h"
#include "tessel/graphics/a_cacheserver.h"
#include "tessel/graphics/a_font.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/a_guiinput.h"
#include "tessel/gui/a_textinput.h"
#include "tessel/platform/a_audiodevice.h"
#include "tessel/platform/a_renderdevice.h"
#include "tessel/platform/null/a_nullaudiodevice.h"
#include "tessel/platform/sdl/a_sdlplatform.h"
#include "tessel/shell/a_entry.h"

namespace fs = std::filesystem;

namespace {

// The path ends in a slash, so file names are simply appended to it. The same directory is
// assigned to the file server as "gamedata", so kData + "gui/x" and "gamedata:gui/x" reach one
// file: the first through the standard library, the second through the engine.
const std::string kData = std::string(KORVANE_DATA_DIR) + "/";

// The sizes are unsigned and nothing is range-checked: a width of -1 would become 65535. Callers
// pass plain ints and leave the narrowing to these casts.
Rect16 rect16(int x, int y, int w, int h) {
  Rect16 r;
  r.x = static_cast<std::int16_t>(x);
  r.y = static_cast<std::int16_t>(y);
  r.width = static_cast<std::uint16_t>(w);
  r.height = static_cast<std::uint16_t>(h);
  return r;
}

// Trailing carriage returns and spaces are cut before the test for emptiness, so no returned line
// is empty and callers may look at line[0] directly. Leading blanks stay. A file that cannot be
// opened gives an empty list rather than an error, which is why some tests also demand a minimum
// count.
std::vector<std::string> linesOf(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// Reading with >> skips leading blanks, so "  Hero.png 4 2" gives "Hero.png". A line of blanks
// alone gives an empty string.
std::string firstWord(const std::string& line) {
  std::istringstream s(line);
  std::string w;
  s >> w;
  return w;
}

// An image list as the game sees it: art's assembled file when it exists, otherwise every
// helper's fragment of it.
std::vector<std::string> imageList(const std::string& list) {
  const std::string assembled = kData + "images/" + list + ".txt";
  // The assembled file wins outright: once it exists, the fragments in parts are not read at all.
  if (fs::exists(assembled)) return linesOf(assembled);
  std::vector<std::string> out;
  if (fs::exists(kData + "parts"))
    for (const auto& e : fs::directory_iterator(kData + "parts")) {
      const std::string name = e.path().filename().string();
      // A match at position 0 is a prefix test. With the dot at its end, the list "properties"
      // takes "images-properties.art.txt" but not "images-properties2.txt". Directory order is
      // unspecified, so nothing may depend on the order in which fragments are joined.
      if (name.rfind("images-" + list + ".", 0) == 0)
        for (auto& l : linesOf(e.path().string())) out.push_back(l);
    }
  return out;
}

// Which helpers' data is in this build: art's image lines, audio's sound list.
bool ownerPresent(const std::string& owner) {
  // Either sign of the pictures is enough: the fragment of the image list or one known picture. An
  // owner other than these two counts as present, so its manifest names are checked and not
  // skipped.
  if (owner == "art") return fs::exists(kData + "parts/images-properties.art.txt") || fs::exists(kData + "images/Hero.png");
  if (owner == "audio") return fs::exists(kData + "sounds/properties.txt");
  return true;
}

// "Walk.Hard" becomes "Walk", which lets the variants for the difficulties fall together under one
// name. At most one suffix is removed, and because the size test is strict, a key that is nothing
// but ".Easy" stays as it is.
std::string stripSuffix(const std::string& key) {
  for (const char* s : {".Easy", ".Medium", ".Hard"}) {
    const std::string suffix = s;
    if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
      return key.substr(0, key.size() - suffix.size());
  }
  return key;
}

// One configuration file read with the engine's reader: section name → keys in file order.
struct Ini {
  // A vector keeps the order of the file, which a map would lose. The check of the enemy defaults
  // depends on that order.
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
  bool has(const std::string& s) const {
    return std::any_of(sections.begin(), sections.end(), [&](auto& p) { return p.first == s; });
  }
  // The pointer leads into this object, so the Ini must be held in a variable for as long as the
  // keys are used. The first section of that name is taken, and a missing one gives null, which
  // callers have to test for.
  const std::vector<std::pair<std::string, std::string>>* keys(const std::string& s) const {
    for (auto& p : sections)
      if (p.first == s) return &p.second;
    return nullptr;
  }
  // A missing section, a missing key and an empty value all come back as an empty string. Where
  // the difference matters, as for the "key" lines of the manifest, keys() is searched instead.
  std::string value(const std::string& s, const std::string& k) const {
    if (auto* ks = keys(s))
      for (auto& kv : *ks)
        if (kv.first == k) return kv.second;
    return {};
  }
};

// The reader is a cursor: firstKey and nextKey walk the section on which firstSection or
// nextSection has stopped. The keys of a section therefore have to be collected before moving on
// to the next one.
Ini readIni(const std::string& path) {
  Ini ini;
  aOptionsFile f(path.c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    // The section is entered before its keys are read, so one without keys is still found by
    // has().
    ini.sections.push_back({f.getSectionName(), {}});
    for (bool k = f.firstKey(); k && !f.isKeysEnd(); k = f.nextKey())
      ini.sections.back().second.push_back({f.getKeyName(), f.getKeyValue()});
  }
  return ini;
}

// Commas and blanks both separate, and runs of them count as one: "a, b,,c" gives a, b and c,
// without empty entries.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ',' || c == ' ') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last word has no separator after it and would be lost without this.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The engine's servers over the built data: files, locale, graphics on the SDL software
// renderer (so windows can be drawn for review), images, and sounds when audio's data is there.
class BuiltData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The servers are built once and shared by the tests of this suite through the static
    // pointers. The platform comes first, since the graphics server needs its devices; files come
    // before the locale, pictures and sounds, which are read through "gamedata:" paths.
    s_sdl = new aSdlPlatform();
    s_install = new aPlatformInstall(s_sdl->parts());
    platform_setAudioDevice(&s_audio);
    s_files = new aFileServer();
    s_files->assign("gamedata", kData.c_str());
    s_locale = new aLocaleServer();
    s_locale->load("gamedata:gui/locale/default.txt");
    // The size of 800 by 600 is repeated in the drawing tests, which index the pixels as y * 800 +
    // x and write pictures of that size.
    s_graphics = new aGraphServer(800, 600, false, true);
    // Pictures kept as colour and mask are merged first, as at the game's first start.
    if (fs::exists(kData + "images/cache.txt")) {
      aCacheServer cache;
      cache.readList("gamedata:images/cache.txt", "gamedata:images");
      EXPECT_TRUE(cache.process());
    }
    // Every picture of the image lists, loaded through one list of all of them.
    s_lists = new test::TempDir();
    std::string props, all;
    for (auto& l : imageList("properties")) {
      props += l + "\n";
      std::string file = firstWord(l);
      // "Hero.png 4 2" puts the whole line into the properties but only "Hero" into the list to
      // load. Only the last dot counts, and a name without a dot is kept whole, because rfind then
      // gives npos.
      all += file.substr(0, file.rfind('.')) + "\n";
    }
    test::writeFile(s_lists->file("properties.txt"), props);
    test::writeFile(s_lists->file("all.txt"), all);
    std::string listDir = s_lists->path();
    // The last character is dropped so that the directory is passed without a closing slash, in
    // the same form as "gamedata:images".
    listDir.pop_back();
    s_images = new aImageManager("gamedata:images", s_lists->file("properties.txt").c_str(), listDir.c_str());
    s_images->loadList("all.txt");
    // Without the sound data s_sounds stays null, and window() hands that null on to the windows
    // it builds.
    if (ownerPresent("audio")) {
      s_sounds = new aSoundManager("gamedata:sounds", "gamedata:sounds/properties.txt", "gamedata:sounds");
      s_sounds->loadList("load.txt");
    }
  }
  static void TearDownTestSuite() {
    // Things are taken down in the reverse of the order in which they were built, so the managers
    // go while the servers and the platform beneath them still exist. Deleting s_sounds does
    // nothing when no sounds were loaded.
    delete s_sounds;
    delete s_images;
    delete s_lists;
    delete s_graphics;
    delete s_locale;
    delete s_files;
    s_sounds = nullptr;
    // The audio device is a static object and not owned by a pointer, so it is only detached here
    // and not deleted.
    platform_setAudioDevice(nullptr);
    delete s_install;
    delete s_sdl;
    s_install = nullptr;
    s_sdl = nullptr;
  }

  // Each call loads the window anew and gives it to the caller, so texts, rows and scales changed
  // on one do not show in the next. The pictures and sounds come from the shared managers.
  static std::unique_ptr<aGUI> window(const std::string& name) {
    const std::string path = "gamedata:gui/" + name + ".gui";
    return std::make_unique<aGUI>(path.c_str(), s_images, s_sounds);
  }

  // The log lines that only say another helper's data is not in this build.
  static std::vector<std::string> complaints(const test::LogCapture& log) {
    std::vector<std::string> out;
    for (auto& l : log.lines()) {
      // The filter goes by the wording of the log line. If the engine's message changes, lines
      // about absent pictures count as complaints in a build without art.
      if (!ownerPresent("art") && l.find("Cannot find image") != std::string::npos) continue;
      out.push_back(l);
    }
    return out;
  }

  static inline aSdlPlatform* s_sdl = nullptr;
  static inline aPlatformInstall* s_install = nullptr;
  // Held as an object rather than a pointer, so the device is there before the suite is set up and
  // outlives the sound manager that uses it.
  static inline aNullAudioDevice s_audio;
  static inline aFileServer* s_files = nullptr;
  static inline aLocaleServer* s_locale = nullptr;
  static inline aGraphServer* s_graphics = nullptr;
  static inline test::TempDir* s_lists = nullptr;
  static inline aImageManager* s_images = nullptr;
  static inline aSoundManager* s_sounds = nullptr;
};

std::vector<std::string> windowNames() {
  // Names are returned without their extension, "Help" for Help.gui, and sorted, because a
  // directory is listed in no fixed order and the reports should read the same from run to run. A
  // missing gui directory throws instead of giving an empty list.
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(kData + "gui"))
    if (e.path().extension() == ".gui") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The lines of this list carry file names, so the extension is cut before comparing: "Hero.png"
// answers to "Hero". The list is read again at each call.
bool inProperties(const std::string& image) {
  for (auto& l : imageList("properties")) {
    const std::string file = firstWord(l);
    if (file.substr(0, file.rfind('.')) == image) return true;
  }
  return false;
}

// Unlike inProperties this compares the first word as it stands, so it suits lists that hold bare
// picture names, such as "preload".
bool inList(const std::string& list, const std::string& image) {
  for (auto& l : imageList(list))
    if (firstWord(l) == image) return true;
  return false;
}

// This reads the list of files and not the sound manager, so it needs no loaded sounds. Without
// the list it returns false, and callers therefore ask ownerPresent("audio") first.
bool soundExists(const std::string& name) {
  for (auto& l : linesOf(kData + "sounds/properties.txt")) {
    const std::string file = firstWord(l);
    if (file.substr(0, file.rfind('.')) == name) return true;
  }
  return false;
}

// Every name of a config table the way CConfig builds it.
struct ConfigNames {
  // Sets, because the variants of one name for several difficulties collapse into a single entry,
  // and because the letters of the bonus word are added to three of them.
  std::set<std::string> anims, animSets, offsets, particles, bonuses;
};

// Animations come from [Standart] and sets from [Extended], both without their difficulty suffix.
// Offsets and particle systems are taken under their full key. A section missing from its file
// leaves its set empty, so later lookups in it fail by name.
ConfigNames configNames() {
  ConfigNames n;
  const Ini anim = readIni(kData + "config/anim.ini");
  if (auto* ks = anim.keys("Standart"))
    for (auto& kv : *ks) n.anims.insert(stripSuffix(kv.first));
  if (auto* ks = anim.keys("Extended"))
    for (auto& kv : *ks) n.animSets.insert(stripSuffix(kv.first));
  if (auto* ks = anim.keys("Offset"))
    for (auto& kv : *ks) n.offsets.insert(kv.first);
  const Ini bonus = readIni(kData + "config/bonus.ini");
  for (auto& [section, keys] : bonus.sections) {
    // The section "a-z" is a template and not a bonus itself. Each character of its Letters value
    // yields a bonus of its own, together with an animation and an offset of the same name.
    if (section != "a-z") {
      n.bonuses.insert(section);
      continue;
    }
    for (char c : bonus.value("a-z", "Letters")) {
      // Setting bit 0x20 makes an ASCII capital small: 'K' is 0x4B and becomes 0x6B, 'k'. Small
      // letters are unchanged. The trick holds for letters only.
      const std::string letter(1, static_cast<char>(c | 0x20));
      n.anims.insert(letter);
      n.offsets.insert(letter);
      n.bonuses.insert(letter);
    }
  }
  const Ini particles = readIni(kData + "config/particles.ini");
  if (auto* ks = particles.keys("Particles"))
    for (auto& kv : *ks) n.particles.insert(kv.first);
  return n;
}

// Each line of the manifest reads "kind name owner", and the kind decides where the name is looked
// up. A name that fails is reported with its line and the loop goes on, except at the two ASSERTs,
// which end the test.
TEST_F(BuiltData, EveryManifestNameExists) {
  const ConfigNames names = configNames();
  const Ini skin = readIni(kData + "gui/skin.inc");
  // Many lines name parts of the same window, so each window is loaded once, at the first line
  // that needs it, and kept here.
  std::map<std::string, std::unique_ptr<aGUI>> windows;
  std::set<std::string> skippedOwners;
  int checked = 0;
  for (const std::string& line : linesOf(KORVANE_MANIFEST)) {
    if (line[0] == '#') continue;
    std::istringstream s(line);
    std::string kind, name, owner;
    s >> kind >> name >> owner;
    ASSERT_FALSE(owner.empty()) << "manifest line without an owner: " << line;
    // Skipped before the count is raised, so names of absent data do not help to reach the minimum
    // at the end.
    if (!ownerPresent(owner)) {
      skippedOwners.insert(owner);
      continue;
    }
    ++checked;
    const auto slash = name.find('/');
    // The name is split at its first slash: "Options/Sound" gives the head "Options" and the tail
    // "Sound". Without a slash the head is the whole name and the tail is empty.
    const std::string head = name.substr(0, slash), tail = slash == std::string::npos ? "" : name.substr(slash + 1);
    if (kind == "image") {
      // Being listed and being loaded are two things: the first finds a name missing from the
      // list, the second a listed picture that the image manager does not have.
      EXPECT_TRUE(inProperties(name)) << line;
      EXPECT_NE(s_images->getImage(name.c_str()), nullptr) << line;
    } else if (kind == "preload") {
      EXPECT_TRUE(inList("preload", name)) << line;
    } else if (kind == "particle") {
      EXPECT_TRUE(names.particles.count(name)) << line;
      EXPECT_TRUE(fs::exists(kData + "particles/" + name + ".psys")) << line;
    } else if (kind == "font") {
      const std::string file = skin.value("Fonts", name);
      ASSERT_FALSE(file.empty()) << line;
      // The value may start with a file server prefix, so what follows the colon is joined to
      // kData. Without a colon npos + 1 wraps to 0 and the whole value is used.
      EXPECT_TRUE(fs::exists(kData + file.substr(file.find(':') + 1))) << line;
    } else if (kind == "window") {
      EXPECT_TRUE(fs::exists(kData + "gui/" + name + ".gui")) << line;
    } else if (kind == "element" || kind == "control") {
      // The reference points at the map's own entry, which is null at first; filling it through w
      // stores the window for later lines.
      auto& w = windows[head];
      if (!w) w = window(head);
      const std::uint16_t index =
          kind == "element" ? w->findElement(tail.c_str()) : w->findControl(tail.c_str());
      EXPECT_NE(index, kGuiNoIndex) << line;
    } else if (kind == "string") {
      // A fresh capture for each line, so that a message belongs to this one lookup.
      test::LogCapture log;
      EXPECT_FALSE(s_locale->getString(name.c_str()).empty()) << line;
      EXPECT_TRUE(log.lines().empty()) << line;
    } else if (kind == "sound") {
      EXPECT_TRUE(soundExists(name)) << line;
    } else if (kind == "file") {
      EXPECT_TRUE(fs::exists(kData + name)) << line;
    } else if (kind == "section") {
      EXPECT_TRUE(readIni(kData + "config/" + head).has(tail)) << line;
    } else if (kind == "key") {
      // Three parts here: "main.ini/Status/BonusWord" has the head "main.ini", and the tail is
      // split once more into the section "Status" and the key "BonusWord".
      const auto second = tail.find('/');
      const Ini ini = readIni(kData + "config/" + head);
      const auto* keys = ini.keys(tail.substr(0, second));
      const std::string key = tail.substr(second + 1);
      // The key has to exist, but its value may be empty. That is why keys() is searched and
      // value() is not used.
      EXPECT_TRUE(keys && std::any_of(keys->begin(), keys->end(), [&](auto& kv) { return kv.first == key; }))
          << line;
    } else if (kind == "anim") {
      EXPECT_TRUE(names.anims.count(name)) << line;
    } else if (kind == "bonus") {
      EXPECT_TRUE(names.bonuses.count(name)) << line;
    } else if (kind == "animset") {
      EXPECT_TRUE(names.animSets.count(name)) << line;
    } else if (kind == "offset") {
      EXPECT_TRUE(names.offsets.count(name)) << line;
    } else {
      ADD_FAILURE() << "unknown manifest kind: " << line;
    }
  }
  // linesOf gives nothing for a file it cannot open, and the loop would then pass without checking
  // a single name. The minimum turns that into a failure.
  EXPECT_GT(checked, 100);
  for (auto& o : skippedOwners)
    std::printf("[ note ] names made by \"%s\" not checked: its data is not in this build\n", o.c_str());
}

// Every window loads without one log line: fonts, box styles, element and control references,
// locale texts, pictures and sounds all resolve.
TEST_F(BuiltData, WindowsLoadWithoutComplaint) {
  const auto names = windowNames();
  // This guards against a half-built directory, in which the few windows present could all pass.
  ASSERT_GE(names.size(), 18u);
  for (const std::string& name : names) {
    // The capture has to exist before the window is built, because the messages come while it
    // loads. A new one for each window keeps the complaints of different windows apart.
    test::LogCapture log;
    auto w = window(name);
    EXPECT_GT(w->elementCount(), 0u) << name;
    EXPECT_GT(w->rect().width, 0) << name;
    const auto lines = complaints(log);
    EXPECT_TRUE(lines.empty()) << name << ":\n" << log.text();
  }
}

// The texts of the windows: each character has a glyph in its font, and a one-line text fits
// the element it stands in (at its scale), so nothing is cut or runs over a frame.
TEST_F(BuiltData, WindowTextsHaveGlyphsAndFit) {
  for (const std::string& name : windowNames()) {
    auto w = window(name);
    for (std::size_t i = 0; i < w->elementCount(); ++i) {
      const GuiElement& e = w->element(static_cast<std::uint16_t>(i));
      // The first test relies on the order of the kinds in their enum: those after aGuiKind_Button
      // are passed over. A kind added before or after it changes what is checked here.
      if (e.kind > aGuiKind_Button || e.kind == aGuiKind_Empty) continue;
      if (e.text.empty()) continue;  // filled in by the game
      aFont* font = aGUI::fontAt(e.font);
      ASSERT_NE(font, nullptr) << name << " element " << i;
      // The character is unsigned so that codes from 128 up reach getGlyph as 128 to 255 and not
      // as negative numbers.
      for (unsigned char c : e.text)
        if (c != '\n' && c != '\r') EXPECT_GT(font->getGlyph(c).width, 0) << name << " element " << i << " character '" << c << "'";
      if (e.kind == aGuiKind_FormattedText) continue;  // wraps
      // The scale is a state of the font, and the font is shared by the elements that use it. It
      // is set back to 1 straight after measuring, before the next element measures with the same
      // font.
      font->setScale(e.textScale);
      const aVec2 size = font->measure(e.text.c_str());
      font->setScale(1.0f);
      EXPECT_LE(size.x, e.rect.width) << name << ": \"" << e.text << "\"";
      // The height is allowed 4 pixels more than the element: a text 24 high still passes in an
      // element 20 high. The width has no such margin.
      EXPECT_LE(size.y, e.rect.height + 4) << name << ": \"" << e.text << "\"";
    }
  }
}

// Texts the game formats into elements at run time, with the widest values they get: glyphs
// there and the line fits its element.
TEST_F(BuiltData, FormattedTextsFitTheirElements) {
  // A null id means that the text is a bare number and not a locale string. The numbers a and b
  // fill the placeholders of the format in that order.
  struct Case {
    const char* window;
    const char* element;
    const char* id;
    int a, b;
  };
  const Case cases[] = {
      {"LevelStart", "Level", "STR_LEVEL", 88, 0},         {"LevelComplete", "Time", "STR_COMP_TIME", 99, 59},
      {"LevelComplete", "Fruit", "STR_COMP_FRUIT", 99, 99}, {"LevelStart", "Name", "STR_LOC_GARDEN", 0, 0},
      {"LevelStart", "Name", "STR_LOC_CAVES", 0, 0},        {"LevelStart", "Name", "STR_LOC_FROST", 0, 0},
      {"LevelStart", "Name", "STR_LOC_NEON", 0, 0},         {"LevelComplete", "TotalScore", nullptr, 9999999, 0},
      {"LevelComplete", "FruitScore", nullptr, 99999, 0},   {"LevelComplete", "Enemy", nullptr, 99, 0},
  };
  for (const Case& c : cases) {
    auto w = window(c.window);
    const std::uint16_t index = w->findElement(c.element);
    ASSERT_NE(index, kGuiNoIndex) << c.element;
    const GuiElement& e = w->element(index);
    char text[256];
    // Without an id the counter "Enemy" is shown plain and the scores with a plus sign: 99 becomes
    // "99" and 9999999 becomes "+9999999".
    const std::string format = c.id ? s_locale->getString(c.id) : (std::string(c.element) == "Enemy" ? "%i" : "+%i");
    // Both numbers are passed whatever the format asks for. Arguments beyond its placeholders are
    // ignored, so a location name without any comes out unchanged.
    std::snprintf(text, sizeof text, format.c_str(), c.a, c.b);
    aFont* font = aGUI::fontAt(e.font);
    ASSERT_NE(font, nullptr) << c.element;
    for (unsigned char ch : std::string(text)) EXPECT_GT(font->getGlyph(ch).width, 0) << text;
    font->setScale(e.textScale);
    EXPECT_LE(font->measure(text).x, e.rect.width) << c.window << "/" << c.element << ": " << text;
    font->setScale(1.0f);
  }
  // The pop-up when the bonus word is complete, in the pop-up font of main.ini.
  auto keep = window("Help");
  // The font belongs to a registry that lives while a window does, so the window held in keep has
  // to stay in scope until the last use of popup.
  aFont* popup = aGUI::getFont(readIni(kData + "config/main.ini").value("PopupText", "Font").c_str());
  ASSERT_NE(popup, nullptr);
  for (unsigned char ch : s_locale->getString("STR_WORD_OK")) EXPECT_GT(popup->getGlyph(ch).width, 0) << ch;
}

// Keyboard play: from the element a window opens on, Up/Down and Left/Right reach every element
// that is meant for the keyboard, and the window opens on one of them.
TEST_F(BuiltData, KeyboardReachesEveryButton) {
  // The GUI reads its input through a pointer to this local object, so changing a field is enough
  // to play a key or a mouse move. The pointer is set back to null at the end of the test, because
  // the object goes away with it.
  aGuiInput in;
  gui_setScriptedInput(&in);
  for (const std::string& name : windowNames()) {
    auto w = window(name);
    if (name == "Profiles")
      for (const char* p : {"Ada", "Bram"})
        w->listAddRow(w->findControl("ProfilesList"), p, aGUI::findFont("Normal"), 0xFFC0C0C0, false, true, 1.0f);
    in = aGuiInput{};
    in.mouseX = w->rect().x - 1;  // outside, so hovering plays no part
    // One update with no time passing comes before the active element is read, so that the mouse
    // position set above is already taken into account.
    w->update(0.0f);
    std::set<std::uint16_t> wanted, reached;
    for (std::size_t i = 0; i < w->elementCount(); ++i)
      if (w->element(static_cast<std::uint16_t>(i)).visibility == aGuiSelectable) wanted.insert(static_cast<std::uint16_t>(i));
    if (wanted.empty()) continue;
    // A window that opens with nothing active fails here too, since "no index" is not among the
    // wanted ones.
    EXPECT_TRUE(wanted.count(w->activeElement())) << name << " opens on an element the keyboard cannot use";
    reached.insert(w->activeElement());
    // One press is one update with the key at 2, after which it returns to 0. The element active
    // after that update is noted, whether it changed or not.
    auto press = [&](int key) {
      in.keys[key] = 2;
      w->update(0.0f);
      in.keys[key] = 0;
      reached.insert(w->activeElement());
    };
    // There is one round more than there are elements, each with one Down and four Rights: five
    // elements give six rounds and 30 presses. That leaves room to walk a column one step at a
    // time and to visit the elements beside each stop.
    for (std::size_t round = 0; round <= wanted.size(); ++round) {
      press(DIK_DOWN);
      for (std::size_t k = 0; k < 4; ++k) press(DIK_RIGHT);
    }
    // The sets must be equal, so the test also fails when the keys land on an element that is not
    // marked selectable.
    EXPECT_EQ(reached, wanted) << name;
  }
  // While a level is played the status window is updated too, and the arrow keys steer the
  // hero: neither they nor Enter may open the menu from there; a click on its button does.
  auto status = window("Status");
  const std::uint16_t menu = status->findElement("Menu");
  ASSERT_NE(menu, kGuiNoIndex);
  in = aGuiInput{};
  status->update(0.0f);
  // Return is tried after the arrows, and again after a further Down, so that an arrow which had
  // quietly activated the button would show up as the button being chosen.
  for (int key : {DIK_DOWN, DIK_UP, DIK_LEFT, DIK_RIGHT, DIK_RETURN, DIK_DOWN, DIK_RETURN}) {
    in.keys[key] = 2;
    EXPECT_NE(status->update(0.02f), menu) << "key " << key;
    in.keys[key] = 0;
  }
  const Rect16 r = status->element(menu).rect;
  // Element rectangles are relative to their window, so the window's position is added. With the
  // window at x 10 and the button at x 20, 100 wide, the click lands at x 80.
  in.mouseX = status->rect().x + r.x + r.width / 2;
  in.mouseY = status->rect().y + r.y + r.height / 2;
  in.mouseButtons[0] = 2;
  status->update(0.02f);
  // The choice is expected from the update in which the button state goes from 2 to 1, and not
  // from the one before it, whose result is left unread.
  in.mouseButtons[0] = 1;
  EXPECT_EQ(status->update(0.02f), menu);
  gui_setScriptedInput(nullptr);
}

// The name entry is 340 pixels wide in the Normal font: a long name of 15 ordinary letters and
// the cursor fit, so the window's "up to 15" holds for real names.
TEST_F(BuiltData, LongNamesFitTheNameEntry) {
  // The window is not used itself, but it keeps the font registry alive while the names are
  // measured.
  auto w = window("ProfileNew");
  aFont* font = aGUI::getFont("Normal");
  ASSERT_NE(font, nullptr);
  font->setScale(1.0f);
  // 340 pixels and 15 characters are the same limits that the review picture of this window passes
  // to textInput_start. A change to one place needs the other changed as well.
  for (const char* name : {"Christophersson_", "Maximilian2000x_", "annaliesemuller_"})
    EXPECT_LE(font->measure(name).x, 340.0f) << name;
}

// A framed element or window is at least as large as its style's corners, so the rounded
// corners never overlap; buttons keep the height their shading was drawn for.
TEST_F(BuiltData, FramesAreLargerThanTheirCorners) {
  for (const std::string& name : windowNames()) {
    auto w = window(name);
    auto check = [&](std::uint16_t style, const Rect16& r, const std::string& what) {
      // An index beyond the style table stands for an element without a frame, and a rectangle of
      // width 0 has nothing to compare.
      if (style >= w->boxStyleCount() || r.width == 0) return;
      const BoxStyle& b = w->boxStyle(style);
      // Corners 0 and 1 share the top edge and 2 and 3 the bottom one; 0 and 2 share the left
      // side, 1 and 3 the right. With corners 12 pixels wide a frame must be at least 24 wide.
      EXPECT_GE(r.width, b.corners[0].width + b.corners[1].width) << name << " " << what;
      EXPECT_GE(r.width, b.corners[2].width + b.corners[3].width) << name << " " << what;
      EXPECT_GE(r.height, b.corners[0].height + b.corners[2].height) << name << " " << what;
      EXPECT_GE(r.height, b.corners[1].height + b.corners[3].height) << name << " " << what;
      if (w->boxStyleName(style) == "Button" || w->boxStyleName(style) == "ButtonHot")
        EXPECT_EQ(r.height, 40) << name << " " << what << ": the button pieces are drawn 40 high";
    };
    check(w->panelStyle(), w->rect(), "window");
    for (std::uint16_t i = 0; i < w->boxStyleCount(); ++i) {
      const BoxStyle& b = w->boxStyle(i);
      ASSERT_FALSE(b.picture.isEmpty()) << w->boxStyleName(i);
      // The nine pieces of a style are cut from one picture, so each must end inside it. The sums
      // are made in int, so they cannot wrap round at 16 bits.
      for (const Rect16& r : {b.topLine, b.bottomLine, b.leftLine, b.rightLine, b.fill, b.corners[0], b.corners[1],
                              b.corners[2], b.corners[3]}) {
        EXPECT_LE(r.x + r.width, b.picture.width()) << w->boxStyleName(i);
        EXPECT_LE(r.y + r.height, b.picture.height()) << w->boxStyleName(i);
      }
    }
    for (std::size_t i = 0; i < w->elementCount(); ++i) {
      const GuiElement& e = w->element(static_cast<std::uint16_t>(i));
      if (e.kind != aGuiKind_Button && e.kind != aGuiKind_Box) continue;
      check(e.boxStyle, e.rect, e.name.empty() ? "element " + std::to_string(i) : e.name);
      // The style shown while the element is active can have other corners than the normal one, so
      // both are held against the same rectangle.
      check(e.activeBoxStyle, e.rect, e.name.empty() ? "element " + std::to_string(i) : e.name);
    }
  }
}

// A face whose glyph has neither ink nor advance (Play's soft hyphen) rendered without outline
// or shadow: fontgen leaves it out instead of copying an empty cell, and says nothing wrong.
TEST(Fontgen, GlyphsWithoutWidthAreLeftOut) {
  // A plain TEST, because the generator runs as a program of its own and needs none of the suite's
  // servers. Its error output goes to a file, so that the test can read it afterwards and show it
  // when the exit code is not 0.
  test::TempDir dir;
  const std::string command = std::string(KORVANE_FONTGEN) + " --font " + KORVANE_FONT_PLAY_BOLD + " --size 20 --out " +
                              dir.file("plain") + " 2>" + dir.file("errors.txt");
  ASSERT_EQ(std::system(command.c_str()), 0) << test::readFile(dir.file("errors.txt"));
  EXPECT_EQ(test::readFile(dir.file("errors.txt")), "");
  const Ini font = readIni(dir.file("plain.fnt"));
  ASSERT_NE(font.keys("chars"), nullptr);
  // The loop below would pass on an almost empty font. This makes sure that leaving out glyphs
  // without width has not left out the ordinary ones.
  EXPECT_GT(font.keys("chars")->size(), 150u);
  for (auto& [code, value] : *font.keys("chars")) {
    unsigned x = 0, y = 0, w = 0;
    // Only the first three numbers of a glyph are read, of which the third is its width. A value
    // that does not begin with three numbers ends the test.
    ASSERT_EQ(std::sscanf(value.c_str(), "%u %u %u", &x, &y, &w), 3) << code;
    EXPECT_GT(w, 0u) << "character " << code;
  }
}

// Picture rectangles of Image elements lie inside their pictures.
TEST_F(BuiltData, ImageElementsStayInsideTheirPictures) {
  for (const std::string& name : windowNames()) {
    auto w = window(name);
    for (std::size_t i = 0; i < w->elementCount(); ++i) {
      const GuiElement& e = w->element(static_cast<std::uint16_t>(i));
      if (e.kind != aGuiKind_Image || e.picture.isEmpty()) continue;
      for (const Rect16& r : {e.pictureRect, e.activePictureRect}) {
        // A height of 0 marks a rectangle that was not given, as for an element without a separate
        // active picture.
        if (r.height == 0) continue;
        EXPECT_LE(r.x + r.width, e.picture.width()) << name << " element " << i;
        EXPECT_LE(r.y + r.height, e.picture.height()) << name << " element " << i;
      }
    }
  }
}

// Names one configuration file gives to another: animations, particle systems, sounds, pictures,
// enemy defaults and story treasures must all exist where they are looked up.
TEST_F(BuiltData, ConfigurationRefersOnlyToWhatExists) {
  const ConfigNames n = configNames();
  const bool art = ownerPresent("art"), audio = ownerPresent("audio");
  auto anim = [&](const std::string& file, const std::string& section, const char* key) {
    // The animation is needed twice over: by name among the animations and with an offset of its
    // own. An empty value fails too, because neither set holds an empty name.
    const std::string v = readIni(kData + "config/" + file).value(section, key);
    EXPECT_TRUE(n.anims.count(v)) << file << " [" << section << "] " << key << " = " << v;
    EXPECT_TRUE(n.offsets.count(v)) << "no offset for " << v << " (" << file << ")";
  };
  auto particle = [&](const std::string& file, const std::string& section, const char* key) {
    const std::string v = readIni(kData + "config/" + file).value(section, key);
    // Particles are optional: an empty value passes, and only a name that is given has to exist.
    EXPECT_TRUE(v.empty() || n.particles.count(v)) << file << " [" << section << "] " << key << " = " << v;
  };
  auto sound = [&](const std::string& what, const std::string& v) {
    // Without the sound data the names cannot be judged, so they pass unchecked. With it, an empty
    // name fails.
    if (audio) EXPECT_TRUE(soundExists(v)) << what << " names the sound " << v;
  };

  const Ini bonus = readIni(kData + "config/bonus.ini");
  for (auto& [section, keys] : bonus.sections) {
    // The template section has no animation of its own to check; its letters were entered by
    // configNames. Its particle and sounds are checked like those of the others.
    if (section != "a-z") anim("bonus.ini", section, "Anim");
    particle("bonus.ini", section, "Particle");
    for (auto& s : split(bonus.value(section, "Sounds"))) sound("bonus.ini [" + section + "]", s);
  }
  const Ini ini1 = readIni(kData + "config/spikes.ini");
  for (auto& [section, keys] : ini1.sections) anim("spikes.ini", section, "Anim");
  const Ini ini2 = readIni(kData + "config/button.ini");
  for (auto& [section, keys] : ini2.sections) anim("button.ini", section, "Anim");
  const Ini ini3 = readIni(kData + "config/door.ini");
  for (auto& [section, keys] : ini3.sections) {
    anim("door.ini", section, "AnimOpen");
    anim("door.ini", section, "AnimClose");
  }
  const Ini ini4 = readIni(kData + "config/birthpoint.ini");
  for (auto& [section, keys] : ini4.sections) {
    anim("birthpoint.ini", section, "Anim");
    particle("birthpoint.ini", section, "Particle");
  }
  const Ini portal = readIni(kData + "config/portal.ini");
  for (auto& [section, keys] : portal.sections) {
    anim("portal.ini", section, "Anim");
    anim("portal.ini", section, "Door");
    particle("portal.ini", section, "Particle");
    sound("portal.ini [" + section + "]", portal.value(section, "Sound"));
  }
  const Ini tiles = readIni(kData + "config/tileset.ini");
  for (auto& [section, keys] : tiles.sections) {
    particle("tileset.ini", section, "ParticleDust");
    particle("tileset.ini", section, "ParticleFrag");
    sound("tileset.ini [" + section + "]", tiles.value(section, "RuinSound"));
    if (art) EXPECT_TRUE(inProperties(tiles.value(section, "Image"))) << "tileset " << section;
  }
  // Enemies: sets exist, and each default stands above the kinds that name it.
  std::set<std::string> defaults;
  const Ini ini5 = readIni(kData + "config/enemy.ini");
  for (auto& [section, keys] : ini5.sections) {
    // A section "#Walker" declares the default "Walker". The set fills up while the file is walked
    // from top to bottom, so a kind passes only if its default came earlier; one that stands
    // further down counts as missing.
    if (section[0] == '#') {
      defaults.insert(section.substr(1));
      continue;
    }
    const Ini enemy = readIni(kData + "config/enemy.ini");
    EXPECT_TRUE(n.animSets.count(enemy.value(section, "Body"))) << "enemy " << section;
    for (const char* coat : {"Coat1", "Coat2"}) {
      const std::string c = enemy.value(section, coat);
      // The body is required, while each coat may be left empty.
      EXPECT_TRUE(c.empty() || n.animSets.count(c)) << "enemy " << section << " " << coat << " = " << c;
    }
    EXPECT_TRUE(defaults.count(enemy.value(section, "Default"))) << "enemy " << section;
  }
  // Every animation and set has its picture, and each set's picture holds its four blocks.
  if (art) {
    // Held in a variable because the loop runs over keys that live inside it.
    const Ini animIni = readIni(kData + "config/anim.ini");
    for (const char* section : {"Standart", "Extended"})
      for (auto& [key, value] : *animIni.keys(section)) {
        const std::string name = stripSuffix(key);
        aImage* image = s_images->getImage(name.c_str());
        ASSERT_NE(image, nullptr) << name;
        // The zeros matter: an entry with fewer numbers leaves the rest untouched, so walk stays 0
        // for a plain animation, and an unreadable entry is caught by the checks of cols and rows.
        int cols = 0, rows = 0, a = 0;
        float t = 0;
        int walk = 0;
        std::sscanf(value.c_str(), "%d,%d,%d,%f,%d", &cols, &rows, &a, &t, &walk);
        // Both must be above 0 before the remainders below are taken, as dividing by zero would
        // bring the whole program down. That is why they are ASSERTs.
        ASSERT_GT(cols, 0) << name;
        ASSERT_GT(rows, 0) << name;
        EXPECT_EQ(image->width() % cols, 0) << name << " is " << image->width() << " wide for " << cols << " columns";
        EXPECT_EQ(image->height() % rows, 0) << name << " is " << image->height() << " high for " << rows << " rows";
        // A set has four blocks, each with a + walk frames. With a = 3 and walk = 5 that is 32,
        // which just fills a picture of 8 columns and 4 rows. A plain animation needs only its a
        // frames.
        const int frames = std::string(section) == "Extended" ? 4 * (a + walk) : a;
        EXPECT_LE(frames, cols * rows) << name << " has too few frames";
      }
    aImage* atlas = s_images->getImage("Particles");
    ASSERT_NE(atlas, nullptr);
    const Ini particles = readIni(kData + "config/particles.ini");
    ASSERT_NE(particles.keys("Particles"), nullptr);
    for (auto& [key, value] : *particles.keys("Particles")) {
      unsigned x = 0, y = 0, w = 0, h = 0;
      ASSERT_EQ(std::sscanf(value.c_str(), "%u,%u,%u,%u", &x, &y, &w, &h), 4) << key;
      // Each particle picture is a rectangle in the shared atlas and has to end inside it. The
      // four numbers are read as x, y, width and height.
      EXPECT_LE(x + w, atlas->width()) << key;
      EXPECT_LE(y + h, atlas->height()) << key;
    }
  }
  // Story locations: treasures are bonuses, names are texts.
  const Ini ini6 = readIni(kData + "config/story.ini");
  for (auto& [section, keys] : ini6.sections) {
    if (section != "Loc") continue;
    std::string name, treasure;
    // Both values are gathered first and checked after the loop, so their order in the section
    // does not matter. A location without a treasure fails, since an empty name is no bonus.
    for (auto& kv : keys) {
      if (kv.first == "Bonus") treasure = kv.second;
      if (kv.first == "Name") name = kv.second;
    }
    EXPECT_TRUE(n.bonuses.count(treasure)) << "story treasure " << treasure;
    test::LogCapture log;
    EXPECT_FALSE(s_locale->getString(name.c_str()).empty()) << name;
  }
  // The bonus word: 6 to 8 letters, each one a letter bonus.
  const std::string word = readIni(kData + "config/main.ini").value("Status", "BonusWord");
  EXPECT_GE(word.size(), 6u);
  EXPECT_LE(word.size(), 8u);
  // The word may be written in capitals, but configNames enters the letter bonuses in small
  // letters, so each letter is lowered in the same way before the lookup.
  for (char c : word) EXPECT_TRUE(n.bonuses.count(std::string(1, static_cast<char>(c | 0x20)))) << c;
}

// The game's configuration read by CConfig itself at every difficulty: not one log line, and
// every animation, set, offset, bonus and particle system the manifest names is found.
TEST_F(BuiltData, ConfigReadsEveryDifficultyWithoutComplaint) {
  // The capture starts before the CConfig is built, so that messages from its constructor are
  // caught as well.
  test::LogCapture log;
  CConfig config;
  EXPECT_TRUE(complaints(log).empty()) << log.text();
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    log.clear();
    config.Load(difficulty);
    EXPECT_TRUE(complaints(log).empty()) << "difficulty " << difficulty << ":\n" << log.text();
    const auto& main = config.GetMain();
    // A configuration that was not read could still load without a message. A sensible hero speed
    // and the expected bonus word show that real values arrived.
    EXPECT_GT(main.hero.speed, 50.0f) << difficulty;
    EXPECT_EQ(main.status.bonusWord, "KORVANE");
    for (const std::string& line : linesOf(KORVANE_MANIFEST)) {
      if (line[0] == '#') continue;
      std::istringstream in(line);
      std::string kind, name;
      in >> kind >> name;
      // Cleared for each line, so that a message can be blamed on the name just looked up.
      log.clear();
      if (kind == "anim") {
        EXPECT_NE(config.GetAnim(name.c_str()), nullptr) << line;
      } else if (kind == "animset") {
        EXPECT_NE(config.GetAnimEx(name.c_str()), nullptr) << line;
      } else if (kind == "bonus") {
        EXPECT_NE(config.GetBonus(name.c_str()), nullptr) << line;
      } else if (kind == "particle") {
        EXPECT_NE(config.GetParticleSys(name.c_str()), nullptr) << line;
      } else if (kind == "offset") {
        // The result is not compared with anything; an unknown offset is expected to show as a log
        // line, which the check after the branches picks up. Kinds that CConfig has no table for
        // skip that check.
        config.GetOffset(name.c_str());
      } else {
        continue;
      }
      EXPECT_TRUE(log.lines().empty()) << line << ": " << log.text();
    }
  }
  // Harder is faster: the hero, the enemies' speed changes, shorter power-ups.
  auto at = [&](int d) {
    // The same object is loaded again for each difficulty, so the numbers are copied into the
    // tuple before the next Load replaces them.
    config.Load(d);
    return std::make_tuple(config.GetMain().hero.speed, config.GetEnemy("Imp")->speedChangePerSec,
                           config.GetBonus("Flee")->actionTime);
  };
  const auto easy = at(0), medium = at(1), hard = at(2);
  EXPECT_LT(std::get<0>(easy), std::get<0>(medium));
  EXPECT_LT(std::get<0>(medium), std::get<0>(hard));
  // For the enemies only the two ends are compared, so the medium value may equal one of them. The
  // hero's speed and the action time must change at both steps.
  EXPECT_LT(std::get<1>(easy), std::get<1>(hard));
  EXPECT_GT(std::get<2>(easy), std::get<2>(medium));
  EXPECT_GT(std::get<2>(medium), std::get<2>(hard));
}

// Each particle system, once started and run for a second, has particles alive and none left
// a second after it was stopped (a misspelt keyword leaves a system that never shows).
TEST_F(BuiltData, ParticleSystemsEmitAndDieOut) {
  const ConfigNames n = configNames();
  ASSERT_FALSE(n.particles.empty());
  for (const std::string& name : n.particles) {
    const std::string path = "gamedata:particles/" + name + ".psys";
    test::LogCapture log;
    aParticleSystem p(path.c_str());
    EXPECT_TRUE(log.lines().empty()) << name << ": " << log.text();
    EXPECT_GT(p.getParams().maxParticles, 0) << name;
    // The system is run by hand: 50 steps of 0.02 make one second. The highest count on the way is
    // kept, because a short burst may be gone again by the end of it.
    p.startAt(300, 300);
    unsigned most = 0;
    for (int i = 0; i < 50; ++i) {
      p.update(0.02f);
      most = std::max<unsigned>(most, p.getLiveCount());
    }
    EXPECT_GT(most, 3u) << name;
    p.stop();
    // After stop() 200 steps of 0.02 give the remaining particles 4 seconds to fade. Particles
    // that live longer need this loop lengthened.
    for (int i = 0; i < 200; ++i) p.update(0.02f);
    EXPECT_EQ(p.getLiveCount(), 0) << name << " keeps particles for more than 4 s";
  }
}

// The status panel as the level draws it under its window, from main.ini's places: score,
// level, three lives, the story treasure with its count and two effect icons.
void drawStatusPanel() {
  aImageManager* images = aImageManager::getSingleton();
  aImage* panel = images->getImage("Status");
  aImage* icons = images->getImage("StatusBonus");
  // Without either picture nothing is drawn, and the window is then shown over the bare
  // background.
  if (!panel || !icons) return;
  const Ini main = readIni(kData + "config/main.ini");
  auto pair = [&](const char* key) {
    float x = 0, y = 0;
    std::sscanf(main.value("Status", key).c_str(), "%f,%f", &x, &y);
    return aVec2{x, y};
  };
  auto icon = [&](int rx, int ry, int rw, int rh, aVec2 centre) {
    // The places in main.ini are centres while draw takes the upper left corner: a 32 by 32 icon
    // centred on (100, 50) is drawn at (84, 34).
    icons->draw(static_cast<int>(centre.x - rw / 2), static_cast<int>(centre.y - rh / 2), rect16(rx, ry, rw, rh));
  };
  panel->draw(0, 0, rect16(0, 0, panel->width(), panel->height()));
  for (auto [key, font, value] : {std::tuple{"ScoreParams", "ScoreFont", 4250}, {"LevelParams", "LevelFont", 6}}) {
    float x = 0, y = 0, scale = 1;
    unsigned align = 0, colour = 0;
    // Five values in this order: x, y, alignment, scale and a hexadecimal colour. Missing ones at
    // the end keep the defaults above, so the scale stays 1.
    std::sscanf(main.value("Status", key).c_str(), "%f,%f,%u,%f,%x", &x, &y, &align, &scale, &colour);
    aFont* f = aGUI::getFont(main.value("Status", font).c_str());
    if (!f) continue;
    f->setScale(scale);
    f->setColour(colour);
    const std::string format = main.value("Status", std::string(key) == "ScoreParams" ? "ScoreString" : "LevelString");
    f->printf(x, y, static_cast<int>(align), format.c_str(), value);
    // The font is shared with the windows drawn later, so scale and colour are both put back after
    // the line is printed.
    f->setScale(1.0f);
    f->setColour(0xFFFFFFFF);
  }
  const aVec2 lives = pair("LivesPos");
  const int step = std::atoi(main.value("Status", "LivesStep").c_str());
  // The places run to the right from the first: at x 100 with a step of 36 they are 100, 136 and
  // 172.
  for (int k = 0; k < 3; ++k) icon(0, 0, 32, 32, aVec2{lives.x + k * step, lives.y});
  const aVec2 story = pair("StoryBonusPos");
  icon(32, 32, 32, 32, story);
  if (aFont* f = aGUI::getFont(main.value("Status", "LevelFont").c_str())) {
    f->setScale(0.5f);
    // The count starts 14 pixels right of and below the centre, which is just inside the lower
    // right corner of the 32 pixel icon.
    f->printf(story.x + 14, story.y + 14, 0, "%i", 2);
    f->setScale(1.0f);
  }
  icon(32, 0, 32, 32, pair("SlotPos1"));
  icon(128, 0, 32, 32, pair("SlotPos2"));
}

// Review pictures: every window drawn the way the game shows it, over the menu background or a
// dimmed stand-in for the level, written to the review folder. Each must change the pixels of
// its window rectangle.
TEST_F(BuiltData, EveryWindowDrawsForReview) {
  fs::create_directories(KORVANE_REVIEW_DIR);
  aImage* back = s_images->getImage("MenuBack");
  ASSERT_NE(back, nullptr);
  const std::set<std::string> overLevel = {"Status",    "LevelStart", "LevelComplete", "LifeLosed",
                                           "GameOver", "Ingame",     "Hint_1",        "StoryPlay"};
  for (const std::string& name : windowNames()) {
    auto w = window(name);
    if (name == "Profiles") {
      const std::uint16_t list = w->findControl("ProfilesList");
      for (const char* p : {"Ada", "Bram", "Cleo", "Dario", "Esme", "Finn", "Gwen", "Hugo"})
        w->listAddRow(list, p, aGUI::findFont("Normal"), 0xFFC0C0C0, false, true, 1.0f);
      w->listSelectRow(list, 1);
    }
    if (name == "LevelStart") {
      w->element(w->findElement("Level")).text = s_locale->getString("STR_LEVEL");
      char buf[64];
      std::snprintf(buf, sizeof buf, s_locale->getString("STR_LEVEL").c_str(), 6);
      w->element(w->findElement("Level")).text = buf;
      w->element(w->findElement("Name")).text = s_locale->getString("STR_LOC_CAVES");
      w->element(w->findElement("Icon")).pictureRect = rect16(64, 96, 64, 64);
    }
    if (name == "LevelComplete") {
      char buf[64];
      std::snprintf(buf, sizeof buf, s_locale->getString("STR_COMP_TIME").c_str(), 2, 7);
      w->element(w->findElement("Time")).text = buf;
      std::snprintf(buf, sizeof buf, s_locale->getString("STR_COMP_FRUIT").c_str(), 5, 6);
      w->element(w->findElement("Fruit")).text = buf;
      w->element(w->findElement("Enemy")).text = "4";
      w->element(w->findElement("FruitScore")).text = "+833";
      w->element(w->findElement("EnemyScore")).text = "+800";
      w->element(w->findElement("ClearScore")).text = "+2000";
      w->element(w->findElement("TotalScore")).text = "+12460";
    }
    if (name == "Options") {
      w->setSliderValue(w->findControl("Sound"), 0.8f);
      w->setSliderValue(w->findControl("Music"), 0.4f);
      w->setChecked(w->findControl("Fullscreen"), true);
    }
    if (name == "MainNew" || name == "MainContinue" || name == "ProfileDel")
      w->element(w->findElement("Name")).text = "Ada";
    // The update comes after the sample texts and values are in place and before the highlight is
    // set, so that it cannot alter the highlight again. The bound keeps the index from being used
    // when no element is active.
    w->update(0.0f);
    if (w->activeElement() < w->elementCount()) w->element(w->activeElement()).highlight = 255.0f;

    // This is called once without and once with the window. The background, and for "Status" the
    // panel, are drawn both times, so the difference between the two pictures comes from the
    // window and what is laid over it.
    auto draw = [&](bool withWindow) {
      s_graphics->beginFrame();
      if (overLevel.count(name)) {
        // A stand-in for the level: the background with a dark playfield and the dimming.
        back->draw(0, 0, rect16(0, 0, 800, 600), 0xFF404060);
      } else {
        back->draw(0, 0, rect16(0, 0, 800, 600));
      }
      if (name == "Status") drawStatusPanel();
      if (withWindow) w->draw();
      if (withWindow && name == "ProfileNew") {
        // The name entry at the place and in the colours the game gives it.
        textInput_start("Ada", aGUI::findFont("Normal"), 230, 275, 340, 15, 1.0f, true, false, nullptr, 3, '_',
                        nullptr);
        textInput_draw(0xFFFFFF00, 0xFFFFFFFF);
      }
      if (withWindow && name == "Score") {
        // The table as the game draws it over the window: rows 27 apart from y 120.
        aFont* font = aGUI::getFont("Normal");
        font->setScale(0.7f);
        const char* players[] = {"MIRA", "TOBIAS", "LENA", "OSKAR", "NELE", "JONAS", "ADA",
                                 "FELIX", "IDA", "KARL", "MAJA", "PAUL", "RUTH"};
        for (int i = 0; i < 13; ++i) {
          font->setColour(i == 6 ? 0xFFFFFFFF : 0xFFFFFF00);
          // The thirteen rows run from y 120 to 120 + 27 * 12 = 444, with scores falling from
          // 13000 to 1000. The row with index 6, ADA, has the second colour, as the player's own
          // line.
          font->print(150, 120 + 27.0f * i, players[i], 16);
          font->printf(550, 120 + 27.0f * i, 16, "%i", 13000 - 1000 * i);
        }
        font->setScale(1.0f);
      }
      s_graphics->endFrame();
      std::vector<std::uint32_t> pixels;
      int width = 0, height = 0;
      EXPECT_TRUE(s_graphics->device().readPixels(pixels, width, height));
      return pixels;
    };
    const auto without = draw(false);
    const auto with = draw(true);
    // The comparison indexes both pictures by a row length of 800, so a picture of another size
    // must end the test before the loops.
    ASSERT_EQ(with.size(), 800u * 600u);
    const Rect16& r = w->rect();
    int changed = 0;
    for (int y = r.y; y < r.y + r.height && y < 600; ++y)
      for (int x = r.x; x < r.x + r.width && x < 800; ++x)
        if (with[y * 800 + x] != without[y * 800 + x]) ++changed;
    // At least a fiftieth of the window must change: more than 2400 pixels for one of 400 by 300.
    // A window that draws only a stray line or a single word does not pass.
    EXPECT_GT(changed, r.width * r.height / 50) << name << " draws next to nothing";
    const std::string out = std::string(KORVANE_REVIEW_DIR) + "/" + name + ".png";
    EXPECT_TRUE(picture_writePng(out.c_str(), with.data(), 800, 600)) << out;
  }
}

// Every particle system drawn in its own cell, textured from the Particles atlas, a moment after
// it was started: a review sheet, and each one must show.
TEST_F(BuiltData, ParticleSystemsForReview) {
  aImage* atlas = s_images->getImage("Particles");
  if (!atlas) GTEST_SKIP() << "the Particles atlas is not in this build";
  const Ini ini = readIni(kData + "config/particles.ini");
  ASSERT_NE(ini.keys("Particles"), nullptr);
  const auto& systems = *ini.keys("Particles");
  // The cells are 133 by 150 pixels, six across and four down, so the sheet has room for 24
  // systems.
  const int cols = 6, cw = 800 / cols, ch = 600 / 4;
  auto fonts = window("Help");  // the font registry lives while a window does
  aFont* label = aGUI::getFont("Small");
  std::vector<std::unique_ptr<aParticleSystem>> live;
  // A fixed start for the random numbers makes the sheet come out the same from run to run, so
  // pictures can be compared.
  aParticleSystem::seedRandom(7);
  for (std::size_t i = 0; i < systems.size(); ++i) {
    const auto& [name, value] = systems[i];
    Rect16 r;
    unsigned x = 0, y = 0, w = 0, h = 0;
    std::sscanf(value.c_str(), "%u,%u,%u,%u", &x, &y, &w, &h);
    r = rect16(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    auto p = std::make_unique<aParticleSystem>(("gamedata:particles/" + name + ".psys").c_str());
    p->setTexture(atlas, &r);
    // System i stands in column i % 6 and row i / 6. System 7 is in column 1 and row 1, with its
    // centre at 133 + 66 = 199 and 150 + 75 = 225.
    const float cx = static_cast<float>((i % cols) * cw + cw / 2), cy = static_cast<float>((i / cols) * ch + ch / 2);
    p->startAt(cx, cy);
    // Seen at 0.4 s, a burst at half its shortest particle life; moving emitters drift right.
    const aParticleParams& params = p->getParams();
    // A burst that gives off its particles at once could be gone by 0.4 s. With a shortest life of
    // 0.3 it is shown at 0.15 s, which is 7 steps of 0.02; the others get 20.
    const float age = params.emitterLife == 0 ? std::min(0.4f, params.particleLife.lo * 0.5f) : 0.4f;
    for (int k = 0; k < static_cast<int>(age / 0.02f); ++k) {
      // Moving the emitter draws out trails that would lie on one spot if it stood still. The
      // drift is at most 28.5 pixels, well inside the half cell of 66.
      if (p->isEmitting()) p->moveTo(cx + k * 1.5f, cy);
      p->update(0.02f);
    }
    live.push_back(std::move(p));
  }
  // The systems are not updated between the two renders, and the labels are drawn in both, so any
  // pixel that differs was drawn by a particle.
  auto render = [&](bool particles) {
    s_graphics->beginFrame();
    for (std::size_t i = 0; i < live.size(); ++i)
      if (particles) live[i]->draw();
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (label) {
        label->setColour(0xFFB8D4FF);
        label->print(static_cast<float>((i % cols) * cw + 6), static_cast<float>((i / cols) * ch + 4),
                     systems[i].first.c_str(), 16);
      }
    }
    s_graphics->endFrame();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(s_graphics->device().readPixels(pixels, width, height));
    return pixels;
  };
  const auto without = render(false);
  const auto with = render(true);
  ASSERT_EQ(with.size(), 800u * 600u);
  for (std::size_t i = 0; i < live.size(); ++i) {
    int changed = 0;
    // Only the system's own cell is searched, labels included, as they cancel out. A particle that
    // strays into a neighbour's cell counts there.
    for (int y = static_cast<int>(i / cols) * ch; y < static_cast<int>(i / cols + 1) * ch; ++y)
      for (int x = static_cast<int>(i % cols) * cw; x < static_cast<int>(i % cols + 1) * cw; ++x)
        if (with[y * 800 + x] != without[y * 800 + x]) ++changed;
    EXPECT_GT(changed, 40) << systems[i].first << " shows nothing";
  }
  fs::create_directories(KORVANE_REVIEW_DIR);
  EXPECT_TRUE(picture_writePng((std::string(KORVANE_REVIEW_DIR) + "/particles.png").c_str(), with.data(), 800, 600));
}

// The loading screen as the start-up draws it: logos centred, the bar half full.
TEST_F(BuiltData, LoadingScreenForReview) {
  aImage* bar = s_images->getImage("Loading");
  aImage* dev = s_images->getImage("LogoDev");
  aImage* pub = s_images->getImage("LogoPub");
  ASSERT_TRUE(bar && dev && pub);
  ASSERT_EQ(bar->height() % 2, 0) << "two bars stacked";
  // The picture holds two bars of equal height, one above the other. The filled width is 58
  // percent of the bar, rounded down.
  const int half = bar->height() / 2, filled = static_cast<int>(bar->width() * 0.58f);
  // The 70 is the sum of the gaps 25 and 45 used below; a change to one of them has to be made
  // here too.
  int y = 300 - (half / 2 + dev->height() + pub->height() + 70) / 2;
  s_graphics->beginFrame();
  dev->draw((800 - dev->width()) / 2, y, rect16(0, 0, dev->width(), dev->height()));
  y += dev->height() + 25;
  pub->draw((800 - pub->width()) / 2, y, rect16(0, 0, pub->width(), pub->height()));
  y += pub->height() + 45;
  const int left = (800 - bar->width()) / 2;
  // The left part is taken from the lower bar and the right part from the upper one. Both use the
  // same x in the picture as on the screen, so they meet without a jump at the filled edge.
  bar->draw(left, y, rect16(0, half, filled, half));
  bar->draw(left + filled, y, rect16(filled, 0, bar->width() - filled, half));
  s_graphics->endFrame();
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(s_graphics->device().readPixels(pixels, width, height));
  // The filled part is bright and warm, the empty part dark.
  const std::uint32_t full = pixels[(y + half / 2) * 800 + left + filled / 2];
  const std::uint32_t empty = pixels[(y + half / 2) * 800 + left + filled + (bar->width() - filled) / 2];
  // Only bits 16 to 23 of the pixel are compared: above 192 in the filled part and below 64 in the
  // empty one. Swapping the two bars would fail both.
  EXPECT_GT((full >> 16) & 0xFF, 0xC0u);
  EXPECT_LT((empty >> 16) & 0xFF, 0x40u);
  fs::create_directories(KORVANE_REVIEW_DIR);
  EXPECT_TRUE(picture_writePng((std::string(KORVANE_REVIEW_DIR) + "/Loading.png").c_str(), pixels.data(), 800, 600));
}

}  // namespace
