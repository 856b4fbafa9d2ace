// The effects engine tick by tick: start-up draws, life and wait, opacity, motion, frames, clones, removal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/EffectsTestSurfaces.h"
#include "engine/SurfEngine.h"
#include "support/Random.h"

namespace {

// Checks the effects engine by adding effects, running UpdateEffects tick by tick and comparing
// their fields with values worked out by hand. Each test starts with a fresh engine on an 800 x
// 600 frame and a fixed seed in the shared RandSeed. AddEffect comes first, since it fills in
// random motion and orbit mode; the setters then overwrite what a test needs fixed. In a tick, a
// waiting effect just counts its wait down, one whose life is already 0 is removed, and the others
// advance. Sparks can also end by leaving the frame.
constexpr double Pi = 3.14159265358979323846;

// The generator as the game defines it, written out independently of the support library.
struct Lcg {
  uint32_t Seed;
  int32_t Below(int32_t N) {
    // Unsigned arithmetic wraps modulo 2^32, which is part of the generator.
    Seed = Seed * 134775813u + 1u;
    // Takes the high half of the 64-bit product, which scales the seed to 0 .. N - 1: seed
    // 0x80000000 with N = 600 gives 300.
    return static_cast<int32_t>((uint64_t{Seed} * static_cast<uint32_t>(N)) >> 32);
  }
};

// No surface is added here, so "img" names nothing; these tests rely on adding and ticking
// non-spark effects without an image.
class EffectsEngine : public ::testing::Test {
protected:
  void SetUp() override {
    Eng.Width = 800;
    Eng.Height = 600;
    RandSeed = 12345;
  }
  // A plain effect: no motion, no opacity change, running at once.
  int32_t Plain(int32_t TimeToLive, int32_t Wait = 0, const std::string& Surf = "img") {
    int32_t I = -1;
    Eng.AddEffect(Surf, TimeToLive, 255, 255, 0, Wait, I);
    Eng.SetEffectPosition(I, 100, 100, 0, 0);
    // Replaces the random target and radii from AddEffect; together with the switch from Orbit to
    // Line below, this keeps the effect still.
    Eng.SetEffectMotion(I, 0, 0, 0, 0, 1, 0, 0);
    Eng.SetEffectModes(I, TTransChange::Linear, TMoveType::Line);
    return I;
  }
  TSurfEngine Eng;
};

TEST_F(EffectsEngine, AddEffectDrawsSixNumbersInOrder) {
  Lcg G{777};
  RandSeed = 777;
  // The order of these calls is the point of the test: the first number becomes OriginY and the
  // second OriginX, and the first of the two 400s goes to ToY.
  int32_t R1 = G.Below(600), R2 = G.Below(800), R3 = G.Below(400), R4 = G.Below(100), R5 = G.Below(100),
          R6 = G.Below(400);
  int32_t I = -1;
  Eng.AddEffect("img", 50, 10, 200, 0, 4, I);
  // Equal seeds show that exactly six numbers were drawn; one more or one fewer would leave a
  // different seed.
  EXPECT_EQ(RandSeed, G.Seed);
  ASSERT_EQ(I, 0);
  const TEffect& E = Eng.Effects[0];
  EXPECT_EQ(E.OriginX, R2);
  EXPECT_EQ(E.OriginY, R1);
  EXPECT_EQ(E.ToX, R6 - 200);
  EXPECT_EQ(E.ToY, R3 - 200);
  EXPECT_EQ(E.RadiusA, R4 + 1);
  EXPECT_EQ(E.RadiusB, R5 + 1);
  EXPECT_EQ(E.Direction, 1);
  EXPECT_EQ(E.TimeToMove, 300);
  EXPECT_DOUBLE_EQ(E.VelocityX, (R6 - 200) / 300.0);
  EXPECT_DOUBLE_EQ(E.VelocityY, (R3 - 200) / 300.0);
  EXPECT_EQ(E.MoveType, TMoveType::Orbit);
  EXPECT_EQ(E.TransChange, TTransChange::Linear);
  // Placed on its orbit at angle -pi, counted once.
  EXPECT_DOUBLE_EQ(E.OffsetX, -(R4 + 1.0));
  // In floating point sin(-pi) is a tiny non-zero value, so this one needs a tolerance.
  EXPECT_NEAR(E.OffsetY, 0, 1e-12);
  EXPECT_EQ(E.MoveCounter, 1);
  EXPECT_EQ(E.State, TEffectState::Running);
  EXPECT_EQ(E.CurrentFrame, 1);
  EXPECT_EQ(E.FramesNumber, 0);
  EXPECT_EQ(E.TimeTrackChange, -1);
  EXPECT_EQ(E.CurrentTrans, 10.0);
  EXPECT_EQ(E.Wait, 4);
  EXPECT_EQ(E.SurfName, "img");

  Eng.AddEffect("other", 1, 0, 0, 0, 0, I);
  EXPECT_EQ(I, 1);
}

// The change time is cut to the life when the life is shorter, and the step is the ramp divided by
// the stored time.
struct TransCase {
  int32_t TimeToLive, TimeTransChange;
  int32_t StoredChange;
  double Step;  // for the ramp 0 to 120
};

TEST_F(EffectsEngine, OpacityChangeIsShortenedToTheLife) {
  // With life 10 and change 20, the stored time is 10 and the step 120 / 10 = 12. A life of -1 is
  // endless and shortens nothing, but -3 is taken as a shorter life: 120 / -3 = -40. A stored time
  // of 0 gives step 0 instead of a division by zero.
  const std::vector<TransCase> Cases = {
      {10, 20, 10, 12}, {-1, 20, 20, 6}, {0, 5, 0, 0}, {30, 20, 20, 6}, {5, 0, 0, 0}, {-3, 4, -3, -40},
  };
  for (const TransCase& C : Cases) {
    Eng.Effects.clear();
    int32_t I = -1;
    Eng.AddEffect("img", C.TimeToLive, 0, 120, C.TimeTransChange, 0, I);
    EXPECT_EQ(Eng.Effects[0].TimeTransChange, C.StoredChange) << C.TimeToLive << " " << C.TimeTransChange;
    EXPECT_DOUBLE_EQ(Eng.Effects[0].TransStep, C.Step) << C.TimeToLive << " " << C.TimeTransChange;
  }
}

TEST_F(EffectsEngine, LinearRampEndsAtTransEndWhenTheLifeEnds) {
  int32_t I = -1;
  // The change time of 10 is cut to the life of 4, so the step is 100 / 4 = 25.
  Eng.AddEffect("img", 4, 0, 100, 10, 0, I);
  const double Expected[] = {25, 50, 75, 100};
  for (double V : Expected) {
    Eng.UpdateEffects();
    ASSERT_EQ(Eng.Effects.size(), 1u);
    EXPECT_DOUBLE_EQ(Eng.Effects[0].CurrentTrans, V);
  }
  // After the fourth tick the life is 0 but the effect is still listed; the fifth tick removes it.
  Eng.UpdateEffects();
  EXPECT_TRUE(Eng.Effects.empty());
}

// Tick by tick: the wait freezes everything, the life then runs out, removal in the tick after.
struct LifeRow {
  bool Present;
  int32_t Wait, TimeToLive;
  double OffsetX;
};

TEST_F(EffectsEngine, WaitThreeLifeTwo) {
  int32_t I = -1;
  Eng.AddEffect("img", 2, 255, 255, 0, 3, I);
  Eng.SetEffectPosition(I, 100, 100, 0, 0);
  // A target of 10 in 10 ticks gives a velocity of 1, so OffsetX counts the ticks in which the
  // effect advanced.
  Eng.SetEffectMotion(I, 10, 0, 0, 0, 1, 10, 0);
  Eng.SetEffectModes(I, TTransChange::Linear, TMoveType::Line);
  // The tick that brings the wait from 1 to 0 does not yet use up life or move; both start in tick
  // 4.
  const std::vector<LifeRow> Ticks = {
      {true, 2, 2, 0}, {true, 1, 2, 0}, {true, 0, 2, 0}, {true, 0, 1, 1}, {true, 0, 0, 2}, {false, 0, 0, 0},
  };
  for (size_t T = 0; T < Ticks.size(); ++T) {
    Eng.UpdateEffects();
    const LifeRow& R = Ticks[T];
    ASSERT_EQ(!Eng.Effects.empty(), R.Present) << "tick " << T + 1;
    if (!R.Present) continue;
    EXPECT_EQ(Eng.Effects[0].Wait, R.Wait) << "tick " << T + 1;
    EXPECT_EQ(Eng.Effects[0].TimeToLive, R.TimeToLive) << "tick " << T + 1;
    EXPECT_DOUBLE_EQ(Eng.Effects[0].OffsetX, R.OffsetX) << "tick " << T + 1;
  }
}

TEST_F(EffectsEngine, LifeZeroEndsInItsFirstTickUnadvanced) {
  Plain(0);
  int32_t I = Plain(-1);
  Eng.SetEffectMotion(I, 30, 0, 0, 0, 1, 3, 0);
  Eng.SetEffectModes(I, TTransChange::Linear, TMoveType::Line);
  Plain(0, 2);
  Eng.UpdateEffects();
  ASSERT_EQ(Eng.Effects.size(), 2u);  // the waiting one keeps its life
  // The first effect is gone, so the endless one has moved from index 1 to 0; its first step is 30
  // / 3 = 10.
  EXPECT_DOUBLE_EQ(Eng.Effects[0].OffsetX, 10);
  EXPECT_EQ(Eng.Effects[0].TimeToLive, -1);
  EXPECT_EQ(Eng.Effects[1].Wait, 1);
  Eng.UpdateEffects();
  Eng.UpdateEffects();
  // The waiting effect used two ticks for its wait and ended in the third, at life 0.
  ASSERT_EQ(Eng.Effects.size(), 1u);
  // A line motion stops at its target.
  Eng.UpdateEffects();
  Eng.UpdateEffects();
  EXPECT_DOUBLE_EQ(Eng.Effects[0].OffsetX, 30);
  EXPECT_EQ(Eng.Effects[0].TimeToMove, 0);
}

TEST_F(EffectsEngine, EndedNeighboursAreRemovedTogetherAndOrderIsKept) {
  // The adjacent pair of ones would expose a removal loop that skips the element after an erased
  // one. The survivors lose two ticks each: 3, 5 and 7.
  const int32_t Lives[] = {5, 1, 1, 7, 1, 9};
  for (int32_t L : Lives) Plain(L);
  Eng.UpdateEffects();
  Eng.UpdateEffects();
  ASSERT_EQ(Eng.Effects.size(), 3u);
  EXPECT_EQ(Eng.Effects[0].TimeToLive, 3);
  EXPECT_EQ(Eng.Effects[1].TimeToLive, 5);
  EXPECT_EQ(Eng.Effects[2].TimeToLive, 7);
}

TEST_F(EffectsEngine, SinusoidalOpacityAndTintPulse) {
  int32_t I = -1;
  Eng.AddEffect("img", -1, 0, 200, 4, 0, I);
  Eng.SetEffectModes(I, TTransChange::Sinusoidal, TMoveType::Still);
  Eng.SetEffectTrack(I, 4, 40, 240, 0x123456);
  EXPECT_EQ(Eng.Effects[0].CurrentTrack, 40.0);
  EXPECT_EQ(Eng.Effects[0].TintColor, 0x123456u);
  // The first tick shows phase 0, so the value starts at its low end, peaks half a period later in
  // tick 3 and is back in tick 5. The tint follows the same curve between 40 and 240.
  const double Trans[] = {0, 100, 200, 100, 0, 100};
  const double Track[] = {40, 140, 240, 140, 40, 140};
  for (int T = 0; T < 6; ++T) {
    Eng.UpdateEffects();
    EXPECT_NEAR(Eng.Effects[0].CurrentTrans, Trans[T], 1e-9) << "tick " << T + 1;
    EXPECT_NEAR(Eng.Effects[0].CurrentTrack, Track[T], 1e-9) << "tick " << T + 1;
    // Here the change time is the period of the wave and is not counted down.
    EXPECT_EQ(Eng.Effects[0].TimeTransChange, 4);
  }
  // A period of 0 or less leaves the amount where the setter put it.
  Eng.SetEffectTrack(I, 0, 33, 99, 0);
  Eng.UpdateEffects();
  EXPECT_EQ(Eng.Effects[0].CurrentTrack, 33.0);
}

TEST_F(EffectsEngine, OrbitComesRoundEveryPeriod) {
  int32_t I = -1;
  Eng.AddEffect("img", -1, 255, 255, 0, 0, I);
  Eng.SetEffectMotion(I, 0, 0, 10, 5, 1, 4, 0);
  Eng.SetEffectModes(I, TTransChange::Linear, TMoveType::Orbit);
  ASSERT_EQ(Eng.Effects[0].MoveCounter, 2);
  // Counter 2, 3, 0, 1, 2, ...: a = 2 pi k / 4 - pi.
  const int K[] = {2, 3, 0, 1, 2, 3, 0};
  for (int T = 0; T < 7; ++T) {
    Eng.UpdateEffects();
    double A = 2 * Pi * K[T] / 4 - Pi;
    EXPECT_NEAR(Eng.Effects[0].OffsetX, std::cos(A) * 10, 1e-9) << "tick " << T + 1;
    EXPECT_NEAR(Eng.Effects[0].OffsetY, std::sin(A) * 5, 1e-9) << "tick " << T + 1;
    // For an orbit the time to move is the period and stays as set, whereas a line motion counts
    // it down to 0.
    EXPECT_EQ(Eng.Effects[0].TimeToMove, 4);
  }
  // Direction -1 turns the other way; a time to move of 0 stops the orbit where it is.
  Eng.Effects[0].Direction = -1;
  Eng.UpdateEffects();
  // The last tick used count 0, so this one uses count 1: the angle -pi / 2 is negated to pi / 2
  // and OffsetY becomes 5.
  EXPECT_NEAR(Eng.Effects[0].OffsetY, std::sin(-(2 * Pi / 4 - Pi)) * 5, 1e-9);
  Eng.Effects[0].TimeToMove = 0;
  double X = Eng.Effects[0].OffsetX, Y = Eng.Effects[0].OffsetY;
  Eng.UpdateEffects();
  EXPECT_EQ(Eng.Effects[0].OffsetX, X);
  EXPECT_EQ(Eng.Effects[0].OffsetY, Y);
}

TEST_F(EffectsEngine, TimeToMoveZeroGivesNoLineMotion) {
  int32_t I = Plain(-1);
  // A target of 50 with no time to reach it must give velocity 0, not 50 / 0.
  Eng.SetEffectMotion(I, 50, 50, 0, 0, 1, 0, 0);
  EXPECT_EQ(Eng.Effects[0].VelocityX, 0.0);
  Eng.Effects[0].VelocityX = 3;  // even a velocity set by hand does not move it
  Eng.UpdateEffects();
  EXPECT_EQ(Eng.Effects[0].OffsetX, 0.0);
}

// Frames are numbered from 1 and wrap from the last back to 1.
struct FrameCase {
  uint8_t Frames;
  int32_t TicksPerFrame;
  std::vector<int> Sequence;  // CurrentFrame after each tick
};

TEST_F(EffectsEngine, StripFrames) {
  // At 2 ticks per frame, tick 1 still shows frame 1 and tick 2 moves to frame 2. A frame time of
  // 0 or less, or fewer than two frames, holds frame 1.
  const std::vector<FrameCase> Cases = {
      {3, 2, {1, 2, 2, 3, 3, 1, 1, 2}}, {2, 1, {2, 1, 2, 1}}, {3, 0, {1, 1, 1, 1}},
      {3, -1, {1, 1, 1}},               {1, 1, {1, 1, 1}},    {0, 1, {1, 1, 1}},
  };
  for (const FrameCase& C : Cases) {
    Eng.Effects.clear();
    int32_t I = Plain(-1);
    Eng.SetEffectAnimation(I, C.Frames, C.TicksPerFrame);
    for (size_t T = 0; T < C.Sequence.size(); ++T) {
      Eng.UpdateEffects();
      EXPECT_EQ(Eng.Effects[0].CurrentFrame, C.Sequence[T])
          << int(C.Frames) << "/" << C.TicksPerFrame << " tick " << T + 1;
    }
  }
}

TEST_F(EffectsEngine, SettersIgnoreIndicesOutsideTheList) {
  Plain(5);
  // A copy, not a reference, so that a stray write to the effect would show in the comparison
  // below.
  TEffect Before = Eng.Effects[0];
  // Index 1 equals the list size, which catches a bounds check that is off by one.
  for (int32_t Bad : {-1, 1, 1000}) {
    Eng.SetEffectPosition(Bad, 1, 2, 3, 4);
    Eng.SetEffectMotion(Bad, 1, 2, 3, 4, 5, 6, 7);
    Eng.SetEffectAnimation(Bad, 3, 3);
    Eng.SetEffectSpark(Bad, 1, 2, 3, 4);
    Eng.SetEffectTrack(Bad, 1, 2, 3, 4);
    Eng.SetEffectModes(Bad, TTransChange::Sinusoidal, TMoveType::Spark);
    Eng.DeleteEffect(Bad);
  }
  ASSERT_EQ(Eng.Effects.size(), 1u);
  EXPECT_EQ(Eng.Effects[0].OriginX, Before.OriginX);
  EXPECT_EQ(Eng.Effects[0].MoveType, Before.MoveType);
  Plain(6);
  Plain(7);
  Eng.DeleteEffect(1);
  ASSERT_EQ(Eng.Effects.size(), 2u);
  EXPECT_EQ(Eng.Effects[1].TimeToLive, 7);
}

// ---- Clone blocks ----

class EffectClones : public EffectsEngine {
protected:
  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so the frame size and seed have to be set
    // through this call.
    EffectsEngine::SetUp();
    // Clone blocks add nothing without their image, and its 10 x 10 size enters the exit checks
    // for sparks.
    AddTestSurface(Eng, "img", 10, 10, true);
  }
};

