// Music files from outside: the stream decoders (WAV parser, Ogg Vorbis, MPEG audio) take any
// bytes through the stream source, decode them to the end, rewind, and never read past them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tessel/audio/a_sound.h"
#include "tessel/platform/sdl/a_sdlstreamdecoder.h"

namespace {
struct Memory {
  const uint8_t* data;
  long size;
  long pos;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  audio_isKnownData(data, static_cast<unsigned>(size));
  Memory memory{data, static_cast<long>(size), 0};
  aAudioStreamSource source;
  source.user = &memory;
  source.read = [](void* user, void* buffer, long count) -> long {
    auto* m = static_cast<Memory*>(user);
    const long n = std::min(count, m->size - m->pos);
    if (n <= 0) return 0;
    std::memcpy(buffer, m->data + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
  };
  source.length = [](void* user) -> long { return static_cast<Memory*>(user)->size; };
  source.seek = [](void* user, long offset) {
    auto* m = static_cast<Memory*>(user);
    if (offset < 0 || offset > m->size) return false;
    m->pos = offset;
    return true;
  };
  auto decoder = aSdlStreamDecoder::create(source);
  if (!decoder) return 0;
  static unsigned char block[8192];
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 4096; ++i) {
      const long got = decoder->decode(block, sizeof block);
      if (got > static_cast<long>(sizeof block)) __builtin_trap();
      if (got <= 0) break;
    }
    if (!decoder->rewind()) break;
  }
  return 0;
}
