// Textures: loading through the render device and the process-wide list of live textures.
#include "tessel/graphics/a_texture.h"

#include <algorithm>
#include <cstdlib>

#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_graphstate.h"
#include "tessel/shell/a_log.h"

namespace {
// Owns device textures built from picture files and keeps every living object in one process-wide
// list. Construction joins the list and loads at once; after that, load and release can be
// repeated, since the file name and both formats are kept. The object begins with one reference,
// which belongs to its creator, and deletes itself in releaseRef when the last is dropped.
std::vector<aTexture*>& liveTextures() {
  static std::vector<aTexture*> list;
  return list;
}
}  // namespace

const std::vector<aTexture*>& texture_list() { return liveTextures(); }

aTexture::aTexture(const char* file, std::uint32_t format16, std::uint32_t format32)
    : m_format16(format16), m_format32(format32), m_file(file ? file : "") {
  liveTextures().push_back(this);
  load();
}

aTexture::~aTexture() {
  release();
  auto& list = liveTextures();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool aTexture::load() {
  release();
  m_width = m_height = m_texWidth = m_texHeight = 0;
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(m_file.c_str(), &size);
  aTextureInfo info;
  if (data) {
    const std::uint32_t format = graphstate_use32() ? m_format32 : m_format16;
    m_texture = platform_renderDevice().createTexture(data, size, format, info);
    std::free(data);
  }
  // Covers both an unreadable file and data the device rejects; the sizes were zeroed above, so
  // none from an earlier load remain.
  if (!m_texture) {
    writeLog("aImage. Error load texture: %s", m_file.c_str());
    return false;
  }
  if (info.texWidth <= 0 || info.texHeight <= 0) writeLog("aImage. Error get texture surface: %s", m_file.c_str());
  // Sizes past 16 bits cannot come from an accepted picture; clamp rather than wrap.
  auto to16 = [](int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF)); };
  m_width = to16(info.width);
  m_height = to16(info.height);
  m_texWidth = to16(info.texWidth);
  m_texHeight = to16(info.texHeight);
  return true;
}

void aTexture::release() {
  if (m_texture) platform_renderDevice().releaseTexture(m_texture);
  m_texture = 0;
}

void aTexture::releaseRef() {
  // Nothing may touch the object after this, and it must have come from new.
  if (--m_refs <= 0) delete this;
}
