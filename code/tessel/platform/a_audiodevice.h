// The audio-output contract between the engine and a platform.
//
// An implementation must:
//  - open the default output at a given rate, or a "no sound" output on which everything works
//    and nothing is heard; close it again (who opens and closes is the sound manager's business);
//  - load samples from a file image in memory (decoded at once), each with a limit on how many
//    playbacks it may have at the same time and a loop flag read when a playback starts;
//  - play a sample on a new channel; stream music from a source of bytes fed through callbacks,
//    which may be called from the mixing thread;
//  - treat sample channels and streams alike as channels: stop, is playing, volume on 0..100,
//    and volume slides over milliseconds that never block the caller (sliding to
//    kSlideToSilenceAndStop fades out and then stops the channel);
//  - pause and resume all output.
// Handles are non-zero; 0 is "none". The SDL implementation is the real one; the null one is
// silent and records every call.
#pragma once

#include <cstdint>

using aAudioHandle = std::uint32_t;

constexpr int kSlideToSilenceAndStop = -2;

// The stream's file procedure: the device reads the encoded bytes through it.
struct aAudioStreamSource {
  void* user = nullptr;
  // Up to count bytes into buffer; 0 at the end, -1 on error.
  long (*read)(void* user, void* buffer, long count) = nullptr;
  // Total length in bytes, -1 when unknown.
  long (*length)(void* user) = nullptr;
  // Moves to offset from the start; false when that fails.
  bool (*seek)(void* user, long offset) = nullptr;
  // The device is done with the source (the stream was freed or could not be created).
  void (*close)(void* user) = nullptr;
};

// Bytes in memory read as a stream source; the bytes and this record must outlive the source.
struct aAudioMemory {
  const unsigned char* bytes = nullptr;
  long size = 0;
  long pos = 0;
};
aAudioStreamSource audio_memorySource(aAudioMemory& memory);

class aAudioDevice {
 public:
  virtual ~aAudioDevice() = default;

  virtual bool open(int frequency) = 0;
  virtual bool openSilent(int frequency) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Output volume 0..100.
  virtual void setMasterVolume(int volume) = 0;
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;

  // 0 when the data cannot be decoded.
  virtual aAudioHandle loadSample(const void* data, unsigned size, int maxPlaybacks) = 0;
  virtual void freeSample(aAudioHandle sample) = 0;
  virtual bool getSampleLoop(aAudioHandle sample) const = 0;
  virtual void setSampleLoop(aAudioHandle sample, bool loop) = 0;
  // A new channel playing the sample from its start; 0 when the sample has no free playback.
  virtual aAudioHandle playSample(aAudioHandle sample, int volume) = 0;

  // 0 when the source holds nothing the device can decode; the source is then closed.
  virtual aAudioHandle createStream(const aAudioStreamSource& source, bool loop) = 0;
  virtual void freeStream(aAudioHandle stream) = 0;
  // Starts the stream, from the beginning when restart is set.
  virtual bool playStream(aAudioHandle stream, bool restart) = 0;

  virtual void stopChannel(aAudioHandle channel) = 0;
  virtual bool isChannelPlaying(aAudioHandle channel) const = 0;
  virtual void setChannelVolume(aAudioHandle channel, int volume) = 0;
  virtual void slideChannelVolume(aAudioHandle channel, int volume, int milliseconds) = 0;
};

// The installed platform's audio device (tessel/platform/a_platform.h).
aAudioDevice& platform_audioDevice();
// Tests only: stands a double in for the installed platform's part; null takes it back.
void platform_setAudioDevice(aAudioDevice* device);
