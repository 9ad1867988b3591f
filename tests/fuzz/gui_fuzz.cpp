// A window built from arbitrary ".gui" content, then updated with keys and clicks, its lists
// filled and emptied, and drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/a_guiinput.h"
#include "tessel/gui/a_textinput.h"
#include "tessel/platform/null/a_nullaudiodevice.h"
#include "tessel/platform/null/a_nullrenderdevice.h"
#include "tessel/platform/null/a_nullwindowsystem.h"

namespace {

// Turns the input bytes into the body of a .gui file and drives the resulting window with
// generated keys, mouse positions and frame times. The World is built on the first input and keeps
// the null devices, asset files, image and sound managers and locale for later ones. Each run
// rewrites fuzz.gui, registers a scripted input, works one aGUI and then clears what the devices
// recorded.
struct World {
  World() {
    platform_setRenderDevice(&device);
    platform_setAudioDevice(&audio);
    platform_setWindowSystem(&windows);
    graphics = new aGraphServer(800, 600, false, true);  // list rows clip through its viewport
    std::vector<std::uint32_t> pixels(64 * 64, 0xFF808080);
    picture_writePng(dir.file("pic.png").c_str(), pixels.data(), 64, 64);
    picture_writePng(dir.file("glyphs.png").c_str(), pixels.data(), 64, 64);
    std::string font = "[general]\nimage = glyphs.png 8888 8888\nsize = 1\nheight = 8\ntracking = 1\n[chars]\n";
    for (int c = 32; c < 127; ++c)
      font += std::to_string(c) + " = " + std::to_string(c % 8 * 8) + " 0 " + std::to_string(c % 9) + "\n";
    test::writeFile(dir.file("f.fnt"), font);
    test::writeFile(dir.file("properties.txt"), "pic.png 8888 8888\n");
    test::writeFile(dir.file("load.txt"), "pic\n");
    test::writeFile(dir.file("locale.txt"), "STR_A = \"text\"\n");
    std::string root = dir.path();
    root.pop_back();
    images = new aImageManager(root.c_str(), dir.file("properties.txt").c_str(), root.c_str());
    images->loadList("load.txt");
    locale.load(dir.file("locale.txt").c_str());
    // The length 44 is given because the header holds zero bytes, where a plain C string would
    // end. Its RIFF size 0x2C covers the 36 header bytes after that field plus 8 samples.
    const std::string wave =
        std::string("RIFF\x2C\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2B\0\0\x11\x2B\0\0\x01\0\x08\0data\x08\0\0\0",
                    44) +
        std::string(8, '\x80');
    test::writeFile(dir.file("move.wav"), wave);
    test::writeFile(dir.file("sounds.txt"), "move.wav 0 0.5\n");
    test::writeFile(dir.file("sounds_load.txt"), "move\n");
    sounds = new aSoundManager(root.c_str(), dir.file("sounds.txt").c_str(), root.c_str());
    sounds->loadList("sounds_load.txt");
  }
  test::TempDir dir;
  aNullRenderDevice device;
  aNullAudioDevice audio;
  aNullWindowSystem windows;
  aGraphServer* graphics = nullptr;  // these three are kept for the whole run
  aImageManager* images = nullptr;
  aSoundManager* sounds = nullptr;
  aLocaleServer locale;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::string path = world.dir.file("fuzz.gui");
  test::writeFile(
      path, "[Fonts]\nF = " + world.dir.file("f.fnt") + "\n" + std::string(reinterpret_cast<const char*>(data), size));

  aGuiInput in;
  gui_setScriptedInput(&in);
  {
    aGUI gui(path.c_str(), world.images, world.sounds);
    const int keys[] = {DIK_DOWN, DIK_UP, DIK_LEFT, DIK_RIGHT, DIK_RETURN, 30, DIK_ESCAPE};
    // Seeded from the size alone, so the same input repeats the same mouse path.
    std::uint32_t seed = static_cast<std::uint32_t>(size);
    for (int frame = 0; frame < 24; ++frame) {
      in = aGuiInput{};
      seed = seed * 1103515245u + 12345u;
      in.keys[keys[frame % 7]] = 2;
      // The shift leaves 24 bits, so the cast cannot turn negative; x runs from -50 to 849, past
      // both edges of the 800-wide screen, and y from -50 to 649.
      in.mouseX = static_cast<int>(seed >> 8) % 900 - 50;
      in.mouseY = static_cast<int>(seed >> 16) % 700 - 50;
      in.mouseButtons[0] = static_cast<std::uint8_t>(frame % 4);
      // Every third frame, from frame 0, takes the long step: 8 * 0.7 + 16 * 0.02 is about 5.9
      // seconds in all.
      gui.update(frame % 3 ? 0.02f : 0.7f);
      gui.draw();
    }
    // The calls go to the first eight controls without asking their kind. The scripted input is
    // not reset here, so it still holds frame 23: DIK_LEFT at 2 and mouseButtons[0] at 3.
    for (std::uint16_t c = 0; c < gui.controlCount() && c < 8; ++c) {
      gui.listAddRow(c, "row %> tail", 0, 0xFFFFFFFF, true, true, 1.5f);
      gui.listInsertRow(c, 0, "first", 0, 0xFFFFFFFF, false, false, 1.0f);
      gui.listSelectRow(c, 1);
      gui.setSliderValue(c, 0.5f);
      gui.getSliderValue(c);
      gui.setChecked(c, true);
      gui.update(0.02f);
      gui.draw();
      gui.listRemoveRow(c, 0);
      gui.listGetRowText(c, 0);
      gui.listClear(c);
    }
    gui.update(0.02f);
    gui.draw();
    textInput_start("name", 0, 10, 10, 100, 12, 1.0f, true, true, nullptr, 2, '_', nullptr);
    in.keys[30] = 2;
    textInput_update(0.1f);
    textInput_draw(0xFFFFFFFF, 0xFF000000);
  }
  // The registered input is a local, so it is withdrawn before it goes out of scope, and after the
  // aGUI has been destroyed.
  gui_setScriptedInput(nullptr);
  // The devices live in the static World, so their records would otherwise pile up from input to
  // input.
  world.device.clearRecord();
  world.audio.calls.clear();
  return 0;
}
