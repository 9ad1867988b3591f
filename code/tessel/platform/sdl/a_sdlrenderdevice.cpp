// SDL_Renderer device: target texture, letterboxed present, per-sprite path choice, TTF text.
#include "tessel/platform/sdl/a_sdlrenderdevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessel/base/a_picturedecoder.h"
#include "tessel/shell/a_log.h"

namespace {

// When this font cannot be opened, m_font stays null and drawText() returns false, while sprites
// and triangles still work. buildRenderer() tries the path again at each later build.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kFontPixels = 15;
// Limit on the strings held as ready-made textures; textTexture() drops the least recently used
// one to make room for another.
constexpr std::size_t kTextCacheSize = 32;
// Back-buffer sizes the letterbox can present on any display.
constexpr int kLetterboxSizes[][2] = {{800, 600}};

// Exact matches come first, then a guess by bit depth, so a layout without its own case still gets
// a usable code: SDL's RGB888 counts 24 bits and becomes aFormat_X8R8G8B8. An 8-bit palette mode
// ends as aFormat_Unknown.
std::uint32_t d3dFormat(Uint32 sdl) {
  switch (sdl) {
    case SDL_PIXELFORMAT_RGB565:
      return aFormat_R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
      return aFormat_X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555:
      return aFormat_A1R5G5B5;
    case SDL_PIXELFORMAT_ARGB4444:
      return aFormat_A4R4G4B4;
    case SDL_PIXELFORMAT_ARGB8888:
      return aFormat_A8R8G8B8;
    default:
      break;
  }
  const int bits = SDL_BITSPERPIXEL(sdl);
  if (bits == 16 || bits == 15) return aFormat_R5G6B5;
  if (bits >= 24) return aFormat_X8R8G8B8;
  return aFormat_Unknown;
}

// Both modes weight the source by its alpha. Adding leaves the destination at full strength,
// blending fades it by the same alpha.
SDL_BlendMode sdlBlend(int mode) { return mode == 1 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Tells whether a source coordinate lies on a whole texel, as the integer source rectangle of a
// plain copy requires.
bool integral(float v) { return v == std::floor(v); }

}  // namespace

aSdlRenderDevice::aSdlRenderDevice() = default;

// The order matters: destroy() closes the font and frees the renderer while SDL_ttf and the video
// subsystem are still up. The two flags limit the shutdown to what this object started itself.
aSdlRenderDevice::~aSdlRenderDevice() {
  destroy();
  if (m_ttfInit) TTF_Quit();
  if (m_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- Adapter ------------------------------------------------------------------------------------

bool aSdlRenderDevice::getDesktopMode(aDisplayMode& mode) {
  // The display can be asked before there is a window, so video is started here on demand. The
  // flag keeps repeated calls from adding references that the destructor would not give back.
  if (!m_videoInit) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    m_videoInit = true;
  }
  SDL_DisplayMode dm;
  if (SDL_GetDesktopDisplayMode(0, &dm) != 0) return false;
  mode.width = dm.w;
  mode.height = dm.h;
  mode.refreshRate = dm.refresh_rate;
  mode.format = d3dFormat(dm.format);
  return true;
}

// Lists the modes of display 0, then adds the letterbox sizes in a 16-bit and a 32-bit format
// where they are absent. If the display offers 800x600 only as X8R8G8B8, the R5G6B5 entry is added
// with the desktop's refresh rate. The list is empty when the desktop mode cannot be read.
std::vector<aDisplayMode> aSdlRenderDevice::enumerateModes() {
  std::vector<aDisplayMode> modes;
  aDisplayMode desktop;
  if (!getDesktopMode(desktop)) return modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode dm;
    if (SDL_GetDisplayMode(0, i, &dm) != 0) continue;
    modes.push_back({dm.w, dm.h, dm.refresh_rate, d3dFormat(dm.format)});
  }
  for (const auto& size : kLetterboxSizes) {
    for (std::uint32_t format : {std::uint32_t(aFormat_R5G6B5), std::uint32_t(aFormat_X8R8G8B8)}) {
      // The refresh rate is left out of the comparison, so one listed rate is enough to stop an
      // extra entry.
      const bool listed = std::any_of(modes.begin(), modes.end(), [&](const aDisplayMode& m) {
        return m.width == size[0] && m.height == size[1] && m.format == format;
      });
      if (!listed) modes.push_back({size[0], size[1], desktop.refreshRate, format});
    }
  }
  return modes;
}

bool aSdlRenderDevice::getCaps(aDeviceCaps& caps) {
  caps = aDeviceCaps{};
  // An existing renderer answers for itself, which also covers the case where buildRenderer() fell
  // back to software. Without one, the answer is a forecast from the drivers SDL offers.
  if (m_renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) != 0) return false;
    caps.hardwareTransform = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    return true;
  }
  // A forced software driver rules out acceleration whatever else is installed, so the driver list
  // is not searched.
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (forced && SDL_strcasecmp(forced, "software") == 0) return true;
  const int drivers = SDL_GetNumRenderDrivers();
  for (int i = 0; i < drivers; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED)) {
      caps.hardwareTransform = true;
      break;
    }
  }
  return true;
}

