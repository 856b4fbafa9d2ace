// Board queries: outlines, cells near a point, the fit of the held piece, piece types by name.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

using GeometryTest = GameTest;

TEST(PointInPolygon, EdgesAndVerticesAreInsideAndNegativePointsOutside) {
  const std::vector<TBoardPoint> Square{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  struct Case {
    int32_t X, Y;
    bool Inside;
  } Cases[] = {{20, 20, true}, {40, 20, true}, {0, 0, true},   {40, 40, true},  {41, 20, false},
               {20, 41, false}, {-1, 20, false}, {20, -1, false}, {-1, -1, false}};
  for (const Case& C : Cases)
    EXPECT_EQ(PointInPolygon(Square, static_cast<uint16_t>(C.X), static_cast<uint16_t>(C.Y)), C.Inside)
        << C.X << "," << C.Y;
}

TEST(PointInPolygon, FarCoordinatesWrapInThirtyTwoBits) {
  // The products overflow 32 bits here; the wrapped sign decides, as the board arithmetic always did.
  const std::vector<TBoardPoint> Big{{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}};
  EXPECT_TRUE(PointInPolygon(Big, 0, 0));
  EXPECT_FALSE(PointInPolygon(Big, 65535, 65535));
}

// The fixture boards must meet the conditions the queries rely on, or the rule tests prove nothing.
TEST_F(GeometryTest, FixtureBoardsLetEveryPieceBeFoundOnItsCell) {
  for (const TBoardSpec& B : {SquareBoard(4, 3), HexBoard(4, 3)}) {
    ResetPlayState();
    LoadBoard(B);
    EXPECT_EQ(FragAnchor(0).X, 0);
    EXPECT_EQ(FragAnchor(0).Y, 0);
    for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C) {
      const TBoardPoint A = FragAnchor(C), V = FirstVertex(C);
      EXPECT_EQ(FragAtPoint(A), C);
      EXPECT_EQ(FragAtPoint({int16_t(V.X - 5), V.Y}), C);
      const int32_t F = Place(C, "0");
      EXPECT_EQ(FishkaAtPoint(V.X + 10, V.Y + 10), F) << C;
    }
  }
}

TEST_F(GeometryTest, CellNearAPointByRoundedDistance) {
  LoadBoard(SquareBoard(3, 3));
  struct Case {
    int16_t X, Y;
    int32_t Cell;
  } Cases[] = {{40, 40, 4}, {56, 51, 4} /* 377 */, {57, 50, -1} /* 389 */, {60, 40, -1} /* 20 from cells 4 and 5 */,
               {79, 40, 5}, {40, 19, 1}, {-5, 0, 0}};
  for (const Case& C : Cases) EXPECT_EQ(FragAtPoint({C.X, C.Y}), C.Cell) << C.X << "," << C.Y;
  EXPECT_EQ(PointDistance({0, 0}, {3, 4}), 5);
  EXPECT_EQ(PointDistance({0, 0}, {-16, -11}), 19);
}

TEST_F(GeometryTest, PieceAtPointPrefersTheHigherIndexAndFollowsTheHexOutline) {
  LoadBoard(HexBoard(3, 3));
  Place(0, "14");
  // The held piece is searched at its frame position like any other.
  TFishka Held = Fishkas[0];
  Held.State = fsHeld;
  Fishkas.push_back(Held);
  EXPECT_EQ(FishkaAtPoint(20, 17), 1);
  Fishkas.pop_back();
  EXPECT_EQ(FishkaAtPoint(20, 17), 0);
  EXPECT_EQ(FishkaAtPoint(10, 0), 0);   // a corner
  EXPECT_EQ(FishkaAtPoint(2, 2), -1);   // cut off by the top-left edge
  EXPECT_EQ(FishkaAtPoint(-1, 17), -1);
  EXPECT_EQ(FishkaAtPoint(60, 17), -1);
}

TEST_F(GeometryTest, HeldPieceFitsOnlyOverAFreeCell) {
  LoadBoard(HexBoard(3, 3));
  Place(4, "14");
  TFishka Held;
  Held.FishkaType = static_cast<uint8_t>(IndexOfFishkaType("25"));
  Held.State = fsHeld;
  Fishkas.push_back(Held);
  HeldFishka = 1;
  TBoardPoint Anchor;
  int32_t Targets[16] = {};
  // Cell 3 is column 1, row 0: anchor (30, 17), first vertex (40, 17).
  auto Over = [](int32_t X, int32_t Y) {
    Fishkas[1].X = X + BoardOrigin.X;
    Fishkas[1].Y = Y + BoardOrigin.Y;
  };
  Over(33, 19);
  ASSERT_TRUE(CanPutFishka(1, Anchor, Targets));
  EXPECT_EQ(Targets[0], 3);
  EXPECT_EQ(Anchor.X, 30);
  EXPECT_EQ(Anchor.Y, 17);
  Over(31, 51);  // cell 4, occupied
  EXPECT_FALSE(CanPutFishka(1, Anchor, Targets));
  Over(200, 200);
  EXPECT_FALSE(CanPutFishka(1, Anchor, Targets));
}

TEST_F(GeometryTest, PieceTypeByExactName) {
  TBoardSpec B = SquareBoard(1, 1);
  B.Types = {{"0", "0", ""}, {"ab", "ab", ""}, {"AB", "AB", ""}, {"ab", "ab", ""}};
  LoadBoard(B);
  EXPECT_EQ(IndexOfFishkaType("ab"), 1);
  EXPECT_EQ(IndexOfFishkaType("AB"), 2);
  EXPECT_EQ(IndexOfFishkaType("Ab"), -1);
}

TEST_F(GeometryTest, DamagedTableReferencesReadAsTheOrigin) {
  LoadBoard(SquareBoard(2, 1));
  Frags[1].Vertices[0] = 60000;
  FragsTypes[0].AnchorXVertex = 200;
  EXPECT_EQ(FirstVertex(1).X, 0);
  EXPECT_EQ(FragAnchor(0).X, 0);
  EXPECT_EQ(FirstVertex(7).X, 0);
  Frags[0].FragType = 9;
  EXPECT_EQ(FragAnchor(0).Y, 0);
}

} // namespace
