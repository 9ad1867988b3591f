// A home directory with "gamedata" assigned, the silent recording audio device, a captured log.
#pragma once

#include <algorithm>
#include <string>

#include "support/audio_data.h"
#include "support/home_fixture.h"
#include "support/zip_writer.h"
#include "tessel/platform/null/a_nullaudiodevice.h"

namespace test {

class AudioFixture : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    platform_setAudioDevice(&device);
  }
  void TearDown() override {
    platform_setAudioDevice(nullptr);
    HomeFixture::TearDown();
  }
  int countCalls(const std::string& prefix) const {
    return static_cast<int>(std::count_if(device.calls.begin(), device.calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }

  LogCapture log;
  aNullAudioDevice device;
};

}  // namespace test
