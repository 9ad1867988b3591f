// korvane-run: the game headless, for end-to-end tests, soak runs and benchmarks.
#include <string>
#include <vector>

#include "runner/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return run_main(args);
}
