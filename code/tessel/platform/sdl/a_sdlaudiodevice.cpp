// Audio output on SDL2_mixer with the music streams mixed in the music hook.
#include "tessel/platform/sdl/a_sdlaudiodevice.h"

#include <algorithm>
#include <cstring>

#include "tessel/platform/sdl/a_sdlstreamdecoder.h"

namespace {
// Plays sounds along two paths: samples go to the mixer's own channels, while streams are decoded,
// converted to float and summed into the output by the music hook. The hook runs on the mixing
// thread, so the streams, the master volume and the pause flag it reads are guarded by m_lock; it
// never touches samples or slots. Samples and streams draw their handles from one counter, so a
// channel call can look among the streams first and then among the mixer slots. Nothing can be
// loaded or created before open succeeds.
constexpr int kFirstMixerChannels = 32;
constexpr int kMostMixerChannels = 1024;
constexpr int kDecodeBlock = 8192;

// Holds the mutex for the length of a scope, so the early returns inside locked blocks release it
// too.
class aLock {
 public:
  explicit aLock(SDL_mutex* m) : m_mutex(m) { SDL_LockMutex(m_mutex); }
  ~aLock() { SDL_UnlockMutex(m_mutex); }
  aLock(const aLock&) = delete;
  aLock& operator=(const aLock&) = delete;

 private:
  SDL_mutex* m_mutex;
};
}  // namespace

struct aSdlAudioDevice::Stream {
  aAudioStreamSource source;
  std::unique_ptr<aSdlStreamDecoder> decoder;
  SDL_AudioStream* convert = nullptr;
  bool loop = false;
  bool playing = false;
  // The decoder has no more to give, though the converter may still hold frames; the stream stops
  // playing once those run short.
  bool drained = false;
  float volume = 1.0f;
  float target = 1.0f;
  // Volume change per output frame, applied slideFrames times.
  float step = 0.0f;
  long slideFrames = 0;
  bool stopAfterSlide = false;

  ~Stream() {
    if (convert) SDL_FreeAudioStream(convert);
  }
  // Leaves the volume wherever the slide had brought it and cancels a stop that was due at its
  // end.
  void stopSlide() {
    slideFrames = 0;
    stopAfterSlide = false;
  }
};

aSdlAudioDevice::aSdlAudioDevice() : m_lock(SDL_CreateMutex()) {}

aSdlAudioDevice::~aSdlAudioDevice() {
  close();
  // Only after close, which still takes this mutex.
  SDL_DestroyMutex(m_lock);
}

bool aSdlAudioDevice::open(int frequency) { return openWith(frequency, nullptr); }

bool aSdlAudioDevice::openSilent(int frequency) { return openWith(frequency, "dummy"); }

// When already open this returns true and ignores the new frequency and driver. Each failure
// undoes the steps before it, so a later attempt starts from nothing.
bool aSdlAudioDevice::openWith(int frequency, const char* driver) {
  if (m_open) return true;
  // The hint outranks the environment variable and is reset straight after the subsystem starts,
  // so a silent open does not force the dummy driver on later ones.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (init != 0) return false;
  // A WAV whose data chunk claims more than the file holds is refused rather than cut.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&m_frequency, &format, &m_outputChannels);
  Mix_AllocateChannels(kFirstMixerChannels);
  // The index of a slot is its mixer channel number, so this vector and the mixer's channel count
  // must grow together.
  m_slots.assign(kFirstMixerChannels, Slot{});
  m_paused = false;
  m_open = true;
  // The mixer keeps 16-bit output (it was not allowed to change it), which the hook writes.
  if (format == AUDIO_S16SYS && m_outputChannels > 0) Mix_HookMusic(&aSdlAudioDevice::mixStreams, this);
  return true;
}

