// The turn of the game: take, put, turn, births, scoring, undo and a new game.
#include "game/Moves.h"

#include <algorithm>
#include <string>

#include "game/BoardDrawing.h"
#include "game/BoardIndex.h"
#include "game/Demo.h"
#include "game/EffectsScript.h"
#include "game/HighScores.h"
#include "game/Links.h"
#include "game/State.h"
#include "engine/SurfEngine.h"
#include "game/WindowStack.h"
#include "support/Random.h"

namespace {

// Runs the turn on the shared board state: a press or wheel step takes, turns or puts a piece, and
// a put ends in either a scored link or a round of births. The occupancy lists (OccupiedFrags,
// OccupiedTypes, OccupiedLinks) and the records in Fishkas describe the same board, so attaching,
// detaching and deleting have to keep them in step. ClosedFrags carries the cells of a closed link
// from IsLinkClosed to the scoring, and is cleared around each check. HeldFishka is an index into
// Fishkas, or -1 when no piece is held.
bool ValidFishka(int32_t F) { return F >= 0 && F < static_cast<int32_t>(Fishkas.size()); }

TBoardPoint BoardPointOf(TPoint P) { return {Wrap16(P.X - BoardOrigin.X), Wrap16(P.Y - BoardOrigin.Y)}; }

// Half is asked for again on each call, so callers that turn a piece centre it after the turn, not
// before.
void CentreOn(int32_t F, TPoint P) {
  const TPoint Half = FishkaHalfSize(F);
  Fishkas[F].X = P.X - Half.X;
  Fishkas[F].Y = P.Y - Half.Y;
}

bool ValidCell(int32_t C) { return C >= 0 && C < static_cast<int32_t>(Frags.size()); }

// The indexes are checked before SlotOf reads them. The cells come out in ascending order, and a
// full board gives an empty list, which callers must test before drawing from it.
TIntegers FreeCells() {
  TIntegers Free;
  CheckIndexes();
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C)
    if (SlotOf(C) == -1) Free.push_back(C);
  return Free;
}

// Turns piece F one step, forwards or backwards, and starts the turn's effect.
void TurnFishka(int32_t F, bool Backwards) {
  if (Backwards) {
    Fishkas[F].FishkaType = static_cast<uint8_t>(RotateFishkaBack(F));
    StartEffect("RotateFishkaReverse", -1, -1);
  } else {
    Fishkas[F].FishkaType = static_cast<uint8_t>(NextFishkaType(Fishkas[F].FishkaType));
    StartEffect("RotateFishka", -1, -1);
  }
}

// Gives null when the interface has no element of that name. The pointer goes into
// Interface.Buttons, so use it at once rather than keep it.
TGButton* Element(const std::string& Name) {
  const int32_t I = Engine.IndexOfButton(Interface, Name);
  return I == -1 ? nullptr : &Interface.Buttons[I];
}

// The name dialog opens after the game-over window, and only for a score that enters the high
// scores.
void GameOver() {
  OpenWindow("GameOverWindow", -1);
  StartEffect("GameOver", -1, -1);
  MousePos = {0, 0};
  if (ScoreEntersHighScores()) OpenNameDialog();
}

} // namespace

int32_t NextFishkaType(int32_t FishkaType) {
  if (FishkaType < 0 || FishkaType >= static_cast<int32_t>(CompFishkaTypes.size())) return FishkaType;
  const int32_t Next = IndexOfFishkaType(CompFishkaTypes[FishkaType].NextName);
  // A NextName that names no type (or none a piece can hold) leaves the piece as it is.
  return Next < 0 || Next > 255 ? FishkaType : Next;
}

