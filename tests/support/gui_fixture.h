// Shared set-up of the GUI tests: a null render device, test fonts and pictures written to a
// temporary directory, and scripted per-frame input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/base/a_keys.h"
#include "tessel/base/a_picturedecoder.h"
#include "tessel/gui/a_guiinput.h"
#include "tessel/platform/a_audiodevice.h"
#include "tessel/platform/a_renderdevice.h"
#include "tessel/platform/null/a_nullaudiodevice.h"
#include "tessel/platform/null/a_nullrenderdevice.h"

namespace guitest {

// Short names of the engine's key states.
enum : std::uint8_t {
  Up = aKeyState_Up,
  Released = aKeyState_Released,
  Pressed = aKeyState_Pressed,
  Held = aKeyState_Held
};

// Input for the next update; next() ages pressed to held and released to up.
class ScriptedInput {
 public:
  ScriptedInput() { gui_setScriptedInput(&in); }
  ~ScriptedInput() { gui_setScriptedInput(nullptr); }
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  void press(int key) { in.keys[key] = Pressed; }
  void release(int key) { in.keys[key] = Released; }
  void mouse(int x, int y) { in.mouseX = x, in.mouseY = y; }
  void pressButton() { in.mouseButtons[0] = Pressed; }
  void releaseButton() { in.mouseButtons[0] = Released; }
  void next() {
    for (auto& k : in.keys) k = age(k);
    for (auto& b : in.mouseButtons) b = age(b);
  }
  // Everything up.
  void reset() {
    bool caps = in.capsLock;
    int x = in.mouseX, y = in.mouseY;
    in = aGuiInput{};
    in.capsLock = caps, in.mouseX = x, in.mouseY = y;
  }

  aGuiInput in;

 private:
  static std::uint8_t age(std::uint8_t s) {
    if (s == Pressed) return Held;
    if (s == Released) return Up;
    return s;
  }
};

// A temporary directory with the null render device installed for the scope.
class Env {
 public:
  Env() { platform_setRenderDevice(&device); }
  ~Env() { platform_setRenderDevice(nullptr); }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

  std::string write(const std::string& name, const std::string& text) const {
    test::writeFile(dir.file(name), text);
    return dir.file(name);
  }

  // A picture of one colour, or of pixels given row by row.
  std::string picture(const std::string& name, int width, int height, std::uint32_t colour) const {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, colour);
    return picture(name, width, height, pixels);
  }
  std::string picture(const std::string& name, int width, int height, const std::vector<std::uint32_t>& pixels) const {
    picture_writePng(dir.file(name).c_str(), pixels.data(), width, height);
    return dir.file(name);
  }

  // A font for characters 32..126: glyphs `glyphWidth` wide (the blank `spaceWidth`) and
  // `height` high, cut from one row per 16 characters; each glyph is a solid block one pixel
  // narrower than its cell, so drawn text shows where every glyph went.
  std::string font(const std::string& name, int glyphWidth = 8, int spaceWidth = 4, int height = 10, int tracking = 0,
                   float size = 1.0f) const {
    const int columns = 16, rows = 6;
    const int width = columns * glyphWidth, pictureHeight = rows * height;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * pictureHeight, 0);
    for (int c = 33; c < 127; ++c) {
      const int cx = ((c - 32) % columns) * glyphWidth, cy = ((c - 32) / columns) * height;
      for (int y = 1; y < height - 1; ++y)
        for (int x = 0; x < glyphWidth - 1; ++x) pixels[(cy + y) * width + cx + x] = 0xFFFFFFFF;
    }
    picture(name + ".png", width, pictureHeight, pixels);
    std::string text = "[general]\nimage = " + name + ".png 8888 8888\nsize = " + std::to_string(size) +
                       "\nheight = " + std::to_string(height) + "\ntracking = " + std::to_string(tracking) +
                       "\n[chars]\n";
    for (int c = 32; c < 127; ++c) {
      const int cx = ((c - 32) % columns) * glyphWidth, cy = ((c - 32) / columns) * height;
      text += std::to_string(c) + " = " + std::to_string(cx) + " " + std::to_string(cy) + " " +
              std::to_string(c == 32 ? spaceWidth : glyphWidth) + "\n";
    }
    return write(name + ".fnt", text);
  }

  test::TempDir dir;
  aNullRenderDevice device;
};

// A sound manager over the silent recording audio device, with one short sound per name.
class Sounds {
 public:
  Sounds(const Env& env, std::initializer_list<const char*> names) {
    platform_setAudioDevice(&audio);
    // The smallest wave file: a header and a few bytes of 8-bit mono samples.
    const std::string wave =
        std::string("RIFF\x2C\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2B\0\0\x11\x2B\0\0\x01\0\x08\0data\x08\0\0\0",
                    44) +
        std::string(8, '\x80');
    std::string properties, list;
    for (const char* n : names) {
      env.write(std::string(n) + ".wav", wave);
      properties += std::string(n) + ".wav 0 1.0\n";
      list += std::string(n) + "\n";
    }
    env.write("sounds.txt", properties);
    env.write("sounds_load.txt", list);
    std::string root = env.dir.path();
    root.pop_back();
    manager = std::make_unique<aSoundManager>(root.c_str(), env.dir.file("sounds.txt").c_str(), root.c_str());
    manager->loadList("sounds_load.txt");
  }
  ~Sounds() {
    manager.reset();
    platform_setAudioDevice(nullptr);
  }
  Sounds(const Sounds&) = delete;
  Sounds& operator=(const Sounds&) = delete;

  // Playbacks started so far.
  int plays() const {
    int n = 0;
    for (const std::string& c : audio.calls)
      if (c.rfind("playSample", 0) == 0) ++n;
    return n;
  }
  // The sample the last playback used ("playSample N ...").
  std::string lastSample() const {
    for (auto it = audio.calls.rbegin(); it != audio.calls.rend(); ++it)
      if (it->rfind("playSample", 0) == 0) return it->substr(0, it->find(" volume"));
    return std::string();
  }

  aNullAudioDevice audio;
  std::unique_ptr<aSoundManager> manager;
};

}  // namespace guitest
