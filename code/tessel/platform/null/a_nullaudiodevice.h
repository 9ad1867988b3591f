// A silent audio device that records every call and keeps just enough state to answer questions:
// channels play until stopped, faded out or finished by the test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tessel/platform/a_audiodevice.h"

class aNullAudioDevice : public aAudioDevice {
 public:
  bool open(int frequency) override;
  bool openSilent(int frequency) override;
  void close() override;
  bool isOpen() const override { return m_open; }
  void setMasterVolume(int volume) override;
  void pauseAll() override;
  void resumeAll() override;

  aAudioHandle loadSample(const void* data, unsigned size, int maxPlaybacks) override;
  void freeSample(aAudioHandle sample) override;
  bool getSampleLoop(aAudioHandle sample) const override;
  void setSampleLoop(aAudioHandle sample, bool loop) override;
  aAudioHandle playSample(aAudioHandle sample, int volume) override;

  aAudioHandle createStream(const aAudioStreamSource& source, bool loop) override;
  void freeStream(aAudioHandle stream) override;
  bool playStream(aAudioHandle stream, bool restart) override;

  void stopChannel(aAudioHandle channel) override;
  bool isChannelPlaying(aAudioHandle channel) const override;
  void setChannelVolume(aAudioHandle channel, int volume) override;
  void slideChannelVolume(aAudioHandle channel, int volume, int milliseconds) override;

  // Script.
  bool defaultWorks = true;
  bool silentWorks = true;
  bool samplesLoad = true;
  // Ends every slide: volumes reach their targets, fades to silence stop their channels.
  void finishSlides();
  // The channel's playback came to its end.
  void finish(aAudioHandle channel);

  // Record.
  std::vector<std::string> calls;
  int opens = 0, closes = 0;
  bool silent = false;
  int masterVolume = -1;
  bool paused = false;
  struct Channel {
    aAudioHandle sample = 0;  // 0 for a stream
    bool playing = false;
    int volume = 0;
    int slideTo = -1;
    int slideMs = 0;
  };
  const Channel* channel(aAudioHandle handle) const;
  std::size_t liveSamples() const { return m_samples.size(); }
  // Bytes a stream read through its source on creation (its first block).
  std::string streamHead(aAudioHandle stream) const;
  aAudioHandle lastHandle() const { return m_next - 1; }

 private:
  struct Sample {
    std::string data;
    int max = 0;
    bool loop = false;
  };
  struct Stream {
    aAudioStreamSource source;
    std::string head;
  };
  aAudioHandle m_next = 1;
  bool m_open = false;
  std::map<aAudioHandle, Sample> m_samples;
  std::map<aAudioHandle, Channel> m_channels;
  std::map<aAudioHandle, Stream> m_streams;
};
