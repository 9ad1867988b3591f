// Picture files in memory: type and size from the header, pixels as 32-bit ARGB; PNG writing.
// Every picture goes through the header check before any decoder sees it, so a file declaring a
// huge size is refused before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class aPictureType { Unknown, Png, Jpeg, Bmp, Tga };

struct aPictureHeader {
  aPictureType type = aPictureType::Unknown;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // the file carries an alpha channel (or a transparent colour)
};

struct aPicture {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row from the top
};

// Largest side accepted; the pixel count is also checked in 64 bits against the square.
constexpr int kPictureMaxSide = 8192;

// "png", "jpeg", "bmp", "tga" or "unknown".
const char* picture_typeName(aPictureType type);

// Recognises the file by its content and reads its size. Fails (with a log line) on an unknown
// type, a truncated header, a zero size or a size over the limit.
bool picture_readHeader(const void* data, std::size_t size, aPictureHeader& header);

// Decodes the whole picture; fails with a log line on anything the header check refuses and
// on corrupt data. Pictures without alpha come out opaque.
bool picture_decode(const void* data, std::size_t size, aPicture& picture);

// Writes 0xAARRGGBB pixels as an 8-bit RGBA PNG file (a platform path).
bool picture_writePng(const char* path, const std::uint32_t* pixels, int width, int height);
