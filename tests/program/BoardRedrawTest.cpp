// The board redraw after a change draws only what changed: the same pixels as a redraw of the whole board.
#include <random>
#include <vector>

#include "GameHarness.h"
#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/State.h"
#include "support/SFunctions.h"

namespace {

class BoardRedrawTest : public GameHarness {
protected:
  // The bytes of the board layer, row by row.
  static std::vector<uint8_t> BoardPixels() {
    const int32_t I = Engine.IndexOfSurface("BackgroundWithFishkas");
    EXPECT_GE(I, 0);
    if (I < 0) return {};
    ddraw::DDSURFACEDESC2 Desc;
    auto& S = *Engine.Surfaces[I].Surface;
    if (ddraw::Failed(S.Lock(nullptr, &Desc, ddraw::DDLOCK_WAIT, nullptr))) return {};
    const uint8_t* P = static_cast<const uint8_t*>(Desc.lpSurface);
    std::vector<uint8_t> Out(P, P + size_t(Desc.lPitch) * Desc.dwHeight);
    S.Unlock(nullptr);
    return Out;
  }
  static void SetCorner(uint8_t V) {
    const int32_t I = Engine.IndexOfSurface("BackgroundWithFishkas");
    ddraw::DDSURFACEDESC2 Desc;
    auto& S = *Engine.Surfaces[I].Surface;
    if (ddraw::Failed(S.Lock(nullptr, &Desc, ddraw::DDLOCK_WAIT, nullptr))) return;
    static_cast<uint8_t*>(Desc.lpSurface)[0] = V;
    S.Unlock(nullptr);
  }
};

TEST_F(BoardRedrawTest, RedrawingOnlyTheChangesGivesTheWholeRedrawsPixels) {
  // The window of the square skin holds a board of 6 x 4 cells.
  const struct {
    const char* Options;
    int32_t Width, Height;
  } Cases[] = {{"[Options]\nFullScreenMode=1\nBitsPerPixel=32\n", 12, 10},
               {"[Options]\nFullScreenMode=0\nBitsPerPixel=16\n", 6, 4}};
  for (const auto& C : Cases) {
    TearDown();
    SetUp();
    SkinWidth = C.Width;
    SkinHeight = C.Height;
    Start(C.Options);
    Pass(2);
    std::mt19937 R(7);
    int32_t Partial = 0, Steps = 0;
    for (int32_t Step = 0; Step < 150 && !HasFailure(); ++Step) {
      /* A mark in the layer's corner, where no piece or light lies: a redraw of changes leaves
         it, a whole redraw paints it over. */
      SetCorner(0x5A);
      // Takes a piece, then puts it on a free cell or turns it; now and then the mouse only moves.
      auto Pick = [&R](int32_t N) { return std::uniform_int_distribution<int32_t>(0, N - 1)(R); };
      TIntegers Cells;
      for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C)
        if ((TypeOn(C) != -1) == (HeldFishka == -1)) Cells.push_back(C);
      const TPoint At = CellCentre(Cells.empty() ? 0 : Cells[Pick(static_cast<int32_t>(Cells.size()))]);
      const int32_t Kind = Pick(10);
      if (Kind < 7)
        Click(app::TMouseButton::mbLeft, At);
      else if (Kind < 9)
        Click(app::TMouseButton::mbRight, At);
      else
        MoveTo(At);
      Pass();
      std::vector<uint8_t> Drawn = BoardPixels();
      if (Drawn.empty()) break;
      if (Drawn[0] == 0x5A) ++Partial;
      ForgetBoardDrawing();
      DrawBoard();
      const std::vector<uint8_t> Whole = BoardPixels();
      Drawn[0] = Whole[0];
      ASSERT_EQ(Drawn.size(), Whole.size());
      size_t First = 0;
      while (First < Drawn.size() && Drawn[First] == Whole[First]) ++First;
      ASSERT_EQ(First, Drawn.size()) << C.Options << " step " << Step << ": first differing byte " << First;
      ++Steps;
    }
    EXPECT_GT(Partial, Steps / 2) << C.Options << ": most redraws draw only changes";
  }
}

} // namespace