// Types link forwards only, so the step back is found by walking forwards to the type whose
// NextName is the starting name. With A to B to C to A, a start at A passes B and stops at C. A
// type that names itself is returned at once.
int32_t RotateFishkaBack(int32_t Fishka) {
  if (!ValidFishka(Fishka)) return 0;
  const int32_t Start = Fishkas[Fishka].FishkaType;
  if (Start >= static_cast<int32_t>(CompFishkaTypes.size())) return Start;
  const std::string& N = CompFishkaTypes[Start].Name;
  int32_t T = Start;
  // A chain that breaks or never comes back to the starting name leaves the piece as it is.
  for (size_t Steps = 0; CompFishkaTypes[T].NextName != N; ++Steps) {
    const int32_t Next = NextFishkaType(T);
    // Without the step limit, a chain that runs into a loop not containing the start would never
    // end.
    if (Next == T || Steps >= CompFishkaTypes.size()) return Start;
    T = Next;
  }
  return T;
}

// Scores per cell, not per piece: three closed cells of a type worth 5 add 15. It reads the types
// from the occupancy lists, so it must run before the pieces are removed. With ClosedFrags empty
// it adds nothing and just refreshes the captions, which is how NewGame uses it.
void AddClosedLinkScore() {
  for (int32_t C : ClosedFrags) {
    const int32_t I = OccupiedSlot(C);
    if (I == -1) continue;
    const int32_t T = Level.OccupiedTypes[I];
    if (T >= 0 && T < static_cast<int32_t>(Level.FScore.size())) Score += Level.FScore[T];
  }
  const std::string Caption = std::to_string(Score) + "~";
  if (TGButton* E = Element("ScoreNumber")) E->Caption = Caption;
  if (Score > HighestScore) {
    if (TGButton* E = Element("HighestNumber")) E->Caption = Caption;
    HighestScore = Score;
  }
}

void ScoreClosedLink(bool Recount) {
  const int32_t Closed = static_cast<int32_t>(ClosedFrags.size());
  // Searched from the last interval down, and the first match ends the search, so the list is
  // expected in ascending order of More. The test is strict: with More values of 5 and 10, a link
  // of 11 cells takes the second bonus, one of 10 cells the first, and one of 5 cells none.
  for (size_t K = Level.BonusIntervals.size(); K-- > 0;) {
    if (Level.BonusIntervals[K].More < Closed) {
      Score += Level.BonusIntervals[K].Bonus;
      StartEffect(Level.BonusIntervals[K].Effect, -1, -1);
      break;
    }
  }
  AddClosedLinkScore();
  for (int32_t C : ClosedFrags) {
    const TBoardPoint V = FirstVertex(C);
    // The piece is looked up afresh for each cell because DeleteFishka moves later indexes down. A
    // cell whose piece went with an earlier cell finds nothing and is skipped.
    const int32_t P = FishkaAtPoint(Wrap16(V.X + 10), Wrap16(V.Y + 10));
    if (P == -1) continue;
    StartEffect("ClosedLink", P, -1);
    // The cells are freed while the piece record still exists, since TakeFishka works from that
    // record.
    TakeFishka(P);
    DeleteFishka(P);
  }
  if (Recount) RecountLinks();
  StartEffect("ClosedLinkSound", -1, -1);
}

