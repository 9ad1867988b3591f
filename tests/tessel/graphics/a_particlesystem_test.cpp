// Particle systems: the .psys reader, emission, the fixed-rate update and the per-particle motion.
#include "tessel/graphics/a_particlesystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/draw_recorder.h"
#include "support/test_support.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/platform/null/a_nullwindowsystem.h"

namespace {

// Exercises particle systems from the text they are read from to the triangles they draw. Settings
// come either from a small .psys file or from an aParticleParams built in the test, the system is
// started, stepped with update, and its live records are checked through getParticles. The drawing
// tests attach an image whose textures live in a recording device and examine the vertices,
// indices and blend mode handed to it. The random generator is static to aParticleSystem, so tests
// that rely on particular draws seed it before they start a system.
constexpr float kEps = 1e-5f;

// A system read from the given .psys text, through a real file.
struct PsysFile {
  // Must stay ahead of path: members are initialised in declaration order, and path is built from
  // dir.
  test::TempDir dir;
  std::string path;
  explicit PsysFile(const std::string& text) : path(dir.file("test.psys")) { test::writeFile(path, text); }
};

// Builds a system from text by way of a temporary file. The PsysFile ends with this function, so
// the returned system rests on what its constructor has read, and the pointer passed in is dead by
// the time the caller has the result.
aParticleSystem fromText(const std::string& text) {
  PsysFile f(text);
  return aParticleSystem(f.path.c_str());
}

// Each pair gets two different numbers, so a reader that swapped lo with hi, or start with end,
// would fail here. Signs vary as well: emitter_life, spread and wind take negative values.
TEST(aParticleSystemRead, EveryKeywordAndFormat) {
  PsysFile f(
      "max_particles 250\n"
      "fps 30\n"
      "emitter_type 0x2\n"
      "emitter_life -1.5\n"
      "emitter_size 3 7.5\n"
      "emit_per_sec 40\n"
      "blend_mode 1\n"
      "spread -0.5 0.75\n"
      "spread_relative 7\n"
      "spin_by_dir 1\n"
      "particle_life 0.5 1.25\n"
      "gravity 10 20\n"
      "wind -3 -2\n"
      "radial_acc 1 2\n"
      "tangential_acc 4 5\n"
      "velocity 0.5 2\n"
      "spin 0.1 0.2 0.3\n"
      "size 1 2 0.5\n"
      "color FF804020 00FF0000 0.25 0.75\n");
  aParticleSystem s(f.path.c_str());
  const aParticleParams& p = s.getParams();
  EXPECT_EQ(p.maxParticles, 250);
  EXPECT_EQ(p.fps, 30);
  EXPECT_EQ(p.emitterType, 2);  // %i reads hexadecimal too
  EXPECT_FLOAT_EQ(p.emitterLife, -1.5f);
  EXPECT_FLOAT_EQ(p.emitterSizeX, 3);
  EXPECT_FLOAT_EQ(p.emitterSizeY, 7.5f);
  EXPECT_EQ(p.emitPerSec, 40);
  EXPECT_EQ(p.blendMode, 1);
  EXPECT_FLOAT_EQ(p.spread.lo, -0.5f);
  EXPECT_FLOAT_EQ(p.spread.hi, 0.75f);
  // The file says 7, not 1: a non-zero number switches the flag on.
  EXPECT_TRUE(p.spreadRelative);
  EXPECT_TRUE(p.spinByDir);
  EXPECT_FLOAT_EQ(p.particleLife.lo, 0.5f);
  EXPECT_FLOAT_EQ(p.particleLife.hi, 1.25f);
  EXPECT_FLOAT_EQ(p.gravity.lo, 10);
  EXPECT_FLOAT_EQ(p.gravity.hi, 20);
  EXPECT_FLOAT_EQ(p.wind.lo, -3);
  EXPECT_FLOAT_EQ(p.wind.hi, -2);
  EXPECT_FLOAT_EQ(p.radialAcc.lo, 1);
  EXPECT_FLOAT_EQ(p.radialAcc.hi, 2);
  EXPECT_FLOAT_EQ(p.tangentialAcc.lo, 4);
  EXPECT_FLOAT_EQ(p.tangentialAcc.hi, 5);
  EXPECT_FLOAT_EQ(p.velocity.lo, 0.5f);
  EXPECT_FLOAT_EQ(p.velocity.hi, 2);
  EXPECT_FLOAT_EQ(p.spin.start, 0.1f);
  EXPECT_FLOAT_EQ(p.spin.end, 0.2f);
  EXPECT_FLOAT_EQ(p.spin.variation, 0.3f);
  EXPECT_FLOAT_EQ(p.size.start, 1);
  EXPECT_FLOAT_EQ(p.size.end, 2);
  EXPECT_FLOAT_EQ(p.size.variation, 0.5f);
  // 0xAARRGGBB, each channel ÷ 255.
  EXPECT_FLOAT_EQ(p.colourStart.a, 1);
  // FF804020 splits into alpha FF, red 80 = 128, green 40 = 64 and blue 20 = 32. The second
  // colour, 00FF0000, has full red but zero alpha, which shows that alpha comes from the top byte.
  EXPECT_FLOAT_EQ(p.colourStart.r, 128 / 255.0f);
  EXPECT_FLOAT_EQ(p.colourStart.g, 64 / 255.0f);
  EXPECT_FLOAT_EQ(p.colourStart.b, 32 / 255.0f);
  EXPECT_FLOAT_EQ(p.colourEnd.a, 0);
  EXPECT_FLOAT_EQ(p.colourEnd.r, 1);
  EXPECT_FLOAT_EQ(p.colourEnd.g, 0);
  EXPECT_FLOAT_EQ(p.colourEnd.b, 0);
  EXPECT_FLOAT_EQ(p.colourVar, 0.25f);
  EXPECT_FLOAT_EQ(p.alphaVar, 0.75f);
}

// The unknown keywords are near misses of real ones (colour for color, maxparticles for
// max_particles, spreadrelative for spread_relative), and a line of blanks sits between them. Both
// systems must end up with the same defaults: a capacity of 100 and an idle emitter.
TEST(aParticleSystemRead, DefaultsForAMissingFileAndUnknownKeywords) {
  // The capture has to exist before the missing file is opened, because the message is written
  // while that system is constructed.
  test::LogCapture log;
  aParticleSystem missing("/nonexistent/dir/none.psys");
  aParticleSystem unknown = fromText("colour FFFFFFFF FFFFFFFF 1 1\nmaxparticles 5\n  \nspreadrelative 1\n");
  for (const aParticleSystem* s : {&missing, &unknown}) {
    const aParticleParams& p = s->getParams();
    EXPECT_EQ(p.maxParticles, 100);
    EXPECT_EQ(p.fps, 0);
    EXPECT_EQ(p.emitterType, 0);
    EXPECT_FLOAT_EQ(p.emitterLife, 0);
    EXPECT_FALSE(p.spreadRelative);
    EXPECT_FLOAT_EQ(p.colourStart.a, 0);
    EXPECT_EQ(s->getLiveCount(), 0);
    EXPECT_FALSE(s->isEmitting());
    EXPECT_FLOAT_EQ(s->getClock(), 0);
  }
  EXPECT_TRUE(log.contains("file_readFullAndMalloc. Error open file: /nonexistent/dir/none.psys"));
}

// One .psys text and the three settings expected from it. A setting that the text leaves alone, or
// gives without a readable value, is expected at its default: 100, 0 or false.
struct ReadCase {
  const char* name;
  const char* text;
  std::uint16_t maxParticles;
  float emitterLife;
  bool spreadRelative;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class aParticleSystemReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(aParticleSystemReadCases, Reads) {
  const ReadCase& c = GetParam();
  aParticleSystem s = fromText(c.text);
  EXPECT_EQ(s.getParams().maxParticles, c.maxParticles);
  EXPECT_FLOAT_EQ(s.getParams().emitterLife, c.emitterLife);
  EXPECT_EQ(s.getParams().spreadRelative, c.spreadRelative);
}

// The lambda at the end turns each case name into part of the test name, so a new case needs a
// unique name made of letters, digits and underscores. CapacityCapped and CapacityAtCap bracket
// the limit: 5000 is cut to 1000, while 1000 passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, aParticleSystemReadCases,
    ::testing::Values(
        ReadCase{"CapacityCapped", "max_particles 5000\n", 1000, 0, false},
        ReadCase{"CapacityAtCap", "max_particles 1000\n", 1000, 0, false},
        ReadCase{"LastValueWins", "max_particles 10\nemitter_life 1\nmax_particles 20\nemitter_life 3\n", 20, 3, false},
        ReadCase{"RepeatedFlagOff", "spread_relative 1\nspread_relative 0\n", 100, 0, false},
        ReadCase{"LeadingBlanksAndCrLf", "   max_particles 7\r\n\temitter_life 2.5\r\n", 7, 2.5f, false},
        ReadCase{"ValueMissingKeepsDefault", "max_particles\nemitter_life x\nspread_relative\n", 100, 0, false},
        ReadCase{"KeywordMustBeWhole", "max_particles_x 5\nspread_relative_x 1\n", 100, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A burst system: emitter_life 0.
aParticleParams burst(std::uint16_t perStart, std::uint16_t capacity) {
  // emitterLife keeps its default of 0, and with that emitPerSec is the number of particles made
  // by one start, not a rate. The other fields stay at their defaults too, so tests set just what
  // they examine.
  aParticleParams p;
  p.maxParticles = capacity;
  p.emitPerSec = perStart;
  // Ten seconds outlasts the updates in the tests that keep this value, so there a change in the
  // live count comes from emission or reset and not from ageing.
  p.particleLife = {10, 10};
  return p;
}

// With 30 per start and room for 70, the count goes 30, 60, 70, 70: a burst that does not fit is
// cut to the free records instead of being refused.
TEST(aParticleSystem, BurstEmitsAtOnceUntilFull) {
  aParticleSystem::seedRandom(1);
  aParticleSystem s(burst(30, 70));
  s.startAt(100, 50);
  EXPECT_EQ(s.getLiveCount(), 30);
  EXPECT_FALSE(s.isEmitting());
  s.start();
  EXPECT_EQ(s.getLiveCount(), 60);
  s.start();  // only 10 fit
  EXPECT_EQ(s.getLiveCount(), 70);
  s.start();
  EXPECT_EQ(s.getLiveCount(), 70);
  s.update(0.1f);
  EXPECT_EQ(s.getLiveCount(), 70);  // a burst system never emits in update
  EXPECT_FALSE(s.isEmitting());
}

// Each update covers 0.25 s at 10 per second, which is 2.5 particles, so a single update makes 2
// or 3 while the total stays within one of 20. Eight updates make up the 2 s of emitter life.
TEST(aParticleSystem, EmitterLifeTwoSecondsAtTenPerSecond) {
  aParticleSystem::seedRandom(2);
  aParticleParams p;
  p.emitterLife = 2;
  p.emitPerSec = 10;
  // Particles outlive the whole test, so the growth of the live count equals the number emitted.
  p.particleLife = {100, 100};
  aParticleSystem s(p);
  s.startAt(0, 0);
  EXPECT_TRUE(s.isEmitting());
  // Unlike a burst, a timed emitter makes nothing in startAt; its particles come from update.
  EXPECT_EQ(s.getLiveCount(), 0);
  int previous = 0, updates = 0;
  // The bound of 100 keeps the test from hanging if emission does not end.
  while (s.isEmitting() && updates < 100) {
    s.update(0.25f);
    ++updates;
    const int made = s.getLiveCount() - previous;
    EXPECT_GE(made, 2) << "update " << updates;
    EXPECT_LE(made, 3) << "update " << updates;
    previous = s.getLiveCount();
  }
  EXPECT_EQ(updates, 8);  // stops once 2 s have passed
  EXPECT_GE(s.getLiveCount(), 19);
  EXPECT_LE(s.getLiveCount(), 21);
  s.update(0.25f);
  EXPECT_EQ(s.getLiveCount(), previous);
  // A new start after the end switches emission on again; stop switches it off.
  s.start();
  EXPECT_TRUE(s.isEmitting());
  s.stop();
  EXPECT_FALSE(s.isEmitting());
}

// A negative emitter life means no end. Ten seconds of updates (500 × 0.02) emit far more than the
// default capacity of 100, and the emitter keeps going because each particle lives only 0.05 s and
// gives its record back. After stop, 10 × 0.02 = 0.2 s is ample for the rest to die.
TEST(aParticleSystem, EndlessEmitterRunsUntilStopped) {
  aParticleParams p;
  p.emitterLife = -1;
  p.emitPerSec = 100;
  p.particleLife = {0.05f, 0.05f};
  aParticleSystem s(p);
  s.startAt(0, 0);
  for (int i = 0; i < 500; ++i) s.update(0.02f);
  EXPECT_TRUE(s.isEmitting());
  EXPECT_GT(s.getLiveCount(), 0);
  EXPECT_LE(s.getLiveCount(), 100);
  s.stop();
  for (int i = 0; i < 10; ++i) s.update(0.02f);
  EXPECT_EQ(s.getLiveCount(), 0);  // all died, none replaced
}

TEST(aParticleSystem, FixedRateStepsAtMostOnePerCall) {
  aParticleParams p = burst(1, 10);
  // 20 per second makes a step of 0.05 s. Four updates of 0.01 reach 0.04, so neither the clock
  // nor the particle moves.
  p.fps = 20;
  p.velocity = {1, 1};  // one pixel per step along +x
  aParticleSystem s(p);
  s.startAt(0, 0);
  for (int i = 0; i < 4; ++i) {
    s.update(0.01f);
    EXPECT_FLOAT_EQ(s.getClock(), 0) << i;
    EXPECT_FLOAT_EQ(s.getParticles()[0].x, 0) << i;
  }
  // The small excess over 0.01 carries the sum past 0.05 despite float rounding; five plain 0.01
  // values might fall just short.
  s.update(0.0100001f);  // reaches 0.05 s
  EXPECT_NEAR(s.getClock(), 0.05f, kEps);
  EXPECT_FLOAT_EQ(s.getParticles()[0].x, 1);
  // Half a second holds ten steps, but one call takes one of them: the clock goes from 0.05 to
  // 0.10 and x from 1 to 2.
  s.update(0.5f);  // still one step
  EXPECT_NEAR(s.getClock(), 0.10f, kEps);
  EXPECT_FLOAT_EQ(s.getParticles()[0].x, 2);
  // The rest of the 0.5 s stays in the accumulator: the next tiny update steps at once.
  s.update(0.001f);
  EXPECT_NEAR(s.getClock(), 0.15f, kEps);
}

// Follows one particle through a single step with all the forces on. The variations are 0 and each
// range has equal ends, so no random draw can affect the expected numbers.
TEST(aParticleSystem, MotionOfOneParticle) {
  aParticleParams p = burst(1, 4);
  p.emitterType = 1;  // box of size 0: spawn = origin = emitter
  p.spread = {0, 0};  // direction (1, 0)
  p.velocity = {2, 2};
  p.radialAcc = {10, 10};
  p.tangentialAcc = {20, 20};
  p.wind = {30, 30};
  p.gravity = {40, 40};
  p.particleLife = {2, 2};
  p.size = {1, 3, 0};
  p.spin = {0.5f, 1.5f, 0};
  p.colourStart = {1, 0.5f, 0, 1};
  p.colourEnd = {0, 0.5f, 1, 0};
  aParticleSystem s(p);
  s.startAt(10, 20);
  // Copies the record, so a keeps the values from the start until it is assigned again after the
  // update.
  aParticle a = s.getParticles().at(0);
  EXPECT_FLOAT_EQ(a.x, 10);
  EXPECT_FLOAT_EQ(a.y, 20);
  EXPECT_FLOAT_EQ(a.dirX, 1);
  EXPECT_FLOAT_EQ(a.velX, 2);
  EXPECT_FLOAT_EQ(a.rotation, 0.5f);
  EXPECT_FLOAT_EQ(a.sizeDelta, 1);         // (3 - 1) / 2
  EXPECT_FLOAT_EQ(a.rotationDelta, 0.5f);  // (1.5 - 0.5) / 2
  EXPECT_FLOAT_EQ(a.colourDelta.r, -0.5f);
  EXPECT_FLOAT_EQ(a.colourDelta.a, -0.5f);

  // After this step velX = 2 + 1 + 3 = 6 and velY = 2 + 4 = 6, which puts the particle at (16, 26)
  // with both direction components near 0.707. The particle began on its origin, so there is no
  // offset to take the radial direction from, and its own direction (1, 0) is used.
  s.update(0.1f);
  a = s.getParticles().at(0);
  // radial along (1, 0), tangential along (-dir.y, dir.x) = (0, 1), then wind and gravity
  EXPECT_FLOAT_EQ(a.velX, 2 + 0.1f * 10 + 0.1f * 30);
  EXPECT_FLOAT_EQ(a.velY, 0.1f * 20 + 0.1f * 40);
  EXPECT_FLOAT_EQ(a.x, 10 + a.velX);  // pixels per step: no dt
  EXPECT_FLOAT_EQ(a.y, 20 + a.velY);
  const float len = std::hypot(a.velX, a.velY);
  EXPECT_NEAR(a.dirX, a.velX / len, kEps);
  EXPECT_NEAR(a.dirY, a.velY / len, kEps);
  // Size, rotation and colour do scale with time, unlike position: size is 1 + 0.1 × 1 = 1.1, and
  // red is 1 − 0.1 × 0.5 = 0.95.
  EXPECT_FLOAT_EQ(a.size, 1.1f);
  EXPECT_FLOAT_EQ(a.rotation, 0.55f);
  EXPECT_FLOAT_EQ(a.colour.r, 0.95f);
  EXPECT_FLOAT_EQ(a.colour.b, 0.05f);
  EXPECT_FLOAT_EQ(a.colour.a, 0.95f);

  // Dies once its life has passed.
  for (int i = 0; i < 19; ++i) s.update(0.1f);
  EXPECT_EQ(s.getLiveCount(), 0);
}

// The direction is worked out anew in update, and for a particle without any displacement that
// would mean normalising a zero vector, 0 / 0. The old direction has to survive instead, since a
// NaN would spread into later radial and tangential forces.
TEST(aParticleSystem, ParticleAtItsOriginKeepsItsDirection) {
  aParticleParams p = burst(1, 4);
  p.emitterType = 1;
  p.spread = {1, 1};  // direction (cos 1, sin 1)
  p.particleLife = {5, 5};
  aParticleSystem still(p);  // no velocity: the particle stays on its origin
  still.startAt(50, 50);
  still.update(0.1f);
  aParticle a = still.getParticles().at(0);
  EXPECT_FLOAT_EQ(a.dirX, std::cos(1.0f));
  EXPECT_FLOAT_EQ(a.dirY, std::sin(1.0f));
  EXPECT_FALSE(std::isnan(a.dirX));

  // One step of wind gives velX = 0.1 × 10 = 1, so the particle leaves its origin along +x and the
  // initial direction at angle 1 is replaced.
  p.wind = {10, 10};  // pushed along +x: the direction follows
  aParticleSystem pushed(p);
  pushed.startAt(50, 50);
  pushed.update(0.1f);
  a = pushed.getParticles().at(0);
  EXPECT_FLOAT_EQ(a.dirX, 1);
  EXPECT_FLOAT_EQ(a.dirY, 0);
}

// With spreadRelative the particles leave opposite to the emitter's movement. Going from (0, 0) to
// (0, 10) has the angle π/2; adding π gives 3π/2, which is the direction (0, −1).
TEST(aParticleSystem, SpreadRelativeAndSpinByDirection) {
  aParticleParams p = burst(1, 8);
  p.spreadRelative = true;
  p.spinByDir = true;
  p.velocity = {3, 3};
  p.particleLife = {5, 5};
  aParticleSystem s(p);
  s.startAt(0, 0);
  // moveTo changes the position but keeps the previous one, and the difference between the two is
  // what the next start reads as movement.
  s.moveTo(0, 10);  // moving down: particles go up
  s.start();
  aParticle a = s.getParticles().at(0);  // newest first
  EXPECT_NEAR(a.dirX, 0, kEps);
  EXPECT_NEAR(a.dirY, -1, kEps);
  EXPECT_NEAR(a.rotation, std::atan2(a.velY, a.velX), kEps);
  // spinByDir takes the rotation from the velocity: atan2(−3, about 0) is −π/2.
  EXPECT_NEAR(a.rotation, -1.5707963f, 1e-4f);
  // After an update the previous position catches up: no movement, base angle atan2(0, 0) + π.
  s.update(0.01f);
  s.start();
  a = s.getParticles().at(0);
  EXPECT_NEAR(a.dirX, -1, kEps);
  EXPECT_NEAR(a.dirY, 0, 1e-4f);
}

// For emitter type 0 the two sizes are the inner and outer radius of a ring. For type 3 they are
// half the width and half the height of a box, so x runs from −20 to 20 and y from −4 to 4.
TEST(aParticleSystem, RingAndBoxEmitters) {
  aParticleSystem::seedRandom(7);
  aParticleParams ring = burst(200, 200);
  ring.emitterSizeX = 5;
  ring.emitterSizeY = 10;
  ring.spread = {0, 6.2831853f};
  aParticleSystem r(ring);
  r.startAt(100, 100);
  // Staying within 5 to 10 would also hold if all particles spawned at one radius, so these flags
  // demand some near both edges. 200 seeded particles give a repeatable sample.
  bool inner = false, outer = false;
  for (const aParticle& a : r.getParticles()) {
    const float d = std::hypot(a.x - 100, a.y - 100);
    EXPECT_GE(d, 5 - 1e-3f);
    EXPECT_LE(d, 10 + 1e-3f);
    inner |= d < 6;
    outer |= d > 9;
    EXPECT_FLOAT_EQ(a.originX, 100);  // origin is the emitter
    EXPECT_FLOAT_EQ(a.originY, 100);
    // The offset from the centre must equal distance times direction; a ring that drew its spawn
    // angle apart from the flight angle would fail.
    EXPECT_NEAR(a.x - 100, d * a.dirX, 1e-3f);  // spawned along its direction
  }
  EXPECT_TRUE(inner && outer);

  // The origin rule differs by type: box particles are pushed radially from their own spawn point,
  // ring particles from the emitter.
  aParticleParams box = ring;
  box.emitterType = 3;
  box.emitterSizeX = 20;
  box.emitterSizeY = 4;
  aParticleSystem b(box);
  b.startAt(0, 0);
  float maxX = 0, maxY = 0;
  for (const aParticle& a : b.getParticles()) {
    EXPECT_LE(std::fabs(a.x), 20);
    EXPECT_LE(std::fabs(a.y), 4);
    maxX = std::max(maxX, std::fabs(a.x));
    maxY = std::max(maxY, std::fabs(a.y));
    EXPECT_FLOAT_EQ(a.originX, a.x);  // origin is the spawn point
    EXPECT_FLOAT_EQ(a.originY, a.y);
  }
  // Most of the half extents, 20 and 4, must be reached, which rules out reading the sizes as full
  // widths: then x would stop at 10 and y at 2.
  EXPECT_GT(maxX, 15);
  EXPECT_GT(maxY, 3);
}

TEST(aParticleSystem, SeededRunsRepeat) {
  aParticleParams p = burst(20, 40);
  p.spread = {0, 3};
  p.velocity = {0, 4};
  p.particleLife = {0.1f, 1};
  p.emitterSizeY = 8;
  // Seeds first and builds a new system each time, so two runs with one seed make the same draws
  // in the same order. The lives range from 0.1 to 1 s and a run lasts 0.25 s, so deaths during
  // the run are covered too.
  auto run = [&](unsigned seed) {
    aParticleSystem::seedRandom(seed);
    aParticleSystem s(p);
    s.startAt(10, 10);
    for (int i = 0; i < 5; ++i) s.update(0.05f);
    return s.getParticles();
  };
  const auto a = run(42), b = run(42), c = run(43);
  // An assertion and not an expectation, because the loop below indexes b with the size of a.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Exact comparison is intended: the same draws through the same arithmetic must give identical
    // floats.
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].life, b[i].life);
  }
  bool differs = a.size() != c.size();
  // Runs only if the sizes are equal, which keeps c[i] in range; differing sizes already prove
  // that seed 43 gave another run.
  for (std::size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].x != c[i].x;
  EXPECT_TRUE(differs);
}

TEST(aParticleSystem, RandomDrawsStayInRange) {
  // 100000 draws over 32768 possible values make it likely, not certain, that both ends turn up.
  // The fixed seed makes the outcome the same on each run.
  aParticleSystem::seedRandom(123);
  int lo = 32767, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const int v = aParticleSystem::random();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 32767);
}

