// Backend choice.
#include "tessel/platform/select/a_platformselect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tessel/platform/null/a_nullplatform.h"
#include "tessel/platform/sdl/a_sdlplatform.h"

namespace {
// Chooses a backend by name, keeps it alive for the whole run and installs its parts before
// control passes to tessel_entry. The wrapper holds the concrete platform by value, so the
// reference from parts() is valid only while the backend lives.
template <typename T>
class aBackend : public aPlatformBackend {
 public:
  const aPlatform& parts() const override { return m_platform.parts(); }

 private:
  T m_platform;
};
}  // namespace

std::unique_ptr<aPlatformBackend> platform_make(const char* name) {
  if (!name) return nullptr;
  if (std::strcmp(name, "sdl") == 0) return std::make_unique<aBackend<aSdlPlatform>>();
  if (std::strcmp(name, "null") == 0) return std::make_unique<aBackend<aNullPlatform>>();
  return nullptr;
}

const char* platform_chosenName() {
  const char* name = std::getenv("TESSEL_PLATFORM");
  // An empty variable counts as unset.
  return name && *name ? name : "sdl";
}

int tessel_main(int argc, char** argv, const aAppInfo& app, void (*gameMain)()) {
  std::unique_ptr<aPlatformBackend> backend = platform_make(platform_chosenName());
  if (!backend) {
    std::fprintf(stderr, "tessel: no platform named \"%s\"; using sdl\n", platform_chosenName());
    backend = platform_make("sdl");
  }
  // Locals are destroyed in reverse order, so the installation ends before the backend it refers
  // to.
  aPlatformInstall install(backend->parts());
  return tessel_entry(argc, argv, app, gameMain);
}
