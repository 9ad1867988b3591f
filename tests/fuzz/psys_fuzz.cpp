// The .psys reader, then emission, motion and drawing of whatever it read.
#include <cstddef>
#include <cstdint>

#include "support/draw_recorder.h"
#include "tessel/files/a_stringlist.h"
#include "tessel/graphics/a_particlesystem.h"

// Reads the input as particle parameters and runs a system with them for 30 steps, moving,
// restarting and drawing it. It traps when the particle limit or the live count goes over its
// bound, or when particles survive a reset.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::DrawRecorder device(64, 64, 60, 50);
  static aImage texture("fuzz.png", 0, 0);  // the recorder makes any file a texture
  // The recorder is static, so triangles from the previous input are dropped first.
  device.triangles.clear();

  aStringList lines;
  lines.loadFromMemory(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
  const aParticleParams params = aParticleSystem::readParams(lines);
  if (params.maxParticles > aParticleSystem::kMaxParticles) __builtin_trap();

  // Seeding from the size makes a run repeatable for the same input.
  aParticleSystem::seedRandom(static_cast<unsigned>(size));
  aParticleSystem system(params);
  system.setTexture(&texture, nullptr);
  system.startAt(100, 100);
  for (int i = 0; i < 30; ++i) {
    system.moveTo(100.0f + i, 100.0f - i);
    system.update(i % 7 == 0 ? 0.3f : 0.016f);
    if (system.getLiveCount() > params.maxParticles) __builtin_trap();
    if (i % 10 == 0) system.start();
    system.draw();
  }
  // The copy is taken after the 30 steps, so it starts from a used system.
  aParticleSystem copy(system);
  copy.startAt(0, 0);
  copy.update(0.02f);
  copy.draw();
  system.reset();
  if (system.getLiveCount() != 0) __builtin_trap();
  return 0;
}