TEST(aParticleSystem, ResetAndRecycling) {
  aParticleParams p = burst(50, 50);
  p.particleLife = {0.1f, 0.1f};
  aParticleSystem s(p);
  s.startAt(0, 0);
  // Half of the 0.1 s life passes, so reset finds particles that have aged but are still alive.
  s.update(0.05f);
  s.reset();
  EXPECT_EQ(s.getLiveCount(), 0);
  EXPECT_FLOAT_EQ(s.getClock(), 0);
  EXPECT_FALSE(s.isEmitting());
  EXPECT_TRUE(s.getParticles().empty());
  // Many bursts and deaths reuse the same records: the count never passes the capacity.
  for (int i = 0; i < 20; ++i) {
    s.start();
    EXPECT_EQ(s.getLiveCount(), 50);
    s.update(0.2f);
    EXPECT_EQ(s.getLiveCount(), 0);
  }
  // The same parameters turned into a timed emitter, to show that reset also ends an emission in
  // progress.
  p.emitterLife = 1;
  p.emitPerSec = 10;
  aParticleSystem e(p);
  e.startAt(0, 0);
  e.update(0.5f);
  e.reset();
  EXPECT_FALSE(e.isEmitting());
  EXPECT_FLOAT_EQ(e.getClock(), 0);
}