// --- Device -------------------------------------------------------------------------------------

int SDLCALL aSdlRenderDevice::eventWatch(void* self, SDL_Event* event) {
  // SDL may call this while events are being queued, even from another thread, so it only raises
  // flags. The rebuilding waits until the caller sees NotReset and calls reset(). SDL ignores the
  // return value of an event watch.
  auto* device = static_cast<aSdlRenderDevice*>(self);
  if (event->type == SDL_RENDER_DEVICE_RESET) device->m_deviceReset = true;
  if (event->type == SDL_RENDER_TARGETS_RESET) device->m_targetsReset = true;
  return 0;
}

bool aSdlRenderDevice::create(void* nativeWindow, const aPresentParams& params) {
  // Starting from a destroyed state lets create() be called again on the same object; texture ids
  // from before stop working.
  destroy();
  m_window = static_cast<SDL_Window*>(nativeWindow);
  m_params = params;
  if (!m_window) return false;
  SDL_AddEventWatch(&aSdlRenderDevice::eventWatch, this);
  m_watching = true;
  // Failing to start SDL_ttf does not fail the device; it only leaves it without text.
  if (!m_ttfInit) m_ttfInit = TTF_Init() == 0;
  // A build can stop halfway, so the partial renderer is dropped. The window and the event watch
  // stay, which lets testCooperativeLevel() report Lost and a later reset() try again.
  if (params.width <= 0 || params.height <= 0 || !buildRenderer()) {
    dropRenderer();
    return false;
  }
  return true;
}

bool aSdlRenderDevice::buildRenderer() {
  // Nearest sampling: scaled sprites and the letterbox keep hard pixel edges.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Target textures are asked for because the scene is drawn into m_target and reaches the window
  // only in present().
  const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (m_params.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  m_renderer = SDL_CreateRenderer(m_window, -1, flags);
  // Second attempt on the CPU, without the vsync request, for systems where no driver meets the
  // first set of flags.
  if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  if (!m_renderer) return false;
  // The logical size is what makes SDL scale and centre the back buffer in a window of another
  // shape.
  if (SDL_RenderSetLogicalSize(m_renderer, m_params.width, m_params.height) != 0) return false;
  if (!buildTarget()) return false;
  // Untextured triangles are drawn on a white picture: under SDL's software renderer an
  // untextured quad of one colour loses additive blending.
  m_white = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  // Sixteen pixels fill the 4x4 picture; the pitch of 16 is four pixels of four bytes.
  const std::vector<std::uint32_t> white(16, 0xFFFFFFFFu);
  if (!m_white || SDL_UpdateTexture(m_white, nullptr, white.data(), 16) != 0) return false;
  // Each live texture is uploaded again from the pixels kept in memory, so ids handed out earlier
  // remain valid across a lost device.
  for (auto& t : m_textures)
    if (t.used && !uploadTexture(t)) return false;
  // The font does not belong to the renderer and survives dropRenderer(), so it is opened only
  // while there is none.
  if (!m_font && m_ttfInit) m_font = TTF_OpenFont(kFontPath, kFontPixels);
  // Cleared at the very end: if a step above fails, m_deviceReset stays raised and the next
  // reset() takes the full rebuild again.
  m_deviceReset = m_targetsReset = false;
  return true;
}

bool aSdlRenderDevice::buildTarget() {
  if (m_target) SDL_DestroyTexture(m_target);
  SDL_SetRenderTarget(m_renderer, nullptr);
  // The screen has no alpha: an XRGB target reads back the same pixels and is cheaper to draw
  // into and to present.
  m_target =
      SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, m_params.width, m_params.height);
  if (!m_target) return false;
  // With blending off, the copy in present() replaces what is in the window instead of mixing with
  // it.
  SDL_SetTextureBlendMode(m_target, SDL_BLENDMODE_NONE);
  if (SDL_SetRenderTarget(m_renderer, m_target) != 0) return false;
  // A new target has undefined contents, so it starts out black.
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  applyClip();
  m_targetsReset = false;
  return true;
}

