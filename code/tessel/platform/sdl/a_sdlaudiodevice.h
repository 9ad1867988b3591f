// Audio output on SDL2_mixer. Samples are mixer chunks on mixer channels; music streams are
// decoded here and mixed together in the mixer's music hook, each with its own volume slide, so
// any number of them can play and cross-fade without the caller ever waiting.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

#include "tessel/platform/a_audiodevice.h"

class aSdlAudioDevice : public aAudioDevice {
 public:
  aSdlAudioDevice();
  ~aSdlAudioDevice() override;

  bool open(int frequency) override;
  // SDL's dummy driver: everything works, nothing is heard.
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
  // Streams slide smoothly; a sample channel fades out to a stop, other targets apply at once.
  void slideChannelVolume(aAudioHandle channel, int volume, int milliseconds) override;

  // The output the mixer runs at.
  int frequency() const { return m_frequency; }
  int outputChannels() const { return m_outputChannels; }

 private:
  struct Sample {
    Mix_Chunk* chunk = nullptr;
    int maxPlaybacks = 0;
    bool loop = false;
    std::vector<Uint8> pcm;  // the chunk's samples when decoded here
  };
  struct Slot {
    aAudioHandle handle = 0;
    aAudioHandle sample = 0;
  };
  struct Stream;

  bool openWith(int frequency, const char* driver);
  static void SDLCALL mixStreams(void* self, Uint8* out, int bytes);
  void mix(Sint16* out, int frames);
  // Decoded frames of the stream at the output format, up to frames; fewer at its end.
  int pull(Stream& stream, float* buffer, int frames);
  bool rebuildConverter(Stream& stream);
  int slotOf(aAudioHandle channel) const;
  int freeMixerChannel();
  int mixerVolume(int volume) const;
  // The whole file decoded by the stream decoders to the output format; empty on failure.
  std::vector<Uint8> decodeWhole(const void* data, unsigned size) const;

  bool m_open = false;
  bool m_paused = false;
  int m_frequency = 0;
  int m_outputChannels = 0;
  int m_master = 100;
  aAudioHandle m_next = 1;
  std::map<aAudioHandle, Sample> m_samples;
  std::vector<Slot> m_slots;  // one per mixer channel
  std::map<aAudioHandle, std::unique_ptr<Stream>> m_streams;
  // Guards the streams against the mixing thread.
  SDL_mutex* m_lock = nullptr;
  std::vector<float> m_mixBuffer;
  std::vector<float> m_pullBuffer;
};
