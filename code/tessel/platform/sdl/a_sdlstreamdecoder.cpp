// Music stream decoders over a byte source.
#include "tessel/platform/sdl/a_sdlstreamdecoder.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "tessel/base/a_audioformat.h"

// Turns an encoded music stream into PCM. The factory reads the first four bytes, seeks back to
// the start and gives the source to a Vorbis, WAV or MPEG decoder, which is returned only if its
// open succeeds. Each decoder pulls bytes through its own reader, whose tracked position answers
// the seek and tell callbacks of the codec libraries. Opening fills in the sample format, channels
// and rate held by the base class. The Vorbis and MPEG decoders update them when the stream
// changes midway and raise a flag that formatChanged reports once.
long aSdlSourceReader::read(void* buffer, long count) {
  if (!m_source.read || count <= 0) return count == 0 ? 0 : -1;
  const long got = m_source.read(m_source.user, buffer, count);
  if (got > 0) m_pos += got;
  return got;
}

bool aSdlSourceReader::seek(long offset) {
  if (offset < 0 || !m_source.seek || !m_source.seek(m_source.user, offset)) return false;
  m_pos = offset;
  return true;
}

// An origin other than SEEK_CUR or SEEK_END counts from the start. With a length of 1000, offset
// -128 from SEEK_END becomes seek(872); a target before the start is refused by seek.
bool aSdlSourceReader::seekFrom(long offset, int whence) {
  long base = 0;
  if (whence == SEEK_CUR) base = tell();
  if (whence == SEEK_END) {
    base = length();
    if (base < 0) return false;
  }
  return seek(base + offset);
}

// The answer is asked for once and kept, -1 included. The source is put back with its own seek
// because m_pos never moved and is still the right position.
long aSdlSourceReader::length() {
  if (m_length == -2) {
    m_length = m_source.length ? m_source.length(m_source.user) : -1;
    // Asking for the length may move the file.
    if (m_source.seek) m_source.seek(m_source.user, m_pos);
  }
  return m_length;
}

namespace {

// ---- Ogg Vorbis

class aVorbisDecoder : public aSdlStreamDecoder {
 public:
  explicit aVorbisDecoder(const aAudioStreamSource& source) : aSdlStreamDecoder(source) {}
  ~aVorbisDecoder() override {
    // After a failed ov_open_callbacks the library has already cleaned up, so ov_clear is due only
    // once the open succeeded.
    if (m_opened) ov_clear(&m_file);
  }

  bool open() {
    // The null entry is the close callback: ov_clear frees decoder state but leaves the source to
    // its owner.
    const ov_callbacks callbacks = {&readFn, &seekFn, nullptr, &tellFn};
    if (ov_open_callbacks(&m_reader, &m_file, nullptr, 0, callbacks) != 0) return false;
    m_opened = true;
    const vorbis_info* info = ov_info(&m_file, -1);
    if (!info || info->channels < 1 || info->rate < 1) return false;
    m_format = AUDIO_S16LSB;
    m_channels = info->channels;
    m_rate = static_cast<int>(info->rate);
    return true;
  }

  long decode(void* buffer, long bytes) override {
    const long frame = 2L * m_channels;
    // Only whole frames are requested: for 16-bit stereo a frame is 4 bytes, so 4098 becomes 4096.
    bytes -= bytes % frame;
    for (;;) {
      int section = 0;
      // The arguments 0, 2, 1 ask for little-endian, 2-byte, signed samples and must agree with
      // AUDIO_S16LSB set in open. A call may return far less than requested; 0 is the end.
      const long got = ov_read(&m_file, static_cast<char*>(buffer), static_cast<int>(bytes), 0, 2, 1, &section);
      if (got == OV_HOLE) continue;  // a gap in the data: go on with the next page
      if (got < 0) return -1;
      // A chained file can change channels or rate at a section border. One ov_read call stays
      // within one section, so the bytes returned now are already in the new format.
      if (section != m_section) {
        m_section = section;
        const vorbis_info* info = ov_info(&m_file, -1);
        if (info && (info->channels != m_channels || info->rate != m_rate)) {
          m_channels = info->channels;
          m_rate = static_cast<int>(info->rate);
          m_changed = true;
        }
      }
      return got;
    }
  }

  bool rewind() override { return ov_pcm_seek(&m_file, 0) == 0; }

