// The files of the actor tests' game world.
#include "actor_world_files.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tessel/graphics/a_picturedecoder.h"

namespace actortest {
namespace {

using Pixels = std::vector<std::uint32_t>;

// Draws and writes a complete set of game data from code, so the tests need no asset files.
// Pictures are painted as rectangles into Picture buffers and saved as PNG, one sine tone serves
// as the data of every sound, and the configuration files are assembled as text. WriteWorldFiles
// drives it all and must create the directories before anything is written into them. The parts
// are tied together by name and size: a picture's name returns in the load lists and in anim.ini,
// and the rectangles in bonus.ini point into the atlas painted here. Write errors gather in one
// flag, which becomes the result.
struct Picture {
  int width, height;
  Pixels pixels;
  Picture(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  // Clips to the picture and overwrites instead of blending. Later rectangles therefore cover
  // earlier ones, and a colour of 0 cuts a transparent hole into what was painted before.
  void rect(int x0, int y0, int w, int h, std::uint32_t c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[std::size_t(y) * width + x] = c;
  }
};

// Darkens each colour channel by 40 per step, stops at 0 and keeps the alpha. For example
// 0xFFFFD020 at step 1 becomes 0xFFD7A800, where the last channel would have gone from 32 to -8.
std::uint32_t shade(std::uint32_t c, int step) {
  auto ch = [&](int s) {
    int v = int((c >> s) & 0xFF) - step * 40;
    return std::uint32_t(v < 0 ? 0 : v) << s;
  };
  return (c & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

// An animation set sheet: columns × 4 rows of 30 × 30 frames, four blocks of walk + turn frames
// (down, right, up, left). Each frame is a body with a transparent one-pixel border (the inset
// drawing trims it) and a dark mark on the side it faces.
Picture setSheet(std::uint32_t body, int walk, int turn) {
  // Walk and turn frames stand side by side in one row per direction: 2 + 2 frames make a sheet of
  // 120 × 120 pixels, 3 + 0 one of 90 × 120.
  const int perBlock = walk + turn, cols = perBlock;
  Picture p(cols * 30, 4 * 30);
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < perBlock; ++i) {
      const int x = i * 30, y = k * 30;
      // Walk frames use the steps from 0 up and turn frames those from 2 up, so with two of each
      // the steps are 0, 1, 2, 3 and no two frames of a row share a shade. A body of alpha 0 stays
      // transparent here, which leaves GhostCoat as a mere outline with its mark.
      const std::uint32_t c = shade(body, i < walk ? i : 2 + (i - walk));
      p.rect(x + 1, y + 1, 28, 28, 0xFF000000u);  // outline
      p.rect(x + 3, y + 3, 24, 24, c);
      // Indexed by the row k: bottom, right, top, left. The value 12 centres the 6 pixel mark in a
      // 30 pixel frame.
      const int mx[4] = {12, 21, 12, 3}, my[4] = {21, 12, 3, 12};
      p.rect(x + mx[k], y + my[k], 6, 6, 0xFF101010u);
    }
  return p;
}

// A strip of frames of fw × fh, each its own colour.
Picture strip(int frames, int fw, int fh, std::vector<std::uint32_t> colours, bool firstEmpty = false) {
  Picture p(frames * fw, fh);
  for (int i = 0; i < frames; ++i) {
    // The frame keeps its place in the strip but stays fully transparent; the colour list is still
    // counted from frame 0, so the first colour goes unused if there are two.
    if (firstEmpty && i == 0) continue;
    // The list wraps round when it is shorter than the strip, and it must not be empty because its
    // size is the divisor.
    const std::uint32_t c = colours[std::size_t(i) % colours.size()];
    p.rect(i * fw + 1, 1, fw - 2, fh - 2, 0xFF000000u);
    p.rect(i * fw + 2, 2, fw - 4, fh - 4, c);
  }
  return p;
}

// Cleared by the write helpers and set again only at the start of WriteWorldFiles, so one failed
// file is enough to make the whole result false.
bool g_ok = true;

void writeFile(const std::string& path, const std::string& data) {
  // Binary mode keeps the bytes of the WAV data and the "\n" line ends unchanged on every
  // platform. A failed open leaves the stream in an error state, so the check after the write
  // notices that as well.
  std::ofstream out(path, std::ios::binary);
  out << data;
  if (!out) g_ok = false;
}

void writePicture(const std::string& path, const Picture& p) {
  if (!picture_writePng(path.c_str(), p.pixels.data(), p.width, p.height)) g_ok = false;
}

// A short 16-bit mono sine tone.
std::string wavBytes() {
  // Integer division gives 1102 samples, about a twentieth of a second, and 2204 bytes of sound
  // data.
  const int rate = 22050, samples = rate / 20;
  std::string pcm;
  for (int i = 0; i < samples; ++i) {
    const auto v = static_cast<std::int16_t>(8000.0 * std::sin(i * 2.0 * 3.14159265 * 440.0 / rate));
    // Low byte first, as the WAV format demands; writing the bytes one by one makes this
    // independent of the host's byte order.
    pcm.push_back(static_cast<char>(v & 0xFF));
    pcm.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  // Little-endian as well: 36 becomes the bytes 36, 0, 0, 0.
  auto u32 = [](std::uint32_t v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
  };
  auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of the format chunk and 8
  // of the data chunk's header make 36, plus the samples, here 2240. The format fields say PCM,
  // one channel, the sample rate, the bytes per second, 2 bytes per sample and 16 bits.
  return "RIFF" + u32(36 + std::uint32_t(pcm.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(std::uint32_t(pcm.size())) + pcm;
}

// The tests calculate with these numbers, so changing one means checking the expectations that
// depend on it. The probabilities are 0 to keep chance out of a test unless it asks for it by an
// override. The order of the rows does not matter, since they end up in a sorted map.
const char* const kDefaults[][2] = {
    {"Hero.BonusSpeedMul.Easy", "1.5,2"},
    {"Hero.AppearTurnNum", "2"},
    {"Hero.ArrowRadius", "20"},
    {"Hero.MouseDeathZone", "20"},
    {"Hero.ArrowHideDelay", "1"},
    {"Hero.ArrowFadeTime", "0.25"},
    {"Hero.AppearTime", "0.5"},
    {"Hero.Speed.Easy", "60"},
    {"Hero.GrowTime", "0.25"},
    {"Portal.EnterDistance", "4"},
    {"Spikes.KillDistance", "10"},
    {"Button.PushDistance", "10"},
    {"Bonus.ReplayProbability", "0"},
    {"Bonus.FruitCollectScore", "100"},
    {"Bonus.LevelClearScore", "1000"},
    {"Bonus.GrowTime", "0.5"},
    {"Bonus.StartEatDistance", "20"},
    {"Bonus.PickDistance", "6"},
    {"Bonus.FreezeSpeed", "300"},
    {"Bonus.ExplosionSpeed", "300"},
    {"Bonus.GasCellTime.Easy", "2"},
    {"Enemy.AvoidBlinkCount", "3"},
    {"Enemy.EatSoundCount", "2"},
    {"Enemy.GasSoundCount", "2"},
    {"Enemy.TurnProbability", "0"},
    {"Enemy.ScorePerEnemy", "200"},
    {"Enemy.AfterEscapeTime", "1"},
    {"Enemy.KillDistance", "12"},
    {"Enemy.EyesSpeed", "120"},
    {"Enemy.FreezeBlinkAmplitude", "3"},
    {"Enemy.FreezeBlinkTime", "1"},
    {"Enemy.AvoidBlinkTime", "0.25"},
    {"Status.LivesPos", "30,330"},
    {"Status.StoryBonusPos", "40,420"},
    {"Status.LivesImageRect", "0,0,20,20"},
    {"Status.ScoreParams", "100,40,2,1,FFFFFF00"},
    {"Status.LevelParams", "100,80,2,1,FFFFFFFF"},
    {"Status.SlotNumber", "4"},
    {"Status.SlotPos1", "40,500"},
    {"Status.SlotPos2", "80,500"},
    {"Status.SlotPos3", "120,500"},
    {"Status.SlotPos4", "160,500"},
    {"Status.LivesMaxNum", "5"},
    {"Status.LivesStep", "24"},
    {"Status.WordScore", "500"},
    {"Status.FlitTime", "0.5"},
    {"Status.FlitPeakZoom", "2"},
    {"Status.WordShowTime", "3"},
    {"Status.ScoreString", "%06i"},
    {"Status.ScoreFont", "Hud"},
    {"Status.LevelString", "LEVEL %i"},
    {"Status.LevelFont", "Hud"},
    {"Status.BonusWord", "KORV"},
    {"PopupText.FontSize", "1"},
    {"PopupText.FlowDistance", "30"},
    {"PopupText.FlowTime", "1"},
    {"PopupText.FadeTime", "0.5"},
    {"PopupText.SinAmplitude", "3"},
    {"PopupText.SinPeriodTime", "1"},
    {"PopupText.Font", "Hud"},
};

// The last word of a line has to match a section written by WriteWorldFiles, such as Pellet in
// bonus.ini or Gate in door.ini. Case matters in the map characters: "o", "r" and "v" already mean
// Pellet, Ruin and Fast, so the letter bonuses of those names take the capitals.
const char* const kLevelHeader =
    "tileset 0 Stone\n"
    "legend H hero left\n"
    "legend h hero right\n"
    "legend o bonus Pellet\n"
    "legend f bonus Fruit\n"
    "legend s bonus Story\n"
    "legend l bonus Life\n"
    "legend F bonus Flee\n"
    "legend g bonus Gas\n"
    "legend x bonus Boom\n"
    "legend z bonus Freeze\n"
    "legend r bonus Ruin\n"
    "legend v bonus Fast\n"
    "legend m bonus Triple\n"
    "legend k bonus k\n"
    "legend O bonus o\n"
    "legend R bonus r\n"
    "legend V bonus v\n"
    "legend B birth Home\n"
    "legend S spikes Spikes\n"
    "legend b button Button\n"
    "legend D door Gate\n";

}  // namespace

Settings DefaultSettings() {
  Settings s;
  for (const auto& kv : kDefaults) s[kv[0]] = kv[1];
  return s;
}

const char* LevelLegend() { return kLevelHeader; }

void WriteMainIni(const std::string& root, const Settings& settings) {
  std::map<std::string, std::string> sections;
  std::vector<std::string> order;
  for (const auto& [key, value] : settings) {
    // Splits at the first dot only: "Hero.Speed.Easy" goes into section Hero as "Speed.Easy".
    // Every key needs a dot, otherwise the whole key would be used both as section and as name.
    const std::size_t dot = key.find('.');
    const std::string section = key.substr(0, dot);
    // Must come before the next line, whose operator[] creates the entry and would make each
    // section look known already. It lets each header be written just once.
    if (!sections.count(section)) order.push_back(section);
    sections[section] += key.substr(dot + 1) + " = " + value + "\n";
  }
  std::string text;
  for (const std::string& s : order) text += "[" + s + "]\n" + sections[s];
  writeFile(root + "config/main.ini", text);
}

bool WriteWorldFiles(const std::string& root, const Settings& settings) {
  // Clears a failure left by an earlier world in the same process.
  g_ok = true;
  // The file helpers do not create directories, so these come first. The names are appended
  // directly to root, which is why root has to end in a slash.
  for (const char* sub : {"config", "images", "images/backgrounds", "sounds", "levels", "particles"})
    std::filesystem::create_directories(root + sub);
  WriteMainIni(root, settings);

  // Pictures.
  struct Named {
    const char* name;
    Picture picture;
  };
  Picture status(200, 600, 0xFF1A2238u);
  status.rect(10, 10, 180, 2, 0xFF8090C0u);
  // The upper half holds six cells of 20 × 20, which the StaticRect values in bonus.ini select:
  // "40,0,20,20" is the third one, i = 2. The lower half holds the letters, four cells of 16 × 16
  // starting at y = 20, matching the rectangle "0,20,64,16".
  Picture atlas(120, 40);
  const std::uint32_t atlasColours[6] = {0xFFFF4060u, 0xFF40C0FFu, 0xFFFFC020u, 0xFF40FF80u, 0xFFC060FFu, 0xFFFFFFFFu};
  for (int i = 0; i < 6; ++i) {
    atlas.rect(i * 20 + 2, 2, 16, 16, atlasColours[i]);
    atlas.rect(i * 20 + 7, 7, 6, 6, 0xFF000000u);
  }
  for (int i = 0; i < 4; ++i) atlas.rect(i * 16 + 1, 21, 14, 14, 0xFFE0E0E0u);  // letters k o r v
  // Ten columns by eight rows of 30 pixel tiles; tile t lies at column t % 10 and row t / 10, so
  // tile 57 starts at 210, 150.
  Picture walls(300, 240);
  for (int t = 0; t < 80; ++t) {
    const int x = (t % 10) * 30, y = (t / 10) * 30;
    // Tiles without a branch here, 47 to 49 and 58 to 79, stay transparent.
    if (t < 47) {
      walls.rect(x, y, 30, 30, 0xFF3050A0u);
      walls.rect(x + 4, y + 4, 22, 22, 0xFF4870D0u);
    } else if (t == 50) {
      walls.rect(x, y, 30, 30, 0xFF806040u);
      walls.rect(x + 6, y + 6, 18, 18, 0xFFA08060u);
    } else if (t == 51) {
      walls.rect(x + 10, y + 20, 10, 4, 0xFF604830u);
    } else if (t >= 52 && t <= 57) {
      // Half transparent, since tileset.ini names 52 to 54 and 55 to 57 as its horizontal and
      // vertical overlays.
      walls.rect(x, y, 30, 30, 0x80A08060u);
    }
  }
  Picture arrow(16, 8);
  arrow.rect(0, 2, 10, 4, 0xFFFFFFFFu);
  arrow.rect(10, 0, 6, 8, 0xFFFFFFFFu);
  Picture alphabet(64, 16);
  for (int i = 0; i < 4; ++i) {
    alphabet.rect(i * 16 + 1, 1, 14, 14, 0xFFF0F0F0u);
    // The dark bar moves 2 pixels further right with each letter, at 4, 6, 8 and 10, so that the
    // four frames can be told apart in a picture.
    alphabet.rect(i * 16 + 4 + i * 2, 4, 3, 8, 0xFF202020u);
  }
  Picture particles(8, 8, 0xFFFFFFFFu);
  std::vector<Named> pictures;
  // The sheet sizes have to agree with anim.ini: two walk and two turn frames give the "4,4" of
  // Hero, columns by rows, and three frames without turns the "3,4" of HeroDeath. A strip of two
  // frames goes with "2,1".
  pictures.push_back({"Hero", setSheet(0xFFFFD020u, 2, 2)});
  pictures.push_back({"HeroDeath", setSheet(0xFFC04020u, 3, 0)});
  pictures.push_back({"Ghost", setSheet(0xFFE03030u, 2, 2)});
  pictures.push_back({"GhostGray", setSheet(0xFF5060E0u, 2, 2)});
  pictures.push_back({"GhostFreeze", setSheet(0xFFA0F0FFu, 2, 2)});
  pictures.push_back({"GhostCoat", setSheet(0x00000000u, 2, 2)});
  pictures.push_back({"GhostEyesFall", strip(2, 20, 12, {0xFFFFFFFFu, 0xFFC0C0C0u})});
  pictures.push_back({"GhostEyesMove", strip(2, 20, 12, {0xFFFFFFFFu, 0xFFE0E0E0u})});
  pictures.push_back({"GhostExplosion", strip(2, 30, 30, {0xFFFF8000u, 0xFFFFC000u})});
  pictures.push_back({"GhostDeath", strip(2, 30, 30, {0xFF808080u, 0xFF606060u})});
  pictures.push_back({"Pellet", strip(2, 10, 10, {0xFFFFF0C0u, 0xFFFFE0A0u})});
  pictures.push_back({"Fruit", strip(2, 20, 20, {0xFFFF2050u, 0xFFFF4070u})});
  pictures.push_back({"Effect", strip(1, 20, 20, {0xFF40FF80u})});
  pictures.push_back({"Arrow", strip(2, 12, 12, {0xFF40FF40u, 0xFF20C020u})});
  pictures.push_back({"Birth", strip(1, 30, 30, {0xFF603080u})});
  // DoorOpen fades from solid to faint and DoorClose runs the same two colours backwards, so each
  // ends where the other begins.
  pictures.push_back({"DoorOpen", strip(2, 30, 30, {0xFF806020u, 0x40806020u})});
  pictures.push_back({"DoorClose", strip(2, 30, 30, {0x40806020u, 0xFF806020u})});
  pictures.push_back({"Spikes", strip(2, 30, 30, {0xFFC0C0C0u}, true)});
  pictures.push_back({"Button", strip(2, 30, 30, {0xFF20A020u, 0xFF106010u})});
  pictures.push_back({"PortalGate", strip(2, 30, 30, {0x8000C0FFu, 0x800080FFu})});
  pictures.push_back({"PortalFlash", strip(2, 30, 30, {0x00000000u, 0x60FFFFFFu}, true)});
  pictures.push_back({"Status", status});
  pictures.push_back({"StatusBonus", atlas});
  pictures.push_back({"Walls", walls});
  pictures.push_back({"HeroArrow", arrow});
  pictures.push_back({"Alphabet", alphabet});
  pictures.push_back({"Particles", particles});
  std::string properties, load;
  // One pass writes the file and both lists, which keeps them in step: a picture added above is
  // listed and loaded without further work.
  for (const Named& n : pictures) {
    writePicture((root + std::string("images/") + n.name + ".png"), n.picture);
    properties += std::string(n.name) + ".png 8888 8888\n";
    load += std::string(n.name) + "\n";
  }
  writeFile((root + "images/properties.txt"), properties);
  writeFile((root + "images/load.txt"), load);
  // Stays out of the load list and is reached through background.ini, which names night.png.
  Picture night(600, 600, 0xFF101828u);
  for (int y = 0; y < 600; y += 40) night.rect(0, y, 600, 1, 0xFF182438u);
  writePicture((root + "images/backgrounds/night.png"), night);

  // Fonts, named through a window description.
  {
    // 16 × 6 gives 96 cells, enough for the 95 printable characters from 32 to 126.
    const int gw = 8, gh = 10, columns = 16, rows = 6;
    Picture font(columns * gw, rows * gh);
    std::string chars;
    for (int c = 32; c < 127; ++c) {
      // For example "A" is 65, so its index is 33: column 1, row 2, that is the pixel position 8,
      // 20.
      const int cx = ((c - 32) % columns) * gw, cy = ((c - 32) / columns) * gh;
      if (c > 32) {
        font.rect(cx, cy + 1, gw - 1, gh - 2, 0xFFFFFFFFu);
        // Odd codes get a hole and even ones stay solid, so neighbouring characters look different
        // in a rendered text.
        font.rect(cx + 2, cy + 3, 3, 4, (c & 1) ? 0x00000000u : 0xFFFFFFFFu);
      }
      chars += std::to_string(c) + " = " + std::to_string(cx) + " " + std::to_string(cy) + " " +
               std::to_string(c == 32 ? 4 : gw) + "\n";
    }
    writePicture((root + "hud.png"), font);
    writeFile((root + "hud.fnt"),
              "[general]\nimage = hud.png 8888 8888\nsize = 1\nheight = 10\ntracking = 0\n[chars]\n" + chars);
    writeFile((root + "fonts.gui"), "[Fonts]\nHud = " + (root + "hud.fnt") + "\n");
  }

  // Sounds.
  const char* soundNames[] = {"HeroDeath",      "HeroAppear",     "EnemyUnfreeze", "EnemyDeathEat1", "EnemyDeathEat2",
                              "EnemyDeathGas1", "EnemyDeathGas2", "ExtraLife",     "DoorOpen",       "DoorClose",
                              "SpikesRelease",  "SpikesHide",     "Ruin",          "Chomp"};
  // All sounds share the same data, so tests can tell them apart by name only. The numbered names
  // go up to 2 because Enemy.EatSoundCount and Enemy.GasSoundCount are 2.
  const std::string wav = wavBytes();
  std::string soundProps, soundList;
  for (const char* s : soundNames) {
    writeFile((root + std::string("sounds/") + s + ".wav"), wav);
    soundProps += std::string(s) + ".wav 0 1\n";
    soundList += std::string(s) + "\n";
  }
  writeFile((root + "sounds/properties.txt"), soundProps);
  writeFile((root + "sounds/all.txt"), soundList);

  writeFile((root + "default.txt"), "STR_WORD_OK = \"WORD!\"\n");

  // Particle systems: short bursts that stay put, so pictures of them do not depend on chance.
  const char* psys[] = {"HeroAppear", "Gas", "InFreeze", "FreezeCrash", "BonusFix", "Freeze", "Explosion"};
  // Runs parallel to psys, and the loop below has a fixed count of 7: a new system needs an entry
  // in both arrays and a higher count.
  const char* psysColour[] = {"FFFFFF80", "8040FF40", "C0A0F0FF", "FFA0F0FF", "FFFFFF40", "8060C0FF", "C0FF6020"};
  std::string particlesIni = "[Particles]\n";
  for (int i = 0; i < 7; ++i) {
    const std::string p = psys[i];
    // This system alone gets a positive emitter life, 0.1, and shorter lived particles, 0.2
    // instead of 0.5.
    const bool appear = p == "HeroAppear";
    writeFile(root + "particles/" + p + ".psys",
              std::string("max_particles 20\nemitter_life ") + (appear ? "0.1" : "-1") +
                  "\nemit_per_sec 20\nparticle_life " + (appear ? "0.2 0.2" : "0.5 0.5") +
                  "\nvelocity 0 0\nsize 0.75 0.75 0\ncolor " + psysColour[i] + " " + psysColour[i] + " 0 0\n");
    particlesIni += p + " = 0,0,8,8\n";
  }

  auto ini = [&](const char* name, const std::string& text) {
    writeFile((root + std::string("config/") + name), text);
  };
  ini("particles.ini", particlesIni);
  // The offsets are half the frame size, which puts the anchor in the centre: 15,15 for 30 × 30
  // and 10,6 for 20 × 12. Arrow is the exception: its frame is 12 × 12 but its offset is 6,30.
  ini("anim.ini",
      "[Standart]\nGhostEyesFall = 2,1,2,0.1,0\nGhostEyesMove = 2,1,2,0.1,1\nGhostExplosion = 2,1,2,0.1,0\n"
      "GhostDeath = 2,1,2,0.1,0\nPellet = 2,1,2,0.2,1\nFruit = 2,1,2,0.2,1\nEffect = 1,1,1,0.1,0\nArrow = 2,1,2,0.2,1\n"
      "Birth = 1,1,1,0.1,1\nDoorOpen = 2,1,2,0.1,0\nDoorClose = 2,1,2,0.1,0\nSpikes = 2,1,2,0.1,0\n"
      "Button = 2,1,2,0.1,0\nPortalGate = 2,1,2,0.2,1\nPortalFlash = 2,1,2,0.1,0\n"
      "[Extended]\nHero = 4,4,2,0.05,2,0.1,0\nHeroDeath = 3,4,0,0.1,3,0.1,0\nGhost = 4,4,2,0.05,2,0.1,1\n"
      "GhostGray = 4,4,2,0.05,2,0.1,1\nGhostFreeze = 4,4,2,0.05,2,0.1,1\nGhostCoat = 4,4,2,0.05,2,0.1,1\n"
      "[Offset]\nHero = 15,15\nHeroDeath = 15,15\nGhost = 15,15\nGhostGray = 15,15\nGhostFreeze = 15,15\n"
      "GhostCoat = 15,15\nGhostEyesFall = 10,6\nGhostEyesMove = 10,6\nGhostExplosion = 15,15\nGhostDeath = 15,15\n"
      "Pellet = 5,5\nFruit = 10,10\nEffect = 10,10\nArrow = 6,30\nBirth = 15,15\nDoorOpen = 15,15\n"
      "DoorClose = 15,15\nSpikes = 15,15\nButton = 15,15\nPortalGate = 15,15\nPortalFlash = 15,15\n");
  auto bonus = [](const char* name, const char* anim, int type, int score, const char* rect, const char* time) {
    return std::string("[") + name + "]\nSounds = Chomp\nAnim = " + anim + "\nParticle = \nStaticRect = " + rect +
           "\nActionTime.Easy = " + time + "\nType = " + std::to_string(type) + "\nScore = " + std::to_string(score) +
           "\n";
  };
  // The action times are part of what the tests calculate with; the freeze test counts down from
  // the 3 of Freeze. Several bonuses share the one-frame Effect animation and differ in their
  // static rectangle, type and time.
  ini("bonus.ini",
      bonus("Pellet", "Pellet", 1, 10, "0,0,10,10", "0") + bonus("Fruit", "Fruit", 0, 50, "40,0,20,20", "0") +
          bonus("Story", "Fruit", 2, 100, "20,0,20,20", "0") + bonus("Life", "Effect", 4, 20, "0,0,20,20", "0") +
          bonus("Flee", "Effect", 5, 30, "40,0,20,20", "6") + bonus("Gas", "Effect", 6, 30, "60,0,20,20", "4") +
          bonus("Boom", "Effect", 7, 30, "80,0,20,20", "2") + bonus("Freeze", "Effect", 8, 30, "100,0,20,20", "3") +
          bonus("Ruin", "Effect", 9, 30, "60,0,20,20", "5") + bonus("Fast", "Effect", 10 + 256, 30, "80,0,20,20", "5") +
          bonus("Triple", "Effect", 11 + 3 * 256, 50, "100,0,20,20", "5") +
          "[a-z]\nSounds = Chomp\nStaticRect = 0,20,64,16\nLetters = KORV\nFramesPerLetter = 1\n"
          "FrameSize = 16,16\nOffset = 8,8\nFrameTime = 0.1\nAnimMode = 1\nParticle = \nScore = 25\n");
  // Both enemies take their common values from the Base section through Default. Plain has no
  // coat, and its speed change of 100 per second is the acceleration the enemy tests work with.
  ini("enemy.ini",
      "[#Base]\nSpeedChangePerSec.Easy = 100\nScore = 200\n"
      "[Ghost]\nBody = Ghost\nCoat1 = GhostCoat\nCoat2 = \nDefault = Base\n"
      "[Plain]\nBody = Ghost\nCoat1 = \nCoat2 = \nDefault = Base\n");
  ini("birthpoint.ini", "[Home]\nAnim = Birth\nParticle = \n");
  ini("door.ini", "[Gate]\nAnimOpen = DoorOpen\nAnimClose = DoorClose\nOpenMask = 1\n");
  ini("spikes.ini", "[Spikes]\nAnim = Spikes\nReleaseTime.Easy = 1\nHideTime.Easy = 2\n");
  ini("button.ini", "[Button]\nAnim = Button\nPushTime.Easy = 3\nOpenMask = 1\n");
  ini("background.ini", "[Night]\nImage = night.png\n");
  ini("portal.ini",
      "[portal0]\nAnim = PortalFlash\nDoor = PortalGate\nParticle = \nSound = \n"
      "[portal2]\nAnim = PortalFlash\nDoor = PortalGate\nParticle = \nSound = \n");
  // The numbers are tiles of the Walls picture painted above, and FragRect is given in its pixels:
  // 0,210 is the start of the last row.
  ini("tileset.ini",
      "[Stone]\nParticleDust = \nParticleFrag = \nImage = Walls\nRuinSound = Ruin\nFragRect = 0,210,30,30\n"
      "HorOverlay = 52,53,54\nVerOverlay = 55,56,57\n#50 = 51,1111,1111\n");
  // Empty, but written so that the file exists.
  ini("story.ini", "");
  return g_ok;
}

}  // namespace actortest