// Textures go before their renderer, since destroying the renderer frees what is left of them and
// would leave dangling pointers here. Pixels, ids, the font and the window are kept, which is all
// buildRenderer() needs to restore the device. Calling it with nothing built does no harm.
void aSdlRenderDevice::dropRenderer() {
  clearTextCache();
  for (auto& t : m_textures) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
    t.blend = SDL_BLENDMODE_INVALID;
  }
  if (m_target) SDL_DestroyTexture(m_target);
  m_target = nullptr;
  if (m_white) SDL_DestroyTexture(m_white);
  m_white = nullptr;
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  m_renderer = nullptr;
}

void aSdlRenderDevice::destroy() {
  // The watch holds a raw pointer to this object, so it is removed before anything is torn down.
  if (m_watching) SDL_DelEventWatch(&aSdlRenderDevice::eventWatch, this);
  m_watching = false;
  dropRenderer();
  if (m_font) TTF_CloseFont(m_font);
  m_font = nullptr;
  // Ids still held elsewhere stay dead rather than naming a later texture; freed ones are reused.
  for (auto& t : m_textures)
    if (t.used) t = Texture{};
  m_window = nullptr;
  m_clipping = false;
}

aCooperativeLevel aSdlRenderDevice::testCooperativeLevel() {
  if (!m_window) return aCooperativeLevel::Lost;
  // Checked ahead of the missing renderer, so a rebuild that failed after a device reset still
  // reports NotReset and invites another reset().
  if (m_deviceReset || m_targetsReset) return aCooperativeLevel::NotReset;
  // Never made (a failed create): lost until a reset with new settings succeeds.
  if (!m_renderer) return aCooperativeLevel::Lost;
  return aCooperativeLevel::Ok;
}

// Does as little as the change allows: a full rebuild after a lost device, a new target for a new
// size or lost targets, otherwise just the new settings with the old picture kept. The clip
// rectangle is dropped in each case.
bool aSdlRenderDevice::reset(const aPresentParams& params) {
  if (!m_window || params.width <= 0 || params.height <= 0) return false;
  // Compared before m_params is overwritten, or the differences would be gone.
  const bool resize = params.width != m_params.width || params.height != m_params.height;
  const bool vsync = params.vsync != m_params.vsync;
  m_params = params;
  m_clipping = false;
  if (!m_renderer || m_deviceReset) {
    // Everything went with the device: a new renderer, then every texture from its pixels.
    dropRenderer();
    return buildRenderer();
  }
  if (vsync) SDL_RenderSetVSync(m_renderer, params.vsync ? 1 : 0);
  // SDL keeps the window's logical size aside while a texture is the target. The target is
  // therefore unbound first, so that the new size applies to the window.
  SDL_SetRenderTarget(m_renderer, nullptr);
  SDL_RenderSetLogicalSize(m_renderer, params.width, params.height);
  if (resize || m_targetsReset || !m_target) return buildTarget();
  return SDL_SetRenderTarget(m_renderer, m_target) == 0;
}

// --- Frame --------------------------------------------------------------------------------------

bool aSdlRenderDevice::clear(std::uint32_t argb) {
  if (!m_renderer) return false;
  // The alpha byte is ignored, as the back buffer is opaque: 0x00204060 and 0xFF204060 clear to
  // the same colour. SDL's clear also ignores the clip rectangle and covers the whole target.
  SDL_SetRenderDrawColor(m_renderer, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 255);
  return SDL_RenderClear(m_renderer) == 0;
}

bool aSdlRenderDevice::beginScene() { return m_renderer && m_target && !m_deviceReset; }

// Nothing to close: draw calls go straight to SDL, and present() does the work at the end of a
// frame.
void aSdlRenderDevice::endScene() {}

