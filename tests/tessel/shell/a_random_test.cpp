/*
 * Pins the random generator to known draws, so that a change in its arithmetic shows up as a wrong
 * number. Seeding fixes all later draws, and the particle system shares this one state, so the
 * order of calls across both interfaces decides who gets which value.
 */
#include "tessel/shell/a_random.h"

#include <gtest/gtest.h>

#include <vector>

#include "tessel/graphics/a_particlesystem.h"

namespace {

struct SeedCase {
  unsigned seed;
  std::vector<int> draws;
};

// The classic 15-bit sequence: seed 1 gives the well-known 41, 18467, 6334, ...
const SeedCase kSeeds[] = {
    {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
    {0, {38, 7719, 21238, 2437, 8855}},
    {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308}},
};

TEST(a_rand, SeededSequencesAreFixed) {
  for (const SeedCase& c : kSeeds) {
    a_srand(c.seed);
    for (std::size_t i = 0; i < c.draws.size(); ++i) EXPECT_EQ(a_rand(), c.draws[i]) << "seed " << c.seed << " #" << i;
  }
}

TEST(a_rand, ReseedingRestartsTheSequence) {
  a_srand(77);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(a_rand());
  a_srand(77);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a_rand(), first[i]) << i;
}

TEST(a_rand, ParticleSystemsDrawFromTheSameState) {
  a_srand(1);
  EXPECT_EQ(aParticleSystem::random(), 41);
  EXPECT_EQ(a_rand(), 18467) << "one state: the particle draw advanced it";
  // Seeding through the particle system also rewinds a_rand(), back to 41.
  aParticleSystem::seedRandom(1);
  EXPECT_EQ(a_rand(), 41);
}

}  // namespace
