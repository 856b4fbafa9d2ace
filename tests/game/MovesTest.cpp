// The turn: take, put, turns, births, scoring, game over, undo, new game, and a replayed game.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "GameFixture.h"
#include "game/Links.h"
#include "game/Moves.h"
#include "engine/SurfEngine.h"
#include "game/Skin.h"
#include "support/Random.h"

namespace {

/* The square board of 3 x 3 cells:
     0 1 2
     3 4 5
     6 7 8   ports: 1 top, 2 right, 3 bottom, 4 left */
class MovesTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadBoard(SquareBoard(3, 3));
  }
  int32_t T(const std::string& Name) { return IndexOfFishkaType(Name); }
  // Sets the coming births: the cells, and one type for each of them, so both lists have the same
  // length.
  void Plan(TIntegers Cells, const std::string& Type) {
    NextBornFrag = Cells;
    NextBornFish.assign(Cells.size(), T(Type));
  }
  // The same left press takes a piece when the hand is empty and puts it when one is held, so Take
  // and Put must alternate. Births and scoring happen inside the press of Put.
  void Take(int32_t Cell) {
    MouseOver(Cell);
    Press(app::TMouseButton::mbLeft);
    ASSERT_NE(HeldFishka, -1) << "nothing taken from " << Cell;
  }
  void Put(int32_t Cell) {
    MouseOver(Cell);
    Press(app::TMouseButton::mbLeft);
    ASSERT_EQ(HeldFishka, -1) << "not put on " << Cell;
  }
  // The list is kept in E so that begin and end belong to the same container.
  size_t CountEffects(const std::string& Name) const {
    return static_cast<size_t>([&] { const auto E = StartedEffects(); return std::count(E.begin(), E.end(), Name); }());
  }
  // A name that was not started gives the size of the list, which is past every real index, so a
  // "comes before" check fails if the first effect is absent.
  size_t IndexOfEffect(const std::string& Name) const {
    return static_cast<size_t>([&] { const auto E = StartedEffects(); return std::find(E.begin(), E.end(), Name) - E.begin(); }());
  }
};

// The snapshot shows the board before the take and the plan before the births used it up. The
// piece's open right port keeps the put from scoring, so the three planned pieces arrive in the
// same press.
TEST_F(MovesTest, PuttingAPieceBackOnItsCellBringsBirthsAndASnapshot) {
  Place(0, "2");
  Plan({6, 7, 8}, "1");
  Take(0);
  EXPECT_FALSE(ContainsInteger(0, Level.OccupiedFrags));
  EXPECT_EQ(Fishkas[0].State, fsHeld);
  EXPECT_EQ(Fishkas[0].X, MousePos.X);  // centred on the mouse (its image is not loaded here)
  Put(0);
  EXPECT_TRUE(UndoAvailable);
  EXPECT_EQ(Level.UndoFrags, TIntegers{0});
  EXPECT_EQ(Level.UndoNextBornFrag, (TIntegers{6, 7, 8}));
  for (int32_t C : {6, 7, 8}) EXPECT_EQ(TypeOn(C), "1") << C;
  EXPECT_EQ(TypeOn(0), "2");
  EXPECT_EQ(Fishkas.size(), 4u);
  // The number is the piece's index in Fishkas for births: the placed piece is 0, so the newborns
  // are 1, 2 and 3. Their effects start before the one of the put.
  EXPECT_EQ(StartedEffects(), (std::vector<std::string>{"TakeFishka(-1)", "BornFishka(1)", "BornFishka(2)",
                                                     "BornFishka(3)", "PutFishka(-1)"}));
  // The next plan: distinct free cells, types drawn by weight.
  ASSERT_EQ(NextBornFrag.size(), 3u);
  for (int32_t C : NextBornFrag) EXPECT_FALSE(ContainsInteger(C, Level.OccupiedFrags));
  EXPECT_NE(NextBornFrag[0], NextBornFrag[1]);
  EXPECT_NE(NextBornFrag[1], NextBornFrag[2]);
  EXPECT_NE(NextBornFrag[0], NextBornFrag[2]);
  for (int32_t F : NextBornFish) EXPECT_NE(F, 0);  // type 0 has no weight
  ExpectConsistent();
}