// The original is left with live particles, an advanced clock and a position, so that each of
// these can be seen not to carry over. At 10 per second, its 0.4 s of updates make about four
// particles.
TEST(aParticleSystem, CopyTakesParametersOnly) {
  aParticleParams p = burst(10, 30);
  p.emitterLife = -1;
  p.fps = 25;
  aParticleSystem s(p);
  s.startAt(5, 6);
  for (int i = 0; i < 10; ++i) s.update(0.04f);
  ASSERT_GT(s.getLiveCount(), 0);
  aParticleSystem copy(s);
  EXPECT_EQ(copy.getParams().maxParticles, 30);
  EXPECT_EQ(copy.getParams().fps, 25);
  EXPECT_FLOAT_EQ(copy.getParams().emitterLife, -1);
  EXPECT_EQ(copy.getLiveCount(), 0);
  EXPECT_FALSE(copy.isEmitting());
  EXPECT_FLOAT_EQ(copy.getClock(), 0);
  EXPECT_FLOAT_EQ(copy.getX(), 0);
  // Its own records: filling the copy leaves the original alone.
  copy.startAt(0, 0);
  // 4 s at 10 per second would make 40 particles, so the copy fills up to its copied capacity of
  // 30.
  for (int i = 0; i < 100; ++i) copy.update(0.04f);
  EXPECT_EQ(copy.getLiveCount(), 30);
  EXPECT_NE(s.getLiveCount(), 0);
}