void aSdlAudioDevice::close() {
  if (!m_open) return;
  Mix_HookMusic(nullptr, nullptr);  // returns once the hook is no longer running
  // The streams are moved out under the lock and destroyed outside it, so the source callbacks run
  // without m_lock held.
  std::map<aAudioHandle, std::unique_ptr<Stream>> streams;
  {
    aLock lock(m_lock);
    streams.swap(m_streams);
  }
  for (auto& [handle, stream] : streams) {
    // Copied because the stream that holds it is destroyed next; the decoder built on the source
    // has to go before the source is closed.
    const aAudioStreamSource source = stream->source;
    stream.reset();
    if (source.close) source.close(source.user);
  }
  Mix_HaltChannel(-1);
  for (auto& [handle, sample] : m_samples) Mix_FreeChunk(sample.chunk);
  // Cleared only after the chunks are freed, since a chunk made from decoded data points into its
  // sample's pcm.
  m_samples.clear();
  m_slots.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_open = false;
}

void aSdlAudioDevice::setMasterVolume(int volume) {
  aLock lock(m_lock);
  m_master = std::clamp(volume, 0, 100);
}

void aSdlAudioDevice::pauseAll() {
  if (!m_open) return;
  Mix_Pause(-1);
  aLock lock(m_lock);
  m_paused = true;
}

void aSdlAudioDevice::resumeAll() {
  if (!m_open) return;
  Mix_Resume(-1);
  aLock lock(m_lock);
  m_paused = false;
}

// Applies the master volume and scales to the mixer's 0 to 128 in whole numbers: volume 50 with
// master 80 gives 40, then 40 * 128 / 100 = 51. A sample channel gets the master in force at this
// call, while streams read it at every mix.
int aSdlAudioDevice::mixerVolume(int volume) const {
  return std::clamp(volume, 0, 100) * m_master / 100 * MIX_MAX_VOLUME / 100;
}

// ---- samples

aAudioHandle aSdlAudioDevice::loadSample(const void* data, unsigned size, int maxPlaybacks) {
  if (!m_open || !data || size == 0) return 0;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return 0;
  // Closed here: the mixer leaks the RWops of data it does not recognise when asked to free it.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  Sample sample;
  if (!chunk) {
    // MPEG layers I and II are not among the mixer's sample decoders here; the stream decoders
    // know them.
    sample.pcm = decodeWhole(data, size);
    if (sample.pcm.empty()) return 0;
    // The mixer does not copy these bytes. The chunk stays valid when the sample is moved into the
    // map, because moving a vector hands over its buffer without relocating it.
    chunk = Mix_QuickLoad_RAW(sample.pcm.data(), static_cast<Uint32>(sample.pcm.size()));
    if (!chunk) return 0;
  }
  sample.chunk = chunk;
  sample.maxPlaybacks = maxPlaybacks;
  const aAudioHandle handle = m_next++;
  m_samples[handle] = std::move(sample);
  return handle;
}

std::vector<Uint8> aSdlAudioDevice::decodeWhole(const void* data, unsigned size) const {
  aAudioMemory memory{static_cast<const unsigned char*>(data), static_cast<long>(size), 0};
  const aAudioStreamSource source = audio_memorySource(memory);
  std::unique_ptr<aSdlStreamDecoder> decoder = aSdlStreamDecoder::create(source);
  if (!decoder) return {};
  SDL_AudioStream* convert =
      SDL_NewAudioStream(decoder->format(), static_cast<Uint8>(decoder->channels()), decoder->rate(), AUDIO_S16SYS,
                         static_cast<Uint8>(m_outputChannels), m_frequency);
  if (!convert) return {};
  unsigned char block[kDecodeBlock];
  bool ok = true;
  for (;;) {
    const long got = decoder->decode(block, sizeof block);
    if (got <= 0 || decoder->formatChanged()) {
      // Only a clean end (0) keeps the result. A decode error, or a format change that comes with
      // data, discards everything, as this converter accepts one input format.
      ok = got == 0;
      break;
    }
    SDL_AudioStreamPut(convert, block, static_cast<int>(got));
  }
  // Pushes out the tail the resampler holds back, so that the size taken next includes it.
  SDL_AudioStreamFlush(convert);
  std::vector<Uint8> pcm(ok ? static_cast<std::size_t>(SDL_AudioStreamAvailable(convert)) : 0);
  if (!pcm.empty())
    pcm.resize(static_cast<std::size_t>(SDL_AudioStreamGet(convert, pcm.data(), static_cast<int>(pcm.size()))));
  SDL_FreeAudioStream(convert);
  return pcm;
}

