// The SDL window system under SDL's dummy video driver.
#include "tessel/platform/sdl/a_sdlwindowsystem.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlWindowSystem, OpensTheWindowAndDivertsInput) {
  aSdlWindowSystem ws;
  aWindowDesc desc;
  desc.title = "Korvane";
  ASSERT_TRUE(ws.createWindow(desc)) << SDL_GetError();
  ASSERT_TRUE(ws.hasWindow());
  auto* window = static_cast<SDL_Window*>(ws.nativeWindow());
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Korvane");

  aWindowEvent ev;
  while (ws.pollEvent(ev)) {
  }

  static int seen = 0;
  seen = 0;
  ws.setInputSink([](const SDL_Event& e, void*) { seen += e.type == SDL_KEYDOWN; }, nullptr);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  SDL_PushEvent(&key);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  ASSERT_TRUE(ws.pollEvent(ev));
  EXPECT_EQ(ev.type, aWindowEventType::Close);  // the key went to the sink, not the queue
  EXPECT_EQ(seen, 1);
  ws.setInputSink(nullptr, nullptr);

  ws.destroyWindow();
  EXPECT_FALSE(ws.hasWindow());
  EXPECT_FALSE(ws.getCursorPos(w, h));
}

TEST(SdlWindowSystem, MapsLetterboxedWindowPixelsToTheBackBuffer) {
  aSdlWindowSystem ws;
  ASSERT_TRUE(ws.createWindow({}));
  int x = 0, y = 0;
  ws.windowToBackBuffer(123, 456, x, y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
  SDL_SetWindowSize(static_cast<SDL_Window*>(ws.nativeWindow()), 1600, 900);
  int w = 0, h = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(ws.nativeWindow()), &w, &h);
  if (w != 1600 || h != 900) GTEST_SKIP() << "driver did not resize";
  // Scale 1.5, bars of 200 pixels left and right.
  ws.windowToBackBuffer(200, 0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  ws.windowToBackBuffer(800, 450, x, y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  // A pixel of the left bar lies left of the screen, not on its first column.
  ws.windowToBackBuffer(199, 0, x, y);
  EXPECT_EQ(x, -1);
}

}  // namespace