TEST_F(EffectClones, RoundClonesArePhasedEvenly) {
  // Start angles are K * 2 pi / 4. The values 257 and 258 are passed as wide integers to show that
  // only their low bytes are stored.
  Eng.AddRoundClones("img", 4, 300, 200, 40, 20, 257, 0.5, 60, 8, 258, 3, 10, 250, 12, TFollowMode::Cursor, 2);
  ASSERT_EQ(Eng.Effects.size(), 4u);
  for (int K = 0; K < 4; ++K) {
    const TEffect& E = Eng.Effects[K];
    EXPECT_NEAR(E.StartAngle, K * Pi / 2, 1e-12);
    EXPECT_EQ(E.OriginX, 300);
    EXPECT_EQ(E.OriginY, 200);
    EXPECT_EQ(E.Direction, 1);       // low 8 bits of 257
    EXPECT_EQ(E.FramesNumber, 2);    // low 8 bits of 258
    EXPECT_EQ(E.TimeFrameChange, 3);
    EXPECT_EQ(E.RotateAngle, 0.5);
    EXPECT_EQ(E.MoveType, TMoveType::Orbit);
    EXPECT_EQ(E.TransChange, TTransChange::Sinusoidal);
    EXPECT_EQ(E.MoveCounter, 2);
    EXPECT_EQ(E.Follow, TFollowMode::Cursor);
    EXPECT_EQ(E.Wait, 2);
    EXPECT_EQ(E.TimeToLive, 60);
    EXPECT_EQ(E.TimeTransChange, 12);
    // A clone is placed at the angle for count 0 although its counter already stands at 2. Clone 1
    // starts at -pi / 2, an offset of about (0, -20).
    double A = K * Pi / 2 - Pi;
    EXPECT_NEAR(E.OffsetX, std::cos(A) * 40, 1e-9);
    EXPECT_NEAR(E.OffsetY, std::sin(A) * 20, 1e-9);
  }
  // Two clones sit opposite each other, tick after tick.
  Eng.Effects.clear();
  // The two start angles differ by pi, which flips the sign of both cosine and sine. Nine ticks
  // run past the period of 7 and so cover the wrap.
  Eng.AddRoundClones("img", 2, 0, 0, 30, 30, -1, 0, 100, 7, 1, 0, 255, 255, 0, TFollowMode::None, 0);
  for (int T = 0; T < 9; ++T) {
    Eng.UpdateEffects();
    EXPECT_NEAR(Eng.Effects[0].OffsetX, -Eng.Effects[1].OffsetX, 1e-9);
    EXPECT_NEAR(Eng.Effects[0].OffsetY, -Eng.Effects[1].OffsetY, 1e-9);
  }
}

