// Music files from outside: the stream decoders (WAV parser, Ogg Vorbis, MPEG audio) take any
// bytes through the stream source, decode them to the end, rewind, and never read past them.
#include <cstddef>
#include <cstdint>

#include "tessel/audio/a_sound.h"
#include "tessel/platform/a_audiodevice.h"
#include "tessel/platform/sdl/a_sdlstreamdecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  audio_isKnownData(data, static_cast<unsigned>(size));
  aAudioMemory memory{data, static_cast<long>(size), 0};
  const aAudioStreamSource source = audio_memorySource(memory);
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
