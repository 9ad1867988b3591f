// libjpeg into a memory buffer.
#include "support/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
// After cstdio: jpeglib.h needs FILE.
#include <jpeglib.h>

namespace test {

// Feeds the pixels to libjpeg one scanline at a time and returns what it wrote to memory. Sizes
// that are not positive, or too few pixels, give an empty string; surplus pixels are ignored.
std::string jpegBytes(const std::vector<std::uint32_t>& pixels, int width, int height, int quality) {
  if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * height) return std::string();
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(std::size_t(width) * 3);
  // jpeg_write_scanlines advances next_scanline, which both picks the source row and ends the
  // loop.
  while (c.next_scanline < c.image_height) {
    const std::uint32_t* src = pixels.data() + std::size_t(c.next_scanline) * width;
    for (int x = 0; x < width; ++x) {
      row[std::size_t(x) * 3] = static_cast<unsigned char>(src[x] >> 16);
      row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(src[x] >> 8);
      row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(src[x]);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  // The copy has to wait for jpeg_finish_compress, which flushes the last bytes and sets the final
  // pointer and size.
  std::string file(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&c);
  // libjpeg allocated this buffer, and destroying the compressor does not free it.
  std::free(out);
  return file;
}

}  // namespace test