TEST_F(EffectClones, MissingImageOrNoCountAddsNothingAndDrawsNoNumbers) {
  uint32_t Seed = RandSeed;
  Eng.AddRoundClones("none", 5, 0, 0, 1, 1, 1, 0, 10, 10, 1, 0, 0, 255, 10, TFollowMode::None, 0);
  Eng.AddRoundClones("img", 0, 0, 0, 1, 1, 1, 0, 10, 10, 1, 0, 0, 255, 10, TFollowMode::None, 0);
  Eng.AddSparkClones("none", 5, 1, 1, 1, 0, 0, 1, 0, 0, 255, 0, TFollowMode::None, 0, 0);
  Eng.AddSparkClones("img", -2, 1, 1, 1, 0, 0, 1, 0, 0, 255, 0, TFollowMode::None, 0, 0);
  EXPECT_TRUE(Eng.Effects.empty());
  EXPECT_EQ(RandSeed, Seed);
  Eng.AddSparkClones("img", 3, 1, 1, 1, 0, 0, 1, 0, 0, 255, 0, TFollowMode::None, 0, 0);
  Lcg G{Seed};
  // Three clones at six numbers each make 18 draws. The seed advances the same way whatever the
  // range, so Below(1) is enough.
  for (int I = 0; I < 18; ++I) G.Below(1);
  EXPECT_EQ(RandSeed, G.Seed);
}