 private:
  static size_t readFn(void* ptr, size_t size, size_t count, void* user) {
    if (size == 0) return 0;
    const long got = static_cast<aSdlSourceReader*>(user)->read(ptr, static_cast<long>(size * count));
    // The library expects an fread-style item count, which cannot be negative, so a read error is
    // passed on as 0 items.
    return got > 0 ? static_cast<size_t>(got) / size : 0;
  }
  static int seekFn(void* user, ogg_int64_t offset, int whence) {
    return static_cast<aSdlSourceReader*>(user)->seekFrom(static_cast<long>(offset), whence) ? 0 : -1;
  }
  static long tellFn(void* user) { return static_cast<aSdlSourceReader*>(user)->tell(); }

  OggVorbis_File m_file{};
  bool m_opened = false;
  int m_section = 0;
};

// ---- MPEG audio layers I-III

class aMpegDecoder : public aSdlStreamDecoder {
 public:
  explicit aMpegDecoder(const aAudioStreamSource& source) : aSdlStreamDecoder(source) {}
  ~aMpegDecoder() override {
    if (m_handle) {
      mpg123_close(m_handle);
      mpg123_delete(m_handle);
    }
  }

  bool open() {
    m_handle = mpg123_new(nullptr, nullptr);
    if (!m_handle) return false;
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit output at whatever rate and channel count the file has.
    mpg123_format_none(m_handle);
    // With every format just disabled, each rate the library supports is enabled again for signed
    // 16-bit only, the one encoding takeFormat accepts.
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
      mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The callbacks must be in place before mpg123_open_handle, which starts using them. The null
    // cleanup callback leaves the source open.
    if (mpg123_replace_reader_handle(m_handle, &readFn, &seekFn, nullptr) != MPG123_OK) return false;
    if (mpg123_open_handle(m_handle, &m_reader) != MPG123_OK) return false;
    return takeFormat();
  }

  long decode(void* buffer, long bytes) override {
    // A format notice can arrive without any audio, so the read is repeated. The limit of 8 keeps
    // a stream that only announces formats from looping forever.
    for (int attempts = 0; attempts < 8; ++attempts) {
      size_t done = 0;
      const int r = mpg123_read(m_handle, buffer, static_cast<size_t>(bytes), &done);
      if (r == MPG123_NEW_FORMAT) {
        const int channels = m_channels, rate = m_rate;
        if (!takeFormat()) return -1;
        // A notice that repeats the current channels and rate does not count as a change, and a
        // flag not yet collected by formatChanged is kept.
        m_changed = m_changed || channels != m_channels || rate != m_rate;
        if (done == 0) continue;
      } else if (r != MPG123_OK && r != MPG123_DONE) {
        return -1;
      }
      // MPG123_DONE can still come with the last bytes; the caller sees the end when a later call
      // yields 0.
      return static_cast<long>(done);
    }
    return -1;
  }

  bool rewind() override { return mpg123_seek(m_handle, 0, SEEK_SET) >= 0; }

 private:
  bool takeFormat() {
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK) return false;
    if (rate < 1 || channels < 1 || encoding != MPG123_ENC_SIGNED_16) return false;
    // mpg123 delivers samples in the machine's byte order, unlike the Vorbis decoder, which asks
    // for little-endian.
    m_format = AUDIO_S16SYS;
    m_rate = static_cast<int>(rate);
    m_channels = channels;
    return true;
  }
  static ssize_t readFn(void* user, void* buffer, size_t count) {
    return static_cast<aSdlSourceReader*>(user)->read(buffer, static_cast<long>(count));
  }
  static off_t seekFn(void* user, off_t offset, int whence) {
    auto* reader = static_cast<aSdlSourceReader*>(user);
    // This callback follows lseek and returns the new position, where the Vorbis one returns 0 for
    // success.
    return reader->seekFrom(static_cast<long>(offset), whence) ? reader->tell() : -1;
  }

  mpg123_handle* m_handle = nullptr;
};

// ---- WAV (PCM 8/16/32-bit and 32-bit float)

unsigned le16(const unsigned char* p) { return p[0] | p[1] << 8; }
// Each byte is widened before shifting, since a top byte of 0x80 or more shifted by 24 would not
// fit an int. Bytes 24 00 00 80 give 0x80000024.
unsigned long le32(const unsigned char* p) {
  return static_cast<unsigned long>(p[0]) | static_cast<unsigned long>(p[1]) << 8 |
         static_cast<unsigned long>(p[2]) << 16 | static_cast<unsigned long>(p[3]) << 24;
}

// Passes sample bytes through unconverted, so open only has to find the format and the extent of
// the data chunk.
class aWavDecoder : public aSdlStreamDecoder {
 public:
  explicit aWavDecoder(const aAudioStreamSource& source) : aSdlStreamDecoder(source) {}

