// Picture decoding over libpng and libjpeg-turbo, with small BMP and TGA readers of our own.
#include "tessel/base/a_picturedecoder.h"

// jpeglib.h needs FILE declared first.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "tessel/shell/a_log.h"

namespace {

// Turns PNG, JPEG, BMP and TGA data in memory into 32-bit 0xAARRGGBB pixels, top row first, and
// writes such pixels out as PNG. The leading bytes choose the format, then a header step checks
// the size before a decode step reserves pixel memory. The public decode runs both steps and keeps
// the result only if they agree on width and height. Failures are logged where they are found and
// come back as false with an empty picture.
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores numbers high byte first, so 00 00 01 00 is 256.
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
// Each byte is widened to unsigned before the shift; a plain int would have its sign bit hit by a
// top byte of 0x80 or more.
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
unsigned le16(const unsigned char* p) { return unsigned(p[0]) | (unsigned(p[1]) << 8); }

// Sizes come in as 64-bit values, so a PNG width of 0xFFFFFFFF is seen as huge and not as -1. The
// header steps call this before narrowing sizes to int.
bool sizeAllowed(std::int64_t width, std::int64_t height, aPictureType type) {
  const std::int64_t limit = std::int64_t(kPictureMaxSide);
  if (width <= 0 || height <= 0) {
    writeLog("aPicture. Empty %s picture: %lld x %lld", picture_typeName(type), static_cast<long long>(width),
             static_cast<long long>(height));
    return false;
  }
  if (width > limit || height > limit || width * height > limit * limit) {
    writeLog("aPicture. Picture too large: %lld x %lld %s (limit %i x %i)", static_cast<long long>(width),
             static_cast<long long>(height), picture_typeName(type), kPictureMaxSide, kPictureMaxSide);
    return false;
  }
  return true;
}

// --- PNG -------------------------------------------------------------------------------------

bool pngHeader(const unsigned char* d, std::size_t size, aPictureHeader& h) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height, depth, colour type.
  if (size < 8 + 8 + 13 || std::memcmp(d + 8 + 4, "IHDR", 4) != 0) {
    writeLog("aPicture. Truncated png header");
    return false;
  }
  // The width starts at 16: 8 bytes of signature, 4 of chunk length and 4 of chunk name. The
  // height is at 20 and the colour type at 25, after the depth byte.
  const std::int64_t w = be32(d + 16), h64 = be32(d + 20);
  if (!sizeAllowed(w, h64, aPictureType::Png)) return false;
  const unsigned colourType = d[25];
  // Colour types 4 and 6 are grey and true colour with their own alpha channel.
  bool alpha = colourType == 4 || colourType == 6;
  // A tRNS chunk before the pixel data also gives transparency.
  std::size_t pos = 8;
  while (!alpha && pos + 8 <= size) {
    const std::uint64_t length = be32(d + pos);
    if (std::memcmp(d + pos + 4, "tRNS", 4) == 0) alpha = true;
    if (std::memcmp(d + pos + 4, "IDAT", 4) == 0) break;
    // A chunk is its data plus 12 bytes for length, name and checksum, so the 13-byte IHDR at 8
    // leads to 33. The 64-bit sum can't wrap on a huge length, and each step moves at least 12
    // bytes, so the walk ends.
    const std::uint64_t next = std::uint64_t(pos) + 12 + length;
    if (next > size) break;
    pos = static_cast<std::size_t>(next);
  }
  h.type = aPictureType::Png;
  h.width = static_cast<int>(w);
  h.height = static_cast<int>(h64);
  h.hasAlpha = alpha;
  return true;
}

