// The real game on the null platform over the data the build made, driven frame by frame with
// scripted keys and mouse clicks on a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/flow/c_game.h"
#include "game/flow/c_gamedriver.h"
#include "support/test_support.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/a_textinput.h"
#include "tessel/input/a_keys.h"
#include "tessel/platform/null/a_nullplatform.h"
#include "tessel/platform/sdl/a_sdlplatform.h"

#ifndef KORVANE_GAME_DATA_DIR
#error "the game tests need the data directory the build makes"
#endif

namespace test {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // Screens that are compared as pictures draw with the SDL software renderer; input and sound
  // stay scripted.
  virtual bool drawsPixels() const { return false; }

  void SetUp() override {
    if (drawsPixels()) {
      m_sdl = std::make_unique<aSdlPlatform>();
      m_mixed = std::make_unique<aPlatform>(aPlatform{"sdl video, scripted input", m_sdl->window, m_sdl->render,
                                                      m_platform.input, m_platform.audio, m_sdl->keyboard});
      m_install = std::make_unique<aPlatformInstall>(*m_mixed);
    } else {
      m_install = std::make_unique<aPlatformInstall>(m_platform.parts());
    }
    std::filesystem::create_directories(m_home.path() + "userdata");
    std::filesystem::create_symlink(KORVANE_GAME_DATA_DIR, m_home.path() + "data");
  }

  void TearDown() override {
    m_driver.reset();
    // Every screen and level the test went through found all it looked for.
    for (const std::string& line : m_log.lines()) EXPECT_FALSE(isMissingResource(line)) << line;
    m_install.reset();
    m_mixed.reset();
    m_sdl.reset();
  }

  // A log line that says a picture, sound, window, font, text or configuration record was not
  // there. (A display mode the headless video driver lacks is not data.)
  static bool isMissingResource(const std::string& line) {
    const auto has = [&line](const char* text) { return line.find(text) != std::string::npos; };
    if (has("mode not found")) return false;
    return has("Cannot find") || has("= 0") || has("not found") || has("Cannot open") || has("Cannot load");
  }

  // Starts the game; the loading screen's four seconds pass on the virtual clock.
  void open() {
    m_driver = std::make_unique<CGameDriver>(m_home.path());
    ASSERT_TRUE(m_driver->Open()) << m_driver->Error();
    frames(1);
  }
  void close() { m_driver.reset(); }

  CGame& game() { return *m_driver->Game(); }
  aGUI* top() { return game().GetTopWindow(); }
  aGUI* window(const char* name) { return game().Window(name); }
  std::string userFile(const std::string& name) const { return m_home.path() + "userdata/" + name; }

  // Frames of dt seconds each; false when the loop ended on the way.
  bool frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i)
      if (m_driver->Step(dt)) return false;
    return true;
  }
  // Keys down for one frame, then up for one.
  void tap(unsigned char key) {
    m_platform.input.setKey(key, true);
    frames(1);
    m_platform.input.setKey(key, false);
    frames(1);
  }
  void chord(unsigned char held, unsigned char key) {
    m_platform.input.setKey(held, true);
    tap(key);
    m_platform.input.setKey(held, false);
    frames(1);
  }
  void type(const std::string& text) {
    for (char c : text) {
      int scan = 0;
      bool shift = false;
      ASSERT_TRUE(textInput_keyFor(c, scan, shift)) << c;
      if (shift) m_platform.input.setKey(DIK_LSHIFT, true);
      tap(static_cast<unsigned char>(scan));
      if (shift) m_platform.input.setKey(DIK_LSHIFT, false);
    }
  }
  // Clicks the named element of the window on top; false when the top window has none.
  bool click(const char* element) {
    aGUI* w = top();
    if (!w) return false;
    const std::uint16_t index = w->findElement(element);
    if (index >= w->elementCount()) return false;
    const GuiElement& e = w->element(index);
    m_platform.input.pointerX = w->rect().x + e.rect.x + e.rect.width / 2;
    m_platform.input.pointerY = w->rect().y + e.rect.y + e.rect.height / 2;
    frames(1);
    m_platform.input.mouse.buttons[0] = 0x80;
    frames(1);
    m_platform.input.mouse.buttons[0] = 0;
    frames(1);
    return true;
  }
  bool topIs(const char* name) { return top() && top() == window(name); }

  LogCapture m_log;
  aNullPlatform m_platform;
  std::unique_ptr<aSdlPlatform> m_sdl;
  std::unique_ptr<aPlatform> m_mixed;
  std::unique_ptr<aPlatformInstall> m_install;
  TempDir m_home;
  std::unique_ptr<CGameDriver> m_driver;
};

}  // namespace test