// Stops every channel playing the sample before its memory goes, and empties their slots so that
// old channel handles no longer find them.
void aSdlAudioDevice::freeSample(aAudioHandle sample) {
  auto it = m_samples.find(sample);
  if (it == m_samples.end()) return;
  for (std::size_t ch = 0; ch < m_slots.size(); ++ch) {
    if (m_slots[ch].sample != sample) continue;
    Mix_HaltChannel(static_cast<int>(ch));
    m_slots[ch] = Slot{};
  }
  Mix_FreeChunk(it->second.chunk);
  m_samples.erase(it);
}

bool aSdlAudioDevice::getSampleLoop(aAudioHandle sample) const {
  auto it = m_samples.find(sample);
  return it != m_samples.end() && it->second.loop;
}

void aSdlAudioDevice::setSampleLoop(aAudioHandle sample, bool loop) {
  auto it = m_samples.find(sample);
  if (it != m_samples.end()) it->second.loop = loop;
}

// Finds an idle channel or doubles their number: with 32 busy it grows to 64 and returns 32, the
// first new one. At 1024 busy channels it gives -1. Paused channels count as playing and are not
// taken.
int aSdlAudioDevice::freeMixerChannel() {
  for (std::size_t ch = 0; ch < m_slots.size(); ++ch)
    if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
  const int count = static_cast<int>(m_slots.size());
  if (count >= kMostMixerChannels) return -1;
  Mix_AllocateChannels(count * 2);
  m_slots.resize(static_cast<std::size_t>(count) * 2);
  return count;
}

// Returns a new channel handle, or 0 when the sample is unknown, already sounds maxPlaybacks times
// or no channel is left. A slot keeps its sample after the sound ends, so the count also asks the
// mixer whether the channel still plays.
aAudioHandle aSdlAudioDevice::playSample(aAudioHandle sample, int volume) {
  auto it = m_samples.find(sample);
  if (it == m_samples.end()) return 0;
  int active = 0;
  for (std::size_t ch = 0; ch < m_slots.size(); ++ch)
    if (m_slots[ch].sample == sample && Mix_Playing(static_cast<int>(ch))) ++active;
  if (active >= it->second.maxPlaybacks) return 0;
  const int ch = freeMixerChannel();
  if (ch < 0) return 0;
  // The volume is set before the channel starts, so no block is heard at the old one.
  Mix_Volume(ch, mixerVolume(volume));
  // The loop flag is read here, so changing it later affects only new playbacks; -1 repeats for
  // ever and 0 plays once.
  if (Mix_PlayChannel(ch, it->second.chunk, it->second.loop ? -1 : 0) < 0) return 0;
  const aAudioHandle handle = m_next++;
  m_slots[static_cast<std::size_t>(ch)] = Slot{handle, sample};
  return handle;
}

int aSdlAudioDevice::slotOf(aAudioHandle channel) const {
  // Unused slots hold handle 0, so without this test a zero handle would match one of them.
  if (channel == 0) return -1;
  for (std::size_t ch = 0; ch < m_slots.size(); ++ch)
    if (m_slots[ch].handle == channel) return static_cast<int>(ch);
  return -1;
}

// ---- streams

bool aSdlAudioDevice::rebuildConverter(Stream& stream) {
  // Used at creation and when the format changes in mid-stream; frames still waiting in the old
  // converter are dropped with it.
  if (stream.convert) SDL_FreeAudioStream(stream.convert);
  stream.convert =
      SDL_NewAudioStream(stream.decoder->format(), static_cast<Uint8>(stream.decoder->channels()),
                         stream.decoder->rate(), AUDIO_F32SYS, static_cast<Uint8>(m_outputChannels), m_frequency);
  return stream.convert != nullptr;
}

