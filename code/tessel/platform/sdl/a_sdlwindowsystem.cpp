// SDL2 window, event translation and the input-event diversion.
#include "tessel/platform/sdl/a_sdlwindowsystem.h"

#include <cmath>
#include <cstdio>

namespace {
// Owns a single SDL window and splits SDL's events into two streams. A filter installed by the
// first createWindow hands input events to the sink as they arrive and keeps them out of the
// queue; the remaining events are polled or waited for and translated into window events. Pointer
// motion leaves just a flag, which pollEvent turns into a cursor event. The stored width and
// height are those requested at creation, not the current window size, and serve as the
// back-buffer size when mouse positions are mapped.
bool isInputEvent(Uint32 type) {
  // Keys, text, mouse, joysticks (hot-plug included), controllers and touch.
  return type >= SDL_KEYDOWN && type < SDL_DOLLARGESTURE;
}
}  // namespace

// A null sink is allowed: input events are then dropped, not queued. The user pointer is handed
// back unchanged with each event.
void aSdlWindowSystem::setInputSink(aSdlInputSink sink, void* user) {
  m_sink = sink;
  m_sinkUser = user;
}

aSdlWindowSystem::aSdlWindowSystem() = default;

aSdlWindowSystem::~aSdlWindowSystem() {
  // The window has to go before the video subsystem that it belongs to. The filter is removed as
  // well because it carries a pointer to this object.
  destroyWindow();
  if (m_videoInit) {
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// SDL calls this while an event is being added, on the thread that adds it. Returning 1 lets the
// event into the queue, 0 drops it.
int SDLCALL aSdlWindowSystem::eventFilter(void* self, SDL_Event* event) {
  auto* ws = static_cast<aSdlWindowSystem*>(self);
  if (!isInputEvent(event->type)) return 1;
  if (event->type == SDL_MOUSEMOTION) ws->m_cursorDirty = true;
  if (ws->m_sink) ws->m_sink(*event, ws->m_sinkUser);
  return 0;  // input is read as device state, not from the queue
}

bool aSdlWindowSystem::createWindow(const aWindowDesc& desc) {
  // With a window already open the call succeeds and the new description is ignored.
  if (m_window) return true;
  // Video start-up happens once and outlives destroyWindow, so a later window reuses it. The
  // filter goes in before the window exists, so input cannot slip into the queue first.
  if (!m_videoInit) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    m_videoInit = true;
    SDL_SetEventFilter(&aSdlWindowSystem::eventFilter, this);
  }
  // Resizable: the render device letterboxes the back buffer into whatever size the window gets.
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m_window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                              desc.height, flags);
  if (!m_window) return false;
  m_width = desc.width;
  m_height = desc.height;
  return true;
}

// Pixels are 0xAARRGGBB in tightly packed rows of width * 4 bytes.
bool aSdlWindowSystem::setIcon(const std::uint32_t* pixels, int width, int height) {
  if (!m_window || !pixels || width <= 0 || height <= 0) return false;
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_SetWindowIcon(m_window, surface);
  SDL_FreeSurface(surface);
  return true;
}

// Clearing the pointer makes a repeated call harmless, as when the destructor follows an explicit
// destroy.
void aSdlWindowSystem::destroyWindow() {
  if (m_window) SDL_DestroyWindow(m_window);
  m_window = nullptr;
}

bool aSdlWindowSystem::isMinimized() const {
  return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void aSdlWindowSystem::setFullscreen(bool fullscreen) {
  if (!m_window) return;
  SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The size is applied after leaving full screen, when it takes effect on the window. It returns
  // to the creation size, dropping any resizing by the user.
  if (!fullscreen) {
    SDL_SetWindowSize(m_window, m_width, m_height);
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

// The result is true even for events of no interest, which come out as None. The caller thereby
// knows that an event was taken and more may be waiting.
bool aSdlWindowSystem::translate(const SDL_Event& in, aWindowEvent& out) {
  out.type = aWindowEventType::None;
  switch (in.type) {
    case SDL_QUIT:
      out.type = aWindowEventType::Close;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      out.type = aWindowEventType::DeviceReset;
      break;
    case SDL_WINDOWEVENT:
      switch (in.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          out.type = aWindowEventType::Close;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          // Focus can arrive while the window is still minimized; that must not be reported as an
          // activation.
          out.type = isMinimized() ? aWindowEventType::Minimize : aWindowEventType::Activate;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.type = aWindowEventType::Deactivate;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          out.type = aWindowEventType::Minimize;
          break;
        case SDL_WINDOWEVENT_ENTER:
          out.type = aWindowEventType::SetCursor;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return true;
}

bool aSdlWindowSystem::pollEvent(aWindowEvent& event) {
  if (!m_videoInit) return false;
  SDL_Event e;
  if (SDL_PollEvent(&e)) return translate(e, event);
  // Reached only with an empty queue, so any number of pointer moves since the last time collapse
  // into one SetCursor. waitEvent does not report this flag.
  if (m_cursorDirty) {
    m_cursorDirty = false;
    event.type = aWindowEventType::SetCursor;
    return true;
  }
  return false;
}

bool aSdlWindowSystem::waitEvent(aWindowEvent& event, int timeoutMs) {
  if (!m_videoInit) return false;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeoutMs)) return translate(e, event);
  return false;
}

// m_cursorShown starts at -1, which equals neither 0 nor 1, so the first call after video start-up
// always reaches SDL.
void aSdlWindowSystem::showSystemCursor(bool show) {
  if (!m_videoInit) return;
  // Only touch SDL when the choice changes; the rule runs on every pointer move.
  if (m_cursorShown == static_cast<int>(show)) return;
  m_cursorShown = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void aSdlWindowSystem::windowToBackBuffer(int wx, int wy, int& x, int& y) const {
  int ww = m_width, wh = m_height;
  if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
  // Equal sizes need no mapping, and a zero size would lead to a division by zero below.
  if (ww <= 0 || wh <= 0 || m_width <= 0 || m_height <= 0 || (ww == m_width && wh == m_height)) {
    x = wx;
    y = wy;
    return;
  }
  // The smaller ratio fits the whole picture. For 800 x 600 in 1920 x 1080 the ratios are 2.4 and
  // 1.8, so the scale is 1.8 and the picture 1440 wide with 240-pixel side bars. Window x 240 maps
  // to 0 and 239 to -1. Results are not clamped, so positions over the bars lie outside the back
  // buffer.
  const float sx = static_cast<float>(ww) / m_width, sy = static_cast<float>(wh) / m_height;
  const float scale = sx < sy ? sx : sy;
  const float ox = (ww - m_width * scale) * 0.5f, oy = (wh - m_height * scale) * 0.5f;
  // Floor, not truncation: a bar pixel just left of or above the picture must stay outside it.
  x = static_cast<int>(std::floor((wx - ox) / scale));
  y = static_cast<int>(std::floor((wy - oy) / scale));
}

bool aSdlWindowSystem::getCursorPos(int& x, int& y) const {
  if (!m_window) return false;
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  windowToBackBuffer(wx, wy, x, y);
  return true;
}

void aSdlWindowSystem::restoreAndRaise() {
  if (!m_window) return;
  SDL_RestoreWindow(m_window);
  SDL_RaiseWindow(m_window);
}

void aSdlWindowSystem::minimize() {
  if (m_window) SDL_MinimizeWindow(m_window);
}

void aSdlWindowSystem::showErrorBox(const char* caption, const char* text) {
  // Without a display the box cannot be shown; the text must still reach the user.
  std::fprintf(stderr, "%s: %s\n", caption, text);
  // The parent window may be null, so this also works before a window was created.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, m_window);
}
