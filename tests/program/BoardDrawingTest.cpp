// Link tints and the brightness table used when pieces are drawn.
#include <gtest/gtest.h>

#include "game/BoardDrawing.h"
#include "game/Links.h"
#include "game/Startup.h"

namespace {

TEST(LinkTintAmount, FollowsTheLinkSize) {
  const struct {
    int32_t Size;
    int Want;
  } Cases[] = {{-1, 0}, {0, 0}, {1, 0}, {3, 0}, {4, 20}, {5, 40}, {6, 60}, {7, 80},
               {8, 100}, {9, 120}, {10, 128}, {11, 128}, {160, 128}, {1 << 30, 128}};
  for (const auto& C : Cases) EXPECT_EQ(LinkTintAmount(C.Size), C.Want) << C.Size;
}

// Decision: a link with colour index 0 (possible after an undo) is drawn untinted.
TEST(LinkTint, ColourIndexZeroAndOutOfTableGiveNoTint) {
  uint32_t Color = 0x12345678;
  EXPECT_FALSE(LinkTint(0, Color));
  EXPECT_FALSE(LinkTint(8, Color));
  EXPECT_FALSE(LinkTint(-1, Color));
  for (int32_t I = 1; I <= 7; ++I) {
    ASSERT_TRUE(LinkTint(I, Color));
    EXPECT_EQ(Color, LinkColorTable[I]);
  }
}

TEST(BrightnessTable, IsTheIntegerSquareRootOf255TimesI) {
  FillBrightnessTable();
  const struct {
    int I, Want;
  } Known[] = {{0, 0}, {1, 15}, {2, 22}, {64, 127}, {128, 180}, {255, 255}};
  for (const auto& K : Known) EXPECT_EQ(BrightnessTable[K.I], K.Want) << K.I;
  for (int I = 0; I < 256; ++I) {
    int R = BrightnessTable[I];
    EXPECT_LE(R * R, 255 * I);
    EXPECT_GT((R + 1) * (R + 1), 255 * I);
  }
}

} // namespace
