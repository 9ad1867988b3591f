// Ogg Vorbis in memory: mono floats in, file bytes out, and back.
#pragma once

#include <string>
#include <vector>

namespace sfx {

// quality -0.1..1 (vorbisenc's scale; 0.4 is oggenc's -q4).
std::string encodeOgg(const std::vector<float>& samples, int rate, float quality);
// The first channel of the decoded file; empty when it does not decode.
std::vector<float> decodeOgg(const std::string& bytes);

}  // namespace sfx
