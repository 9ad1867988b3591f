// levelc: compiles a level source of one difficulty set into its binary level file.
//   levelc [--config DIR] [--check] [-o OUT.lev] SOURCE.txt
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "levelc.h"

int main(int argc, char** argv) {
  std::string config, out, source;
  bool checkOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--config" && i + 1 < argc) {
      config = argv[++i];
    } else if (a == "-o" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--check") {
      checkOnly = true;
    } else if (!a.empty() && a[0] != '-' && source.empty()) {
      source = a;
    } else {
      std::cerr << "usage: levelc [--config DIR] [--check] [-o OUT.lev] SOURCE.txt\n";
      return 2;
    }
  }
  if (source.empty() || (out.empty() && !checkOnly)) {
    std::cerr << "usage: levelc [--config DIR] [--check] [-o OUT.lev] SOURCE.txt\n";
    return 2;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ": cannot read the file\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();

  levelc::ConfigNames names;
  if (!config.empty()) names = levelc::ReadConfig(config);
  std::vector<levelc::Problem> problems;
  const auto bytes = levelc::Build(text.str(), config.empty() ? nullptr : &names, &problems);
  for (const auto& p : problems) std::cerr << p.Text(source) << "\n";
  if (!problems.empty()) return 1;
  if (checkOnly) return 0;

  const std::string temp = out + ".tmp";
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!o) {
      std::cerr << out << ": cannot write the file\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), out.c_str()) != 0) {
    std::cerr << out << ": cannot write the file\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