// The change per second of size is (end − start) / life, which a life of 0 would turn into an
// infinity or NaN. The particles are still emitted, but with a finite delta.
TEST(aParticleSystem, ZeroLifeParticlesDieWithoutBadNumbers) {
  aParticleParams p = burst(5, 5);  // particle_life 0 0
  p.particleLife = {0, 0};
  p.size = {1, 2, 1};
  aParticleSystem s(p);
  s.startAt(0, 0);
  for (const aParticle& a : s.getParticles()) EXPECT_TRUE(std::isfinite(a.sizeDelta));
  // Even an update of no length removes particles whose life is already used up.
  s.update(0);
  EXPECT_EQ(s.getLiveCount(), 0);
}

}  // namespace

// Drawing through a recording render device.
struct ParticleDraw : ::testing::Test {
  test::TempDir dir;
  // Textures are 256 × 128 and pictures 250 × 120, so the tests can tell which of the two a result
  // was divided by. The device stands before image so that it is destroyed after it.
  test::DrawRecorder device{256, 128, 250, 120};
  aImage image;
  void SetUp() override {
    // The file holds a plain word and no PNG data; the sizes the tests see are the ones given to
    // the recorder.
    test::writeFile(dir.file("spark.png"), "picture");
    image.create(dir.file("spark.png").c_str(), 0, 0);
  }
};

