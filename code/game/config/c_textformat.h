// printf-style texts from data files, filled with integers only.
#pragma once

#include <initializer_list>
#include <string>

// Fills a format such as "Level %i" or "%02d:%02d" with the given integers. A format whose
// conversions are not all integer ones, that asks for more values than given, or whose width or
// precision runs past three digits is data that would make printf read what was never passed (or
// write a huge text): it is shown as it stands, and logged unless the caller draws it every frame.
std::string FormatInts(const std::string& format, std::initializer_list<int> values, bool logRefusal = true);
