// The game's random generator: the sequence, the draw below N and the seeding.
#include <gtest/gtest.h>

#include "support/Random.h"

// Each call sets the seed to seed * 134775813 + 1 modulo 2^32, then returns the upper 32 bits of
// seed * N. Second step: 134775814 * 100 / 2^32 is 3.1, which gives 3.
TEST(Random, SequenceFromZero) {
  RandSeed = 0;
  struct Step {
    uint32_t Seed;
    int32_t Below100;
  };
  const Step steps[] = {{1u, 0}, {134775814u, 3}, {3698175007u, 86}, {870078620u, 20}, {1172187917u, 27}};
  for (const Step& s : steps) {
    EXPECT_EQ(Random(100), s.Below100);
    EXPECT_EQ(RandSeed, s.Seed);
  }
}

TEST(Random, DrawIsTheHighHalfOfTheProduct) {
  RandSeed = 2;  // next seed 269551627
  EXPECT_EQ(Random(2147483647), static_cast<int32_t>((269551627ull * 2147483647ull) >> 32));
  RandSeed = 12345;
  EXPECT_EQ(Random(10), 3);
  EXPECT_EQ(RandSeed, 1655067934u);
}

TEST(Random, EmptyRangeGivesZeroAndAdvances) {
  // The smallest int32_t is written as a subtraction because 2147483648 alone doesn't fit an int.
  for (int32_t n : {0, -1, -2147483647 - 1}) {
    RandSeed = 5;
    EXPECT_EQ(Random(n), 0);
    // The seed moves on even when there is nothing to draw, so the numbers that follow don't
    // depend on the range.
    EXPECT_EQ(RandSeed, 5u * 134775813u + 1u);
  }
}

TEST(Random, StaysBelowN) {
  RandSeed = 77;
  for (int32_t n : {1, 2, 3, 7, 1000, 2147483647})
    for (int i = 0; i < 1000; ++i) {
      int32_t r = Random(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
    }
}

TEST(Random, RealDraw) {
  RandSeed = 0;
  // The result is the new seed divided by 2^32. The largest seed, 2^32 - 1, therefore still gives
  // less than 1.
  EXPECT_DOUBLE_EQ(RandomReal(), 1.0 / 4294967296.0);
  RandSeed = 0xFFFFFFFFu;  // next seed 2^32 - 134775812
  EXPECT_DOUBLE_EQ(RandomReal(), (4294967296.0 - 134775812.0) / 4294967296.0);
  for (int i = 0; i < 1000; ++i) {
    double r = RandomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

TEST(Random, RandomizeSetsTheSeed) {
  Randomize(86399999u);
  EXPECT_EQ(RandSeed, 86399999u);
  uint32_t a = static_cast<uint32_t>(Random(1000));
  Randomize(86399999u);
  EXPECT_EQ(static_cast<uint32_t>(Random(1000)), a);
}