struct FanCase {
  int32_t Count, VectorX, VectorY;
  double Spread;
  std::vector<std::pair<double, double>> Velocities;
};

TEST_F(EffectClones, SparkFanAngles) {
  const double H = 5 / std::sqrt(2.0);
  // The speed is the length of the vector, so (3, 4) gives 5. Several sparks share the spread
  // evenly around the direction: three over pi / 2 around straight up fly at -3 pi / 4, -pi / 2
  // and -pi / 4, with negative y being up on the screen.
  const std::vector<FanCase> Cases = {
      {1, 3, 4, 1.0, {{5, 0}}},                     // one spark flies to the right
      {1, -3, -4, 2.0, {{5, 0}}},
      {3, 0, 5, Pi / 2, {{-H, -H}, {0, -5}, {H, -H}}},  // VectorY counts upwards
      {3, -4, 0, Pi, {{0, -4}, {4, 0}, {0, 4}}},    // never to the left
      {2, 0, -2, 0, {{0, 2}, {0, 2}}},
      {3, 0, 0, Pi, {{0, 0}, {0, 0}, {0, 0}}},      // no direction: sparks that do not move
      {1, 60000, 0, 0, {{60000, 0}}},               // squares beyond 32 bits
      {1, INT32_MIN, INT32_MIN, 0, {{std::sqrt(2.0) * 2147483648.0, 0}}},  // and their sum beyond 63
  };
  for (const FanCase& C : Cases) {
    Eng.Effects.clear();
    Eng.AddSparkClones("img", C.Count, C.VectorX, C.VectorY, C.Spread, 400, 300, 1, 0, 200, 100, 20,
                       TFollowMode::Fishka1, 1, 2);
    ASSERT_EQ(Eng.Effects.size(), C.Velocities.size());
    for (size_t K = 0; K < C.Velocities.size(); ++K) {
      const TEffect& E = Eng.Effects[K];
      // In the last case doubles near 3.04e9 lie about 4.8e-7 apart, so this tolerance demands the
      // exact value there.
      EXPECT_NEAR(E.VelocityX, C.Velocities[K].first, 1e-9) << C.VectorX << "," << C.VectorY << " #" << K;
      EXPECT_NEAR(E.VelocityY, C.Velocities[K].second, 1e-9) << C.VectorX << "," << C.VectorY << " #" << K;
      EXPECT_EQ(E.MoveType, TMoveType::Spark);
      EXPECT_EQ(E.TimeToMove, -1);
      EXPECT_EQ(E.TimeToLive, -1);
      EXPECT_EQ(E.Wait, 0);
      EXPECT_EQ(E.GravityX, 1.0);
      EXPECT_EQ(E.GravityY, 2.0);
      EXPECT_EQ(E.Follow, TFollowMode::Fishka1);
      EXPECT_EQ(E.TransChange, TTransChange::Linear);
      // (100 - 200) / 20 = -5; the endless life does not shorten the fade.
      EXPECT_DOUBLE_EQ(E.TransStep, -5.0);
    }
  }
}

