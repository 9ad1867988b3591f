// The silent, recording audio device.
#include "tessel/platform/null/a_nullaudiodevice.h"

#include <algorithm>

namespace {
// Imitates an audio device by bookkeeping: calls that change something are logged as text and then
// update maps of samples, channels and streams, which the queries read. All three kinds take their
// handles from one counter starting at 1, which leaves 0 to mean failure. Playing a sample makes a
// new channel with its own handle, while a stream and its channel share one. Time never passes
// here, so playback and slides end only through a call.
std::string n(aAudioHandle h) { return std::to_string(h); }
}  // namespace

bool aNullAudioDevice::open(int frequency) {
  calls.push_back("open " + std::to_string(frequency));
  // The attempt is already logged, but a refusal leaves the open flag and the counter as they
  // were.
  if (!defaultWorks) return false;
  ++opens;
  m_open = true;
  silent = false;
  return true;
}

bool aNullAudioDevice::openSilent(int frequency) {
  calls.push_back("openSilent " + std::to_string(frequency));
  if (!silentWorks) return false;
  ++opens;
  m_open = true;
  silent = true;
  return true;
}

void aNullAudioDevice::close() {
  calls.push_back("close");
  ++closes;
  m_open = false;
}

void aNullAudioDevice::setMasterVolume(int volume) {
  calls.push_back("masterVolume " + std::to_string(volume));
  masterVolume = volume;
}

void aNullAudioDevice::pauseAll() {
  calls.push_back("pauseAll");
  paused = true;
}

void aNullAudioDevice::resumeAll() {
  calls.push_back("resumeAll");
  paused = false;
}

aAudioHandle aNullAudioDevice::loadSample(const void* data, unsigned size, int maxPlaybacks) {
  calls.push_back("loadSample " + std::to_string(size) + " max " + std::to_string(maxPlaybacks));
  // A device opened with openSilent also passes this test, since both ways of opening set m_open.
  if (!m_open || !samplesLoad || !data || size == 0) return 0;
  const aAudioHandle h = m_next++;
  // The bytes are copied, so the caller's buffer is not needed after the return.
  m_samples[h] = {std::string(static_cast<const char*>(data), size), maxPlaybacks, false};
  return h;
}

void aNullAudioDevice::freeSample(aAudioHandle sample) {
  calls.push_back("freeSample " + n(sample));
  m_samples.erase(sample);
  // The channels are stopped but stay in the map, so their handles can still be queried.
  for (auto& [h, c] : m_channels)
    if (c.sample == sample) c.playing = false;
}

bool aNullAudioDevice::getSampleLoop(aAudioHandle sample) const {
  auto it = m_samples.find(sample);
  return it != m_samples.end() && it->second.loop;
}

void aNullAudioDevice::setSampleLoop(aAudioHandle sample, bool loop) {
  calls.push_back("setSampleLoop " + n(sample) + (loop ? " on" : " off"));
  auto it = m_samples.find(sample);
  if (it != m_samples.end()) it->second.loop = loop;
}

aAudioHandle aNullAudioDevice::playSample(aAudioHandle sample, int volume) {
  calls.push_back("playSample " + n(sample) + " volume " + std::to_string(volume));
  auto it = m_samples.find(sample);
  if (it == m_samples.end()) return 0;
  // Only channels still playing count towards the limit. With a maximum of 2 and two playing, a
  // third request returns 0; after finish() on one of them it gets a new handle.
  const auto active = std::count_if(m_channels.begin(), m_channels.end(),
                                    [&](const auto& c) { return c.second.sample == sample && c.second.playing; });
  if (active >= it->second.max) return 0;
  const aAudioHandle h = m_next++;
  Channel c;
  c.sample = sample;
  c.playing = true;
  c.volume = volume;
  m_channels[h] = c;
  return h;
}

