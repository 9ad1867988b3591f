// One loaded picture shared by every image handle to it, and the process-wide list of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tessel/platform/a_renderdevice.h"

class aTexture {
 public:
  // Loads at once (a failed load leaves no texture and size 0) and joins the process-wide list.
  aTexture(const char* file, std::uint32_t format16, std::uint32_t format32);
  // Releases the device texture and leaves the list.
  ~aTexture();
  aTexture(const aTexture&) = delete;
  aTexture& operator=(const aTexture&) = delete;

  // (Re)creates the device texture from the file, in format32 while the graphics server runs
  // in 32-bit colour, else format16. Logs "aImage. Error load texture: <file>" on failure.
  bool load();
  // Releases the device texture only; the handles stay valid and load() brings it back.
  void release();

  aTextureId texture() const { return m_texture; }
  std::uint32_t format16() const { return m_format16; }
  std::uint32_t format32() const { return m_format32; }
  // The picture's size in its file, and the created texture's size.
  std::uint16_t width() const { return m_width; }
  std::uint16_t height() const { return m_height; }
  std::uint16_t texWidth() const { return m_texWidth; }
  std::uint16_t texHeight() const { return m_texHeight; }
  const std::string& file() const { return m_file; }

  // Residency priority (1 outside the current list, 100 inside). The SDL renderer has no
  // managed pool, so it is only kept.
  unsigned priority() const { return m_priority; }
  void setPriority(unsigned priority) { m_priority = priority; }

  // Handle counting, used by aImage.
  int refs() const { return m_refs; }
  void addRef() { ++m_refs; }
  // Drops one reference; destroys the texture on the last one.
  void releaseRef();

 private:
  aTextureId m_texture = 0;
  std::uint32_t m_format16 = 0;
  std::uint32_t m_format32 = 0;
  std::uint16_t m_width = 0;
  std::uint16_t m_height = 0;
  std::uint16_t m_texWidth = 0;
  std::uint16_t m_texHeight = 0;
  int m_refs = 1;
  unsigned m_priority = 100;
  std::string m_file;
};

// Every live texture in creation order; the graphics server walks it to release and reload all
// device textures after a colour-depth change.
const std::vector<aTexture*>& texture_list();
