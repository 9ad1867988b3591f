// The font file reader, then measuring and printing text with whatever it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/draw_recorder.h"
#include "support/test_support.h"
#include "tessel/graphics/a_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::DrawRecorder device;
  static test::TempDir dir;
  static const std::string path = dir.file("fuzz.fnt");
  const std::string text(reinterpret_cast<const char*>(data), size);
  test::writeFile(path, text);
  test::writeFile(dir.file("glyphs.png"), "picture");  // any name the input gives is looked up too

  aFont font(path.c_str());
  device.sprites.clear();
  font.measure(text.c_str());
  for (int flags : {0, 1, 2 | 4, 8 | 16}) font.print(400, 300, text.c_str(), flags);
  font.printf(0, 0, 0, "%s%s", text.c_str(), text.c_str());
  font.setScale(2.5f);
  font.print(-10.5f, 7.25f, "Hello, world: \x01\x7F\xA0\xFF", 16);
  return 0;
}