aAudioHandle aNullAudioDevice::createStream(const aAudioStreamSource& source, bool loop) {
  calls.push_back(std::string("createStream") + (loop ? " loop" : ""));
  if (!m_open) {
    // The device is responsible for the source from the moment of the call, so it closes it on the
    // failure paths too.
    if (source.close) source.close(source.user);
    return 0;
  }
  Stream s;
  s.source = source;
  char head[16] = {};
  // Reads a first block of up to 16 bytes. A missing read function becomes -1 and fails just like
  // an empty source.
  const long got = source.read ? source.read(source.user, head, sizeof head) : -1;
  if (got <= 0) {
    if (source.close) source.close(source.user);
    return 0;
  }
  // The length is passed explicitly because the block may contain zero bytes.
  s.head.assign(head, static_cast<std::size_t>(got));
  const aAudioHandle h = m_next++;
  m_streams[h] = s;
  // The channel starts with sample 0 and not playing; playStream starts it.
  m_channels[h] = Channel{};
  return h;
}

void aNullAudioDevice::freeStream(aAudioHandle stream) {
  calls.push_back("freeStream " + n(stream));
  auto it = m_streams.find(stream);
  if (it == m_streams.end()) return;
  // Must come before the erase, which destroys the stored callbacks. A second free of the same
  // handle returns earlier, so the source is closed once.
  if (it->second.source.close) it->second.source.close(it->second.source.user);
  m_streams.erase(it);
  m_channels.erase(stream);
}

bool aNullAudioDevice::playStream(aAudioHandle stream, bool restart) {
  calls.push_back("playStream " + n(stream) + (restart ? " restart" : ""));
  auto it = m_channels.find(stream);
  // Sample channels live in m_channels too, so the second test keeps their handles from being
  // played as streams.
  if (it == m_channels.end() || !m_streams.count(stream)) return false;
  if (restart) {
    const Stream& s = m_streams[stream];
    if (s.source.seek) s.source.seek(s.source.user, 0);
  }
  it->second.playing = true;
  return true;
}

void aNullAudioDevice::stopChannel(aAudioHandle channel) {
  calls.push_back("stop " + n(channel));
  auto it = m_channels.find(channel);
  if (it == m_channels.end()) return;
  it->second.playing = false;
  // Drops a pending slide, so a later finishSlides leaves this channel's volume alone.
  it->second.slideTo = -1;
}

bool aNullAudioDevice::isChannelPlaying(aAudioHandle channel) const {
  auto it = m_channels.find(channel);
  return it != m_channels.end() && it->second.playing;
}

void aNullAudioDevice::setChannelVolume(aAudioHandle channel, int volume) {
  calls.push_back("volume " + n(channel) + " " + std::to_string(volume));
  auto it = m_channels.find(channel);
  if (it != m_channels.end()) it->second.volume = volume;
}

void aNullAudioDevice::slideChannelVolume(aAudioHandle channel, int volume, int milliseconds) {
  calls.push_back("slide " + n(channel) + " " + std::to_string(volume) + " " + std::to_string(milliseconds));
  auto it = m_channels.find(channel);
  if (it == m_channels.end()) return;
  // Only notes the target; the volume stays put until finishSlides, and a newer slide replaces
  // this one.
  it->second.slideTo = volume;
  it->second.slideMs = milliseconds;
}

void aNullAudioDevice::finishSlides() {
  for (auto& [h, c] : m_channels) {
    if (c.slideTo == -1) continue;
    if (c.slideTo == kSlideToSilenceAndStop) {
      c.volume = 0;
      c.playing = false;
    } else {
      // A channel at 100 sliding to 30 jumps straight to 30, whatever its slideMs.
      c.volume = c.slideTo;
    }
    c.slideTo = -1;
  }
}

void aNullAudioDevice::finish(aAudioHandle channel) {
  auto it = m_channels.find(channel);
  if (it != m_channels.end()) it->second.playing = false;
}

// The pointer leads into the map: it follows later changes to the channel, but dangles once
// freeStream erases that entry.
const aNullAudioDevice::Channel* aNullAudioDevice::channel(aAudioHandle handle) const {
  auto it = m_channels.find(handle);
  return it == m_channels.end() ? nullptr : &it->second;
}

std::string aNullAudioDevice::streamHead(aAudioHandle stream) const {
  auto it = m_streams.find(stream);
  return it == m_streams.end() ? std::string() : it->second.head;
}
