// The configuration store over arbitrary text as each of its thirteen files, loaded at two
// difficulties, with every record it made looked at. The input holds the files in the order of
// kFiles, separated by lines "@@@"; a file with no part of the input is absent.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/config/c_config.h"
#include "support/test_support.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/platform/null/a_nullaudiodevice.h"
#include "tessel/platform/null/a_nullrenderdevice.h"

namespace {

// The order fixes which part of an input becomes which file, so reordering or inserting a name
// changes what saved inputs mean.
const char* const kFiles[] = {"main.ini",    "spikes.ini",     "button.ini", "enemy.ini",      "bonus.ini",
                              "anim.ini",    "birthpoint.ini", "door.ini",   "background.ini", "portal.ini",
                              "tileset.ini", "particles.ini",  "story.ini"};

// Names the seeds use, so that lookups reach real records.
const char* const kNames[] = {"Walker", "Idle", "Blink", "Runner", "Cherry",  "Stone", "Red", "Spikes", "Door1",
                              "Birth",  "Blue", "Quiet", "Forest", "Sparkle", "Dust",  "a",   "b",      "z"};

// The surroundings the store looks things up in: a temporary data folder with a few pictures, one
// sound, strings and a particle file. dir is declared first, so it is destroyed after the other
// members.
struct World {
  World() {
    platform_setRenderDevice(&device);
    platform_setAudioDevice(&audio);
    std::filesystem::create_directories(dir.file("images"));
    std::filesystem::create_directories(dir.file("sounds"));
    std::filesystem::create_directories(dir.file("config"));
    std::filesystem::create_directories(dir.file("particles"));
    // Has to come before the managers below, whose "gamedata:" paths go through this root.
    files.assign("gamedata", dir.path().c_str());

    struct Picture {
      const char* name;
      int w, h;
    } const pictures[] = {{"Alphabet", 99, 60}, {"Walker", 40, 50},    {"Idle", 40, 20},
                          {"Blink", 30, 20},    {"Particles", 64, 32}, {"Tiles", 300, 300}};
    std::string properties, list;
    for (const Picture& p : pictures) {
      std::vector<std::uint32_t> pixels(static_cast<std::size_t>(p.w * p.h), 0xFF808080);
      picture_writePng(dir.file(std::string("images/") + p.name + ".png").c_str(), pixels.data(), p.w, p.h);
      properties += std::string(p.name) + ".png 8888 8888\n";
      list += std::string(p.name) + "\n";
    }
    test::writeFile(dir.file("images/properties.txt"), properties);
    test::writeFile(dir.file("images/load.txt"), list);
    images = new aImageManager("gamedata:images", "gamedata:images/properties.txt", "gamedata:images");
    images->loadList("load.txt");

    // The header holds NUL bytes, so its length of 44 is given; without it the string would end at
    // the first one. It announces 8 data bytes of 8-bit mono, and the 8 bytes of 0x80 appended are
    // silence in that format.
    const std::string wave =
        std::string("RIFF\x2C\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2B\0\0\x11\x2B\0\0\x01\0\x08\0data\x08\0\0\0",
                    44) +
        std::string(8, '\x80');
    test::writeFile(dir.file("sounds/ruin.wav"), wave);
    test::writeFile(dir.file("sounds/properties.txt"), "ruin.wav 0 1\n");
    test::writeFile(dir.file("sounds/load.txt"), "ruin\n");
    sounds = new aSoundManager("gamedata:sounds", "gamedata:sounds/properties.txt", "gamedata:sounds");
    sounds->loadList("load.txt");

    test::writeFile(dir.file("locale.txt"), "STR_A = \"Alpha\"\nSTR_B = \"Beta\"\n");
    locale.load(dir.file("locale.txt").c_str());
    test::writeFile(dir.file("particles/Sparkle.psys"), "max_particles 20\nemit_per_sec 50\nparticle_life 1 2\n");
  }
  test::TempDir dir;
  aNullRenderDevice device;
  aNullAudioDevice audio;
  aFileServer files;
  aImageManager* images = nullptr;  // kept for the whole run
  aSoundManager* sounds = nullptr;
  aLocaleServer locale;
};

// Reads back what a load produced. A broken rule traps, which the fuzzer reports as a crash; bad
// memory accesses are left for a sanitizer to catch.
void look(const CConfig& cfg) {
  const MainSettings& m = cfg.GetMain();
  if (m.status.slotNumber < 0 || m.status.slotNumber > CConfig::kMaxSlots) __builtin_trap();
  if (m.status.slotPos.size() != static_cast<std::size_t>(m.status.slotNumber)) __builtin_trap();
  for (const char* name : kNames) {
    if (const AnimSet* set = cfg.GetAnimEx(name)) {
      // Runs from -1 to 3 on both sides, 25 pairs, so negative indices are tried as well as small
      // valid ones.
      for (int from = -1; from < 4; ++from)
        for (int to = -1; to < 4; ++to)
          if (const aAnim* a = set->Select(from, to)) a->frameWidth();
      // Uses a slot through a copy, so that copying a set is exercised too.
      const AnimSet copy = *set;
      copy.Slot(0).frameCount();
    }
    if (aAnim* a = cfg.GetAnim(name)) {
      a->play();
      a->update(0.5f);
      a->frameHeight();
    }
    if (const BonusConfig* b = cfg.GetBonus(name)) (void)b->sounds.size();
    if (const TilesConfig* t = cfg.GetTiles(name)) {
      // The rules are held flat in groups of four, so a remainder means an incomplete group was
      // stored.
      if (t->rules.size() % 4 != 0) __builtin_trap();
    }
    if (aParticleSystem* p = cfg.GetParticleSys(name)) {
      p->startAt(10, 10);
      p->update(0.05f);
      p->draw();
      p->reset();
    }
    // The results are dropped: these calls only check that a lookup survives, whether or not the
    // name has a record.
    cfg.GetOffset(name);
    cfg.GetBack(name);
    cfg.GetEnemy(name);
    cfg.GetSpikes(name);
    cfg.GetButton(name);
    cfg.GetDoor(name);
    cfg.GetBirth(name);
    cfg.GetPortal(name);
  }
  for (const StoryPage& page : cfg.GetStoryPages()) (void)page.lines.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and shared by all later ones; only the files under config/ are
  // rewritten for each input.
  static World world;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string separator = "\n@@@\n";
  std::size_t start = 0;
  for (const char* file : kFiles) {
    const std::string path = world.dir.file(std::string("config/") + file);
    // After the last part, start lies one separator beyond the input's end, so the remaining files
    // take this branch. They must be removed because an earlier input may have left them in the
    // shared folder.
    if (start > input.size()) {
      std::filesystem::remove(path);
      continue;
    }
    std::size_t end = input.find(separator, start);
    if (end == std::string::npos) end = input.size();
    // For "A\n@@@\nB" (7 bytes) main.ini gets "A" and start becomes 6; spikes.ini gets "B" and
    // start becomes 12, past the end. When start equals the size, as with empty input or a
    // trailing separator, the file is written empty rather than removed.
    test::writeFile(path, input.substr(start, end - start));
    start = end + separator.size();
  }

  // The first byte picks the difficulty and is still part of main.ini: '[' is 91, which gives 1.
  const int difficulty = size > 0 ? data[0] % 3 : 0;
  CConfig cfg;
  cfg.Load(difficulty);
  look(cfg);
  // Loads again into the same object, so leftovers of the first load are covered. The step of 2
  // modulo 3 always picks another difficulty: 0 gives 2, 1 gives 0, 2 gives 1.
  cfg.Load((difficulty + 2) % 3);
  look(cfg);
  return 0;
}
