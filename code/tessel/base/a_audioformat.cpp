// Audio file recognition.
#include "tessel/base/a_audioformat.h"

#include <cstring>

// Names an audio format from its first bytes, testing the size before each read, and then decides
// whether the engine accepts the data. A null buffer gives Unknown, which is refused.
aAudioFormat audio_sniffFormat(const unsigned char* data, std::size_t size) {
  if (!data) return aAudioFormat::Unknown;
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return aAudioFormat::Ogg;
  if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return aAudioFormat::Wave;
  if (size >= 3 && std::memcmp(data, "ID3", 3) == 0) return aAudioFormat::Mpeg;
  if (size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0) return aAudioFormat::Mpeg;
  return aAudioFormat::Unknown;
}

bool audio_isKnownData(const unsigned char* data, unsigned size) {
  switch (audio_sniffFormat(data, size)) {
    case aAudioFormat::Wave:
      // RIFF holds other kinds of data too, so the form name at byte 8 must also match.
      return size >= 12 && std::memcmp(data + 8, "WAVE", 4) == 0;
    case aAudioFormat::Ogg:
      return true;
    case aAudioFormat::Mpeg: {
      if (size >= 3 && std::memcmp(data, "ID3", 3) == 0) return true;
      if (size < 4) return false;
      // MPEG audio frame header: sync, a layer, a usable bit rate and sample rate.
      const unsigned version = (data[1] >> 3) & 3, layer = (data[1] >> 1) & 3;
      const unsigned bitrate = data[2] >> 4, rate = (data[2] >> 2) & 3;
      // These values are reserved or unusable in a frame header. FF FB 90 gives version 3, layer
      // 1, bit rate 9 and sample rate 0, and passes.
      return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
    }
    case aAudioFormat::Unknown:
      break;
  }
  return false;
}
