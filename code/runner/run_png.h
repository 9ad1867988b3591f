// Screenshots as PNG files: the same pixels always give the same bytes (no time or text chunks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels: 0xAARRGGBB row by row; written as 8-bit RGB. False when the file cannot be written.
bool run_writePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height);