void BornFishkas() {
  // The smallest of the three counts keeps the loop inside both plan lists when the plan is
  // shorter than BornFishNum.
  const int32_t Slots =
      std::min({BornFishNum, static_cast<int32_t>(NextBornFrag.size()), static_cast<int32_t>(NextBornFish.size())});
  for (int32_t I = 0; I < Slots; ++I) {
    // Rebuilt for each slot, because the birth before it filled a cell and may have closed a link
    // and emptied others.
    const TIntegers Free = FreeCells();
    int32_t Cell = NextBornFrag[I];
    /* A slot that needs a random free cell on a full board ends the game, also when its planned
       cell was taken meanwhile or lies off the board. */
    const bool NeedsRandom = Cell == -1 || !ValidCell(Cell) || OccupiedSlot(Cell) != -1;
    if (NeedsRandom && Free.empty()) {
      GameOver();
      return;
    }
    if (Cell == -1) {
      Cell = Free[Random(static_cast<int32_t>(Free.size()))];
      NextBornFrag[I] = Cell;
    } else if (NeedsRandom) {
      Cell = Free[Random(static_cast<int32_t>(Free.size()))];
    }
    TFishka F;
    F.FishkaType = static_cast<uint8_t>(NextBornFish[I]);
    const TBoardPoint A = FragAnchor(Cell);
    F.X = A.X;
    F.Y = A.Y;
    F.State = fsOnBoard;
    Fishkas.push_back(F);
    AttachFishka(Cell, F.FishkaType);
    StartEffect("BornFishka", static_cast<int32_t>(Fishkas.size()) - 1, -1);
    ClosedFrags.clear();
    // A birth can close a link by itself. It is scored at once, without a recount of the links.
    if (IsLinkClosed(Cell, "")) ScoreClosedLink(false);
    ClosedFrags.clear();
  }

  // The next plan is drawn from the board as the births left it. Each chosen cell leaves Free, so
  // planned cells are distinct. With 5 slots and 2 free cells, two slots get cells and three get
  // -1, which the next births resolve to a random free cell.
  TIntegers Free = FreeCells();
  const size_t Count = static_cast<size_t>(std::max(BornFishNum, 0));
  NextBornFrag.resize(Count);
  NextBornFish.resize(Count);
  for (size_t I = 0; I < Count; ++I) {
    NextBornFish[I] = WeightedRandomIndex(Level.FProb);
    if (Free.empty()) {
      NextBornFrag[I] = -1;
    } else {
      const int32_t K = Random(static_cast<int32_t>(Free.size()));
      NextBornFrag[I] = Free[K];
      DeleteInteger(K, Free);
    }
  }
}

void TakeFishkaAtMouse() { TakeFishkaAt(MousePos); }

void TakeFishkaAt(TPoint At) {
  const TBoardPoint P = BoardPointOf(At);
  const int32_t H = FishkaAtPoint(P.X, P.Y);
  if (H == -1) return;
  if (Fishkas[H].State == fsFixed) {
    HeldFishka = -1;
    return;
  }
  HeldFishka = H;
  // Place and type are recorded before the piece moves or turns; PutHeldFishka rebuilds the board
  // before the take from them.
  TakenFrom = {Fishkas[H].X, Fishkas[H].Y, Fishkas[H].FishkaType};
  Fishkas[H].State = fsHeld;
  // Needs HeldFishka set and the piece still at its anchor, so it comes before CentreOn moves the
  // piece to the mouse.
  DetachHeldFishka();
  CentreOn(H, At);
  ComputeLights();
  StartEffect("TakeFishka", -1, -1);
  DrawBoard();
}

// Nothing changes until CanPutFishka has agreed, so a refused put leaves the piece held. After
// that the old board is rebuilt for the snapshot, taken apart again, and the piece is attached at
// its new cell.
TPutResult PutHeldFishka() {
  const int32_t H = HeldFishka;
  if (!ValidFishka(H)) return TPutResult::NotPut;
  TBoardPoint Anchor;
  int32_t Targets[16] = {};
  if (!CanPutFishka(H, Anchor, Targets)) return TPutResult::NotPut;

  // The undo snapshot is the board before the take: the piece goes back on its cell for the copy.
  const TIntegers Colors = Level.LinkColors;
  const uint8_t Type = Fishkas[H].FishkaType;
  Fishkas[H].X = TakenFrom.X;
  Fishkas[H].Y = TakenFrom.Y;
  Fishkas[H].FishkaType = static_cast<uint8_t>(TakenFrom.FishkaType);
  UndoScore = Score;
  const int32_t From = FragAtPoint({Wrap16(TakenFrom.X), Wrap16(TakenFrom.Y)});
  // A take from a cell the board cannot find again (a damaged board) is copied without it.
  if (From != -1) AttachFishka(From, Fishkas[H].FishkaType);
  Level.UndoFrags = Level.OccupiedFrags;
  Level.UndoTypes = Level.OccupiedTypes;
  Level.UndoLinks = Level.OccupiedLinks;
  // Set before Fishkas is copied, so that an undo brings the piece back lying on the board and not
  // as held.
  Fishkas[H].State = fsOnBoard;
  Level.UndoFishkas = Fishkas;
  // Undoes the temporary attach while the piece is still at its old anchor. Its current type,
  // which may have been turned since the take, is put back afterwards.
  if (From != -1) DetachHeldFishka();
  Fishkas[H].FishkaType = Type;
  Level.UndoNextBornFrag = NextBornFrag;
  Level.UndoNextBornFish = NextBornFish;
  UndoAvailable = true;
  // The temporary attach and detach may have changed link colours, so the colours from before them
  // are restored as far as both lists reach.
  for (size_t K = 0; K < Colors.size() && K < Level.LinkColors.size(); ++K) Level.LinkColors[K] = Colors[K];

  Fishkas[H].X = Anchor.X;
  Fishkas[H].Y = Anchor.Y;
  Fishkas[H].State = fsOnBoard;
  AttachFishka(Targets[0], Fishkas[H].FishkaType);
  ClosedFrags.clear();
  const bool Closed = IsLinkClosed(Targets[0], "");
  if (Closed)
    ScoreClosedLink(true);
  else
    BornFishkas();
  HeldFishka = -1;
  ClosedFrags.clear();
  // A closed link brings no births, but if it emptied the board new pieces are needed for play to
  // go on.
  if (Fishkas.empty()) BornFishkas();
  ComputeLights();
  StartEffect("PutFishka", -1, -1);
  // RecountLinks leaves out the held piece, so this recount follows the reset of HeldFishka and
  // takes in the piece just put.
  RecountLinks();
  DrawBoard();
  return Closed ? TPutResult::ClosedLink : TPutResult::NoClosure;
}