  bool open() {
    unsigned char header[12];
    if (m_reader.read(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
      return false;
    bool haveFormat = false;
    for (int chunks = 0; chunks < 64; ++chunks) {
      unsigned char chunk[8];
      if (m_reader.read(chunk, 8) != 8) return false;
      const unsigned long size = le32(chunk + 4);
      const long start = m_reader.tell();
      if (std::memcmp(chunk, "fmt ", 4) == 0) {
        unsigned char fmt[40] = {};
        // At most 40 bytes of the format chunk are read; the seek at the end of the loop body
        // skips the rest. Fewer than 16 bytes cannot hold the basic fields.
        const long want = size < sizeof fmt ? static_cast<long>(size) : static_cast<long>(sizeof fmt);
        if (want < 16 || m_reader.read(fmt, want) != want) return false;
        unsigned tag = le16(fmt);
        if (tag == 0xFFFE && want >= 26) tag = le16(fmt + 24);  // extensible: the sub-format
        m_channels = static_cast<int>(le16(fmt + 2));
        m_rate = static_cast<int>(le32(fmt + 4));
        const unsigned bits = le16(fmt + 14);
        if (tag == 1 && bits == 8)
          m_format = AUDIO_U8;
        else if (tag == 1 && bits == 16)
          m_format = AUDIO_S16LSB;
        else if (tag == 1 && bits == 32)
          m_format = AUDIO_S32LSB;
        else if (tag == 3 && bits == 32)
          m_format = AUDIO_F32LSB;
        else
          return false;
        if (m_channels < 1 || m_channels > 8 || m_rate < 1000 || m_rate > 384000) return false;
        haveFormat = true;
      } else if (std::memcmp(chunk, "data", 4) == 0) {
        // The frame size is computed from the format, so the format chunk has to come first.
        if (!haveFormat) return false;
        // Strict: a data chunk running past the end of the file is refused, not cut.
        const long length = m_reader.length();
        if (length >= 0 && static_cast<unsigned long>(length - start) < size) return false;
        m_dataStart = start;
        m_dataSize = static_cast<long>(size);
        // 16-bit stereo gives 2 * 2 = 4 bytes per frame, and a data size of 1003 is then trimmed
        // to 1000.
        m_frame = m_channels * static_cast<int>(SDL_AUDIO_BITSIZE(m_format) / 8);
        m_dataSize -= m_dataSize % m_frame;
        return true;
      }
      // Chunks are padded to an even length: one of 5 bytes starting at 20 is followed by the next
      // header at 26. Counting from start makes it irrelevant how much of the chunk was read.
      if (!m_reader.seek(start + static_cast<long>(size + (size & 1)))) return false;
    }
    return false;
  }

  long decode(void* buffer, long bytes) override {
    long want = bytes - bytes % m_frame;
    // Stopping at the data size keeps chunks stored after the samples from being played as sound.
    if (want > m_dataSize - m_done) want = m_dataSize - m_done;
    if (want <= 0) return 0;
    const long got = m_reader.read(buffer, want);
    if (got < 0) return -1;
    m_done += got;
    return got - got % m_frame;
  }

  bool rewind() override {
    m_done = 0;
    return m_reader.seek(m_dataStart);
  }

 private:
  long m_dataStart = 0;
  long m_dataSize = 0;
  long m_done = 0;
  int m_frame = 1;
};

template <class T>
std::unique_ptr<aSdlStreamDecoder> tryOpen(const aAudioStreamSource& source) {
  auto decoder = std::make_unique<T>(source);
  // A decoder that fails to open is destroyed here, so the destructors must cope with a
  // half-finished open.
  if (!decoder->open()) return nullptr;
  return decoder;
}

}  // namespace

std::unique_ptr<aSdlStreamDecoder> aSdlStreamDecoder::create(const aAudioStreamSource& source) {
  aSdlSourceReader probe(source);
  unsigned char magic[4] = {};
  // The source is shared and a new reader assumes position 0, so the probe must return it there. A
  // source that cannot seek or has fewer than four bytes gets no decoder.
  if (probe.read(magic, 4) != 4 || !probe.seek(0)) return nullptr;
  switch (audio_sniffFormat(magic, sizeof magic)) {
    case aAudioFormat::Ogg:
      return tryOpen<aVorbisDecoder>(source);
    case aAudioFormat::Wave:
      return tryOpen<aWavDecoder>(source);
    case aAudioFormat::Mpeg:
      return tryOpen<aMpegDecoder>(source);
    case aAudioFormat::Unknown:
      break;
  }
  return nullptr;
}
