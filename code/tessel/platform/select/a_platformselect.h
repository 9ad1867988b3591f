// The one place a backend is chosen: the SDL platform for a real run, the null one for a run
// without a display. Linked through the tessel_full target.
#pragma once

#include <memory>

#include "tessel/platform/a_platform.h"
#include "tessel/shell/a_entry.h"

// A made platform; parts() is what platform_install takes.
class aPlatformBackend {
 public:
  virtual ~aPlatformBackend() = default;
  virtual const aPlatform& parts() const = 0;
};

// "sdl" or "null"; null for any other name.
std::unique_ptr<aPlatformBackend> platform_make(const char* name);

// The backend a run asks for: $TESSEL_PLATFORM when set, else "sdl".
const char* platform_chosenName();

// Makes and installs the chosen platform, runs tessel_entry inside it, then takes it down.
int tessel_main(int argc, char** argv, const aAppInfo& app, void (*gameMain)());