// Texture coordinates divide by the texture size, not the picture size: the right edge is 250 /
// 256, not 1. Vertices run top-left, top-right, bottom-left, bottom-right.
TEST_F(ParticleDraw, TextureCoordinatesFromTheTextureSize) {
  aParticleSystem s(burst(1, 1));
  s.setTexture(&image, nullptr);  // the whole picture: 250 × 120 of 256 × 128
  s.startAt(0, 0);
  s.draw();
  ASSERT_EQ(device.triangles.size(), 1u);
  const auto& v = device.triangles[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  const float u1 = 250 / 256.0f, v1 = 120 / 128.0f;
  const float expectU[4] = {0, u1, 0, u1}, expectV[4] = {0, 0, v1, v1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(v[k].u, expectU[k]) << k;
    EXPECT_FLOAT_EQ(v[k].v, expectV[k]) << k;
  }

  // The right edge is 16 + 64 = 80 and the bottom 32 + 32 = 64, so the quad spans u 0.0625 to
  // 0.3125 and v 0.25 to 0.5.
  const Rect16 part{16, 32, 64, 32};
  s.setTexture(&image, &part);
  device.triangles.clear();
  s.draw();
  ASSERT_EQ(device.triangles.size(), 1u);
  const auto& w = device.triangles[0].vertices;
  EXPECT_FLOAT_EQ(w[0].u, 16 / 256.0f);
  EXPECT_FLOAT_EQ(w[0].v, 32 / 128.0f);
  EXPECT_FLOAT_EQ(w[3].u, 80 / 256.0f);
  EXPECT_FLOAT_EQ(w[3].v, 64 / 128.0f);
  EXPECT_EQ(device.texturesAlive, 1);  // one picture, shared by handle
}

// Covers particles without a texture, a texture without particles, and a texture taken away again.
// An empty draw must not touch the blend mode either.
TEST_F(ParticleDraw, NothingWithoutTextureOrParticles) {
  aParticleSystem s(burst(5, 5));
  s.startAt(0, 0);
  s.draw();  // no texture
  s.setTexture(&image);
  s.reset();
  s.draw();  // no particle
  s.setTexture(nullptr);
  s.start();
  s.draw();
  EXPECT_TRUE(device.triangles.empty());
  EXPECT_TRUE(device.blendModes.empty());
}

// Three particles go out in one call as 12 vertices and 18 indices. Each quad is two triangles,
// and the indices of the nth quad are moved on by 4n: index 7, for example, is quad[1] + 4 = 5.
TEST_F(ParticleDraw, OneIndexedListWithCornersColoursAndBlendMode) {
  aParticleParams p = burst(3, 10);
  p.emitterType = 1;
  p.blendMode = 1;
  p.size = {2, 2, 0};
  p.colourStart = {1, 0.5f, -0.25f, 1.5f};
  p.colourEnd = p.colourStart;
  aParticleSystem s(p);
  const Rect16 rect{0, 0, 64, 32};
  s.setTexture(&image, &rect);
  s.startAt(10, 20);
  s.draw();
  ASSERT_EQ(device.triangles.size(), 1u);
  const auto& t = device.triangles[0];
  EXPECT_EQ(t.texture, image.texture()->texture());
  EXPECT_EQ(t.blendMode, 1);       // drawn additively
  EXPECT_EQ(device.blendMode, 0);  // and the previous mode is back
  ASSERT_EQ(t.vertices.size(), 12u);
  ASSERT_EQ(t.indices.size(), 18u);
  const std::uint16_t quad[6] = {0, 1, 2, 1, 2, 3};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(t.indices[i], quad[i % 6] + 4 * (i / 6)) << i;
  // Size 2 scales the 64 × 32 square about the particle; no rotation.
  const float ex[4] = {10 - 64, 10 + 64, 10 - 64, 10 + 64}, ey[4] = {20 - 32, 20 - 32, 20 + 32, 20 + 32};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(t.vertices[k].x, ex[k]) << k;
    EXPECT_FLOAT_EQ(t.vertices[k].y, ey[k]) << k;
    EXPECT_FLOAT_EQ(t.vertices[k].z, 0);
    EXPECT_FLOAT_EQ(t.vertices[k].rhw, 1);
    // Above 1 gives 255, below 0 gives 0, 0.5 rounds to 128.
    EXPECT_EQ(t.vertices[k].diffuse, 0xFFFF8000u) << k;
  }
}

