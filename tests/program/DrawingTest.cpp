// What the board layer and the frame show: lights, red lights, birth previews, the cursor.
#include "GameHarness.h"

#include "game/BoardDrawing.h"
#include "game/Options.h"
#include "game/State.h"

namespace {

class Drawing : public GameHarness {
protected:
  // The frame point of a cell's anchor plus (Dx, Dy).
  TPoint AtCell(int32_t Cell, int32_t Dx, int32_t Dy) const {
    TBoardPoint A = FragAnchor(Cell);
    return {A.X + BoardOrigin.X + Dx, A.Y + BoardOrigin.Y + Dy};
  }
  uint32_t Shown(TPoint P) {
    DrawBoard();
    Pass();
    return FramePixel(P.X, P.Y);
  }
  void EmptyBoard() {
    ResetPlayState();
    NextBornFrag.assign(3, -1);
    NextBornFish.assign(3, 1);
  }
};

TEST_F(Drawing, LightsAlwaysShowRedLightsOnlyOnTheHoveredLinkWithTheOptionOn) {
  Start();
  Pass();
  EmptyBoard();
  Level.Lights = {{5, 1, 7, 0}, {6, 2, 7, 1}};
  EXPECT_EQ(Shown(AtCell(5, 1, 1)), skin::Light);
  HoveredLink = 3;
  EXPECT_EQ(Shown(AtCell(6, 1, 1)), skin::UnderFrag);
  HoveredLink = 7;
  EXPECT_EQ(Shown(AtCell(6, 1, 1)), skin::RedLight);
  ShowRedLight = false;
  EXPECT_EQ(Shown(AtCell(6, 1, 1)), skin::UnderFrag);
  EXPECT_EQ(Shown(AtCell(5, 1, 1)), skin::Light);
}

TEST_F(Drawing, BirthPreviewsShowForPlannedCellsOnlyAndOnlyWithTheOption) {
  Start();
  Pass();
  EmptyBoard();
  NextBornFrag = {2, -1, 9};
  const uint32_t Under = Shown(AtCell(2, 12, 12));
  EXPECT_NE(Under, skin::UnderFrag);  // the small picture at half opacity
  EXPECT_EQ(Shown(AtCell(9, 12, 12)), Under);
  EXPECT_EQ(Shown(AtCell(2, 9, 9)), skin::UnderFrag);  // it starts 10 pixels in
  ShowNextPiecies = false;
  EXPECT_EQ(Shown(AtCell(2, 12, 12)), skin::UnderFrag);
}

TEST_F(Drawing, TheSoftwareCursorShowsInFullScreenOnly) {
  Start("[Options]\nFullScreenMode=1\n");
  Pass();
  MoveTo({700, 500});
  Pass();
  EXPECT_EQ(FramePixel(701, 501), skin::Cursor);
  // Cut at the frame's right and bottom edges.
  MoveTo({797, 598});
  Pass();
  EXPECT_EQ(FramePixel(799, 599), skin::Cursor);
}

TEST_F(Drawing, NoSoftwareCursorInWindowMode) {
  Start();
  Pass();
  MoveTo({280, 180});
  Pass();
  EXPECT_NE(FramePixel(281, 181), skin::Cursor);
}

} // namespace
