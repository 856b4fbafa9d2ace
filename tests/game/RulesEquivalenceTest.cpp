/* The indexed rules against the plain ones they replaced: random boards of both shapes and odd ones,
   random presses, turns, undos and new games, the whole state compared after every step.
   MORVA_RULES_COMPARE_SECONDS sets how long it runs (3 seconds unless told). */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "GameFixture.h"
#include "ReferenceRules.h"
#include "game/BoardIndex.h"
#include "game/Links.h"
#include "game/Moves.h"
#include "support/Random.h"
#include "support/SFunctions.h"

// Field by field, for the comparison of whole lists (found by argument lookup, so outside the test's namespace).
static bool operator==(const TLight& A, const TLight& B) {
  return A.Frag == B.Frag && A.Port == B.Port && A.Link == B.Link && A.Mismatch == B.Mismatch;
}
static bool operator==(const TFishka& A, const TFishka& B) {
  return A.FishkaType == B.FishkaType && A.X == B.X && A.Y == B.Y && A.Link == B.Link && A.State == B.State;
}

namespace {

// Everything the rules read or write, and what they asked of the effects and windows.
struct TWorld {
  TFishkas Pieces;
  TLevel Lvl;
  int32_t Held = -1;
  TTakenFrom Taken;
  TIntegers BornFrag, BornFish, Closed;
  int32_t Score = 0, UndoScore = 0, StageScore = 0, Highest = 0;
  bool Undo = false, ButtonDown = false;
  uint32_t Seed = 0;
  TPoint Mouse;
  std::vector<std::string> Captions, Effects, Windows;

