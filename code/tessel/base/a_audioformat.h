// What kind of audio file a buffer holds, by its first bytes; shared by the sound loader and the
// platform's stream decoders.
#pragma once

#include <cstddef>

enum class aAudioFormat { Unknown, Wave, Ogg, Mpeg };

// By the container's mark only: "RIFF", "OggS", "ID3" or an MPEG frame sync. The decoder chosen by
// it checks the rest.
aAudioFormat audio_sniffFormat(const unsigned char* data, std::size_t size);

// True when the bytes start like a file the engine plays: RIFF/WAVE, OggS, ID3 or an MPEG frame
// header with a usable layer, bit rate and sample rate.
bool audio_isKnownData(const unsigned char* data, unsigned size);