bool aSdlRenderDevice::present() {
  if (!m_renderer || !m_target) return false;
  // To the window: black bars around the letterboxed back buffer, cleared only when there are
  // bars (the copy covers a window of the back buffer's shape).
  if (SDL_SetRenderTarget(m_renderer, nullptr) != 0) return false;
  int outW = 0, outH = 0;
  // The shapes are compared by cross-multiplying, in 64 bits to avoid overflow. For an 800x600
  // buffer, a 1600x1200 window gives 960000 on both sides and needs no bars; 1920x1080 gives
  // 1152000 against 864000 and is cleared. An unreadable output size also leads to the clear.
  if (SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0 ||
      std::int64_t(outW) * m_params.height != std::int64_t(outH) * m_params.width) {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
  }
  // Without a destination rectangle the copy fills the logical area, which SDL has already
  // letterboxed. A failed copy still goes on to present and rebind the target, and is reported
  // through the result.
  const bool ok = SDL_RenderCopy(m_renderer, m_target, nullptr, nullptr) == 0;
  SDL_RenderPresent(m_renderer);
  // Switching targets drops the clip rectangle.
  SDL_SetRenderTarget(m_renderer, m_target);
  applyClip();
  return ok;
}

void aSdlRenderDevice::setClip(const aRect& rect) {
  // Remembered because present(), buildTarget() and readPixels() have to apply it again. A
  // rectangle covering the whole back buffer counts as no clipping: {0, 0, 800, 600} on 800x600
  // turns it off, {0, 0, 800, 599} keeps it on.
  m_clip = rect;
  m_clipping =
      !(rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= m_params.width && rect.y + rect.height >= m_params.height);
  applyClip();
}

void aSdlRenderDevice::applyClip() {
  if (!m_renderer) return;
  if (!m_clipping) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  // An empty rectangle must clip everything; SDL treats a zero-sized one as "no clipping".
  SDL_Rect r{m_clip.x, m_clip.y, std::max(m_clip.width, 0), std::max(m_clip.height, 0)};
  // One pixel at (-2, -2) lies wholly outside the target, so nothing drawn can reach the picture.
  if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(m_renderer, &r);
}

void aSdlRenderDevice::setBlendMode(int mode) {
  // Values other than 1 fall back to normal blending. The mode is only recorded here; textures
  // take it on when they are next drawn.
  m_blendMode = mode == 1 ? 1 : 0;
  m_blend = sdlBlend(m_blendMode);
}

void aSdlRenderDevice::flush() {
  // Hands the commands SDL has batched to the graphics driver without presenting the frame.
  if (m_renderer) SDL_RenderFlush(m_renderer);
}

// --- Textures -----------------------------------------------------------------------------------

bool aSdlRenderDevice::reduceToFormat(std::vector<std::uint32_t>& pixels, std::uint32_t format) {
  // Channels are cut to the format's bits and widened again by repeating the top bits, which is
  // what sampling a texture of that format gives.
  auto widen5 = [](std::uint32_t c) { return ((c >> 3) << 3) | (c >> 5); };
  // Repeating the top bits keeps black at 0 and full intensity at 255. A channel of 200 becomes
  // 206 through 5 bits (200 | 6), 203 through 6 bits (200 | 3) and 204 through 4 bits (12 * 17).
  auto widen6 = [](std::uint32_t c) { return ((c >> 2) << 2) | (c >> 6); };
  auto widen4 = [](std::uint32_t c) { return (c >> 4) * 17; };
  switch (format) {
    case aFormat_A8R8G8B8:
      return true;
    case 20:  // R8G8B8
    case aFormat_X8R8G8B8:
      for (auto& p : pixels) p |= 0xFF000000u;
      return true;
    case aFormat_R5G6B5:
      for (auto& p : pixels)
        p = 0xFF000000u | widen5((p >> 16) & 0xFF) << 16 | widen6((p >> 8) & 0xFF) << 8 | widen5(p & 0xFF);
      return true;
    case aFormat_X1R5G5B5:
    case aFormat_A1R5G5B5:
      for (auto& p : pixels) {
        // One bit of alpha is cut at the middle: 127 turns fully transparent, 128 fully opaque.
        // The X format has no alpha, so its pixels are opaque throughout.
        const std::uint32_t a = format == aFormat_X1R5G5B5 || (p >> 24) >= 128 ? 0xFF000000u : 0;
        p = a | widen5((p >> 16) & 0xFF) << 16 | widen5((p >> 8) & 0xFF) << 8 | widen5(p & 0xFF);
      }
      return true;
    case aFormat_A4R4G4B4:
      for (auto& p : pixels)
        p = widen4(p >> 24) << 24 | widen4((p >> 16) & 0xFF) << 16 | widen4((p >> 8) & 0xFF) << 8 | widen4(p & 0xFF);
      return true;
    // The pixels are untouched here, and createTexture() turns the refusal into id 0.
    default:
      return false;
  }
}