struct SparkCase {
  const char* What;
  int32_t OriginX, OriginY;
  double VelocityX, VelocityY, GravityY;
  int EndsInTick;  // 0: still running after 200 ticks
};

// The image is 10 x 10 on an 800 x 600 frame.
TEST_F(EffectClones, SparkExit) {
  // A spark moves first and is tested afterwards, against strict limits: it ends when y > 600, x >
  // 800 or y minus the image height < 0. Reaching 600 exactly in tick 5 therefore lasts until tick
  // 6. Gravity changes the velocity after the move, so the first offset of the last case is the
  // full -3.
  const std::vector<SparkCase> Cases = {
      {"falls out at the bottom", 400, 580, 0, 5, 0, 5},       // 605 > 600 in tick 5
      {"reaches the bottom edge exactly", 400, 580, 0, 4, 0, 6},
      {"nearer the top than its height", 400, 9, 0, 0, 0, 1},  // ends at once
      {"at its height from the top", 400, 10, 0, 0, 0, 0},
      {"rises out", 400, 40, 0, -10, 0, 4},                    // 40 - 40 - 10 < 0
      {"out at the right", 790, 300, 5, 0, 0, 3},              // 805 > 800
      {"out at the left only", 5, 300, -10, 0, 0, 0},
      {"never moves", 400, 300, 0, 0, 0, 0},
      {"gravity pulls it down", 400, 590, 0, -3, 1, 10},       // offsets -3 -5 -6 -6 -5 -3 0 4 9 15
  };
  for (const SparkCase& C : Cases) {
    Eng.Effects.clear();
    int32_t I = -1;
    Eng.AddEffect("img", -1, 255, 255, 0, 0, I);
    Eng.SetEffectPosition(I, C.OriginX, C.OriginY, 0, 0);
    Eng.SetEffectSpark(I, C.VelocityX, C.VelocityY, 0, C.GravityY);
    Eng.SetEffectModes(I, TTransChange::Linear, TMoveType::Spark);
    int Ended = 0;
    // Stops at the first empty list; a spark that outlasts the 200 ticks leaves Ended at 0.
    for (int T = 1; T <= 200 && Ended == 0; ++T) {
      Eng.UpdateEffects();
      if (Eng.Effects.empty()) Ended = T;
    }
    EXPECT_EQ(Ended, C.EndsInTick) << C.What;
  }
}

