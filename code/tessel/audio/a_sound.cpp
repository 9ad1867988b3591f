// Sound effects and the shared audio device.
#include "tessel/audio/a_sound.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tessel/files/a_fileserver.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_messagepump.h"

namespace {
// Keeps the count of objects using the audio device and plays whole-file samples on it. Each sound
// or music object adds a user when built and removes it when destroyed, so the device is open
// exactly while the count is above 0. A sound built from a path owns its sample, while a clone
// borrows the same handle and has its own channel. What the device hears is the product of the
// global and own volumes, scaled to 0..100.
constexpr int kOutputFrequency = 44100;
constexpr int kMaxPlaybacks = 32;
int g_users = 0;

int toDeviceVolume(float v) { return static_cast<int>(v * 100.0f); }
}  // namespace

// The first user opens the device and the last one closes it; the window procedure's pause and
// resume hooks belong to that opening, so music alone is paused on focus loss too.
void audio_addUser() {
  if (g_users++ > 0) return;
  aAudioDevice& device = platform_audioDevice();
  if (!device.open(kOutputFrequency)) {
    writeLog("Cannot initialize sound device, so use \"no sound\"");
    device.openSilent(kOutputFrequency);
  }
  device.setMasterVolume(100);
  aShellServices& services = shell_services();
  // The hooks capture nothing and ask for the device at each call, so they hold no pointer to any
  // sound.
  services.audioInitialised = [] { return audio_userCount() > 0 && platform_audioDevice().isOpen(); };
  services.pauseAudio = [] { platform_audioDevice().pauseAll(); };
  services.resumeAudio = [] { platform_audioDevice().resumeAll(); };
}

void audio_removeUser() {
  // A removal without a matching add is ignored, so the count can't go negative and spoil the next
  // opening.
  if (g_users <= 0) return;
  if (--g_users > 0) return;
  // The hooks are cleared before the device closes, so the window procedure can't call into a
  // closed one.
  aShellServices& services = shell_services();
  services.audioInitialised = nullptr;
  services.pauseAudio = nullptr;
  services.resumeAudio = nullptr;
  platform_audioDevice().close();
}

int audio_userCount() { return g_users; }

bool audio_isKnownExtension(const char* path) {
  if (!path) return false;
  const char* dot = std::strrchr(path, '.');
  if (!dot) return false;
  std::string ext(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "mp1" || ext == "mp2" || ext == "mp3" || ext == "ogg" || ext == "wav";
}

aSound::aSound(const char* path, float globalVolume, float ownVolume)
    : m_global(globalVolume), m_own(ownVolume), m_owner(true) {
  audio_addUser();
  if (!audio_isKnownExtension(path)) {
    writeLog("aSound. Unknown sound extension: %s", path ? path : "");
    return;
  }
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(path, &size);
  if (data && audio_isKnownData(data, size)) m_sample = platform_audioDevice().loadSample(data, size, kMaxPlaybacks);
  std::free(data);
  if (!m_sample) writeLog("aSound. Error loading sound: %s", path);
}

// The clone's owner flag stays false, so its destructor leaves the sample alone; the source must
// outlive its clones.
aSound::aSound(const aSound& source, CloneTag)
    : m_sample(source.m_sample), m_global(source.m_global), m_own(source.m_own), m_loop(source.m_loop) {
  audio_addUser();
  applyLoop();
}

aSound::~aSound() {
  if (m_owner && m_sample) platform_audioDevice().freeSample(m_sample);
  audio_removeUser();
}

aSound* aSound::clone() const { return new aSound(*this, CloneTag{}); }

// Own volume 0.5 under a global volume of 0.5 gives 0.25, which plays at 25.
int aSound::playVolume() const { return toDeviceVolume(m_own * m_global); }

void aSound::play() {
  aAudioDevice& device = platform_audioDevice();
  if (m_channel) device.stopChannel(m_channel);
  // Cleared before the sample check, so a sound without a sample never keeps a stale channel.
  m_channel = 0;
  if (!m_sample) return;
  m_channel = device.playSample(m_sample, playVolume());
}

bool aSound::isPlaying() const { return m_channel && platform_audioDevice().isChannelPlaying(m_channel); }

void aSound::setVolume(float volume) {
  m_global = volume;
  // A channel already started follows the change at once; otherwise the new factor is used at the
  // next play.
  if (m_channel) platform_audioDevice().setChannelVolume(m_channel, toDeviceVolume(volume * m_own));
}

void aSound::applyLoop() {
  // The loop flag is set on the sample handle, which a clone shares with its source, and not on a
  // channel.
  if (m_sample) platform_audioDevice().setSampleLoop(m_sample, m_loop);
}

void aSound::loopOn() {
  m_loop = true;
  applyLoop();
}

void aSound::loopOff() {
  m_loop = false;
  applyLoop();
}
