// Drawing the running effects: position and rounding, strip frames, clipping, the stop at a missing image.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/EffectsTestSurfaces.h"
#include "engine/SurfEngine.h"
#include "support/Random.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// ---- Drawing onto "MemorySurface" ----

// A 20 x 10 frame, black; images are opaque with full alpha, so a draw at opacity 255 copies exactly.
class EffectDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    RandSeed = 1;
    Eng.Width = 20;
    Eng.Height = 10;
    AddTestSurface(Eng, "MemorySurface", 20, 10, false);
    AddTestSurface(Eng, "dot", 1, 1, true);
    SetPixel(Eng, "dot", 0, 0, 0xFFFFFF);
    // Three frames of widths 3, 3 and 4: red, green, blue.
    AddTestSurface(Eng, "strip", 10, 2, true);
    for (int X = 0; X < 10; ++X)
      for (int Y = 0; Y < 2; ++Y) SetPixel(Eng, "strip", X, Y, X < 3 ? 0xFF0000 : X < 6 ? 0x00FF00 : 0x0000FF);
    // A 4 x 4 image whose pixel (x, y) has the colour 0x10 * (y * 4 + x + 1).
    AddTestSurface(Eng, "square", 4, 4, true);
    for (int X = 0; X < 4; ++X)
      for (int Y = 0; Y < 4; ++Y) SetPixel(Eng, "square", X, Y, 0x10u * (Y * 4 + X + 1));
  }
  // A visible still effect at (X, Y) + (DX, DY), drawn at full opacity without tint.
  int32_t At(const std::string& Surf, int32_t X, int32_t Y, double DX = 0, double DY = 0) {
    int32_t I = -1;
    Eng.AddEffect(Surf, -1, 255, 255, 0, 0, I);
    Eng.SetEffectPosition(I, X, Y, DX, DY);
    Eng.SetEffectModes(I, TTransChange::Linear, TMoveType::Still);
    return I;
  }
  // Every lit pixel of the frame as (x, y, colour).
  std::vector<std::tuple<int, int, uint32_t>> Lit() {
    std::vector<std::tuple<int, int, uint32_t>> R;
    for (int Y = 0; Y < 10; ++Y)
      for (int X = 0; X < 20; ++X)
        if (uint32_t C = GetPixel(Eng, "MemorySurface", X, Y)) R.emplace_back(X, Y, C);
    return R;
  }
  TSurfEngine Eng;
};

struct RoundCase {
  double DX, DY, Angle;
  int X, Y;
};

TEST_F(EffectDrawing, PositionRotatesAndRoundsHalvesToEven) {
  const std::vector<RoundCase> Cases = {
      {2.5, 0, 0, 2, 0},   {3.5, 0, 0, 4, 0},    {0.5, 1.5, 0, 0, 2}, {1.4999, 2.5001, 0, 1, 3},
      {5, 0, Pi / 2, 0, 5}, {0, 4, -Pi / 2, 4, 0}, {-7.5, 0, Pi, 8, 0},
  };
  for (const RoundCase& C : Cases) {
    Eng.Effects.clear();
    ClearSurface(Eng, "MemorySurface");
    int32_t I = At("dot", 0, 0, C.DX, C.DY);
    Eng.Effects[I].RotateAngle = C.Angle;
    Eng.DrawEffects();
    auto L = Lit();
    ASSERT_EQ(L.size(), 1u) << C.DX << "," << C.DY;
    EXPECT_EQ(std::get<0>(L[0]), C.X) << C.DX << "," << C.DY << " @" << C.Angle;
    EXPECT_EQ(std::get<1>(L[0]), C.Y) << C.DX << "," << C.DY << " @" << C.Angle;
  }
}

struct StripCase {
  uint8_t Frames, Current;
  int X;
  std::vector<uint32_t> Row;  // colours of the top row from x = 0 on, up to the frame's width
};