// Takes over the source: on failure it is closed here as well, so the caller must not close it
// again. The new stream is silent until playStream, and it is built without the lock because the
// mixing thread cannot see it before it enters the map.
aAudioHandle aSdlAudioDevice::createStream(const aAudioStreamSource& source, bool loop) {
  auto stream = std::make_unique<Stream>();
  stream->source = source;
  stream->loop = loop;
  if (m_open) stream->decoder = aSdlStreamDecoder::create(source);
  if (!stream->decoder || !rebuildConverter(*stream)) {
    stream.reset();
    if (source.close) source.close(source.user);
    return 0;
  }
  const aAudioHandle handle = m_next++;
  aLock lock(m_lock);
  m_streams[handle] = std::move(stream);
  return handle;
}

void aSdlAudioDevice::freeStream(aAudioHandle handle) {
  std::unique_ptr<Stream> stream;
  {
    aLock lock(m_lock);
    auto it = m_streams.find(handle);
    if (it == m_streams.end()) return;
    // Once the stream is out of the map and the lock released, the mixing thread can no longer
    // reach it.
    stream = std::move(it->second);
    m_streams.erase(it);
  }
  const aAudioStreamSource source = stream->source;
  stream.reset();
  if (source.close) source.close(source.user);
}

// Without restart a stopped stream goes on from where it was. If the rewind fails, its playing
// state is left alone.
bool aSdlAudioDevice::playStream(aAudioHandle handle, bool restart) {
  aLock lock(m_lock);
  auto it = m_streams.find(handle);
  if (it == m_streams.end()) return false;
  Stream& s = *it->second;
  if (restart) {
    if (!s.decoder->rewind()) return false;
    // Discards frames converted before the rewind, which would otherwise be heard ahead of the
    // beginning.
    SDL_AudioStreamClear(s.convert);
    s.drained = false;
  }
  s.playing = true;
  return true;
}

// ---- channels, samples and streams alike

void aSdlAudioDevice::stopChannel(aAudioHandle channel) {
  {
    aLock lock(m_lock);
    auto it = m_streams.find(channel);
    if (it != m_streams.end()) {
      it->second->playing = false;
      it->second->stopSlide();
      return;
    }
  }
  // The mixer is called after m_lock is released. The hook runs with the mixer's audio lock held
  // and then takes m_lock, so taking the two in the opposite order here could deadlock.
  const int ch = slotOf(channel);
  if (ch >= 0) Mix_HaltChannel(ch);
}