// A spark whose image went away ends in its next tick; the others run on.
TEST_F(EffectClones, SparkWithoutItsImageEnds) {
  AddTestSurface(Eng, "gone", 4, 4, true);
  Eng.AddSparkClones("gone", 1, 1, 0, 0, 100, 100, 1, 0, 255, 255, 0, TFollowMode::None, 0, 0);
  int32_t Line = Plain(3);
  Eng.SetEffectMotion(Line, 9, 0, 0, 0, 1, 9, 0);
  Eng.SetEffectModes(Line, TTransChange::Linear, TMoveType::Line);
  Eng.AddSparkClones("img", 1, 1, 0, 0, 100, 100, 1, 0, 255, 255, 0, TFollowMode::None, 0, 0);
  // The image has to exist while the clone is added and go away afterwards, otherwise there would
  // be no spark to end.
  Eng.DeleteSurface("gone");
  Eng.UpdateEffects();
  ASSERT_EQ(Eng.Effects.size(), 2u);
  EXPECT_EQ(Eng.Effects[0].SurfName, "img");
  // Index 0 is now the line effect, moving 9 / 9 = 1 per tick; index 1 is the second spark, with
  // speed 1 from its vector (1, 0).
  EXPECT_DOUBLE_EQ(Eng.Effects[0].OffsetX, 1);
  EXPECT_DOUBLE_EQ(Eng.Effects[1].OffsetX, 1);
  EXPECT_EQ(Eng.Effects[1].SurfName, "img");
}

} // namespace
