// One playable sound effect: a sample loaded whole from a file (or shared with the sound it was
// cloned from) and at most one channel playing it.
#pragma once

#include "tessel/base/a_audioformat.h"
#include "tessel/platform/a_audiodevice.h"

class aSound {
 public:
  // Reads the file whole and loads it as a sample; logs and stays empty on failure.
  aSound(const char* path, float globalVolume, float ownVolume);
  ~aSound();
  aSound(const aSound&) = delete;
  aSound& operator=(const aSound&) = delete;

  // A new sound sharing this one's sample (the caller owns it).
  aSound* clone() const;

  // Restarts from the beginning; a sound still playing is stopped first.
  void play();
  bool isPlaying() const;
  // The global factor (the effects volume, 0..1).
  void setVolume(float volume);
  void loopOn();
  void loopOff();

  float getVolume() const { return m_global; }
  float getOwnVolume() const { return m_own; }
  bool isLooping() const { return m_loop; }
  bool isLoaded() const { return m_sample != 0; }
  bool ownsSample() const { return m_owner; }
  // The device volume 0..100 a playback starts at.
  int playVolume() const;

 private:
  struct CloneTag {};
  aSound(const aSound& source, CloneTag);
  void applyLoop();

  aAudioHandle m_channel = 0;
  aAudioHandle m_sample = 0;
  float m_global = 1.0f;
  float m_own = 1.0f;
  bool m_loop = false;
  bool m_owner = false;
};

// Sounds and music share the audio device: the first living object opens it (falling back to
// the silent output), the last one closes it.
void audio_addUser();
void audio_removeUser();
int audio_userCount();

// True when the text after the last "." of the path, lower-cased, is mp1, mp2, mp3, ogg or wav.
bool audio_isKnownExtension(const char* path);
