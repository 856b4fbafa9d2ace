// The conversion of decoded rows into each surface format, on a padded pitch.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/PixelConvert.h"

namespace {

// Row 0: red, green, blue, white, black; row 1: one dim colour. Bytes blue, green, red.
const uint8_t Rows[2][15] = {{0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0},
                             {16, 8, 200, 16, 8, 200, 16, 8, 200, 16, 8, 200, 16, 8, 200}};

struct TCase {
  uint32_t Bpp;
  TImageKind Kind;
  uint32_t Row0[5];
  // Row 1 has the same colour in all five columns, so one value is enough.
  uint32_t Row1;
};

// The dim colour at 16 bits: red 200 >> 3 = 25 gives 0xC800, green 8 >> 3 = 1 at bit 6 gives 0x40
// and blue 16 >> 3 = 2, together 0xC842. No channel drops to zero, so PNG and JPEG agree. White is
// 0xFFDF because bit 5 stays clear.
const TCase Cases[] = {
    {32, TImageKind::Png, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0}, 0x00C80810},
    {32, TImageKind::Jpeg, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0}, 0x00C80810},
    {24, TImageKind::Png, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0}, 0xC80810},
    {24, TImageKind::Jpeg, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0}, 0xC80810},
    // PNG: zero channels raised to 1, green's 5 bits at bits 6 to 10.
    {16, TImageKind::Png, {0xF841, 0x0FC1, 0x085F, 0xFFDF, 0x0841}, 0xC842},
    // JPEG: no masks and nothing raised.
    {16, TImageKind::Jpeg, {0xF800, 0x07C0, 0x001F, 0xFFDF, 0x0000}, 0xC842},
};

} // namespace

TEST(PixelConvert, PureColoursAtEachDepthOnAPaddedPitch) {
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Bpp) + (C.Kind == TImageKind::Png ? " png" : " jpeg"));
    TEngineAt T(C.Bpp, 7);
    // One column wider and one row higher than the 5 x 2 image, so writes past either edge land on
    // pixels that are checked.
    T.Add("s", 6, 3, false);
    ddraw::IDirectDrawSurface7& S = *T.Surf("s").Surface;
    // A marker in every byte, padding included, shows any write outside the image.
    std::fill(S.Pixels.begin(), S.Pixels.end(), 0xAB);
    ASSERT_TRUE(WriteImageRows(S, C.Kind, 5, 2, [](int32_t y) { return Rows[y]; }));
    const uint32_t Untouched = C.Bpp == 16 ? 0xABABu : C.Bpp == 24 ? 0xABABABu : 0xABABABABu;
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(T.Get("s", x, 0), C.Row0[x]) << "x " << x;
      EXPECT_EQ(T.Get("s", x, 1), C.Row1) << "x " << x;
      EXPECT_EQ(T.Get("s", x, 2), Untouched) << "below the image";
    }
    EXPECT_EQ(T.Get("s", 5, 0), Untouched) << "right of the image";
    // Padding runs from the end of the sixth pixel to the pitch. A writer that stepped by width
    // instead of pitch would put row 1 into it.
    for (int y = 0; y < 3; ++y)
      for (int i = 6 * int(C.Bpp / 8); i < S.Pitch(); ++i) EXPECT_EQ(S.Bits()[y * S.Pitch() + i], 0xAB) << "padding";
    // The writer must release its lock, or the next lock of the surface would fail.
    EXPECT_FALSE(S.Locked);
  }
}

TEST(PixelConvert, AnImageLargerThanTheSurfaceIsCutToIt) {
  TEngineAt T(32);
  T.Add("s", 2, 1, false);
  // Five columns and two rows are offered to a surface of 2 x 1. The excess is dropped and the
  // call still succeeds.
  ASSERT_TRUE(WriteImageRows(*T.Surf("s").Surface, TImageKind::Png, 5, 2, [](int32_t y) { return Rows[y]; }));
  EXPECT_EQ(T.Get("s", 0, 0), 0x00FF0000u);
  EXPECT_EQ(T.Get("s", 1, 0), 0x0000FF00u);
}

TEST(PixelConvert, ALockedSurfaceIsNotWritten) {
  TEngineAt T(32);
  T.Add("s", 5, 2, false);
  ddraw::IDirectDrawSurface7& S = *T.Surf("s").Surface;
  ddraw::DDSURFACEDESC2 D;
  // The test holds the lock itself, so the writer cannot get one: it returns false and leaves the
  // pixels at 0.
  ASSERT_EQ(S.Lock(nullptr, &D, ddraw::DDLOCK_WAIT, nullptr), ddraw::DD_OK);
  EXPECT_FALSE(WriteImageRows(S, TImageKind::Png, 5, 2, [](int32_t y) { return Rows[y]; }));
  EXPECT_EQ(T.Get("s", 0, 0), 0u);
}