// Needs a live renderer and four bytes per pixel in t.pixels. If the upload fails after the SDL
// texture was made, that texture stays in t and the caller has to free it.
bool aSdlRenderDevice::uploadTexture(Texture& t) {
  if (t.texture) SDL_DestroyTexture(t.texture);
  t.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
  if (!t.texture) return false;
  // The new SDL texture starts with a blend mode of its own; marking ours invalid makes prepare()
  // set it at the first draw.
  t.blend = SDL_BLENDMODE_INVALID;
  return SDL_UpdateTexture(t.texture, nullptr, t.pixels.data(), t.width * 4) == 0;
}

aTextureId aSdlRenderDevice::createTexture(const void* fileData, std::size_t size, std::uint32_t format,
                                           aTextureInfo& info) {
  // Cleared first, so each failing path leaves default values in info along with id 0.
  info = aTextureInfo{};
  if (!m_renderer || !fileData) return 0;
  aPicture picture;
  if (!picture_decode(fileData, size, picture)) return 0;
  Texture t;
  t.width = picture.width;
  t.height = picture.height;
  // An explicit format wins; otherwise the picture's alpha decides. Drawing still uses 32-bit
  // pixels, and the format only limits their precision and is reported back in info.
  t.format = format != aFormat_Unknown ? format : (picture.hasAlpha ? aFormat_A8R8G8B8 : aFormat_X8R8G8B8);
  // The decoded pixels stay in memory for as long as the texture lives, because a lost device is
  // restored from them.
  t.pixels = std::move(picture.pixels);
  if (!reduceToFormat(t.pixels, t.format)) {
    writeLog("aRenderDevice. Unsupported texture format %u", static_cast<unsigned>(t.format));
    return 0;
  }
  if (!uploadTexture(t)) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    return 0;
  }
  t.used = true;
  aTextureId id;
  // An id is the slot's index plus one, which leaves 0 to mean "no texture". The first texture
  // gets 1; once released, 1 may name the next texture made, so an id must not be used after its
  // release. Growing m_textures can move its elements, so pointers from find() must not be held
  // across this call.
  if (!m_free.empty()) {
    id = m_free.back();
    m_free.pop_back();
    m_textures[id - 1] = std::move(t);
  } else {
    m_textures.push_back(std::move(t));
    id = static_cast<aTextureId>(m_textures.size());
  }
  const Texture& made = m_textures[id - 1];
  info.width = info.texWidth = made.width;
  info.height = info.texHeight = made.height;
  info.format = made.format;
  return id;
}

void aSdlRenderDevice::releaseTexture(aTextureId id) {
  // An unknown or already released id finds nothing, which keeps the same id from entering the
  // free list twice.
  Texture* t = find(id);
  if (!t) return;
  if (t->texture) SDL_DestroyTexture(t->texture);
  *t = Texture{};
  m_free.push_back(id);
}

aSdlRenderDevice::Texture* aSdlRenderDevice::find(aTextureId id) {
  if (id == 0 || id > m_textures.size()) return nullptr;
  Texture& t = m_textures[id - 1];
  return t.used ? &t : nullptr;
}

SDL_Texture* aSdlRenderDevice::sdlTexture(aTextureId id) const {
  // Unlike find(), this looks only at the range. The result may be null, as it is while the
  // renderer is dropped.
  if (id == 0 || id > m_textures.size()) return nullptr;
  return m_textures[id - 1].texture;
}

void aSdlRenderDevice::prepare(Texture& t) {
  // The mode last set is remembered per texture, so runs of sprites in one mode skip the SDL call.
  if (t.blend != m_blend) {
    SDL_SetTextureBlendMode(t.texture, m_blend);
    t.blend = m_blend;
  }
}

// --- Sprites ------------------------------------------------------------------------------------

