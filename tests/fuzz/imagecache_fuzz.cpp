// Any bytes as the colour picture and as the mask of an image cache entry: the decoding in front of
// DevIL and the merge must stay inside their buffers and return.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <string>
#include <vector>

#include "support/jpeg_writer.h"
#include "support/test_support.h"
#include "tessel/graphics/a_cacheserver.h"
#include "tessel/graphics/a_picturedecoder.h"

namespace {

void writeJpeg(const std::string& path, int w, int h) {
  test::writeFile(path, test::jpegBytes(std::vector<std::uint32_t>(std::size_t(w) * h, 0xFF808080), w, h));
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
