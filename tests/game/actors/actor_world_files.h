// The files of the small game world the actor and level tests (and the level benchmarks) run
// in: main.ini and the other configuration files, pictures, sounds, particle systems, a font
// and locale strings, written below a root directory. Free of the test framework on purpose.
#pragma once

#include <map>
#include <string>

namespace actortest {

// main.ini keys by "Section.Key" (suffixed keys with their ".Easy").
using Settings = std::map<std::string, std::string>;

Settings DefaultSettings();
// Everything under root (with its trailing "/"); false when a file could not be written.
bool WriteWorldFiles(const std::string& root, const Settings& settings);
void WriteMainIni(const std::string& root, const Settings& settings);
// The tileset and the legend shared by the levels of the tests' level sources.
const char* LevelLegend();

}  // namespace actortest
