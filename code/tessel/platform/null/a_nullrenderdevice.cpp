// The recording render device.
#include "tessel/platform/null/a_nullrenderdevice.h"

#include <cstdio>

#include "tessel/base/a_picturedecoder.h"

namespace {
// Stands in for a renderer by keeping a record: drawing calls add a line to calls and an entry to
// a typed list, and paint nothing. Nearly all calls are logged before the fail flags and created
// are consulted, so refused attempts show up as well. A successful create has to come first for
// clear, beginScene, present and reset to succeed. The picture from readPixels is made only from
// the current back-buffer size and the last clear colour.
std::string hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}
}  // namespace

bool aNullRenderDevice::getDesktopMode(aDisplayMode& mode) {
  calls.push_back("getDesktopMode");
  if (failDesktopMode) return false;
  mode = desktop;
  return true;
}

bool aNullRenderDevice::getCaps(aDeviceCaps& out) {
  calls.push_back("getCaps");
  if (failCaps) return false;
  out = caps;
  return true;
}

bool aNullRenderDevice::create(void*, const aPresentParams& p) {
  calls.push_back("create");
  // A refused create leaves params, clip and created untouched.
  if (failCreate || p.width <= 0 || p.height <= 0) return false;
  params = p;
  created = true;
  clip = {0, 0, p.width, p.height};
  return true;
}

void aNullRenderDevice::destroy() {
  calls.push_back("destroy");
  // Textures and their counters stay, so a test can still see what was not released.
  created = false;
}

// Without a created device the answer is Lost, whatever level the test has set.
aCooperativeLevel aNullRenderDevice::testCooperativeLevel() { return created ? level : aCooperativeLevel::Lost; }

bool aNullRenderDevice::reset(const aPresentParams& p) {
  calls.push_back("reset");
  // Stored before the checks, so resets also holds the parameters of refused attempts.
  resets.push_back(p);
  if (failReset || !created || p.width <= 0 || p.height <= 0) return false;
  params = p;
  clip = {0, 0, p.width, p.height};
  // Only NotReset is cured by a reset; a scripted Lost lasts until the test changes level.
  if (level == aCooperativeLevel::NotReset) level = aCooperativeLevel::Ok;
  return true;
}

bool aNullRenderDevice::clear(std::uint32_t argb) {
  calls.push_back("clear " + hex(argb));
  if (failClear || !created) return false;
  clearColour = argb;
  return true;
}

bool aNullRenderDevice::beginScene() {
  calls.push_back("beginScene");
  inScene = created;
  return created;
}

void aNullRenderDevice::endScene() {
  calls.push_back("endScene");
  inScene = false;
}

bool aNullRenderDevice::present() {
  calls.push_back("present");
  ++presents;
  return created;
}

void aNullRenderDevice::setClip(const aRect& rect) {
  calls.push_back("clip " + std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) +
                  "," + std::to_string(rect.height));
  clips.push_back(rect);
  clip = rect;
}

void aNullRenderDevice::setBlendMode(int mode) {
  calls.push_back("blend " + std::to_string(mode));
  blendModes.push_back(mode);
  blendMode = mode;
}

aTextureId aNullRenderDevice::createTexture(const void* fileData, std::size_t size, std::uint32_t format,
                                            aTextureInfo& info) {
  // Cleared first, so a failed call leaves zeros in info and not values from an earlier texture.
  info = aTextureInfo{};
  aPictureHeader header;
  // With a fixed texture, any non-empty data is accepted and never decoded.
  if (useFixedTexture && fileData && size > 0) {
    info.width = fixedTexture.width;
    info.height = fixedTexture.height;
    info.texWidth = fixedTexture.texWidth;
    info.texHeight = fixedTexture.texHeight;
    info.format = format != aFormat_Unknown ? format : aFormat_A8R8G8B8;
  } else if (!useFixedTexture && fileData && picture_readHeader(fileData, size, header)) {
    // The texture gets exactly the picture's size. A 100 by 60 picture with alpha and no requested
    // format reports 100 by 60 twice and aFormat_A8R8G8B8; a requested format would be reported as
    // it is.
    info.width = info.texWidth = header.width;
    info.height = info.texHeight = header.height;
    info.format = format != aFormat_Unknown ? format : (header.hasAlpha ? aFormat_A8R8G8B8 : aFormat_X8R8G8B8);
  } else {
    calls.push_back("createTexture failed");
    return 0;
  }
  const aTextureId id = m_next++;
  textures[id] = Texture{info, size};
  ++texturesCreated;
  ++texturesAlive;
  calls.push_back("createTexture " + std::to_string(id));
  return id;
}

