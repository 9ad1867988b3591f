// Any bytes as a picture file: the header check and every decoder must stay inside the buffer.
#include <cstddef>
#include <cstdint>

#include "tessel/graphics/a_picturedecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  aPictureHeader header;
  picture_readHeader(data, size, header);
  aPicture picture;
  if (picture_decode(data, size, picture) && picture.pixels.size() != std::size_t(picture.width) * picture.height)
    __builtin_trap();
  return 0;
}