bool aSdlAudioDevice::isChannelPlaying(aAudioHandle channel) const {
  {
    aLock lock(m_lock);
    auto it = m_streams.find(channel);
    if (it != m_streams.end()) return it->second->playing;
  }
  const int ch = slotOf(channel);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void aSdlAudioDevice::setChannelVolume(aAudioHandle channel, int volume) {
  {
    aLock lock(m_lock);
    auto it = m_streams.find(channel);
    if (it != m_streams.end()) {
      it->second->volume = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
      // An explicit volume wins over a running slide, including one that was about to stop the
      // stream.
      it->second->stopSlide();
      return;
    }
  }
  const int ch = slotOf(channel);
  if (ch >= 0) Mix_Volume(ch, mixerVolume(volume));
}

void aSdlAudioDevice::slideChannelVolume(aAudioHandle channel, int volume, int milliseconds) {
  const bool toStop = volume == kSlideToSilenceAndStop;
  const float target = toStop ? 0.0f : static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
  {
    aLock lock(m_lock);
    auto it = m_streams.find(channel);
    if (it != m_streams.end()) {
      Stream& s = *it->second;
      // Slides are counted in output frames: 500 ms at 44100 Hz is 22050 frames, so going from 1.0
      // to 0 takes a step of -1/22050. A stream that is not playing does not advance its slide.
      const long frames = static_cast<long>(milliseconds) * m_frequency / 1000;
      // No time to slide: the target, and the stop if asked for, take effect at once.
      if (frames <= 0) {
        s.volume = target;
        s.stopSlide();
        if (toStop) s.playing = false;
        return;
      }
      s.target = target;
      s.step = (target - s.volume) / static_cast<float>(frames);
      s.slideFrames = frames;
      s.stopAfterSlide = toStop;
      return;
    }
  }
  const int ch = slotOf(channel);
  if (ch < 0) return;
  if (toStop)
    Mix_FadeOutChannel(ch, std::max(milliseconds, 1));
  else
    Mix_Volume(ch, mixerVolume(volume));
}

// ---- mixing thread

void SDLCALL aSdlAudioDevice::mixStreams(void* self, Uint8* out, int bytes) {
  auto* device = static_cast<aSdlAudioDevice*>(self);
  // Bytes to frames: 4096 bytes of 16-bit stereo are 2048 values, or 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(Sint16)) / device->m_outputChannels;
  device->mix(reinterpret_cast<Sint16*>(out), frames);
}

// Decodes until the converter holds the requested frames or the stream is drained, so it runs on
// the mixing thread with m_lock held. For 1024 stereo frames it needs 1024 * 8 = 8192 bytes.
int aSdlAudioDevice::pull(Stream& s, float* buffer, int frames) {
  const int frameBytes = static_cast<int>(sizeof(float)) * m_outputChannels;
  const int need = frames * frameBytes;
  unsigned char block[kDecodeBlock];
  int emptyRewinds = 0;
  while (SDL_AudioStreamAvailable(s.convert) < need && !s.drained) {
    const long got = s.decoder->decode(block, sizeof block);
    // Rebuilt before the block is put in, because a converter accepts one input format.
    if (s.decoder->formatChanged() && !rebuildConverter(s)) {
      s.drained = true;
      break;
    }
    if (got > 0) {
      SDL_AudioStreamPut(s.convert, block, static_cast<int>(got));
      emptyRewinds = 0;
      continue;
    }
    // A looping stream starts over; one that yields nothing even after a rewind ends.
    if (got == 0 && s.loop && emptyRewinds++ == 0 && s.decoder->rewind()) continue;
    // Reached at the end of the data and also on a decode error, which ends even a looping stream.
    // Flushing releases the converter's last frames.
    SDL_AudioStreamFlush(s.convert);
    s.drained = true;
  }
  const int got = SDL_AudioStreamGet(s.convert, buffer, need);
  return got > 0 ? got / frameBytes : 0;
}

// Adds the playing streams to the mixer's buffer. The sum is kept in float and clamped once at the
// end, so loud streams do not wrap around. When paused or with nothing decoded, the buffer is left
// untouched.
void aSdlAudioDevice::mix(Sint16* out, int frames) {
  const int channels = m_outputChannels;
  const std::size_t samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  {
    aLock lock(m_lock);
    if (m_paused || m_streams.empty()) return;
    m_mixBuffer.assign(samples, 0.0f);
    m_pullBuffer.resize(samples);
    const float master = static_cast<float>(m_master) / 100.0f;
    bool any = false;
    for (auto& [handle, stream] : m_streams) {
      Stream& s = *stream;
      if (!s.playing) continue;
      const int got = pull(s, m_pullBuffer.data(), frames);
      any = any || got > 0;
      for (int f = 0; f < got; ++f) {
        // Worked out anew for each frame, so a slide moves in tiny steps rather than one jump per
        // block.
        const float gain = s.volume * master;
        for (int c = 0; c < channels; ++c) m_mixBuffer[f * channels + c] += m_pullBuffer[f * channels + c] * gain;
        if (s.slideFrames > 0) {
          s.volume += s.step;
          if (--s.slideFrames == 0) {
            // Set exactly, since the added float steps may have drifted slightly from the target.
            s.volume = s.target;
            if (s.stopAfterSlide) {
              s.stopAfterSlide = false;
              s.playing = false;
              break;
            }
          }
        }
      }
      if (got < frames && s.drained) s.playing = false;
    }
    if (!any) return;
  }
  // No lock is needed here, as m_mixBuffer is used only by this method. An output of 30000 plus a
  // mix of 0.5 makes 46383.5, which is clamped to 32767.
  for (std::size_t i = 0; i < samples; ++i) {
    const float v = static_cast<float>(out[i]) + m_mixBuffer[i] * 32767.0f;
    out[i] = static_cast<Sint16>(std::clamp(v, -32768.0f, 32767.0f));
  }
}
