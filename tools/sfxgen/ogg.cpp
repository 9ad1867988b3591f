/*
 * Encodes mono floats into an Ogg Vorbis string and decodes such a string back, working in memory
 * throughout. Encoding pushes the samples through libvorbis's analysis in chunks, hands the
 * resulting packets to an Ogg stream and appends each finished page to the result. Decoding gives
 * vorbisfile a cursor over the string through callbacks, so the library reads it like a seekable
 * file. Both directions return an empty result when the library refuses to start.
 */
#include "ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace sfx {
namespace {

void appendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
}

struct Reader {
  const std::string* bytes;
  std::size_t pos = 0;
};

// Follows fread's contract: whole items are counted and 0 means the end. seekCallback keeps pos
// inside the string, so the subtraction cannot wrap.
std::size_t readCallback(void* buffer, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Reader*>(user);
  const std::size_t n = std::min(size * count, r->bytes->size() - r->pos);
  std::memcpy(buffer, r->bytes->data() + r->pos, n);
  r->pos += n;
  return size ? n / size : 0;
}

// A target outside the string gives -1 and leaves the position alone. The end itself is allowed; a
// read from there yields 0 bytes.
int seekCallback(void* user, ogg_int64_t offset, int whence) {
  auto* r = static_cast<Reader*>(user);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(r->pos) : ogg_int64_t(r->bytes->size());
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > ogg_int64_t(r->bytes->size())) return -1;
  r->pos = std::size_t(to);
  return 0;
}

long tellCallback(void* user) { return long(static_cast<Reader*>(user)->pos); }

}  // namespace

std::string encodeOgg(const std::vector<float>& samples, int rate, float quality) {
  std::string out;
  vorbis_info info;
  vorbis_info_init(&info);
  // A rate or quality the encoder cannot serve fails here, when info is all there is to clear.
  if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "korvane sfxgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x4b6f7276);  // a fixed serial keeps the output reproducible

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing instead of waiting for full pages closes the headers' last page, since Vorbis audio
  // must start on a fresh one.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  std::size_t pos = 0;
  bool ended = false;
  while (!ended) {
    const std::size_t n = std::min<std::size_t>(4096, samples.size() - pos);
    // Zero samples declare the end of input; the loop below then drains what the encoder still
    // holds.
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, int(n));
      std::copy_n(samples.data() + pos, n, buffer[0]);
      vorbis_analysis_wrote(&dsp, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);
      ended = true;
    }
  }
  // The block and the dsp state refer to info, so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<float> decodeOgg(const std::string& bytes) {
  std::vector<float> result;
  Reader reader{&bytes};
  OggVorbis_File file;
  const ov_callbacks callbacks{readCallback, seekCallback, nullptr, tellCallback};
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return result;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&file, &pcm, 4096, &section);
    // Zero is the end and a negative value an error; both stop the loop and keep what was decoded
    // so far.
    if (n <= 0) break;
    result.insert(result.end(), pcm[0], pcm[0] + n);
  }
  ov_clear(&file);
  return result;
}

}  // namespace sfx
