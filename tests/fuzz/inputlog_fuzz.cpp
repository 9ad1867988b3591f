// Input logs from outside: a playback of any bytes ends cleanly and never reads past the log.
#include <cstddef>
#include <cstdint>

#include "tessel/input/a_inputserver.h"
#include "tessel/platform/null/a_nullinputdevices.h"
#include "tessel/platform/null/a_nullwindowsystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  aNullWindowSystem ws;
  aNullInputDevices devices;
  devices.available[2] = true;
  platform_setWindowSystem(&ws);
  platform_setInputDevices(&devices);
  {
    aInputServer input;
    int ended = 0;
    input.startPlayback(data, size, [&] { ++ended; });
    // Each frame uses at least 4 bytes, so the playback is over after this many polls.
    for (size_t frame = 0; frame <= size / 4 + 1 && input.getLogMode() == aInputLog_Playing; ++frame) input.update();
    if (input.getLogMode() != aInputLog_Off || (size > 0 && ended != 1)) __builtin_trap();
  }
  platform_setInputDevices(nullptr);
  platform_setWindowSystem(nullptr);
  return 0;
}