// The "4" put on 1 closes the pair with the "2" on 0. The piece on 6 remains, so the board is not
// empty and the births wait. The plan survives that turn: putting the piece on 7, where its top
// port faces free cell 4, brings the three pieces to 3, 4 and 5.
TEST_F(MovesTest, AClosingPutScoresWithoutBirthsAndTheNextPutBringsThem) {
  Place(0, "2");
  Place(8, "4");
  Place(6, "1");
  Plan({3, 4, 5}, "1");
  Take(8);
  Put(1);
  EXPECT_EQ(Score, 10);
  EXPECT_EQ(HighestScore, 10);
  EXPECT_TRUE(Level.OccupiedFrags == TIntegers{6});
  ASSERT_EQ(Fishkas.size(), 1u);
  // One effect for each removed piece, but one sound for the whole link.
  EXPECT_EQ(CountEffects("ClosedLink(gone)"), 2u);
  EXPECT_EQ(CountEffects("ClosedLinkSound(-1)"), 1u);
  EXPECT_EQ(CountEffects("BornFishka(1)"), 0u);
  EXPECT_LT(IndexOfEffect("ClosedLinkSound(-1)"), IndexOfEffect("PutFishka(-1)"));
  ExpectConsistent();
  Take(6);
  Put(7);
  EXPECT_EQ(Fishkas.size(), 4u);
  for (int32_t C : {3, 4, 5}) EXPECT_EQ(TypeOn(C), "1");
  ExpectConsistent();
}

// Here no third piece is left after the pair closes. Waiting for the next put would leave the
// player with nothing to take, so the planned births come in the same press.
TEST_F(MovesTest, APutThatClearsTheBoardBringsBirthsAtOnce) {
  Place(0, "2");
  Place(8, "4");
  Plan({3, 4, 5}, "1");
  Take(8);
  Put(1);
  EXPECT_EQ(Score, 10);
  EXPECT_EQ(Fishkas.size(), 3u);
  for (int32_t C : {3, 4, 5}) EXPECT_EQ(TypeOn(C), "1");
  ExpectConsistent();
}

// A rule applies when the link has more cells than its first number, so two cells earn nothing
// from a limit of 2. Of several rules that apply, the last in the list wins, not the largest: six
// cells earn 50 with the limits in the order 2, 5, but 10 in the order 5, 2.
TEST_F(MovesTest, AtMostOneBonusPerClosedLink) {
  struct Case {
    std::vector<TBonusInterval> Rules;
    int32_t Cells, Bonus;
    std::string Effect;
  } Cases[] = {
      {{{2, 10, "B10"}, {5, 50, "B50"}}, 6, 50, "B50(-1)"}, {{{2, 10, "B10"}, {5, 50, "B50"}}, 4, 10, "B10(-1)"},
      {{{2, 10, "B10"}, {5, 50, "B50"}}, 2, 0, ""},         {{{5, 50, "B50"}, {2, 10, "B10"}}, 6, 10, "B10(-1)"},
      {{{5, 50, "B50"}, {2, 10, "B10"}}, 3, 10, "B10(-1)"}, {{{5, 50, "B50"}, {2, 10, "B10"}}, 2, 0, ""},
  };
  for (const Case& C : Cases) {
    ResetPlayState();
    LoadInfoCard(*Pack);
    ClearCalls();
    // The rules go in after the card is loaded, so that scoring sees this case's list.
    Level.BonusIntervals = C.Rules;
    for (int32_t Cell = 0; Cell < C.Cells; ++Cell) {
      // Pieces without ports add no points of their own, so the score is the bonus alone. They do
      // not link either, so the closed list is filled by hand.
      Place(Cell, "0");
      ClosedFrags.push_back(Cell);
    }
    ScoreClosedLink(true);
    EXPECT_EQ(Score, C.Bonus) << C.Cells;
    EXPECT_TRUE(Fishkas.empty());
    EXPECT_TRUE(Level.OccupiedFrags.empty());
    if (!C.Effect.empty()) {
      ASSERT_FALSE(StartedEffects().empty());
      EXPECT_EQ(StartedEffects()[0], C.Effect);
    }
    // One effect for each cell, one sound, and the bonus effect if there is one: six cells with a
    // bonus give 6 + 1 + 1 = 8. The bonus comes first.
    EXPECT_EQ(StartedEffects().size(), static_cast<size_t>(C.Cells) + 1 + (C.Effect.empty() ? 0 : 1));
  }
}