  static TWorld Take() {
    TWorld W{Fishkas,   Level,      HeldFishka, TakenFrom,  NextBornFrag,  NextBornFish, ClosedFrags,
             ::Score,   ::UndoScore, ::StageScore, HighestScore, UndoAvailable, MouseButtonDown, RandSeed,
             MousePos, {},          StartedEffects(), Calls.Windows};
    for (const TGButton& B : Interface.Buttons) W.Captions.push_back(B.Caption);
    return W;
  }
  void Restore() const {
    Fishkas = Pieces;
    Level = Lvl;
    HeldFishka = Held;
    TakenFrom = Taken;
    NextBornFrag = BornFrag;
    NextBornFish = BornFish;
    ClosedFrags = Closed;
    ::Score = Score;
    ::UndoScore = UndoScore;
    ::StageScore = StageScore;
    HighestScore = Highest;
    UndoAvailable = Undo;
    MouseButtonDown = ButtonDown;
    RandSeed = Seed;
    MousePos = Mouse;
    for (size_t I = 0; I < Interface.Buttons.size() && I < Captions.size(); ++I) Interface.Buttons[I].Caption = Captions[I];
  }
};

#define SAME(Field)                                          \
  if (!(A.Field == B.Field)) {                               \
    Out << #Field " differs; ";                              \
  }

std::string Differences(const TWorld& A, const TWorld& B) {
  std::ostringstream Out;
  SAME(Pieces) SAME(Held) SAME(Taken.X) SAME(Taken.Y) SAME(Taken.FishkaType) SAME(BornFrag) SAME(BornFish)
  SAME(Closed) SAME(Score) SAME(UndoScore) SAME(StageScore) SAME(Highest) SAME(Undo) SAME(Seed) SAME(Captions)
  SAME(Effects) SAME(Windows) SAME(Lvl.OccupiedFrags) SAME(Lvl.OccupiedTypes) SAME(Lvl.OccupiedLinks)
  SAME(Lvl.Lights) SAME(Lvl.FProb) SAME(Lvl.FScore) SAME(Lvl.UndoFrags) SAME(Lvl.UndoTypes) SAME(Lvl.UndoLinks)
  SAME(Lvl.UndoNextBornFrag) SAME(Lvl.UndoNextBornFish) SAME(Lvl.UndoFishkas) SAME(Lvl.StageFrags)
  SAME(Lvl.StageTypes) SAME(Lvl.StageLinks) SAME(Lvl.StageNextBornFrag) SAME(Lvl.StageNextBornFish)
  SAME(Lvl.StageFishkas) SAME(Lvl.LinkSizes) SAME(Lvl.LinkColors)
  return Out.str();
}

// Ports written as type names: single digits and, on odd boards, numbers of two digits.
std::string TypeName(std::mt19937& R, int32_t MaxPort) {
  std::string N;
  const int32_t Count = std::uniform_int_distribution<int32_t>(0, 3)(R);
  for (int32_t K = 0; K < Count; ++K) N += std::to_string(std::uniform_int_distribution<int32_t>(1, MaxPort)(R));
  return N.empty() ? "0" : N;
}

/* Square or hexagonal, and on odd boards: records in shuffled order, doubled, turned round, joining a
   cell to itself or naming cells off the board; cells without records; cells whose first vertex is
   missing (read at (0, 0)) or shared with another cell; ports beyond nine. */
TBoardSpec RandomBoard(std::mt19937& R, int32_t Cells) {
  auto Pick = [&R](int32_t Lo, int32_t Hi) { return std::uniform_int_distribution<int32_t>(Lo, Hi)(R); };
  const bool Hex = Pick(0, 1) == 1;
  const int32_t W = std::max(1, Pick(1, static_cast<int32_t>(std::sqrt(Cells)) + 2));
  const int32_t H = std::max(1, Cells / W);
  TBoardSpec B = Hex ? HexBoard(W, H) : SquareBoard(W, H);
  if (Pick(0, 2) != 0) return B;
  const int32_t N = static_cast<int32_t>(B.Frags.size());
  for (int32_t K = Pick(0, 4); K > 0; --K) {  // cells with no records, away from the board or over it
    TFrag F = B.Frags[Pick(0, N - 1)];
    if (Pick(0, 1)) F.Vertices[0] = static_cast<uint16_t>(B.Points.size() + 50);
    B.Frags.push_back(F);
  }
  const int32_t Total = static_cast<int32_t>(B.Frags.size());
  const size_t Records = B.Connects.size();
  for (size_t K = 0; K < Records / 4 + 1; ++K) {
    TConnect C = B.Connects.empty() ? TConnect{0, 2, 0, 4} : B.Connects[Pick(0, int32_t(Records) - 1)];
    switch (Pick(0, 4)) {
      case 0: std::swap(C.Frag1, C.Frag2); std::swap(C.Port1, C.Port2); break;
      case 1: C.Frag2 = C.Frag1; break;
      case 2: C.Frag2 = static_cast<int16_t>(Pick(0, 1) ? Total + Pick(0, 9) : -Pick(1, 9)); break;
      case 3: C.Port1 = static_cast<uint8_t>(Pick(10, 13)); C.Port2 = static_cast<uint8_t>(Pick(10, 13)); break;
      default: break;  // a second record between the same cells
    }
    B.Connects.push_back(C);
  }
  std::shuffle(B.Connects.begin(), B.Connects.end(), R);
  B.Types.clear();
  B.Types.push_back({"0", "0", "_a", 0, 0});
  for (int32_t T = Pick(2, 12); T > 0; --T) {
    std::string Name = TypeName(R, 13);
    B.Types.push_back({Name, "", "_a", Pick(0, 3), Pick(0, 9)});
  }
  for (size_t T = 0; T < B.Types.size(); ++T)  // turning cycles, some broken
    B.Types[T].NextName = Pick(0, 5) ? B.Types[(T + 1) % B.Types.size()].Name : "none";
  if (Pick(0, 1)) B.ExtraLines = {"<Int more=\"2\" bonus=\"10\" effect=\"B10\" />", "<Int more=\"4\" bonus=\"50\" effect=\"B50\" />"};
  return B;
}

enum class TStep { Left, Right, Wheel, Undo, NewGame };

class RulesEquivalenceTest : public GameTest {
protected:
  // Runs the step with the indexed rules, then from the same start with the plain ones; the indexed result stays.
  void Compare(TStep Step, const std::string& Where) {
    ClearCalls();
    const TWorld Start = TWorld::Take();
    Run(Step, false);
    const TWorld Indexed = TWorld::Take();
    ExpectSlotsInStep(Where);
    Start.Restore();
    ClearCalls();
    Run(Step, true);
    const TWorld Plain = TWorld::Take();
    const std::string D = Differences(Indexed, Plain);
    ASSERT_EQ(D, "") << Where;
    // The indexes were kept in step with the indexed run, whose lists come back unchanged.
    Indexed.Restore();
    ++Steps;
  }

