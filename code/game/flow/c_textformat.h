// printf-style texts from data files, filled with integers only.
#pragma once

#include <initializer_list>
#include <string>

// Fills a format such as "Level %i" or "%02d:%02d" with the given integers. A format whose
// conversions are not all integer ones, or that asks for more values than given, is data that
// would make printf read what was never passed: it is logged and shown as it stands.
std::string FormatInts(const std::string& format, std::initializer_list<int> values);