// The put uses up planned cell 4. That birth is moved, not dropped or stacked on the held piece's
// new cell, so there are still three pieces of type "1".
TEST_F(MovesTest, ANewbornWhosePlannedCellWasTakenLandsOnAFreeCell) {
  Place(0, "2");
  Plan({4, 5, 6}, "1");
  Take(0);
  Put(4);
  EXPECT_EQ(TypeOn(4), "2");
  EXPECT_EQ(TypeOn(5), "1");
  EXPECT_EQ(TypeOn(6), "1");
  EXPECT_EQ(Fishkas.size(), 4u);
  EXPECT_EQ(std::count(Level.OccupiedTypes.begin(), Level.OccupiedTypes.end(), T("1")), 3);
  ExpectConsistent();
}

// Two cells are free and three births are due. The first two fill the board, the third finds no
// cell and ends the game. The two newborns stay, and no new plan is drawn: the list still holds
// its old values.
TEST_F(MovesTest, GameOverKeepsEarlierNewbornsAndDropsThePlan) {
  ResetPlayState();
  LoadBoard(SquareBoard(2, 2));
  Place(0, "1");
  Place(1, "1");
  Plan({2, 3, -1}, "1");
  BornFishkas();
  EXPECT_EQ(Fishkas.size(), 4u);
  EXPECT_EQ(Calls.Windows, std::vector<std::string>{"GameOverWindow"});  // score 0: no name dialog
  EXPECT_EQ(StartedEffects().back(), "GameOver(-1)");
  EXPECT_EQ(NextBornFrag, (TIntegers{2, 3, -1}));
  EXPECT_EQ(MousePos.X, 0);
  ExpectConsistent();
}

// The board is full before the first birth, so nothing is added. A score above 0 makes the name
// dialog follow the game over window, in that order.
TEST_F(MovesTest, GameOverWithAScoreOpensTheNameDialog) {
  for (int32_t C = 0; C < 9; ++C) Place(C, "1");
  Score = 7;
  // A planned cell that is taken on a full board ends the game as well.
  Plan({4, 5, 6}, "1");
  BornFishkas();
  EXPECT_EQ(Calls.Windows, (std::vector<std::string>{"GameOverWindow", "EnterNameDialog"}));
  EXPECT_EQ(Fishkas.size(), 9u);
}

// Undo goes back to before the take, not to the moment when the piece was in the hand: it lies on
// cell 0 again at its old position, the newborns are gone and the plan is back.
TEST_F(MovesTest, UndoTakesBackOneStep) {
  Place(0, "2");
  Plan({6, 7, 8}, "1");
  const TFishkas Before = Fishkas;
  Take(0);
  Put(3);
  ASSERT_EQ(Fishkas.size(), 4u);
  UndoMove();
  EXPECT_FALSE(UndoAvailable);
  EXPECT_EQ(Level.OccupiedFrags, TIntegers{0});
  ASSERT_EQ(Fishkas.size(), 1u);
  EXPECT_EQ(Fishkas[0].X, Before[0].X);
  EXPECT_EQ(Fishkas[0].State, fsOnBoard);
  EXPECT_EQ(NextBornFrag, (TIntegers{6, 7, 8}));
  EXPECT_EQ(Score, 0);
  ExpectConsistent();
  // With no snapshot left, a second undo must do nothing; an unchanged draw count shows that it
  // did not even redraw.
  const int Draws = Calls.Draws;
  UndoMove();
  EXPECT_EQ(Calls.Draws, Draws);
}

// The turn on 6 changes "1" into "2", whose right port faces the unmatched piece on 7, so no link
// closes. Such a turn takes no snapshot of its own, and the undo returns to the state before the
// put on 3.
TEST_F(MovesTest, UndoAfterAnOpenRotationInPlaceAlsoTakesBackThePut) {
  GameMode = "advanced";
  Place(0, "2");
  Plan({6, 7, 8}, "1");
  Take(0);
  Put(3);
  MouseOver(6);
  Press(app::TMouseButton::mbRight);
  EXPECT_EQ(TypeOn(6), "2");
  EXPECT_EQ(HeldFishka, -1);
  EXPECT_EQ(Fishkas.size(), 4u);  // no births
  EXPECT_EQ(CountEffects("RotateFishka(-1)"), 1u);
  ExpectConsistent();
  UndoMove();
  EXPECT_EQ(Level.OccupiedFrags, TIntegers{0});
  EXPECT_EQ(Fishkas.size(), 1u);
}