// The corners turn about the particle, not the screen origin. The bottom-right one, (10, 5) from
// the centre, becomes (−5, 10) and lands at (95, 110).
TEST_F(ParticleDraw, RotationTurnsTheCorners) {
  aParticleParams p = burst(1, 1);
  p.emitterType = 1;
  p.size = {1, 1, 0};
  p.spin = {1.5707963f, 1.5707963f, 0};
  p.colourStart = {1, 1, 1, 1};
  aParticleSystem s(p);
  const Rect16 rect{0, 0, 20, 10};
  s.setTexture(&image, &rect);
  s.startAt(100, 100);
  s.draw();
  ASSERT_EQ(device.triangles.size(), 1u);
  const auto& v = device.triangles[0].vertices;
  // (ox, oy) → (−oy, ox) for a quarter turn: the top-left corner (−10, −5) goes to (5, −10).
  EXPECT_NEAR(v[0].x, 105, 1e-4f);
  EXPECT_NEAR(v[0].y, 90, 1e-4f);
  EXPECT_NEAR(v[3].x, 95, 1e-4f);
  EXPECT_NEAR(v[3].y, 110, 1e-4f);
  EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
}

// The texture and its rect are copied along with the parameters. The right edge gives u = (8 + 16)
// / 256, and the left edge lies half of 16 pixels from the centre, at −8.
TEST_F(ParticleDraw, CopyKeepsTheTexture) {
  aParticleParams p = burst(2, 2);
  p.size = {1, 1, 0};
  aParticleSystem s(p);
  const Rect16 rect{8, 8, 16, 16};
  s.setTexture(&image, &rect);
  aParticleSystem copy(s);
  copy.startAt(0, 0);
  copy.draw();
  ASSERT_EQ(device.triangles.size(), 1u);
  EXPECT_FLOAT_EQ(device.triangles[0].vertices[1].u, 24 / 256.0f);
  EXPECT_FLOAT_EQ(device.triangles[0].vertices[0].x, -8);
}

