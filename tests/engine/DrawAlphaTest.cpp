// Alpha drawing through the engine: the per-pixel rules at each depth, the opaque fallback, clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "EngineFixture.h"
#include "engine/Blitter.h"

namespace {

// A square-root curve, cut to whole numbers: entry 128 is 180.67, stored as 180. The tiny addend
// keeps a result that should be whole from falling just below it and losing one.
std::vector<uint8_t> BrightnessTable() {
  std::vector<uint8_t> T(256);
  for (int i = 0; i < 256; ++i) T[i] = uint8_t(std::sqrt(double(i) / 255) * 255 + 1e-9);
  return T;
}

// One source pixel drawn over one destination pixel. The pixels are raw values of the given depth,
// while the tint has red in its lowest byte, so 0x0000FF is red.
struct TPixelCase {
  const char* What;
  uint32_t Bpp;
  uint32_t Src, Dst;
  uint8_t Alpha, Opacity;
  TColor Tint;
  uint8_t Amount;
  bool Table;
  uint32_t Expected;
};

// Raw values: at 32 bits 0xXXRRGGBB with the fourth byte on top; at 16 bits 5-6-5.
const TPixelCase PixelCases[] = {
    {"alpha 0 leaves the pixel", 32, 0x00C86432, 0xAA646464, 0, 255, 0, 0, false, 0xAA646464},
    {"exact copy keeps the fourth byte", 32, 0x55C86432, 0xAA646464, 255, 255, 0, 0, false, 0xAAC86432},
    {"C 254 with a tint keeps 1/256 of the destination", 32, 0x003264C8, 0xAA646464, 255, 255, 0, 255, false,
     0xAA3162C5},
    {"C 0 moves 200 to 199", 32, 0, 0x00C8C8C8, 1, 255, 0, 0, false, 0x00C7C7C7},
    {"tint amount 1 gives the tint or one below", 32, 0x006432C8, 0, 255, 255, 0x646464, 1, false, 0x00636263},
    {"brightness table", 32, 0x00808080, 0, 255, 255, 0xFFFFFF, 128, true, 0x00ABABAB},
    {"opacity 128", 32, 0x006432C8, 0x001E140A, 200, 128, 0, 0, false, 0x00391F54},
    {"alpha 0 leaves the pixel", 24, 0xC86432, 0x646464, 0, 255, 0, 0, false, 0x646464},
    {"exact copy", 24, 0xC86432, 0x646464, 255, 255, 0, 0, false, 0xC86432},
    {"C 254 with a tint", 24, 0x3264C8, 0x646464, 255, 255, 0, 255, false, 0x3162C5},
    {"C 0 moves 200 to 199", 24, 0, 0xC8C8C8, 1, 255, 0, 0, false, 0xC7C7C7},
    {"no table at 24 bits", 24, 0x808080, 0, 255, 255, 0xFFFFFF, 128, true, 0xBDBDBD},
    {"opacity 128", 24, 0x6432C8, 0x1E140A, 200, 128, 0, 0, false, 0x391F54},
    {"alpha 0 leaves the pixel", 16, 0x1234, 0xFFFF, 0, 255, 0, 0, false, 0xFFFF},
    {"exact copy", 16, 0x1234, 0xFFFF, 255, 255, 0, 0, false, 0x1234},
    {"tint amount 255 is untinted but blended", 16, 0xFFFF, 0, 255, 255, 0, 255, false, 0xF7DE},
    {"tint amount 254 tints", 16, 0xFFFF, 0, 255, 255, 0, 254, false, 0xEFBD},
    {"C 0 leaves the pixel", 16, 0x1234, 0xFFFF, 1, 255, 0, 0, false, 0xFFFF},
    {"opacity 128", 16, 0xF800, 0x001F, 255, 128, 0, 0, false, 0x780F},
    {"tint amount 1 towards red", 16, 0x001F, 0, 255, 255, 0x0000FF, 1, false, 0xE800},
};

} // namespace