void aSdlRenderDevice::drawSprite(const aSpriteDraw& s) {
  Texture* t = find(s.texture);
  if (!t || !t->texture || !m_renderer) return;
  // The colour is packed as ARGB, with alpha in the top byte.
  const std::uint8_t a = s.colour >> 24, r = (s.colour >> 16) & 0xFF, g = (s.colour >> 8) & 0xFF, b = s.colour & 0xFF;
  const float w = s.srcW * s.scaleX, h = s.srcH * s.scaleY;
  // Zero alpha adds nothing in either blend mode; an empty rectangle covers nothing.
  if (a == 0 || s.srcW <= 0 || s.srcH <= 0 || w == 0 || h == 0) {
    ++m_counts.skipped;
    return;
  }
  prepare(*t);
  // Rotated sprites take the geometry: SDL's rotated copy is cheaper but lands up to a pixel
  // away from the exact corners, depending on the angle and the centre.
  const bool plain = m_path == SpritePath::Auto && s.rotation == 0.0f && w > 0 && h > 0 && integral(s.srcX) &&
                     integral(s.srcY) && integral(s.srcW) && integral(s.srcH);
  // Rotated, mirrored (negative scale) and fractional-source sprites go this way, as does
  // everything when m_path is not Auto.
  if (!plain) {
    drawGeometry(*t, s, r, g, b, a);
    return;
  }
  // Texels outside the picture draw nothing (SDL would stretch the rest over the rectangle).
  const int u0 = std::max(static_cast<int>(s.srcX), 0), u1 = std::min(static_cast<int>(s.srcX + s.srcW), t->width);
  const int v0 = std::max(static_cast<int>(s.srcY), 0), v1 = std::min(static_cast<int>(s.srcY + s.srcH), t->height);
  // Clipping the source moves the destination with it. With srcX -4, srcW 16, a picture 10 wide, x
  // 100 and scale 2, texels 0 to 10 remain; the left edge moves to 108 and the right one to 128.
  const SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
  // Edges placed as SDL's triangle rasteriser places them (it floors), so both paths cover the
  // same pixels, also at negative positions.
  const float left = s.x + (u0 - s.srcX) * s.scaleX, top = s.y + (v0 - s.srcY) * s.scaleY;
  // Rounding down also below zero keeps the width: a sprite 4 wide at -0.5 spans -1 to 3, where
  // cutting towards zero would give 0 to 3.
  const float x0 = std::floor(left), y0 = std::floor(top);
  // The far edges are computed from the unrounded near ones, so neighbours meet without a gap: a
  // right edge at 13.7 and a next sprite starting at 13.7 both land on 13.
  const float x1 = std::floor(left + src.w * s.scaleX), y1 = std::floor(top + src.h * s.scaleY);
  // Catches sources wholly outside the picture and sprites too small to reach a pixel edge, such
  // as one from 10.2 to 10.7.
  if (src.w <= 0 || src.h <= 0 || x1 <= x0 || y1 <= y0) {
    ++m_counts.skipped;
    return;
  }
  // Colour and alpha stick to the SDL texture, and the geometry paths set them back to white, so
  // each copy sets them again.
  SDL_SetTextureColorMod(t->texture, r, g, b);
  SDL_SetTextureAlphaMod(t->texture, a);
  const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderCopyF(m_renderer, t->texture, &src, &dst);
  ++m_counts.copies;
}

void aSdlRenderDevice::drawGeometry(Texture& t, const aSpriteDraw& s, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                    std::uint8_t a) {
  // The part of the source inside the picture, as the clipped copy draws it: texels outside
  // draw nothing and are never read.
  const float u0 = std::max(s.srcX, 0.0f), u1 = std::min(s.srcX + s.srcW, static_cast<float>(t.width));
  const float v0 = std::max(s.srcY, 0.0f), v1 = std::min(s.srcY + s.srcH, static_cast<float>(t.height));
  if (u1 <= u0 || v1 <= v0) {
    ++m_counts.skipped;
    return;
  }
  // Scale about the top-left, rotate about the centre, translate.
  const float c = std::cos(s.rotation), sn = std::sin(s.rotation);
  // Clockwise from the top-left, in texels; the index list below relies on this order.
  const float corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Vertex v[4];
  const SDL_Color colour{r, g, b, a};
  for (int i = 0; i < 4; ++i) {
    // Measured from the unclipped source origin, so cutting off outside texels does not shift the
    // rest of the sprite.
    const float lx = corners[i][0] - s.srcX, ly = corners[i][1] - s.srcY;
    // The centre is subtracted after scaling, so it is in screen pixels. A 10x10 source at scale
    // 2, centre (10, 10), position (100, 50), turned a quarter: the top-left corner has dx = dy =
    // -10 and lands on (120, 50), the former top-right. Positive angles thus turn clockwise on
    // screen.
    const float dx = lx * s.scaleX - s.centerX, dy = ly * s.scaleY - s.centerY;
    v[i].position.x = s.x + s.centerX + dx * c - dy * sn;
    v[i].position.y = s.y + s.centerY + dx * sn + dy * c;
    v[i].color = colour;
    v[i].tex_coord.x = corners[i][0] / static_cast<float>(t.width);
    v[i].tex_coord.y = corners[i][1] / static_cast<float>(t.height);
  }
  // Two triangles sharing the diagonal from the top-left to the bottom-right corner.
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  // Geometry takes its colour from the vertices alone.
  SDL_SetTextureColorMod(t.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.texture, 255);
  SDL_RenderGeometry(m_renderer, t.texture, v, 4, indices, 6);
  ++m_counts.geometry;
}

