// The SDL window's desktop side: resizable, and its icon from engine pixels.
#include <gtest/gtest.h>

#include <vector>

#include "tessel/platform/sdl/a_sdlwindowsystem.h"

namespace {

TEST(SdlWindowDesktop, WindowIsResizableAndTakesAnIcon) {
  aSdlWindowSystem ws;
  const std::vector<std::uint32_t> pixels(16 * 16, 0xFF3366CCu);
  EXPECT_FALSE(ws.setIcon(pixels.data(), 16, 16));  // no window yet
  ASSERT_TRUE(ws.createWindow({})) << SDL_GetError();
  auto* window = static_cast<SDL_Window*>(ws.nativeWindow());
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_TRUE(ws.setIcon(pixels.data(), 16, 16)) << SDL_GetError();
  EXPECT_FALSE(ws.setIcon(nullptr, 16, 16));
  EXPECT_FALSE(ws.setIcon(pixels.data(), 0, 16));
  // Back from full screen the window has the back-buffer size again, however it was resized.
  SDL_SetWindowSize(window, 1000, 700);
  ws.setFullscreen(true);
  ws.setFullscreen(false);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

}  // namespace