TEST(DrawAlpha, PixelRulesAtEachDepth) {
  const std::vector<uint8_t> Table = BrightnessTable();
  // The expected colours depend on the table, so two entries are checked first, to tell a wrong
  // table from a wrong blend.
  ASSERT_EQ(Table[1], 15);
  ASSERT_EQ(Table[128], 180);
  for (const TPixelCase& C : PixelCases) {
    SCOPED_TRACE(std::to_string(C.Bpp) + " bits: " + C.What);
    TEngineAt T(C.Bpp, 8);
    // The source starts with alpha 0 everywhere, and a single pixel is given the alpha of the
    // case. Its neighbours must then leave the destination as it was.
    T.Add("s", 3, 2, true, 0);
    T.Add("d", 4, 3, false);
    T.Set("s", 1, 1, C.Src);
    T.SetAlpha("s", 1, 1, C.Alpha);
    T.Fill("d", C.Dst);
    // The weight C is alpha x opacity >> 8, and a channel becomes (source x C + destination x (255
    // - C)) >> 8 at 24 and 32 bits. For the opacity 128 case C is 200 x 128 >> 8 = 100, and red is
    // (100 x 100 + 30 x 155) >> 8 = 57, or 0x39. With C 0 a destination of 200 still drops to 200
    // x 255 >> 8 = 199.
    T.E.DrawAlpha("s", "d", 1, 0, C.Opacity, nullptr, C.Tint, C.Amount, C.Table ? Table.data() : nullptr);
    // Drawn at (1, 0), the source pixel (1, 1) lands on (2, 1).
    EXPECT_EQ(T.Get("d", 2, 1), C.Expected);
    EXPECT_EQ(T.Get("d", 1, 0), C.Dst) << "alpha 0 around it leaves the rest";
    EXPECT_EQ(T.Get("d", 0, 1), C.Dst) << "left of the draw";
  }
}

TEST(DrawAlpha, OpaqueFallbackCopiesOneColumnAndRowLessThanTheBlend) {
  for (uint32_t Bpp : {16u, 24u, 32u}) {
    SCOPED_TRACE(Bpp);
    TEngineAt T(Bpp);
    T.Add("plain", 20, 20, false);
    T.Add("alpha", 20, 20, true, 255);
    T.Add("d1", 20, 20, false);
    T.Add("d2", 20, 20, false);
    T.Fill("plain", 0x1F);
    T.Fill("alpha", 0x1F);
    // The blend counts the right and bottom edges as part of the rectangle and covers 10 x 10
    // pixels. The copy used for a source without alpha leaves them out and covers 9 x 9.
    const TRect R{0, 0, 9, 9};
    // Opacity and tint play no part in the opaque copy.
    T.E.DrawAlpha("plain", "d1", 0, 0, 3, &R, 0xFFFFFF, 7);
    T.E.DrawAlpha("alpha", "d2", 0, 0, 255, &R);
    EXPECT_EQ(T.Get("d1", 8, 8), 0x1Fu);
    // Index 9 is the first column and row that the copy leaves alone; the blend still writes it
    // and stops before 10.
    EXPECT_EQ(T.Get("d1", 9, 9), 0u);
    EXPECT_EQ(T.Get("d1", 9, 0), 0u);
    EXPECT_EQ(T.Get("d2", 9, 9), 0x1Fu);
    EXPECT_EQ(T.Get("d2", 10, 10), 0u);
    EXPECT_EQ(T.Get("d2", 10, 0), 0u);
  }
}

