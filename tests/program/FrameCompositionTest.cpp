// A frame that restores only what the last one drew over the board has the whole composition's pixels.
#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/Startup.h"
#include "game/State.h"

namespace {

namespace fs = std::filesystem;

class FrameComposition : public GameHarness {
protected:
  static ddraw::IDirectDrawSurface7& Frame() {
    return *Engine.Surfaces[Engine.IndexOfSurface("MemorySurface")].Surface;
  }
  // Read without a lock: a lock counts as a write and would make the next frame copy the whole board.
  static std::vector<uint8_t> Bytes() {
    ddraw::IDirectDrawSurface7& F = Frame();
    return {F.Bits(), F.Bits() + size_t(F.Pitch()) * F.Height()};
  }
  // First row where A and B differ, -1 when none.
  static int32_t RowDiffering(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B) {
    const ddraw::IDirectDrawSurface7& F = Frame();
    for (int32_t Y = 0; Y < F.Height(); ++Y) {
      const size_t At = size_t(Y) * F.Pitch(), Row = size_t(F.Width()) * (F.BitsPerPixel() / 8);
      if (!std::equal(A.begin() + At, A.begin() + At + Row, B.begin() + At)) return Y;
    }
    return -1;
  }
  // A with the Areas of B copied in.
  static std::vector<uint8_t> Patched(std::vector<uint8_t> A, const std::vector<uint8_t>& B,
                                      const std::vector<ddraw::RECT>& Areas) {
    const ddraw::IDirectDrawSurface7& F = Frame();
    const size_t Bytes = F.BitsPerPixel() / 8;
    for (const ddraw::RECT& R : Areas)
      for (int32_t Y = std::max(R.top, 0); Y < std::min(R.bottom, F.Height()); ++Y)
        for (int32_t X = std::max(R.left, 0); X < std::min(R.right, F.Width()); ++X)
          for (size_t K = 0, At = size_t(Y) * F.Pitch() + X * Bytes; K < Bytes; ++K) A[At + K] = B[At + K];
    return A;
  }
};

// Real input on the default skin in window mode: moves over the interface and the board, takes and
// puts (their effects), the buttons that open windows; after every pass the frame is composed again
// whole and compared byte for byte, and the areas the presenter was told to compare must hold every change.
TEST_F(FrameComposition, EveryFrameHasTheWholeCompositionsPixels) {
  fs::copy(fs::path(MORVA_GAME_DIR) / "boards", Dir.Path / "boards", fs::copy_options::recursive);
  Dir.Write("options.cfg", "[Options]\nFullScreenMode=0\n");
  Launch();
  ASSERT_TRUE(GameStarted);
  Pass(2);
  ASSERT_GE(Engine.IndexOfSurface("MemorySurface"), 0);
  std::vector<int32_t> Buttons;
  for (size_t I = 0; I < Interface.Buttons.size(); ++I) {
    const std::string& N = Interface.Buttons[I].Name;
    // Not the ones that end the game, leave the window, switch the display or open a browser.
    bool Skip = false;
    for (const char* Word : {"Quit", "Minimize", "ModeChange", "URL", "Help", "Exit"})
      Skip = Skip || N.find(Word) != std::string::npos;
    if (!Skip) Buttons.push_back(static_cast<int32_t>(I));
  }
  ASSERT_FALSE(Buttons.empty());
  std::mt19937 R(11);
  auto Pick = [&R](int32_t N) { return std::uniform_int_distribution<int32_t>(0, N - 1)(R); };
  std::vector<uint8_t> Last = Bytes();
  uint64_t LastGeneration = Frame().Generation;
  const int32_t Restores = FrameRestoreCount;
  int32_t Passes = 0, Banded = 0;
  for (int32_t Step = 0; Step < 600 && !HasFailure() && GameStarted; ++Step) {
    const int32_t W = Frame().Width(), H = Frame().Height();
    const int32_t Kind = Pick(12);
    if (Kind < 4) {
      MoveTo({Pick(W), Pick(H)});
    } else if (Kind < 6 && !Frags.empty()) {
      Click(app::TMouseButton::mbLeft, CellCentre(Pick(static_cast<int32_t>(Frags.size()))));
    } else if (Kind < 7 && !Frags.empty()) {
      Click(app::TMouseButton::mbRight, CellCentre(Pick(static_cast<int32_t>(Frags.size()))));
    } else if (Kind < 8) {
      const TRect& B = Interface.Buttons[Buttons[Pick(static_cast<int32_t>(Buttons.size()))]].Rect;
      Click(app::TMouseButton::mbLeft, {(B.Left + B.Right) / 2 - ShiftInWindowMode.X,
                                        (B.Top + B.Bottom) / 2 - ShiftInWindowMode.Y});
    }
    SetClock(Clock + 17);
    Pass();
    ++Passes;
    const std::vector<uint8_t> Drawn = Bytes();
    const ddraw::TFrameHistory History = Display->FrameHistory;
    if (History.Known && History.Since == LastGeneration) {
      ++Banded;
      EXPECT_EQ(RowDiffering(Drawn, Patched(Last, Drawn, History.Areas)), -1) << "step " << Step;
    }
    ForgetFrameComposition();
    DrawFrame();
    const std::vector<uint8_t> Whole = Bytes();
    ASSERT_EQ(Drawn.size(), Whole.size());
    EXPECT_EQ(RowDiffering(Drawn, Whole), -1) << "step " << Step << " kind " << Kind;
    Last = Whole;
    LastGeneration = Frame().Generation;
  }
  // Most passes took the cheap way (the whole compositions above do not count).
  EXPECT_GT(FrameRestoreCount - Restores, Passes * 8 / 10);
  EXPECT_GT(Banded, Passes * 8 / 10);
}

} // namespace
