// Any bytes as the colour picture and as the mask of an image cache entry: the decoding in front of
// DevIL and the merge must stay inside their buffers and return.
#include <cstddef>
#include <cstdint>
#include <cstdio>
// jpeglib needs FILE and size_t first.
#include <jpeglib.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "tessel/graphics/a_cacheserver.h"
#include "tessel/graphics/a_picturedecoder.h"

namespace {

void writeJpeg(const std::string& path, int w, int h) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(w * 3, 0x80);
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// Entry a: the input as the colour JPEG, with a mask large enough for most inputs; entry b: the
// input as the mask of a small JPEG.
struct Setup {
  test::TempDir dir;
  Setup() {
    writeJpeg(dir.file("colour.jpg"), 16, 16);
    const std::vector<std::uint32_t> grey(64 * 64, 0xFF808080);
    picture_writePng(dir.file("mask.png").c_str(), grey.data(), 64, 64);
    test::writeFile(dir.file("cache.txt"), "a.png input mask.png\nb.png colour.jpg input\n");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  test::writeFile(setup.dir.file("input"), std::string(reinterpret_cast<const char*>(data), size));
  std::remove(setup.dir.file("a.png").c_str());
  std::remove(setup.dir.file("b.png").c_str());
  aCacheServer cache;
  std::string root = setup.dir.path();
  root.pop_back();
  cache.readList(setup.dir.file("cache.txt").c_str(), root.c_str());
  cache.process();
  return 0;
}