TEST(DrawAlpha, NothingForInvertedRectanglesMissingNamesOrItself) {
  TEngineAt T(32);
  T.Add("s", 8, 8, true, 255);
  T.Add("d", 8, 8, false);
  T.Fill("s", 0x00FFFFFF);
  // The right edge lies one left of the left edge, or the bottom one above the top. With inclusive
  // edges that is a width or height of exactly zero, the nearest case to a valid rectangle.
  const TRect Inverted[] = {{5, 0, 4, 7}, {0, 5, 7, 4}};
  for (const TRect& R : Inverted) T.E.DrawAlpha("s", "d", 0, 0, 255, &R);
  T.E.DrawAlpha("missing", "d", 0, 0, 255);
  T.E.DrawAlpha("s", "missing", 0, 0, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(T.Get("d", x, y), 0u);
  // Drawing a surface onto itself must do nothing. A blend would show even with white on white,
  // since 255 x 255 >> 8 is 254.
  T.E.DrawAlpha("s", "s", 1, 1, 128);
  EXPECT_EQ(T.Get("s", 2, 2), 0x00FFFFFFu);
  // The refused draws must not leave the surface locked.
  EXPECT_FALSE(T.Surf("s").Surface->Locked);
}

TEST(DrawAlpha, TintedDrawLeavesTheSourceUnchanged) {
  const std::vector<uint8_t> Table = BrightnessTable();
  for (uint32_t Bpp : {16u, 24u, 32u}) {
    SCOPED_TRACE(Bpp);
    TEngineAt T(Bpp, 4);
    T.Add("s", 5, 5, true, 200);
    T.Add("d1", 5, 5, false);
    T.Add("d2", 5, 5, false);
    T.Fill("s", 0x00A05010);
    T.Fill("d1", 0x00102030);
    T.Fill("d2", 0x00102030);
    // Two equal draws from one source. If the first wrote its tint into the source, the second
    // would tint it again and the destinations would differ.
    T.E.DrawAlpha("s", "d1", 0, 0, 255, nullptr, 0x0000FF, 100, Table.data());
    T.E.DrawAlpha("s", "d2", 0, 0, 255, nullptr, 0x0000FF, 100, Table.data());
    // The fill value is cut to the depth: the low 16 bits 0x5010, the low 24 bits 0xA05010, or the
    // full word.
    EXPECT_EQ(T.Get("s", 2, 2), Bpp == 16 ? 0x5010u : Bpp == 24 ? 0xA05010u : 0x00A05010u);
    EXPECT_EQ(T.Get("d1", 2, 2), T.Get("d2", 2, 2));
    // Guards against a draw that did nothing but copy, which would pass the checks above.
    EXPECT_NE(T.Get("d1", 2, 2), T.Get("s", 2, 2));
  }
}

// Placements reaching outside the source or the destination are clipped: every destination
// pixel is what a pixel-by-pixel draw of the in-bounds part gives, and nothing else changes.
TEST(DrawAlpha, ClippedPlacementsMatchAPixelByPixelModel) {
  std::mt19937 Rng(7);
  for (uint32_t Bpp : {16u, 24u, 32u}) {
    TEngineAt T(Bpp, 3);
    T.Add("s", 9, 7, true);
    T.Add("d", 11, 6, false);
    const int Bytes = Bpp / 8;
    for (int Round = 0; Round < 300; ++Round) {
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
          T.Set("s", x, y, Rng());
          T.SetAlpha("s", x, y, uint8_t(Rng() % 3 == 0 ? 255 : Rng()));
        }
      ddraw::IDirectDrawSurface7& D = *T.Surf("d").Surface;
      // The whole buffer is randomised, with any padding, so a stray write beside the visible
      // pixels shows in the comparison.
      for (auto& B : D.Pixels) B = uint8_t(Rng());
      std::vector<uint8_t> Model = D.Pixels;
      // Edges run from -3 to 11 across and from -3 to 9 down, around a source of 9 x 7. Some
      // rectangles reach outside it and some are inverted, in which case the loops below do not
      // run and nothing may be drawn.
      const TRect R{int32_t(Rng() % 15) - 3, int32_t(Rng() % 13) - 3, int32_t(Rng() % 15) - 3,
                    int32_t(Rng() % 13) - 3};
      const int32_t X = int32_t(Rng() % 21) - 8, Y = int32_t(Rng() % 17) - 8;
      const uint8_t Op = uint8_t(Rng());
      const uint8_t Amount = uint8_t(Rng() % 2 ? 0 : Rng());
      ddraw::IDirectDrawSurface7& S = *T.Surf("s").Surface;
      for (int32_t r = R.Top; r <= R.Bottom; ++r)
        for (int32_t c = R.Left; c <= R.Right; ++c) {
          // The destination is counted from the unclipped corner. With a left edge of -2 and X =
          // 3, source column 0 lands on column 5, not 3, so clipping must shift the target as
          // well.
          const int32_t dx = X + c - R.Left, dy = Y + r - R.Top;
          if (r < 0 || c < 0 || r >= 7 || c >= 9 || dx < 0 || dy < 0 || dx >= 11 || dy >= 6) continue;
          blit::TBlend B;
          B.Src = S.Bits() + r * S.Pitch() + c * Bytes;
          // The alpha plane has one byte per pixel and 9 per row without padding, whereas the
          // pixels are addressed through the surface pitch.
          B.Alpha = &T.Surf("s").Alpha[r * 9 + c];
          // The model is a copy of the destination buffer, so it shares the destination's pitch.
          B.Dst = Model.data() + dy * D.Pitch() + dx * Bytes;
          B.Width = B.Height = 1;
          B.Bpp = Bpp;
          if (Bpp == 16) B.MaskR = 0xF800, B.MaskG = 0x07E0, B.MaskB = 0x1F;
          B.Opacity = Op;
          B.Tint = 0x123456;
          B.Amount = Amount;
          // Each destination pixel is blended at most once, so the order of the loops does not
          // affect the model.
          blit::BlendReference(B);
        }
      T.E.DrawAlpha("s", "d", X, Y, Op, &R, 0x123456, Amount);
      ASSERT_EQ(D.Pixels, Model) << "round " << Round << " at " << Bpp << " bits";
    }
  }
}
