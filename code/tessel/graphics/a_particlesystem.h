// Particle systems: textured, coloured, rotating squares from a moving emitter, read from a
// ".psys" text file and drawn with one indexed triangle list.
#pragma once

#include <cstdint>
#include <vector>

#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_rect16.h"
#include "tessel/platform/a_renderdevice.h"

class aStringList;

// A range (lo, hi) of a random value, or start/end/variation of a value over a life.
struct aParticleRange {
  float lo = 0, hi = 0;
};
struct aParticleChange {
  float start = 0, end = 0, variation = 0;
};
struct aParticleColour {
  float r = 0, g = 0, b = 0, a = 0;
};

// Everything a .psys file sets; the defaults are those of a file without the keyword.
struct aParticleParams {
  std::uint16_t maxParticles = 100;          // at most kMaxParticles
  std::uint16_t fps = 0;                     // 0 = update with the real elapsed time
  int emitterType = 0;                       // 0 ring, otherwise box
  float emitterLife = 0;                     // 0 one burst per start, > 0 seconds, < 0 until stopped
  float emitterSizeX = 0, emitterSizeY = 0;  // ring: inner, outer radius; box: half sizes
  std::uint16_t emitPerSec = 0;
  int blendMode = 0;  // 1 additive, otherwise alpha
  aParticleRange spread;
  bool spreadRelative = false;
  bool spinByDir = false;
  aParticleRange particleLife;
  aParticleRange gravity;
  aParticleRange wind;
  aParticleRange radialAcc;
  aParticleRange tangentialAcc;
  aParticleRange velocity;  // pixels per step
  aParticleChange spin;
  aParticleChange size;
  aParticleColour colourStart, colourEnd;
  float colourVar = 0, alphaVar = 0;
};

// One live or free particle.
struct aParticle {
  float birth = 0, life = 0;
  float originX = 0, originY = 0;
  float dirX = 0, dirY = 0;  // unit direction away from the origin
  float accX = 0, accY = 0;  // wind, gravity
  float tangentialAcc = 0, radialAcc = 0;
  bool spinByDir = false;
  aParticleColour colourDelta;  // per second
  float rotationDelta = 0, sizeDelta = 0;
  float velX = 0, velY = 0;
  float x = 0, y = 0;
  aParticleColour colour;
  float rotation = 0, size = 0;
  std::int32_t next = -1;  // link in the live or the free list
};

class aParticleSystem {
 public:
  static constexpr std::uint16_t kMaxParticles = 1000;

  // Reads the file ("gamedata:particles/<name>.psys"); a file that cannot be read gives the
  // default parameters.
  explicit aParticleSystem(const char* psysFile);
  explicit aParticleSystem(const aParticleParams& params);
  // Parameters and texture only: no particles, no emission state.
  aParticleSystem(const aParticleSystem& other);
  aParticleSystem& operator=(const aParticleSystem&) = delete;
  ~aParticleSystem();

  // The lines of a .psys file; unknown keywords are ignored, a repeated one takes its last value.
  static aParticleParams readParams(aStringList& lines);

  // Null rect = the image's whole picture.
  void setTexture(const aImage* image, const Rect16* rect = nullptr);
  void start();
  void startAt(float x, float y);
  void stop();
  void moveTo(float x, float y);
  // All particles die; clock, step accumulator and emitting flag go back to 0.
  void reset();
  void update(float dt);
  void draw();

  std::uint16_t getLiveCount() const { return m_liveCount; }
  bool isEmitting() const { return m_emitting; }
  const aParticleParams& getParams() const { return m_params; }
  float getClock() const { return m_clock; }
  float getX() const { return m_x; }
  float getY() const { return m_y; }
  // Live particles in list order (newest first); for tests and tools.
  std::vector<aParticle> getParticles() const;
  // The vertices of the last draw (live count × 4 of them are valid).
  const std::vector<aVertex>& getVertices() const { return m_vertices; }

  // The engine's generator (shell/a_random.h) under the names the particle tests know.
  static void seedRandom(unsigned seed);
  static int random();

 private:
  void createBuffers();
  void emit(unsigned count);
  float rnd() const;
  float inRange(const aParticleRange& r) const { return r.lo + rnd() * (r.hi - r.lo); }

  aParticleParams m_params;
  aImage m_texture;
  Rect16 m_rect;
  float m_u[4] = {0, 0, 0, 0}, m_v[4] = {0, 0, 0, 0};  // TL, TR, BL, BR

  std::vector<aParticle> m_records;  // reserved to capacity once: never reallocates
  std::int32_t m_live = -1;          // head of the live list
  std::int32_t m_free = -1;          // head of the free list
  std::uint16_t m_liveCount = 0;

  float m_clock = 0;
  float m_accumulator = 0;
  float m_lastEmission = 0;
  float m_startTime = 0;
  bool m_emitting = false;
  float m_x = 0, m_y = 0, m_prevX = 0, m_prevY = 0;

  std::vector<aVertex> m_vertices;
  std::vector<std::uint16_t> m_indices;
};
