// A music stream read through the archive-aware file handle, with fades that never block: any
// number of streams can play at once, so one can fade out while the next fades in.
#pragma once

#include <memory>

#include "tessel/platform/a_audiodevice.h"

class aFile;

class aMusic {
 public:
  // volume 0..1. Logs and stays empty when the file cannot be streamed.
  aMusic(const char* path, float volume);
  ~aMusic();
  aMusic(const aMusic&) = delete;
  aMusic& operator=(const aMusic&) = delete;

  // From the start, looping, fading in from silence over the given time.
  void play(int fadeMilliseconds);
  // Fades to silence over the given time, then stops.
  void fadeOut(int milliseconds);
  void stop();
  bool isPlaying() const;
  void setVolume(float volume);
  float getVolume() const { return m_volume; }
  bool isLoaded() const { return m_stream != 0; }

 private:
  // The stream's file procedure.
  static long sourceRead(void* self, void* buffer, long count);
  static long sourceLength(void* self);
  static bool sourceSeek(void* self, long offset);
  static void sourceClose(void* self);

  std::unique_ptr<aFile> m_file;
  aAudioHandle m_stream = 0;
  float m_volume = 1.0f;
};