bool pngDecode(const unsigned char* d, std::size_t size, aPicture& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, d, size)) {
    writeLog("aPicture. Decode error (png): %s", image.message);
    return false;
  }
  // The flag describes the file's own format, so it must be read before the next assignment asks
  // for BGRA output.
  out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
  image.format = PNG_FORMAT_BGRA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // Sized before reading, because libpng writes straight into it; the row stride of 0 below means
  // rows packed without gaps.
  out.pixels.assign(std::size_t(image.width) * image.height, 0);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    writeLog("aPicture. Decode error (png): %s", image.message);
    png_image_free(&image);
    out.pixels.clear();
    return false;
  }
  return true;
}

// --- JPEG ------------------------------------------------------------------------------------

struct JpegError {
  // This must stay the first member: libjpeg holds a pointer to it, and the error handler casts
  // that pointer back to the whole struct.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler doesn't return, and its default one ends the process. The
// text is saved first, then control jumps back to the setjmp in jpegRun.
void jpegErrorExit(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}
// Replaces the default output, which would print libjpeg's warnings to stderr.
void jpegQuiet(j_common_ptr) {}

// Reads the header, and the pixels when out is given. The jump buffer forbids objects with
// destructors between setjmp and the decoding, so the pixel vector is sized before.
bool jpegRun(const unsigned char* d, std::size_t size, aPictureHeader& h, aPicture* out) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  err.mgr.output_message = jpegQuiet;
  err.message[0] = 0;
  // Gives 0 when first passed and non-zero after an error jump. It has to come before the first
  // libjpeg call that can fail, or the handler would jump through an unset buffer.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    writeLog("aPicture. Decode error (jpeg): %s", err.message);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, d, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!sizeAllowed(info.image_width, info.image_height, aPictureType::Jpeg)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  h.type = aPictureType::Jpeg;
  h.width = static_cast<int>(info.image_width);
  h.height = static_cast<int>(info.image_height);
  h.hasAlpha = false;
  if (out) {
    // A libjpeg-turbo colour space whose byte order matches 0xAARRGGBB words in little-endian
    // memory.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    // The header has been read anew in this run, so the output size is compared with the vector
    // sized earlier before any row is written into it.
    if (info.output_width != info.image_width || info.output_height != info.image_height ||
        out->pixels.size() != std::size_t(info.output_width) * info.output_height) {
      jpeg_destroy_decompress(&info);
      writeLog("aPicture. Decode error (jpeg): unexpected output size");
      return false;
    }
    while (info.output_scanline < info.output_height) {
      // libjpeg advances output_scanline itself, so each pass points at the next row of the packed
      // picture.
      JSAMPROW row = reinterpret_cast<JSAMPROW>(out->pixels.data() + std::size_t(info.output_scanline) * h.width);
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return true;
}

// Runs the decoder twice: the first run gets only the size, the vector is then allocated, and the
// second run fills it.
bool jpegDecode(const unsigned char* d, std::size_t size, aPicture& out) {
  aPictureHeader h;
  if (!jpegRun(d, size, h, nullptr)) return false;
  out.width = h.width;
  out.height = h.height;
  out.hasAlpha = false;
  out.pixels.assign(std::size_t(h.width) * h.height, 0);
  if (!jpegRun(d, size, h, &out)) {
    out.pixels.clear();
    return false;
  }
  // JPEG has no transparency, so every pixel is made opaque here whatever the top byte holds.
  for (auto& p : out.pixels) p |= 0xFF000000u;
  return true;
}

// --- BMP: uncompressed 8-bit palettised, 24-bit and 32-bit ----------------------------------

struct BmpInfo {
  // The offset counts from the start of the file. An alpha mask of 0 means the picture has no
  // alpha channel.
  std::uint32_t offset, headerSize, compression, colours;
  std::int64_t width, height;
  unsigned bits;
  bool topDown;
  std::uint32_t alphaMask;
};

bool bmpParse(const unsigned char* d, std::size_t size, BmpInfo& b) {
  // The smallest accepted start is 54 bytes: a 14-byte file header and a 40-byte info header.
  if (size < 14 + 40) return false;
  b.offset = le32(d + 10);
  b.headerSize = le32(d + 14);
  if (b.headerSize < 40 || 14 + std::uint64_t(b.headerSize) > size) return false;
  b.width = static_cast<std::int32_t>(le32(d + 18));
  const std::int32_t h = static_cast<std::int32_t>(le32(d + 22));
  b.topDown = h < 0;
  // A negative height means rows stored top first, so -480 becomes 480 with topDown set. Widening
  // before the negation keeps the lowest 32-bit value from overflowing.
  b.height = h < 0 ? -std::int64_t(h) : h;
  b.bits = le16(d + 28);
  b.compression = le32(d + 30);
  b.colours = le32(d + 46);
  b.alphaMask = 0;
  if (b.compression == 3) {  // bit fields: only the usual 8-bit channel layout
    if (b.bits != 32 || size < 14 + 40 + 12) return false;
    if (le32(d + 54) != 0x00FF0000u || le32(d + 58) != 0x0000FF00u || le32(d + 62) != 0x000000FFu) return false;
    // The alpha mask exists only in headers of 56 bytes or more. The size check above then
    // guarantees at least 70 bytes, which covers its four bytes at 66.
    if (b.headerSize >= 56) b.alphaMask = le32(d + 66);
    if (b.alphaMask != 0 && b.alphaMask != 0xFF000000u) return false;
  } else if (b.compression != 0) {
    return false;
  }
  return b.bits == 8 || b.bits == 24 || b.bits == 32;
}

bool bmpHeader(const unsigned char* d, std::size_t size, aPictureHeader& h) {
  BmpInfo b;
  if (!bmpParse(d, size, b)) {
    writeLog("aPicture. Unsupported or truncated bmp header");
    return false;
  }
  if (!sizeAllowed(b.width, b.height, aPictureType::Bmp)) return false;
  h.type = aPictureType::Bmp;
  h.width = static_cast<int>(b.width);
  h.height = static_cast<int>(b.height);
  h.hasAlpha = b.alphaMask != 0;
  return true;
}

bool bmpDecode(const unsigned char* d, std::size_t size, aPicture& out) {
  aPictureHeader h;
  if (!bmpHeader(d, size, h)) return false;
  BmpInfo b;
  // The result needs no check, as bmpHeader has just parsed the same bytes successfully.
  bmpParse(d, size, b);
  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 is
  // 4, so the stride is 16 and not 15.
  const std::uint64_t stride = ((std::uint64_t(b.width) * b.bits + 31) / 32) * 4;
  // Covers every row at once in 64-bit arithmetic, so the pixel loop needs no bounds test of its
  // own.
  if (std::uint64_t(b.offset) + stride * std::uint64_t(b.height) > size) {
    writeLog("aPicture. Decode error (bmp): truncated pixel data");
    return false;
  }
  std::uint32_t palette[256] = {};
  if (b.bits == 8) {
    // A count of 0 means the full 256 colours, and larger counts are held to the table's size.
    // With a shorter palette, an index past its end still lands in the table and gives 0.
    const std::uint32_t count = b.colours == 0 || b.colours > 256 ? 256 : b.colours;
    const std::uint64_t at = 14 + std::uint64_t(b.headerSize);
    if (at + 4ull * count > size) {
      writeLog("aPicture. Decode error (bmp): truncated palette");
      return false;
    }
    // The fourth byte of a palette entry is not alpha, so it is masked off and replaced with full
    // opacity.
    for (std::uint32_t i = 0; i < count; ++i) palette[i] = 0xFF000000u | (le32(d + at + 4 * i) & 0xFFFFFFu);
  }
  out.width = h.width;
  out.height = h.height;
  out.hasAlpha = h.hasAlpha;
  out.pixels.assign(std::size_t(h.width) * h.height, 0);
  for (int y = 0; y < h.height; ++y) {
    // Rows are normally stored bottom first: at height 3, output row 0 comes from stored row 2.
    const unsigned char* row = d + b.offset + stride * std::uint64_t(b.topDown ? y : h.height - 1 - y);
    std::uint32_t* dst = out.pixels.data() + std::size_t(y) * h.width;
    for (int x = 0; x < h.width; ++x) {
      if (b.bits == 8) {
        dst[x] = palette[row[x]];
      } else if (b.bits == 24) {
        const unsigned char* p = row + 3 * x;
        // The file stores blue, green, red, so the third byte becomes the red part of the word.
        dst[x] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
      } else {
        const std::uint32_t v = le32(row + 4 * x);
        // Without an alpha mask the fourth byte has no meaning, and keeping it could make the
        // picture invisible.
        dst[x] = b.alphaMask ? v : (v | 0xFF000000u);
      }
    }
  }
  return true;
}

// --- TGA: true colour and grey, raw or run-length encoded -------------------------------------

// TGA has no signature; only the layouts we read are recognised.
bool tgaLooksValid(const unsigned char* d, std::size_t size) {
  // The header is 18 bytes, and a non-zero second byte announces a colour map, which is not read
  // here.
  if (size < 18 || d[1] != 0) return false;
  const unsigned type = d[2], depth = d[16];
  // Types 2 and 10 are true colour, 3 and 11 grey; the higher number of each pair is the
  // run-length form.
  if (type == 2 || type == 10) return depth == 24 || depth == 32;
  if (type == 3 || type == 11) return depth == 8;
  return false;
}

bool tgaHeader(const unsigned char* d, std::size_t size, aPictureHeader& h) {
  if (!tgaLooksValid(d, size)) return false;
  if (!sizeAllowed(le16(d + 12), le16(d + 14), aPictureType::Tga)) return false;
  h.type = aPictureType::Tga;
  h.width = static_cast<int>(le16(d + 12));
  h.height = static_cast<int>(le16(d + 14));
  h.hasAlpha = d[16] == 32;
  return true;
}

bool tgaDecode(const unsigned char* d, std::size_t size, aPicture& out) {
  aPictureHeader h;
  if (!tgaHeader(d, size, h)) return false;
  const unsigned type = d[2], bytes = d[16] / 8;
  // Bit 0x20 of the descriptor byte says that the first stored row is the top one.
  const bool rle = type >= 9, topDown = (d[17] & 0x20) != 0;
  // The first header byte gives the length of an optional identification field that sits between
  // the header and the pixels.
  std::size_t pos = 18 + std::size_t(d[0]);
  const std::size_t count = std::size_t(h.width) * h.height;
  // Pixels are gathered in file order first, because a run may cross from one row into the next;
  // rows are put top first afterwards.
  std::vector<std::uint32_t> linear(count, 0);
  auto readPixel = [&](std::uint32_t& px) {
    if (pos + bytes > size) return false;
    const unsigned char* p = d + pos;
    if (bytes == 1)
      px = 0xFF000000u | (std::uint32_t(p[0]) * 0x010101u);
    else if (bytes == 3)
      px = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    else
      px = le32(p);
    pos += bytes;
    return true;
  };
  std::size_t i = 0;
  while (i < count) {
    std::size_t run = 1;
    bool repeat = false;
    if (rle) {
      if (pos >= size) break;
      const unsigned char packet = d[pos++];
      // The low seven bits hold the run length less one: 0x83 means one pixel repeated 4 times,
      // and 0x03 means 4 separate pixels follow.
      run = (packet & 0x7F) + 1u;
      repeat = (packet & 0x80) != 0;
      // A last packet longer than the picture is cut to the pixels still wanted, which keeps
      // writes inside the buffer.
      if (run > count - i) run = count - i;
    }
    std::uint32_t px = 0;
    // A repeat packet reads its single pixel here, while the loop below reads one for each step of
    // a raw packet. Uncompressed files pass as raw runs of 1.
    if (repeat && !readPixel(px)) break;
    for (std::size_t k = 0; k < run; ++k) {
      if (!repeat && !readPixel(px)) {
        // One past the count can't be mistaken for a full picture, so both the outer loop and the
        // final check treat it as a failure.
        i = count + 1;  // truncated
        break;
      }
      linear[i++] = px;
    }
    if (i > count) break;
  }
  // Also catches the early exits above, which leave the index short of the count.
  if (i != count) {
    writeLog("aPicture. Decode error (tga): truncated pixel data");
    return false;
  }
  out.width = h.width;
  out.height = h.height;
  out.hasAlpha = h.hasAlpha;
  out.pixels.resize(count);
  for (int y = 0; y < h.height; ++y) {
    const std::size_t src = std::size_t(topDown ? y : h.height - 1 - y) * h.width;
    std::memcpy(out.pixels.data() + std::size_t(y) * h.width, linear.data() + src, std::size_t(h.width) * 4);
  }
  return true;
}

// The order matters: TGA has no signature and is recognised only by plausible header fields, so it
// is tried after the formats with fixed marks.
aPictureType sniff(const unsigned char* d, std::size_t size) {
  if (size >= 8 && std::memcmp(d, kPngSignature, 8) == 0) return aPictureType::Png;
  if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return aPictureType::Jpeg;
  if (size >= 2 && d[0] == 'B' && d[1] == 'M') return aPictureType::Bmp;
  if (tgaLooksValid(d, size)) return aPictureType::Tga;
  return aPictureType::Unknown;
}

}  // namespace

const char* picture_typeName(aPictureType type) {
  switch (type) {
    case aPictureType::Png:
      return "png";
    case aPictureType::Jpeg:
      return "jpeg";
    case aPictureType::Bmp:
      return "bmp";
    case aPictureType::Tga:
      return "tga";
    default:
      return "unknown";
  }
}

bool picture_readHeader(const void* data, std::size_t size, aPictureHeader& header) {
  header = aPictureHeader{};
  const auto* d = static_cast<const unsigned char*>(data);
  // Null data counts as 0 bytes, so no test in sniff reads through the pointer and the format
  // comes out as unknown.
  if (!d) size = 0;
  switch (sniff(d, size)) {
    case aPictureType::Png:
      return pngHeader(d, size, header);
    case aPictureType::Jpeg:
      return jpegRun(d, size, header, nullptr);
    case aPictureType::Bmp:
      return bmpHeader(d, size, header);
    case aPictureType::Tga:
      return tgaHeader(d, size, header);
    default:
      writeLog("aPicture. Unknown picture format (%lu bytes)", static_cast<unsigned long>(size));
      return false;
  }
}

bool picture_decode(const void* data, std::size_t size, aPicture& picture) {
  // The output is emptied first, so a caller reusing a picture never keeps old pixels after a
  // failure.
  picture = aPicture{};
  aPictureHeader header;
  if (!picture_readHeader(data, size, header)) return false;
  const auto* d = static_cast<const unsigned char*>(data);
  bool ok = false;
  switch (header.type) {
    case aPictureType::Png:
      ok = pngDecode(d, size, picture);
      break;
    case aPictureType::Jpeg:
      ok = jpegDecode(d, size, picture);
      break;
    case aPictureType::Bmp:
      ok = bmpDecode(d, size, picture);
      break;
    case aPictureType::Tga:
      ok = tgaDecode(d, size, picture);
      break;
    default:
      break;
  }
  // A decoder may fail after setting the size, so the whole picture is reset and not just its
  // pixels.
  if (!ok || picture.width != header.width || picture.height != header.height) {
    picture = aPicture{};
    return false;
  }
  return true;
}

// Expects width times height packed words in the same 0xAARRGGBB layout that decoding gives. Bad
// arguments and write failures both return false without a log line.
bool picture_writePng(const char* path, const std::uint32_t* pixels, int width, int height) {
  if (!path || !pixels || width <= 0 || height <= 0) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&image, path, 0, pixels, 0, nullptr) != 0;
}