bool aSdlRenderDevice::drawIndexedTriangles(aTextureId texture, const aVertex* vertices, int vertexCount,
                                            const std::uint16_t* indices, int indexCount) {
  if (!m_renderer || !vertices || !indices || vertexCount <= 0 || indexCount < 3) return false;
  // An incomplete last triangle is dropped: 8 indices draw as 6.
  indexCount -= indexCount % 3;
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] >= vertexCount) return false;  // a bad index would read past the vertices
  SDL_Texture* tex = m_white;
  // Id 0 or a dead id falls through to the white picture, which leaves the vertex colours as they
  // are.
  if (Texture* t = find(texture)) {
    prepare(*t);
    tex = t->texture;
  }
  if (!tex) return false;
  // The white picture has no Texture record for prepare() to work on, so its blend mode is set
  // directly.
  SDL_SetTextureBlendMode(tex, m_blend);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  const bool white = tex == m_white;
  m_colourScratch.resize(vertexCount);
  for (int i = 0; i < vertexCount; ++i) {
    const std::uint32_t d = vertices[i].diffuse;
    // From packed ARGB to SDL's r, g, b, a order: 0x80FF4020 becomes 255, 64, 32, 128.
    m_colourScratch[i] = SDL_Color{std::uint8_t(d >> 16), std::uint8_t(d >> 8), std::uint8_t(d), std::uint8_t(d >> 24)};
  }
  // Read in place from the vertices when possible. SDL takes pairs of floats, so v has to follow u
  // directly in aVertex, and y has to follow x.
  const float* uv = &vertices[0].u;
  int uvStride = sizeof(aVertex);
  bool inside = true;
  for (int i = 0; i < vertexCount && inside; ++i)
    inside = vertices[i].u >= 0 && vertices[i].u <= 1 && vertices[i].v >= 0 && vertices[i].v <= 1;
  // SDL rejects coordinates outside 0..1, so a single stray vertex switches the whole call to a
  // clamped copy.
  if (!white && !inside) {
    // Coordinates past the picture are held at its edge.
    m_uvScratch.resize(std::size_t(vertexCount) * 2);
    for (int i = 0; i < vertexCount; ++i) {
      m_uvScratch[2 * i] = std::clamp(vertices[i].u, 0.0f, 1.0f);
      m_uvScratch[2 * i + 1] = std::clamp(vertices[i].v, 0.0f, 1.0f);
    }
    uv = m_uvScratch.data();
    uvStride = 2 * sizeof(float);
  }
  if (white) {
    // Texture coordinates spread over the white picture like the vertices over their bounds:
    // SDL mishandles coordinates that do not vary.
    float x0 = vertices[0].x, y0 = vertices[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < vertexCount; ++i) {
      x0 = std::min(x0, vertices[i].x), x1 = std::max(x1, vertices[i].x);
      y0 = std::min(y0, vertices[i].y), y1 = std::max(y1, vertices[i].y);
    }
    // A shape without extent on an axis gets scale 0 instead of a division by zero. With x from
    // 100 to 300, a vertex at 150 gets u = 0.25.
    const float sx = x1 > x0 ? 1.0f / (x1 - x0) : 0.0f, sy = y1 > y0 ? 1.0f / (y1 - y0) : 0.0f;
    m_uvScratch.resize(std::size_t(vertexCount) * 2);
    for (int i = 0; i < vertexCount; ++i) {
      m_uvScratch[2 * i] = (vertices[i].x - x0) * sx;
      m_uvScratch[2 * i + 1] = (vertices[i].y - y0) * sy;
    }
    uv = m_uvScratch.data();
    uvStride = 2 * sizeof(float);
  }
  // The final 2 is the size of one index in bytes. SDL copies the arrays into its queue during the
  // call, so the scratch buffers can be reused by the next one.
  return SDL_RenderGeometryRaw(m_renderer, tex, &vertices[0].x, sizeof(aVertex), m_colourScratch.data(),
                               sizeof(SDL_Color), uv, uvStride, vertexCount, indices, indexCount, 2) == 0;
}

// --- Text ---------------------------------------------------------------------------------------

void aSdlRenderDevice::clearTextCache() {
  // These textures belong to the renderer, so dropRenderer() empties the cache before destroying
  // it.
  for (auto& c : m_textCache)
    if (c.texture) SDL_DestroyTexture(c.texture);
  m_textCache.clear();
}