// Turning "3" into "4" makes the piece on 1 face the "2" on 0 and closes the pair. Unlike an open
// turn, this one has its own snapshot, so undo brings back both removed pieces, with the type from
// before the turn.
TEST_F(MovesTest, ARotationInPlaceThatClosesALinkScoresAndCanBeUndone) {
  GameMode = "advanced";
  Place(0, "2");
  Place(1, "3");
  Plan({6, 7, 8}, "1");
  ClearCalls();
  MouseOver(1);
  Press(app::TMouseButton::mbRight);
  EXPECT_EQ(Score, 10);
  EXPECT_TRUE(Fishkas.empty());  // the board stays empty: births follow puts only
  EXPECT_EQ(CountEffects("PutFishka(-1)"), 0u);
  EXPECT_EQ(CountEffects("ClosedLinkSound(-1)"), 1u);
  EXPECT_TRUE(UndoAvailable);
  UndoMove();
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(TypeOn(0), "2");
  EXPECT_EQ(TypeOn(1), "3");
  ExpectConsistent();
}

// A forward turn adds 1 to each port and wraps 4 to 1; a backward turn does the opposite. So "23"
// becomes "34", two reversed presses lead through "23" to "12", and one notch back gives "14", as
// port 1 wraps to 4 and names list their digits in ascending order.
TEST_F(MovesTest, TurnsOfTheHeldPiece) {
  Place(4, "23");
  Take(4);
  const int32_t H = HeldFishka;
  Press(app::TMouseButton::mbRight);
  EXPECT_EQ(CompFishkaTypes[Fishkas[H].FishkaType].Name, "34");
  ReverseRotation = true;
  Press(app::TMouseButton::mbRight);
  Press(app::TMouseButton::mbRight);
  EXPECT_EQ(CompFishkaTypes[Fishkas[H].FishkaType].Name, "12");
  ReverseRotation = false;
  Wheel(120);  // away from the user: backwards without Shift
  EXPECT_EQ(CompFishkaTypes[Fishkas[H].FishkaType].Name, "14");
  Wheel(-120);
  EXPECT_EQ(CompFishkaTypes[Fishkas[H].FishkaType].Name, "12");
  EXPECT_EQ(StartedEffects(), (std::vector<std::string>{"TakeFishka(-1)", "RotateFishka(-1)", "RotateFishkaReverse(-1)",
                                                     "RotateFishkaReverse(-1)", "RotateFishkaReverse(-1)",
                                                     "RotateFishka(-1)"}));
}

TEST_F(MovesTest, FixedPiecesCannotBeTaken) {
  Place(4, "23");
  Fishkas[0].State = fsFixed;
  MouseOver(4);
  Press(app::TMouseButton::mbLeft);
  EXPECT_EQ(HeldFishka, -1);
  EXPECT_EQ(TypeOn(4), "23");
  EXPECT_TRUE(StartedEffects().empty());
}

// The hand is empty here. In this mode a right press turns a held piece, but not one lying on the
// board.
TEST_F(MovesTest, ANormalGameIgnoresRightPressesOnTheBoard) {
  Place(4, "23");
  MouseOver(4);
  Press(app::TMouseButton::mbRight);
  Press(app::TMouseButton::mbMiddle);
  EXPECT_EQ(TypeOn(4), "23");
  EXPECT_TRUE(StartedEffects().empty());
}

