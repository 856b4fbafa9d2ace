// The list line under the mouse, against the line-by-line rule on small lists and on a huge one.
#include <gtest/gtest.h>

#include "game/Input.h"
#include "support/SFunctions.h"

namespace {

// The rule as written: the first line whose box holds the point.
int32_t WalkLines(const TList& L, const TPoint& P) {
  for (int64_t J = 0; J <= L.VisibleLines; ++J) {
    const int64_t Top = int64_t{L.Rect.Top} + 5 + J * L.LineSpace, Bottom = Top + L.LineSpace;
    if (L.Rect.Left <= P.X && P.X <= L.UpRect.Left && Top <= P.Y && P.Y <= Bottom) return static_cast<int32_t>(J);
  }
  return -1;
}

TList MakeList(int32_t Top, int32_t Space, int32_t Visible) {
  TList L;
  L.Rect = {10, Top, 200, Top + 100};
  L.UpRect = {180, Top, 195, Top + 10};
  L.LineSpace = Space;
  L.VisibleLines = Visible;
  return L;
}

} // namespace

TEST(ListHover, SameLineAsTheLineByLineRule) {
  for (int32_t Space : {-3, 0, 1, 2, 7, 20})
    for (int32_t Visible : {-1, 0, 1, 4})
      for (int32_t Y = -5; Y < 120; ++Y)
        for (int32_t X : {9, 10, 100, 180, 181}) {
          const TList L = MakeList(3, Space, Visible);
          EXPECT_EQ(HoveredLine(L, {X, Y}), WalkLines(L, {X, Y}))
              << "space " << Space << " visible " << Visible << " at " << X << "," << Y;
        }
}

TEST(ListHover, HugeListIsNotWalkedLineByLine) {
  const TList L = MakeList(0, 1, 2000000000);
  EXPECT_EQ(HoveredLine(L, {50, 5}), 0);
  EXPECT_EQ(HoveredLine(L, {50, 1000000}), 999994);  // on the border of two lines the upper one wins
  EXPECT_EQ(HoveredLine(L, {50, 2000000005}), 1999999999);
  EXPECT_EQ(HoveredLine(L, {50, 2000000007}), -1);  // below the last line
}
