// Music streams.
#include "tessel/audio/a_music.h"

#include <cstdio>

#include "tessel/audio/a_sound.h"
#include "tessel/files/a_file.h"
#include "tessel/shell/a_log.h"

namespace {
// Streams music through the shared audio device, which pulls bytes from an open file through four
// static callbacks that get the object back as their user pointer. The constructor joins the
// device's user count before it touches the device, and the destructor leaves the count last. A
// failed load leaves the stream handle at 0, after which playing, fading, stopping and volume
// changes send nothing to the device. Volumes of 0..1 are passed on as 0..100, cut toward zero.
int toDeviceVolume(float v) { return static_cast<int>(v * 100.0f); }
}  // namespace

aMusic::aMusic(const char* path, float volume) : m_volume(volume) {
  // Counted even when loading fails below, because the destructor takes one user off in either
  // case.
  audio_addUser();
  if (!audio_isKnownExtension(path)) {
    writeLog("aMusic. Unknown music extension: %s", path ? path : "");
    return;
  }
  m_file = std::make_unique<aFile>();
  bool ok = m_file->open(path);
  if (ok) {
    unsigned char head[16] = {};
    const long got = m_file->read(head, sizeof head);
    // The format check has used up to 16 bytes, so the file goes back to 0 for the decoder to see
    // its header.
    ok = got > 0 && audio_isKnownData(head, static_cast<unsigned>(got)) && m_file->seek(0, SEEK_SET);
  }
  if (ok) {
    aAudioStreamSource source;
    source.user = this;
    source.read = &aMusic::sourceRead;
    source.length = &aMusic::sourceLength;
    source.seek = &aMusic::sourceSeek;
    source.close = &aMusic::sourceClose;
    m_stream = platform_audioDevice().createStream(source, true);
  }
  if (!m_stream) {
    writeLog("aMusic. Error loading music: %s", path);
    m_file.reset();
  }
}

aMusic::~aMusic() {
  // The stream goes before the file, since its callbacks reach the file through this object.
  if (m_stream) platform_audioDevice().freeStream(m_stream);
  m_stream = 0;
  m_file.reset();
  audio_removeUser();
}

long aMusic::sourceRead(void* self, void* buffer, long count) {
  aFile* file = static_cast<aMusic*>(self)->m_file.get();
  if (!file || !file->isOpen()) return -1;
  return file->read(buffer, count);
}

long aMusic::sourceLength(void* self) {
  aFile* file = static_cast<aMusic*>(self)->m_file.get();
  if (!file || !file->isOpen()) return -1;
  const long at = file->tell();
  if (!file->seek(0, SEEK_END)) return -1;
  const long length = file->tell();
  // Finding the length moved the position to the end; putting it back lets a stream in mid-read
  // carry on from the same byte.
  file->seek(at < 0 ? 0 : at, SEEK_SET);
  return length;
}

bool aMusic::sourceSeek(void* self, long offset) {
  aFile* file = static_cast<aMusic*>(self)->m_file.get();
  return file && file->isOpen() && file->seek(offset, SEEK_SET);
}

void aMusic::sourceClose(void* self) {
  aFile* file = static_cast<aMusic*>(self)->m_file.get();
  if (file) file->close();
}

void aMusic::play(int fadeMilliseconds) {
  if (!m_stream) return;
  aAudioDevice& device = platform_audioDevice();
  device.stopChannel(m_stream);
  // Silence is set before playback starts, so the slide rises from 0; with a volume of 0.5 it ends
  // at 50.
  device.setChannelVolume(m_stream, 0);
  device.playStream(m_stream, true);
  device.slideChannelVolume(m_stream, toDeviceVolume(m_volume), fadeMilliseconds);
}

void aMusic::fadeOut(int milliseconds) {
  if (m_stream) platform_audioDevice().slideChannelVolume(m_stream, kSlideToSilenceAndStop, milliseconds);
}

void aMusic::stop() {
  if (m_stream) platform_audioDevice().stopChannel(m_stream);
}

bool aMusic::isPlaying() const { return m_stream && platform_audioDevice().isChannelPlaying(m_stream); }

void aMusic::setVolume(float volume) {
  m_volume = volume;
  if (m_stream) platform_audioDevice().setChannelVolume(m_stream, toDeviceVolume(volume));
}