// Type "1" leads to a type that does not exist, so it stays. "2" leads into the cycle 3-4 but
// nothing leads back to it, so a backward turn leaves it alone; a search that waits for the start
// to return must stop by itself. Both "2" and "4" lead to "3", and the backward turn of "3" must
// pick "4", the one inside the cycle.
TEST_F(GameTest, BrokenChainsOfTurnsLeaveThePieceAsItIs) {
  TBoardSpec B = SquareBoard(2, 2);
  B.Types = {{"0", "0", ""}, {"1", "9", ""}, {"2", "3", ""}, {"3", "4", ""}, {"4", "3", ""}};
  LoadBoard(B);
  struct Case {
    std::string Type, Forward, Backward;
  } Cases[] = {{"0", "0", "0"}, {"1", "1", "1"}, {"2", "3", "2"}, {"3", "4", "4"}};
  for (const Case& C : Cases) {
    // A taken piece stays in Fishkas, so the list is emptied to give the new piece index 0. The
    // TakeFishka at the end of the loop frees the cell for the next case.
    Fishkas.clear();
    Place(0, C.Type);
    EXPECT_EQ(CompFishkaTypes[NextFishkaType(Fishkas.back().FishkaType)].Name, C.Forward) << C.Type;
    EXPECT_EQ(CompFishkaTypes[RotateFishkaBack(0)].Name, C.Backward) << C.Type;
    TakeFishka(0);
  }
}

// Score, undo flag and board are filled beforehand so that their reset can be seen. The planned
// types are kept, which is why all three newborns are "24" although the plan named the same cell
// three times.
TEST_F(MovesTest, ANewGameClearsTheBoardAndBringsOneBirth) {
  ResetPlayState();
  LoadBoard(SquareBoard(4, 4));  // three straights cannot close a row of four
  Place(0, "2");
  Score = 40;
  UndoAvailable = true;
  Plan({0, 0, 0}, "24");
  NewGame();
  EXPECT_EQ(Score, 0);
  EXPECT_FALSE(UndoAvailable);
  EXPECT_EQ(Fishkas.size(), 3u);
  EXPECT_EQ(std::count(Level.OccupiedTypes.begin(), Level.OccupiedTypes.end(), T("24")), 3);
  ExpectConsistent();
}

TEST_F(MovesTest, ANewGameDrawsOneCellPerBirthSlot) {
  // A plan left longer than the births (a mode switch cancelled) must not shift the random sequence.
  ResetPlayState();
  LoadBoard(SquareBoard(4, 4));
  auto Run = [this](size_t PlanSlots) {
    ResetPlayState();
    LoadInfoCard(*Pack);
    ClearCalls();
    // The seed is set after the reset and the load, so draws made there could not shift the runs
    // against each other.
    RandSeed = 777;
    Plan(TIntegers(PlanSlots, 0), "24");
    NewGame();
    std::ostringstream S;
    for (const TFishka& F : Fishkas) S << F.X << ',' << F.Y << ' ';
    // The seed is part of the result, so one draw too many shows even if the pieces land on the
    // same cells.
    S << "| " << RandSeed;
    for (int32_t C : NextBornFrag) S << ' ' << C;
    return S.str();
  };
  const std::string Three = Run(3);
  EXPECT_EQ(Run(5), Three);
  EXPECT_EQ(Fishkas.size(), 3u);
}

// The newborn with index 0 proves that the old piece was cleared first. The press still counts as
// a press: the button is recorded as down.
TEST_F(MovesTest, APressDuringTheDemonstrationStartsANewGameFirst) {
  Place(0, "2");
  Plan({4, 4, 4}, "1");
  DemoPlaying = true;
  MouseOver(0);
  Press(app::TMouseButton::mbLeft);
  EXPECT_FALSE(DemoPlaying);
  EXPECT_TRUE(MouseButtonDown);
  EXPECT_EQ(CountEffects("BornFishka(0)"), 1u);  // the new game's first newborn
}

TGButton MakeElement(const std::string& Name, TElementKind Kind, int32_t Window, TRect Rect) {
  TGButton B;
  B.Name = Name;
  B.Kind = Kind;
  B.Window = Window;
  B.Rect = Rect;
  B.State = StateNormal;
  return B;
}

