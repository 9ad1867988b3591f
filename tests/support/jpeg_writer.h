// JPEG files made in memory for the picture tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// The bytes of a baseline RGB JPEG of 0xAARRGGBB pixels (alpha dropped), row by row from the top.
std::string jpegBytes(const std::vector<std::uint32_t>& pixels, int width, int height, int quality = 95);

}  // namespace test