void TurnHeldFishka() { TurnHeldFishkaAt(MousePos); }

void TurnHeldFishkaAt(TPoint At) {
  const int32_t H = HeldFishka;
  if (!ValidFishka(H)) return;
  TurnFishka(H, ReverseRotation);
  CentreOn(H, At);
  DrawBoard();
}

void RotateFishkaInPlace() { RotateFishkaInPlaceAt(MousePos); }

void RotateFishkaInPlaceAt(TPoint At) {
  const TBoardPoint P = BoardPointOf(At);
  HeldFishka = FishkaAtPoint(P.X, P.Y);
  if (HeldFishka == -1) return;
  const int32_t H = HeldFishka;
  // The board is staged before the turn, since only afterwards is it known whether a link closes.
  // A turn that closes nothing leaves the earlier undo snapshot as it was.
  Level.StageFrags = Level.OccupiedFrags;
  Level.StageTypes = Level.OccupiedTypes;
  Level.StageLinks = Level.OccupiedLinks;
  StageScore = Score;
  Level.StageFishkas = Fishkas;
  Level.StageNextBornFrag = NextBornFrag;
  Level.StageNextBornFish = NextBornFish;
  DetachHeldFishka();
  TurnFishka(H, ReverseRotation);
  const int32_t C = FragAtPoint({Wrap16(Fishkas[H].X), Wrap16(Fishkas[H].Y)});
  // A piece whose cell cannot be found again (a damaged board) stays off the occupancy lists.
  if (C != -1) AttachFishka(C, Fishkas[H].FishkaType);
  ClosedFrags.clear();
  // An emptied board waits for an undo or a new game: births come only after a put.
  if (C != -1 && IsLinkClosed(C, "")) {
    Level.UndoFrags = Level.StageFrags;
    Level.UndoTypes = Level.StageTypes;
    Level.UndoLinks = Level.StageLinks;
    UndoScore = StageScore;
    Level.UndoFishkas = Level.StageFishkas;
    Level.UndoNextBornFrag = Level.StageNextBornFrag;
    Level.UndoNextBornFish = Level.StageNextBornFish;
    UndoAvailable = true;
    ScoreClosedLink(true);
  }
  ClosedFrags.clear();
  ComputeLights();
  RecountLinks();
  HeldFishka = -1;
  // Repeated now that HeldFishka is -1, because the recount before it passed over the turned
  // piece.
  RecountLinks();
  DrawBoard();
}

