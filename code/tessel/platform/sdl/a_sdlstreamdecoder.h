// Decoders for streamed music, reading the encoded bytes through a stream source: Ogg Vorbis
// (libvorbisfile), MPEG audio layers I-III (libmpg123) and PCM/float WAV.
#pragma once

#include <SDL2/SDL_audio.h>

#include <memory>

#include "tessel/platform/a_audiodevice.h"

// The source with the position kept here, for decoders that ask where they are.
class aSdlSourceReader {
 public:
  explicit aSdlSourceReader(const aAudioStreamSource& source) : m_source(source) {}
  long read(void* buffer, long count);
  bool seek(long offset);
  // seek with a C stdio origin (SEEK_SET, SEEK_CUR, SEEK_END), as both decoder libraries ask.
  bool seekFrom(long offset, int whence);
  long tell() const { return m_pos; }
  // -1 when unknown.
  long length();

 private:
  aAudioStreamSource m_source;
  long m_pos = 0;
  long m_length = -2;  // not asked yet
};

class aSdlStreamDecoder {
 public:
  virtual ~aSdlStreamDecoder() = default;
  // The decoder for the source's bytes, opened at the start; null when none fits.
  static std::unique_ptr<aSdlStreamDecoder> create(const aAudioStreamSource& source);

  SDL_AudioFormat format() const { return m_format; }
  int channels() const { return m_channels; }
  int rate() const { return m_rate; }
  // Set when the format changed during the last decode (chained or odd MPEG files).
  bool formatChanged() {
    const bool changed = m_changed;
    m_changed = false;
    return changed;
  }

  // Decoded PCM bytes (whole frames); 0 at the end, -1 on error.
  virtual long decode(void* buffer, long bytes) = 0;
  virtual bool rewind() = 0;

 protected:
  explicit aSdlStreamDecoder(const aAudioStreamSource& source) : m_reader(source) {}
  aSdlSourceReader m_reader;
  SDL_AudioFormat m_format = AUDIO_S16LSB;
  int m_channels = 0;
  int m_rate = 0;
  bool m_changed = false;
};
