// Benchmark entry: headless SDL defaults unless the caller chose otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Without a display: SDL's dummy video driver and software renderer. With the default
  // framebuffer acceleration the offscreen drivers add a fixed cost to every present.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