// A press marks visible buttons and bookmarks of the open window under the mouse, with the edges
// of the rectangle included. Check boxes and elements of other windows keep their state, and a
// button that was pressed before but is not hit now goes back to normal.
TEST_F(MovesTest, APressLooksPressedOnButtonsOfTheOpenWindowOnly) {
  FullScreenMode = 0;
  ShiftInWindowMode = {100, 50};
  Interface.Windows.push_back({"W", "", 200, 100, 0, 0});
  Interface.CurrentWindow = 0;
  Interface.Buttons = {MakeElement("Hit", TElementKind::Button, 0, {0, 0, 10, 10}),
                       MakeElement("Tab", TElementKind::Bookmark, 0, {0, 0, 10, 10}),
                       MakeElement("Other", TElementKind::Button, -1, {0, 0, 10, 10}),
                       MakeElement("Box", TElementKind::CheckBox, 0, {0, 0, 10, 10}),
                       MakeElement("Hidden", TElementKind::Button, 0, {0, 0, 10, 10}),
                       MakeElement("Miss", TElementKind::Button, 0, {11, 11, 20, 20})};
  Interface.Buttons[3].State = StateOver;
  Interface.Buttons[4].State = StateHidden;
  Interface.Buttons[5].State = StatePressed;
  Place(0, "2");
  // Rectangles count from the window's corner at (200, 100), and the shift is added to the mouse:
  // 110 + 100 - 200 = 10 and 60 + 50 - 100 = 10.
  MousePos = {110, 60};  // interface point (10, 10): on the edge of the first two
  Press(app::TMouseButton::mbLeft);
  const TIntegers Expected{StatePressed, StatePressed, StateNormal, StateOver, StateHidden, StateNormal};
  for (size_t I = 0; I < Expected.size(); ++I) EXPECT_EQ(Interface.Buttons[I].State, Expected[I]) << I;
  EXPECT_EQ(HeldFishka, -1);  // an open window keeps the press off the board
  FullScreenMode = 1;         // in full screen the shift does not apply: (-90, -40) hits nothing
  Press(app::TMouseButton::mbLeft);
  EXPECT_EQ(Interface.Buttons[0].State, StateNormal);
}

// The record caption is written when the record is beaten: 10 does not pass 12, so it stays empty.
// The closed list is not used up by scoring, so the second call adds another 10, and 20 does pass
// it.
TEST_F(MovesTest, ScoreCaptionsAndTheNameDialog) {
  Interface.Buttons = {MakeElement("ScoreNumber", TElementKind::TextBlock, -1, {}),
                       MakeElement("HighestNumber", TElementKind::TextBlock, -1, {}),
                       MakeElement("EnterNameDialogEdit", TElementKind::Edit, 0, {})};
  Interface.Buttons[2].CursorPos = 5;
  PlayerName = "Ann";
  HighestScore = 12;
  Place(0, "2");
  Place(1, "4");
  ClosedFrags = {0, 1};
  AddClosedLinkScore();
  EXPECT_EQ(Score, 10);
  EXPECT_EQ(Interface.Buttons[0].Caption, "10~");
  EXPECT_EQ(Interface.Buttons[1].Caption, "");
  EXPECT_EQ(HighestScore, 12);
  AddClosedLinkScore();
  EXPECT_EQ(Interface.Buttons[1].Caption, "20~");
  EXPECT_EQ(HighestScore, 20);
  // A full board with a score above 0 leads to the name dialog, which fills its edit field with
  // the player's name and moves the cursor from 5 to the start.
  for (int32_t C = 2; C < 9; ++C) Place(C, "1");
  Plan({-1, -1, -1}, "1");
  BornFishkas();
  EXPECT_EQ(Interface.Buttons[2].Caption, "Ann");
  EXPECT_EQ(Interface.Buttons[2].CursorPos, 0);
}

// The image is found by the type name and halved in whole numbers, so a width of 41 gives 20. An
// index without a piece gives 0, like a piece without an image.
TEST_F(MovesTest, HalfSizeComesFromThePieceImage) {
  TSurface S;
  S.Name = "23";
  S.Width = 41;
  S.Height = 30;
  Engine.AddSurface(S);
  Place(4, "23");
  Place(5, "1");
  EXPECT_EQ(FishkaHalfSize(0).X, 20);
  EXPECT_EQ(FishkaHalfSize(0).Y, 15);
  EXPECT_EQ(FishkaHalfSize(1).X, 0);  // no image: a point
  EXPECT_EQ(FishkaHalfSize(7).X, 0);
  MouseOver(4);
  Press(app::TMouseButton::mbLeft);
  EXPECT_EQ(Fishkas[0].X, MousePos.X - 20);
  EXPECT_EQ(Fishkas[0].Y, MousePos.Y - 15);
}

