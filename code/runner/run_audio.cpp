/*
 * Reads the length of a sound from its bytes when a sample is loaded and turns it into an end time
 * when the sample is played. Lengths are kept per sample and end times per channel, so two
 * playbacks of one sample end separately. New end times count from the time last set, so the clock
 * has to be current before a sound is started; Expire then finishes the channels that are due.
 */
#include "runner/run_audio.h"

#include <cstdint>
#include <cstring>

namespace {

std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

constexpr double kFallback = 1.0;

double oggLength(const unsigned char* p, std::size_t n) {
  // The rate sits in the identification header: "\x01vorbis", version, channels, rate.
  std::uint32_t rate = 0;
  for (std::size_t i = 0; i + 16 <= n && i < 512; ++i)
    if (p[i] == 1 && std::memcmp(p + i + 1, "vorbis", 6) == 0) {
      rate = le32(p + i + 12);
      break;
    }
  if (rate == 0) return kFallback;
  // The granule position of the last page counts the samples.
  for (std::size_t i = n >= 14 ? n - 14 : 0;; --i) {
    // Searching from the end makes the first match the last page. Starting 14 bytes before the end
    // keeps the granule, bytes 6 to 13 of the page, inside the buffer.
    if (std::memcmp(p + i, "OggS", 4) == 0) {
      std::uint64_t granule = 0;
      for (int b = 7; b >= 0; --b) granule = granule << 8 | p[i + 6 + b];
      // All ones marks a page on which no packet ends, so it holds no sample count.
      if (granule == ~std::uint64_t{0}) return kFallback;
      return double(granule) / rate;
    }
    if (i == 0) break;
  }
  return kFallback;
}

double wavLength(const unsigned char* p, std::size_t n) {
  std::uint32_t byteRate = 0;
  for (std::size_t i = 12; i + 8 <= n;) {
    const std::uint32_t size = le32(p + i + 4);
    if (std::memcmp(p + i, "fmt ", 4) == 0 && i + 20 <= n) byteRate = le32(p + i + 16);
    // The fmt chunk must have come first: 88200 data bytes at 44100 bytes a second give 2 seconds.
    if (std::memcmp(p + i, "data", 4) == 0) return byteRate ? double(size) / byteRate : kFallback;
    if (size > n) break;
    // Chunks start at even offsets, so a size of 5 moves on by 8 + 5 + 1 = 14.
    i += 8 + size + (size & 1);
  }
  return kFallback;
}

}  // namespace

double CRunAudio::SoundLength(const void* data, unsigned size) {
  const auto* p = static_cast<const unsigned char*>(data);
  if (!p) return kFallback;
  if (size >= 28 && std::memcmp(p, "OggS", 4) == 0) return oggLength(p, size);
  if (size >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0) return wavLength(p, size);
  return kFallback;
}

aAudioHandle CRunAudio::loadSample(const void* data, unsigned size, int maxPlaybacks) {
  const aAudioHandle h = aNullAudioDevice::loadSample(data, size, maxPlaybacks);
  if (h) m_lengths[h] = SoundLength(data, size);
  return h;
}

void CRunAudio::freeSample(aAudioHandle sample) {
  m_lengths.erase(sample);
  aNullAudioDevice::freeSample(sample);
}

aAudioHandle CRunAudio::playSample(aAudioHandle sample, int volume) {
  const aAudioHandle channel = aNullAudioDevice::playSample(sample, volume);
  const auto length = m_lengths.find(sample);
  // A looping sample gets no end time, so Expire leaves it playing.
  if (channel && length != m_lengths.end() && !getSampleLoop(sample)) m_endTimes[channel] = m_now + length->second;
  return channel;
}

void CRunAudio::slideChannelVolume(aAudioHandle channel, int volume, int milliseconds) {
  aNullAudioDevice::slideChannelVolume(channel, volume, milliseconds);
  m_slidesDue = m_now + milliseconds / 1000.0;
}

void CRunAudio::Expire(double now) {
  m_now = now;
  if (m_slidesDue >= 0 && m_slidesDue <= now) {
    finishSlides();
    m_slidesDue = -1;
  }
  for (auto it = m_endTimes.begin(); it != m_endTimes.end();) {
    const Channel* c = channel(it->first);
    // A channel that stopped some other way just loses its entry.
    if (!c || !c->playing) {
      it = m_endTimes.erase(it);
    } else if (it->second <= now) {
      finish(it->first);
      it = m_endTimes.erase(it);
    } else {
      ++it;
    }
  }
}