TEST_F(EffectDrawing, StripFramesAndTheRightEdge) {
  const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
  const std::vector<StripCase> Cases = {
      {3, 1, 0, {R, R, R, 0}},
      {3, 2, 0, {G, G, G, 0}},
      {3, 3, 0, {B, B, B, B, 0}},
      {1, 1, 0, {R, R, R, G, G, G, B, B, B, B, 0}},
      {0, 1, 0, {R, R, R, G, G, G, B, B, B, B, 0}},  // no frame count: the whole image
      {3, 3, 16, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, B, B, B, B}},
      // The wide last frame at three columns from the edge keeps inside the frame.
      {3, 3, 17, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, B, B, B}},
      {1, 1, 15, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, R, R, R, G, G}},
      {3, 2, -2, {G, 0}},
  };
  for (const StripCase& C : Cases) {
    Eng.Effects.clear();
    ClearSurface(Eng, "MemorySurface");
    int32_t I = At("strip", C.X, 3);
    Eng.SetEffectAnimation(I, C.Frames, 1);
    Eng.Effects[I].CurrentFrame = C.Current;
    Eng.DrawEffects();
    for (size_t X = 0; X < C.Row.size(); ++X)
      EXPECT_EQ(GetPixel(Eng, "MemorySurface", static_cast<int>(X), 3), C.Row[X])
          << int(C.Frames) << "/" << int(C.Current) << " at " << C.X << ", column " << X;
    // Nothing spills into the next row or any other.
    size_t Expected = 0;
    for (uint32_t V : C.Row) Expected += V != 0;
    EXPECT_EQ(Lit().size(), 2 * Expected) << int(C.Frames) << "/" << int(C.Current) << " at " << C.X;
  }
}

struct ClipCase {
  int X, Y;
  std::vector<std::tuple<int, int, uint32_t>> Lit;
};

TEST_F(EffectDrawing, ClippingToTheFrame) {
  const std::vector<ClipCase> Cases = {
      {-2, -3, {{0, 0, 0xF0}, {1, 0, 0x100}}},          // only the bottom right corner shows
      {18, 8, {{18, 8, 0x10}, {19, 8, 0x20}, {18, 9, 0x50}, {19, 9, 0x60}}},
      {-4, 0, {}}, {20, 0, {}}, {0, -4, {}}, {0, 10, {}}, {-1000000, 5, {}}, {5, 2000000000, {}},
  };
  for (const ClipCase& C : Cases) {
    Eng.Effects.clear();
    ClearSurface(Eng, "MemorySurface");
    At("square", C.X, C.Y);
    Eng.DrawEffects();
    EXPECT_EQ(Lit(), C.Lit) << C.X << ", " << C.Y;
  }
}

TEST_F(EffectDrawing, MissingImageHidesTheLaterEffects) {
  At("dot", 1, 1);
  int32_t Waiting = At("missing", 2, 2);
  Eng.Effects[Waiting].Wait = 1;  // a waiting effect is not looked at
  At("dot", 3, 3);
  At("missing", 4, 4);
  At("dot", 5, 5);
  Eng.DrawEffects();
  using P = std::tuple<int, int, uint32_t>;
  EXPECT_EQ(Lit(), (std::vector<P>{{1, 1, 0xFFFFFF}, {3, 3, 0xFFFFFF}}));
  // Once it is gone, the later ones show again.
  Eng.DeleteEffect(3);
  Eng.DrawEffects();
  EXPECT_EQ(Lit().size(), 3u);
}

// Opacity and tint amount reach the blend as the low 8 bits of their rounded values.
TEST_F(EffectDrawing, OpacityAndTintAsTheirLowBytes) {
  TSurfEngine Ref;
  Ref.Width = 20;
  Ref.Height = 10;
  AddTestSurface(Ref, "MemorySurface", 20, 10, false);
  AddTestSurface(Ref, "square", 4, 4, true);
  for (int X = 0; X < 4; ++X)
    for (int Y = 0; Y < 4; ++Y) {
      SetPixel(Ref, "square", X, Y, 0x10u * (Y * 4 + X + 1));
      SetPixel(Ref, "MemorySurface", X + 5, Y + 2, 0x808080);
      SetPixel(Eng, "MemorySurface", X + 5, Y + 2, 0x808080);
    }
  int32_t I = At("square", 5, 2);
  Eng.Effects[I].CurrentTrans = 300.5;  // 300: 44
  Eng.Effects[I].CurrentTrack = 257.5;  // 258: 2
  Eng.Effects[I].TintColor = 0x3060C0;
  Eng.DrawEffects();
  TRect Whole{0, 0, 3, 3};
  Ref.DrawAlpha("square", "MemorySurface", 5, 2, 44, &Whole, 0x3060C0, 2, nullptr);
  for (int X = 0; X < 20; ++X)
    for (int Y = 0; Y < 10; ++Y)
      EXPECT_EQ(GetPixel(Eng, "MemorySurface", X, Y), GetPixel(Ref, "MemorySurface", X, Y)) << X << ", " << Y;
}

TEST_F(EffectDrawing, WaitingEffectsAreNotDrawn) {
  int32_t I = At("dot", 1, 1);
  Eng.Effects[I].Wait = 1;
  Eng.DrawEffects();
  EXPECT_TRUE(Lit().empty());
  Eng.UpdateEffects();
  Eng.DrawEffects();
  EXPECT_EQ(Lit().size(), 1u);
}

} // namespace
