// Sound files made by the tests: sine-wave WAVs written here, compressed files made from them
// with the Debian encoders (oggenc, lame, twolame) at test time.
#pragma once

#include <string>

namespace test {

// A 16-bit PCM WAV of a sine tone.
std::string makeWav(double seconds = 0.5, int rate = 22050, int channels = 1, double hertz = 440.0,
                    double amplitude = 0.5);
// Encodes a WAV with a command line ("oggenc -Q -o %out %in"); empty when the tool is missing or
// fails.
std::string encodeWith(const std::string& commandTemplate, const std::string& wav);
std::string makeOgg(double seconds = 0.5);
std::string makeMp3(double seconds = 0.5);
std::string makeMp2(double seconds = 0.5);

// The largest absolute sample of 16-bit little-endian PCM bytes.
int peakOfS16(const std::string& pcm);

}  // namespace test
