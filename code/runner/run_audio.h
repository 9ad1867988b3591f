// The silent audio device of headless runs: the null device, whose sample channels otherwise play
// until told, lets each playback end after the length of its sound on the run's virtual clock,
// so that screens waiting for a jingle go on as they would with sound.
#pragma once

#include <map>

#include "tessel/platform/null/a_nullaudiodevice.h"

class CRunAudio : public aNullAudioDevice {
 public:
  aAudioHandle loadSample(const void* data, unsigned size, int maxPlaybacks) override;
  void freeSample(aAudioHandle sample) override;
  aAudioHandle playSample(aAudioHandle sample, int volume) override;
  void slideChannelVolume(aAudioHandle channel, int volume, int milliseconds) override;

  // Ends the playbacks of non-looping samples whose length has passed by `now` seconds, and the
  // volume slides once the last one begun is due.
  void Expire(double now);
  void SetNow(double now) { m_now = now; }

  // Seconds of an Ogg Vorbis or RIFF WAVE sound; a fallback of one second for anything else.
  static double SoundLength(const void* data, unsigned size);

 private:
  std::map<aAudioHandle, double> m_lengths;   // sample -> seconds
  std::map<aAudioHandle, double> m_endTimes;  // channel -> end time
  double m_now = 0;
  double m_slidesDue = -1;
};
