// The image cache: colour JPEG + grey PNG mask decoded by us, merged and saved as a PNG by DevIL.
#include "tessel/graphics/a_cacheserver.h"
#include <IL/il.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_stringlist.h"
#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/shell/a_log.h"

aCacheServer::aCacheServer() : aSingleton("aCacheServer") {
  ilInit();
  ilGenImages(2, m_images);
}

aCacheServer::~aCacheServer() {
  ilDeleteImages(2, m_images);
  ilShutDown();
  unregisterSingleton();  // last: the teardown above may still reach this server
}

void aCacheServer::readList(const char* listFile, const char* root) {
  const std::string base = std::string(root ? root : "") + "/";
  const std::string realBase = file_resolve(root ? root : "") + "/";
  aStringList lines(listFile);
  for (lines.first(); !lines.isEnd(); lines.next()) {
    // Three words separated by blanks or tabs; a shorter line has no complete entry.
    std::istringstream in(lines.getCurrent());
    std::string output, colour, mask;
    if (!(in >> output >> colour >> mask)) {
      writeLog("aCacheManager. Incomplete cache entry: %s", lines.getCurrent().c_str());
      continue;
    }
    m_entries.push_back({realBase + output, base + colour, base + mask});
  }
}

namespace {

// Hands decoded pixels to the bound DevIL image in the layout DevIL's own loader would have given
// an 8-bit file of that kind: grey pictures as luminance, so that the conversion to a luminance
// mask leaves them exact, colour ones as RGB; alpha only when the file has it.
bool setDevilPixels(const aPicture& picture) {
  bool grey = true;
  for (const std::uint32_t p : picture.pixels) {
    const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (r != g || g != b) {
      grey = false;
      break;
    }
  }
  const unsigned channels = (grey ? 1u : 3u) + (picture.hasAlpha ? 1u : 0u);
  const ILenum format =
      grey ? (picture.hasAlpha ? IL_LUMINANCE_ALPHA : IL_LUMINANCE) : (picture.hasAlpha ? IL_RGBA : IL_RGB);
  std::vector<ILubyte> bytes(picture.pixels.size() * channels);
  ILubyte* out = bytes.data();
  for (const std::uint32_t p : picture.pixels) {
    if (grey) {
      *out++ = static_cast<ILubyte>(p & 0xFF);
    } else {
      *out++ = static_cast<ILubyte>(p >> 16);
      *out++ = static_cast<ILubyte>(p >> 8);
      *out++ = static_cast<ILubyte>(p);
    }
    if (picture.hasAlpha) *out++ = static_cast<ILubyte>(p >> 24);
  }
  if (ilTexImage(static_cast<ILuint>(picture.width), static_cast<ILuint>(picture.height), 1,
                 static_cast<ILubyte>(channels), format, IL_UNSIGNED_BYTE, bytes.data()) != IL_TRUE)
    return false;
  // Our rows run from the top; without this the saved PNG would come out upside down.
  ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
  return true;
}

}  // namespace

bool aCacheServer::loadPicture(const char* path, unsigned type) {
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(path, &size);
  // DevIL gets pixels, never a file: its loaders hang on some corrupt JPEG data (libjpeg keeps
  // asking its reader for more bytes) and leak on their error paths. Our decoder is bounded, checks
  // the header (no huge sizes) and refuses a file that is not of the listed type.
  const aPictureType wanted = type == IL_JPG ? aPictureType::Jpeg : aPictureType::Png;
  aPictureHeader header;
  aPicture picture;
  const bool decoded =
      data && picture_readHeader(data, size, header) && header.type == wanted && picture_decode(data, size, picture);
  std::free(data);
  const bool ok = decoded && setDevilPixels(picture);
  if (!ok) writeLog("aCacheManager. DevIL load error: %s", path);
  return ok;
}

bool aCacheServer::processEntry(const CacheEntry& entry) {
  ilBindImage(m_images[0]);
  if (!loadPicture(entry.colour.c_str(), IL_JPG)) return false;
  if (ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) != IL_TRUE) {
    writeLog("aCacheManager. DevIL load error: %s", entry.colour.c_str());
    return false;
  }
  ILubyte* colour = ilGetData();
  const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
  const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);

  ilBindImage(m_images[1]);
  if (!loadPicture(entry.mask.c_str(), IL_PNG)) return false;
  if (ilConvertImage(IL_LUMINANCE, IL_UNSIGNED_BYTE) != IL_TRUE) {
    writeLog("aCacheManager. DevIL load error: %s", entry.mask.c_str());
    return false;
  }
  const ILubyte* mask = ilGetData();
  const ILint maskWidth = ilGetInteger(IL_IMAGE_WIDTH);
  const ILint maskHeight = ilGetInteger(IL_IMAGE_HEIGHT);
  // Every colour pixel needs its own mask byte.
  if (!colour || !mask || maskWidth < width || maskHeight < height) {
    writeLog("aCacheManager. Mask smaller than colour picture: %s", entry.mask.c_str());
    return false;
  }
  // A larger mask gives its top-left part; rows are read at the mask's own width.
  for (ILint y = 0; y < height; ++y)
    for (ILint x = 0; x < width; ++x)
      colour[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = mask[static_cast<std::size_t>(y) * maskWidth + x];

  ilBindImage(m_images[0]);
  if (ilSave(IL_PNG, entry.output.c_str()) != IL_TRUE) {
    // A partly written file would be skipped as done on the next start; never remove a directory.
    std::error_code ec;
    if (std::filesystem::is_regular_file(entry.output, ec)) std::filesystem::remove(entry.output, ec);
    writeLog("aCacheManager. DevIL save error: %s", entry.output.c_str());
    return false;
  }
  writeLog("Cached: %s", entry.output.c_str());
  return true;
}

bool aCacheServer::process() {
  bool ok = true;
  int handled = 0;
  for (const CacheEntry& entry : m_entries) {
    if (!file_exists(entry.output.c_str()) && !processEntry(entry)) ok = false;
    ++handled;
    if (m_progress) m_progress(handled);
  }
  m_entries.clear();
  return ok;
}