// The state a replay must reproduce exactly.
std::string Fingerprint() {
  // The seed is included so that a differing number of random draws fails the comparison even when
  // both boards look the same.
  std::ostringstream S;
  for (const TFishka& F : Fishkas) S << int(F.FishkaType) << ':' << F.X << ',' << F.Y << ',' << F.State << ',' << F.Link << ' ';
  S << "| ";
  for (size_t I = 0; I < Level.OccupiedFrags.size(); ++I)
    S << Level.OccupiedFrags[I] << '/' << Level.OccupiedTypes[I] << '/' << Level.OccupiedLinks[I] << ' ';
  for (int32_t C : Level.LinkColors) S << C;
  S << "| " << Score << ' ' << RandSeed << ' ' << UndoAvailable;
  for (int32_t C : NextBornFrag) S << ' ' << C;
  return S.str();
}

class ReplayTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
  long CountOf(const std::string& Effect) const { return [&] { const auto E = StartedEffects(); return std::count(E.begin(), E.end(), Effect); }(); }
};

TEST_P(ReplayTest, ARecordedGameReplaysTheSameFromTheSameSeed) {
  TBoardSpec B = std::string(GetParam()) == "hex" ? HexBoard(5, 4) : SquareBoard(4, 4);
  B.ExtraLines = {"<Int more=\"2\" bonus=\"10\" effect=\"Bonus\">"};
  LoadBoard(B);
  GameMode = "advanced";
  BornFishNum = 5;
  // The moves depend on the step number alone, so the game's own random sequence is the sole
  // source of chance. Both runs must reset everything that affects it: the seed, the board and the
  // five planned births.
  auto Play = [this, &B]() {
    ClearCalls();
    RandSeed = 20240601;
    ResetPlayState();
    LoadInfoCard(*Pack);
    NextBornFish.assign(5, 1);
    NextBornFrag.assign(5, 0);
    NewGame();
    const int32_t Cells = B.Width * B.Height;
    for (int32_t I = 0; I < 400; ++I) {
      // The steps jump around the board, on 16 cells 0, 7, 14, 6 and so on, to mix takes, puts and
      // presses on free cells.
      const int32_t Cell = (I * 7 + I / 3) % Cells;
      MouseOver(Cell);
      if (I % 5 == 4) Wheel(I % 2 ? 120 : -120);
      Press(I % 3 == 2 ? app::TMouseButton::mbRight : app::TMouseButton::mbLeft);
      if (I % 17 == 16) UndoMove();
      // A recorded window means that the game has ended. A new one starts so that the remaining
      // steps still play; its state depends on the seed reached so far, which the comparison
      // covers too.
      if (!Calls.Windows.empty()) {
        Calls.Windows.clear();
        NewGame();
      }
    }
    ExpectConsistent();
    return Fingerprint();
  };
  const std::string First = Play();
  EXPECT_EQ(Play(), First);
  // Play clears the recorded calls at its start, so these counts cover the second run alone.
  EXPECT_GT(StartedEffects().size(), 100u);
  // The recording must reach puts, closed links and game overs to prove anything.
  EXPECT_GT(CountOf("PutFishka(-1)"), 20);
  EXPECT_GT(CountOf("ClosedLinkSound(-1)"), 5);
  EXPECT_GE(CountOf("GameOver(-1)"), 1);
}

INSTANTIATE_TEST_SUITE_P(Boards, ReplayTest, ::testing::Values("square", "hex"));

} // namespace

namespace {

// No birth can find a cell, so the first one must end the game instead of searching on. With a
// score of 0 the name dialog does not follow.
TEST_F(GameTest, ANewGameOnABoardWithoutCellsEndsAtOnce) {
  TBoardSpec B = SquareBoard(1, 1);
  B.Frags.clear();
  LoadBoard(B);
  NextBornFrag.assign(3, 0);
  NextBornFish.assign(3, 1);
  NewGame();
  EXPECT_TRUE(Fishkas.empty());
  EXPECT_EQ(Calls.Windows, std::vector<std::string>{"GameOverWindow"});
}

} // namespace
