// levelc: compiles a level source of one difficulty set into its binary level file.
//   levelc [--config DIR] [--check] [-o OUT.lev] SOURCE.txt
#include <iostream>
#include <string>
#include <vector>

#include "levelc.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return levelc::Run(args, std::cerr);
}