void aNullRenderDevice::releaseTexture(aTextureId texture) {
  if (texture == 0) return;
  calls.push_back("releaseTexture " + std::to_string(texture));
  // erase returns how many entries it removed, so releasing an unknown or already released id is
  // logged but leaves the counters alone.
  if (textures.erase(texture)) {
    ++texturesReleased;
    --texturesAlive;
  }
}

void aNullRenderDevice::beginSprites() {
  calls.push_back("beginSprites");
  inSprites = true;
}

void aNullRenderDevice::drawSprite(const aSpriteDraw& sprite) {
  calls.push_back("sprite " + std::to_string(sprite.texture));
  sprites.push_back(sprite);
  // Kept in step with sprites: the same index in both lists gives a sprite and the blend mode it
  // was drawn with.
  spriteBlendModes.push_back(blendMode);
}

void aNullRenderDevice::endSprites() {
  calls.push_back("endSprites");
  inSprites = false;
}

bool aNullRenderDevice::drawIndexedTriangles(aTextureId texture, const aVertex* vertices, int vertexCount,
                                             const std::uint16_t* indices, int indexCount) {
  // Logs triangles, not indices: 12 indices with texture 5 give "triangles 5 4".
  calls.push_back("triangles " + std::to_string(texture) + " " + std::to_string(indexCount / 3));
  Triangles t{texture, {}, {}, blendMode};
  // The arrays are copied so that the record survives the caller refilling its buffers; a null
  // pointer or a count below 1 leaves the list empty.
  if (vertices && vertexCount > 0) t.vertices.assign(vertices, vertices + vertexCount);
  if (indices && indexCount > 0) t.indices.assign(indices, indices + indexCount);
  triangles.push_back(std::move(t));
  return !failTriangles;
}

bool aNullRenderDevice::drawText(const char* text, const aRect& rect, std::uint32_t colour, bool centred) {
  // A std::string must not be built from a null pointer, so null text is logged as empty.
  calls.push_back(std::string("text ") + (text ? text : ""));
  texts.push_back(Text{text ? text : "", rect, colour, centred});
  return created;
}

bool aNullRenderDevice::saveScreenshot(const char* path, const aRect& rect) {
  calls.push_back(std::string("screenshot ") + (path ? path : ""));
  if (failScreenshot || !path || !created) return false;
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  // Writes a line of text with the rectangle in it, not an image, so a test can check which area
  // was asked for.
  std::fprintf(f, "BM null %d %d %d %d\n", rect.x, rect.y, rect.width, rect.height);
  // Buffered output may reach the disk only on closing, so a failure there also counts as a failed
  // screenshot.
  return std::fclose(f) == 0;
}

bool aNullRenderDevice::readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  if (!created) return false;
  width = params.width;
  height = params.height;
  // Alpha is forced to opaque: after a clear with 0x00102030 every pixel reads 0xFF102030.
  pixels.assign(std::size_t(width) * height, clearColour | 0xFF000000u);
  return true;
}

// Empties only the lists. Device state, live textures and running counters such as presents carry
// on.
void aNullRenderDevice::clearRecord() {
  calls.clear();
  sprites.clear();
  spriteBlendModes.clear();
  blendModes.clear();
  texts.clear();
  triangles.clear();
  clips.clear();
  resets.clear();
}

int aNullRenderDevice::count(const std::string& call) const {
  int n = 0;
  // The whole line must match, arguments included: "sprite 3" counts draws with texture 3, while
  // "sprite" alone finds none.
  for (const auto& c : calls) n += c == call;
  return n;
}