// Under the graphics server: its blend mode is switched for the draw and put back.
TEST_F(ParticleDraw, GraphicsServerBlendModeIsRestored) {
  // Has to outlive the server, which the inner braces guarantee: the server is destroyed before
  // the pointer to this object is withdrawn at the end.
  aNullWindowSystem windows;
  platform_setWindowSystem(&windows);
  {
    aGraphServer server(800, 600, false, true);
    aParticleParams p = burst(4, 4);
    p.size = {1, 1, 0};
    // Mode 1 draws additively and the unknown mode 7 is drawn as 0. In {1, 1, 1} the wanted mode
    // is already set and must still be there afterwards.
    struct Case {
      int systemMode, serverMode, drawnWith;
    } cases[] = {{1, 0, 1}, {0, 1, 0}, {7, 1, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
      p.blendMode = c.systemMode;
      aParticleSystem s(p);
      s.setTexture(&image);
      s.startAt(10, 10);
      server.beginFrame();
      server.setBlendMode(c.serverMode);
      device.triangles.clear();
      s.draw();
      ASSERT_EQ(device.triangles.size(), 1u);
      EXPECT_EQ(device.triangles[0].blendMode, c.drawnWith) << c.systemMode << " over " << c.serverMode;
      // Checked in both places, since the mode remembered by the server and the one set on the
      // device could otherwise drift apart.
      EXPECT_EQ(server.getBlendMode(), c.serverMode);
      EXPECT_EQ(device.blendMode, c.serverMode);
      server.endFrame();
    }
    // A lost device suspends drawing.
    aParticleSystem s(p);
    s.setTexture(&image);
    s.startAt(10, 10);
    // Set before beginFrame, so the server meets the lost device at the start of the frame.
    device.level = aCooperativeLevel::Lost;
    server.beginFrame();
    device.triangles.clear();
    s.draw();
    EXPECT_TRUE(device.triangles.empty());
  }
  platform_setWindowSystem(nullptr);
}

TEST_F(ParticleDraw, RenderFailureIsLoggedAndTheBlendModeRestored) {
  test::LogCapture log;
  aParticleParams p = burst(2, 2);
  p.blendMode = 1;
  aParticleSystem s(p);
  s.setTexture(&image);
  s.startAt(10, 10);
  // A control draw: without a failure the message must be absent, so finding it later is due to
  // the failing draw.
  s.draw();
  EXPECT_FALSE(log.contains("aParticleSystem. Render error"));
  device.failTriangles = true;
  s.draw();
  EXPECT_TRUE(log.contains("aParticleSystem. Render error")) << log.text();
  // The system draws with mode 1, so a 0 here means the mode is put back even when the draw fails.
  EXPECT_EQ(device.blendMode, 0);
}