// Looks a string up, or renders it, and keeps the most recently used at the front. The text alone
// is the key, since glyphs are rendered white and coloured at draw time. The pointer holds until
// the entry is evicted or the cache cleared. Needs an open font and a renderer.
aSdlRenderDevice::CachedText* aSdlRenderDevice::textTexture(const char* text) {
  for (auto it = m_textCache.begin(); it != m_textCache.end(); ++it) {
    if (it->text == text) {
      m_textCache.splice(m_textCache.begin(), m_textCache, it);
      return &m_textCache.front();
    }
  }
  const SDL_Color white{255, 255, 255, 255};
  // The plain call does not break lines. The wrapped one with width 0 breaks at newlines only.
  SDL_Surface* surface = std::strchr(text, '\n') ? TTF_RenderUTF8_Blended_Wrapped(m_font, text, white, 0)
                                                 : TTF_RenderUTF8_Blended(m_font, text, white);
  if (!surface) return nullptr;
  CachedText made;
  made.text = text;
  made.width = surface->w;
  made.height = surface->h;
  made.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
  SDL_FreeSurface(surface);
  if (!made.texture) return nullptr;
  // Room is made only once the new texture exists, so a failed rendering costs no cached string.
  if (m_textCache.size() >= kTextCacheSize) {
    SDL_DestroyTexture(m_textCache.back().texture);
    m_textCache.pop_back();
  }
  m_textCache.push_front(std::move(made));
  return &m_textCache.front();
}

bool aSdlRenderDevice::drawText(const char* text, const aRect& rect, std::uint32_t colour, bool centred) {
  if (!m_renderer || !m_font || !text) return false;
  // An empty string counts as drawn; SDL_ttf would report an error for text without width.
  if (!*text) return true;
  CachedText* cached = textTexture(text);
  if (!cached) return false;
  // The text keeps its natural size: the rectangle gives its position and is not a limit.
  SDL_Rect dst{rect.x, rect.y, cached->width, cached->height};
  if (centred) {
    // Text wider than the rectangle sticks out on both sides: 140 pixels in a rectangle of 100 at
    // x = 50 start at 30.
    dst.x = rect.x + (rect.width - cached->width) / 2;
    dst.y = rect.y + (rect.height - cached->height) / 2;
  }
  // The font blends by its alpha whatever the sprites' blend mode.
  SDL_SetTextureBlendMode(cached->texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(cached->texture, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  SDL_SetTextureAlphaMod(cached->texture, colour >> 24);
  return SDL_RenderCopy(m_renderer, cached->texture, nullptr, &dst) == 0;
}

// --- Read-back ----------------------------------------------------------------------------------

bool aSdlRenderDevice::readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  if (!m_renderer || !m_target) return false;
  width = m_params.width;
  height = m_params.height;
  pixels.assign(std::size_t(width) * height, 0);
  // The read-back covers the whole target, whatever the clip rectangle.
  SDL_RenderSetClipRect(m_renderer, nullptr);
  // This reads the bound target, which between calls is m_target and not the window, so the result
  // has the back buffer's size without any bars.
  const int rc = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
  // Put back before the result is checked, so a failed read does not leave clipping off.
  applyClip();
  if (rc != 0) return false;
  for (auto& p : pixels) p |= 0xFF000000u;  // the back buffer has no alpha
  return true;
}

bool aSdlRenderDevice::saveScreenshot(const char* path, const aRect& rect) {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  if (!path || !readPixels(pixels, width, height)) return false;
  const int x0 = std::clamp(rect.x, 0, width), y0 = std::clamp(rect.y, 0, height);
  // The lower bounds x0 and y0 keep a negative size from turning the range around; it ends up
  // empty and is refused below. For {-10, 0, 100, 50} the saved columns are 0 to 89.
  const int x1 = std::clamp(rect.x + rect.width, x0, width), y1 = std::clamp(rect.y + rect.height, y0, height);
  if (x1 <= x0 || y1 <= y0) return false;
  // Without an alpha channel SDL writes a plain 24-bit BMP.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data() + std::size_t(y0) * width + x0, x1 - x0,
                                                            y1 - y0, 32, width * 4, SDL_PIXELFORMAT_RGB888);
  // The surface borrows the memory of pixels and steps by the full image width from row to row, so
  // the vector must outlive it.
  if (!surface) return false;
  const bool ok = SDL_SaveBMP(surface, path) == 0;
  SDL_FreeSurface(surface);
  return ok;
}