  static void Run(TStep Step, bool Plain) {
    switch (Step) {
      case TStep::Left:
      case TStep::Right: {
        const auto Button = Step == TStep::Left ? app::TMouseButton::mbLeft : app::TMouseButton::mbRight;
        if (Plain)
          ref::FormMouseDown(Button);
        else
          Press(Button);
        break;
      }
      case TStep::Wheel: Wheel(120); break;
      case TStep::Undo: Plain ? ref::UndoMove() : UndoMove(); break;
      case TStep::NewGame: Plain ? ref::NewGame() : NewGame(); break;
    }
  }

  void ExpectSlotsInStep(const std::string& Where) {
    for (int32_t C = -12; C < static_cast<int32_t>(Frags.size()) + 12; ++C)
      ASSERT_EQ(SlotOf(C), IndexOfInteger(Level.OccupiedFrags, C)) << Where << " cell " << C;
  }

  // One board: a new game, then random presses over random cells or points.
  void PlayBoard(uint32_t Seed, int32_t Cells, int32_t Moves, bool HalfFull = false) {
    std::mt19937 R(Seed);
    auto Pick = [&R](int32_t Lo, int32_t Hi) { return std::uniform_int_distribution<int32_t>(Lo, Hi)(R); };
    ResetPlayState();
    LoadBoard(RandomBoard(R, Cells));
    GameMode = Pick(0, 1) ? "advanced" : "normal";
    BornFishNum = Pick(0, 3) ? 3 : 5;
    RandSeed = Seed;
    NextBornFrag.assign(BornFishNum, -1);
    NextBornFish.assign(BornFishNum, 1);
    const std::string Board = "seed " + std::to_string(Seed) + " (" + std::to_string(Frags.size()) + " cells, " +
                              std::to_string(Connects.size()) + " records)";
    Compare(TStep::NewGame, Board + " new game");
    if (HalfFull) {  // one birth of half the board by the indexed rules, the start of the moves compared
      const int32_t Slots = BornFishNum;
      BornFishNum = static_cast<int32_t>(Frags.size()) / 2;
      NextBornFrag.assign(BornFishNum, -1);
      NextBornFish.clear();
      for (int32_t K = 0; K < BornFishNum; ++K) NextBornFish.push_back(Pick(1, static_cast<int32_t>(CompFishkaTypes.size()) - 1));
      BornFishkas();
      BornFishNum = Slots;
      NextBornFrag.resize(Slots);
      NextBornFish.resize(Slots);
      ComputeLights();
    }
    for (int32_t M = 0; M < Moves && !HasFatalFailure(); ++M) {
      const int32_t Kind = Pick(0, 99);
      if (Pick(0, 3) == 0)
        MousePos = {Pick(0, 799), Pick(0, 599)};
      else
        MouseOver(Pick(0, static_cast<int32_t>(Frags.size()) - 1));
      const TStep Step = Kind < 70   ? TStep::Left
                         : Kind < 88 ? TStep::Right
                         : Kind < 93 ? TStep::Wheel
                         : Kind < 98 ? TStep::Undo
                                     : TStep::NewGame;
      Compare(Step, Board + " move " + std::to_string(M));
      // A full board's game over leaves the rules waiting for a new game.
      if (Calls.Windows.size() && Calls.Windows.back() == "GameOverWindow") Compare(TStep::NewGame, Board + " after game over");
    }
  }

  int64_t Steps = 0;
};

double Budget() {
  const char* S = std::getenv("MORVA_RULES_COMPARE_SECONDS");
  return S ? std::atof(S) : 3.0;
}

TEST_F(RulesEquivalenceTest, IndexedRulesMatchThePlainOnesOnRandomBoardsAndMoves) {
  const auto Start = std::chrono::steady_clock::now();
  const double Seconds = Budget();
  auto Elapsed = [Start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(); };
  uint32_t Seed = 1;
  // A board of 10,000 cells first, then small and middling boards until the time is spent.
  PlayBoard(Seed++, 10000, Seconds > 60 ? 40 : 2, Seconds > 60);
  while (!HasFatalFailure() && Elapsed() < Seconds) {
    const int32_t Cells = Seed % 50 == 0 ? 2500 : Seed % 7 == 0 ? 400 : static_cast<int32_t>(Seed % 120) + 1;
    PlayBoard(Seed, Cells, Seed % 50 == 0 ? 30 : 150);
    ++Seed;
  }
  RecordProperty("boards", static_cast<int>(Seed - 1));
  RecordProperty("steps", static_cast<int>(Steps));
  std::printf("%u boards, %lld steps compared in %.0f s\n", Seed - 1, static_cast<long long>(Steps), Elapsed());
}

} // namespace