void PressInterfaceElements() {
  // The mouse point is brought into the coordinates of the current window: first the shift of
  // window mode, then the window's own corner.
  TPoint P = MousePos;
  if (FullScreenMode != 1) {
    P.X += ShiftInWindowMode.X;
    P.Y += ShiftInWindowMode.Y;
  }
  const int32_t W = Interface.CurrentWindow;
  if (W >= 0 && W < static_cast<int32_t>(Interface.Windows.size())) {
    P.X -= Interface.Windows[W].X;
    P.Y -= Interface.Windows[W].Y;
  }
  for (TGButton& B : Interface.Buttons) {
    if (B.Kind != TElementKind::Button && B.Kind != TElementKind::Bookmark) continue;
    if (B.State == StateHidden) continue;
    // Every visible button and tab is released first, so a press leaves no earlier one looking
    // pressed. While a piece is held none becomes pressed.
    B.State = StateNormal;
    if (B.Window == W && PointInRect(B.Rect, P) && HeldFishka == -1) B.State = StatePressed;
  }
}

// Interface elements react first; the board gets the press only when no window is open. The left
// button takes or puts, depending on whether a piece is held.
void FormMouseDown(app::TObject*, app::TMouseButton Button, app::TShiftState, int32_t, int32_t) {
  MouseButtonDown = true;
  if (DemoPlaying) StopDemo();
  PressInterfaceElements();
  if (Interface.CurrentWindow != NoWindow) return;
  if (Button == app::TMouseButton::mbLeft) {
    if (HeldFishka == -1)
      TakeFishkaAtMouse();
    else
      PutHeldFishka();
  } else if (Button == app::TMouseButton::mbRight) {
    if (HeldFishka != -1)
      TurnHeldFishka();
    else if (GameMode == "advanced")
      RotateFishkaInPlace();
  }
}

void FormMouseWheel(app::TObject*, app::TShiftState, int32_t WheelDelta, TPoint, bool&) {
  const int32_t H = HeldFishka;
  if (!ValidFishka(H)) return;
  TurnFishka(H, WheelDelta > 0);
  CentreOn(H, MousePos);
}

void UndoMove() {
  if (!UndoAvailable) return;
  Level.OccupiedFrags = Level.UndoFrags;
  Level.OccupiedTypes = Level.UndoTypes;
  Level.OccupiedLinks = Level.UndoLinks;
  // The occupancy lists were replaced as a whole, so their index is rebuilt before the lights and
  // links are computed.
  IndexOccupancy();
  // Copies just the slots both plans have, so the current plan keeps its length if the number of
  // births changed since the snapshot.
  for (size_t I = 0; I < NextBornFrag.size() && I < Level.UndoNextBornFrag.size(); ++I)
    NextBornFrag[I] = Level.UndoNextBornFrag[I];
  for (size_t I = 0; I < NextBornFish.size() && I < Level.UndoNextBornFish.size(); ++I)
    NextBornFish[I] = Level.UndoNextBornFish[I];
  Fishkas = Level.UndoFishkas;
  HeldFishka = -1;
  // The snapshot serves once; another undo needs a new put or a closing turn in place.
  UndoAvailable = false;
  ComputeLights();
  RecountLinks();
  Score = UndoScore;
  AddClosedLinkScore();
  DrawBoard();
}

void NewGame() {
  UndoAvailable = false;
  Fishkas.clear();
  Level.OccupiedFrags.clear();
  Level.OccupiedLinks.clear();
  Level.OccupiedTypes.clear();
  IndexOccupancy();
  Level.LinkSizes.clear();
  Level.LinkColors.clear();
  Score = 0;
  ClosedFrags.clear();
  AddClosedLinkScore();
  HeldFishka = -1;
  // One draw per birth slot, whatever length the plan was left with; slots it lacks are not made here.
  for (int32_t I = 0; I < BornFishNum; ++I) {
    // Cells may repeat among the draws. BornFishkas moves a slot whose cell is already taken to a
    // random free one.
    const int32_t Cell = Random(static_cast<int32_t>(Frags.size()));
    if (I < static_cast<int32_t>(NextBornFrag.size())) NextBornFrag[I] = Cell;
  }
  BornFishkas();
  ComputeLights();
  DrawBoard();
}
