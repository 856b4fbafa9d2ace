// The rules as they were before the board indexes: plain scans of the tables, kept to check the indexed rules against.
#include "ReferenceRules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/EffectsScript.h"
#include "game/HighScores.h"
#include "game/Links.h"
#include "game/Log.h"
#include "game/Moves.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "support/Random.h"
#include "support/SFunctions.h"

namespace ref {

// Returns the first cell in table order whose first vertex is less than 20 from the point, or -1;
// a distance of exactly 20 misses.
int32_t FragAtPoint(TBoardPoint P) {
  for (size_t C = 0; C < Frags.size(); ++C) {
    const TBoardPoint V = FirstVertex(static_cast<int32_t>(C));
    // Skips cells whose vertex lies 40 or more above the point: with a vertex at Y 10, a point at
    // Y 50 is skipped and one at 49 goes on to the distance test.
    if (int32_t(V.Y) + 40 <= P.Y) continue;
    if (PointDistance(P, V) < 20) return static_cast<int32_t>(C);
  }
  return -1;
}

// Keeps the count within the 16 entries of the Targets array: -3 gives 0 and 20 gives 16.
static int32_t PartCountOf(const TComplexFishkaType& T) {
  return T.PartCount < 0 ? 0 : (T.PartCount > 16 ? 16 : T.PartCount);
}

// NewAnchor and Targets may be partly filled when the answer is false, so callers may use them
// only after true.
bool CanPutFishka(int32_t Fishka, TBoardPoint& NewAnchor, int32_t (&Targets)[16]) {
  NewAnchor = {10000, 10000};
  if (Fishka < 0 || Fishka >= static_cast<int32_t>(Fishkas.size())) return false;
  const TFishka& F = Fishkas[Fishka];
  if (F.FishkaType >= CompFishkaTypes.size()) return false;
  const TComplexFishkaType& T = CompFishkaTypes[F.FishkaType];
  for (int32_t K = 0; K < PartCountOf(T); ++K) {
    const TBoardPoint A = FragAnchor(T.Parts[K].Frag);
    // A held piece is placed in window coordinates, so the board origin is taken off before cells
    // are searched.
    const TBoardPoint Probe{Wrap16(F.X + A.X - BoardOrigin.X), Wrap16(F.Y + A.Y - BoardOrigin.Y)};
    const int32_t C = ref::FragAtPoint(Probe);
    // The piece must already be off the occupancy lists, or its own old cell would count as taken.
    if (C == -1 || ContainsInteger(C, Level.OccupiedFrags)) return false;
    const TBoardPoint Anchor = FragAnchor(C);
    // The minimum is taken for each axis alone, giving the top-left corner of all target cells:
    // anchors {30, 10} and {10, 30} give {10, 10}.
    if (Anchor.X < NewAnchor.X) NewAnchor.X = Anchor.X;
    if (Anchor.Y < NewAnchor.Y) NewAnchor.Y = Anchor.Y;
    Targets[K] = C;
  }
  return true;
}

namespace {

// One end of a connect record seen from its own cell.
struct TEnd {
  int32_t Port;
  int32_t Partner;
  // The port a piece on Partner must have for the two to join.
  int32_t PartnerPort;
};

// The end of record R on cell Frag (E 0 end 1, E 1 end 2); false when that end is elsewhere.
bool EndAt(size_t R, int E, int32_t Frag, TEnd& Out) {
  // One record serves both directions: {0, 2, 1, 4} gives port 2, partner 1, port 4 from cell 0,
  // and port 4, partner 0, port 2 from cell 1. Out is untouched on false.
  const TConnect& C = Connects[R];
  if (E == 0) {
    if (C.Frag1 != Frag) return false;
    Out = {C.Port1, C.Frag2, C.Port2};
  } else {
    if (C.Frag2 != Frag) return false;
    Out = {C.Port2, C.Frag1, C.Port1};
  }
  return true;
}

// The position holds for OccupiedFrags, OccupiedTypes and OccupiedLinks alike, as the three lists
// run in parallel; -1 means the cell is free.
int32_t OccupiedIndex(int32_t Frag) { return IndexOfInteger(Level.OccupiedFrags, Frag); }

// Does not check the index, so callers rule out -1 first.
int32_t TypeAt(int32_t Index) { return Level.OccupiedTypes[Index]; }

bool HasPort(int32_t Type, int32_t Port) { return FishkaTypeHasPort(Type, std::to_string(Port)); }

// Ids outside the table, such as the -1 of a piece not yet linked, count as size 0.
int32_t SizeOfLink(int32_t Id) {
  return Id >= 0 && Id < static_cast<int32_t>(Level.LinkSizes.size()) ? Level.LinkSizes[Id] : 0;
}

int32_t ColorOfLink(int32_t Id) {
  return Id >= 0 && Id < static_cast<int32_t>(Level.LinkColors.size()) ? Level.LinkColors[Id] : 0;
}

// Grows the table to reach the id and fills the gap with 0, no colour; a negative id is ignored.
void SetLinkColor(int32_t Id, int32_t Color) {
  if (Id < 0) return;
  if (Id >= static_cast<int32_t>(Level.LinkColors.size())) Level.LinkColors.resize(Id + 1, 0);
  Level.LinkColors[Id] = Color;
}

// True when the partner of the end is occupied by a piece offering the partner port; gives its index.
bool PartnerMatches(const TEnd& End, int32_t& PartnerIndex) {
  // PartnerIndex is also set on false: -1 for a free partner cell, its index when the port is
  // missing. The own cell's port is not looked at; callers test that themselves.
  PartnerIndex = OccupiedIndex(End.Partner);
  return PartnerIndex != -1 && HasPort(TypeAt(PartnerIndex), End.PartnerPort);
}

} // namespace

// The smallest id from 1 up that no piece carries: with links 1 and 3 in use it gives 2. Nothing
// reserves the id, so it must be flooded onto a cell before the next call.
int32_t NewLinkId() {
  int32_t Id = 1;
  while (ContainsInteger(Id, Level.OccupiedLinks)) ++Id;
  return Id;
}

/* Depth-first with an explicit stack, so a long link cannot exhaust the call stack; each frame
   resumes its scan of the connect table where the recursive walk would. */
void FloodLink(int32_t Frag, int32_t Id) {
  struct TFrame {
    int32_t Frag, Index;
    size_t Record;
    int End;
  };
  const int32_t Start = OccupiedIndex(Frag);
  if (Start == -1) return;
  // The id doubles as the visited mark. Cells that carry it already are not walked through, so a
  // caller reusing an id clears it from the list first.
  Level.OccupiedLinks[Start] = Id;
  std::vector<TFrame> Stack{{Frag, Start, 0, 0}};
  while (!Stack.empty()) {
    TFrame& F = Stack.back();
    if (F.Record >= Connects.size()) {
      Stack.pop_back();
      continue;
    }
    TEnd End;
    const bool At = EndAt(F.Record, F.End, F.Frag, End);
    // The frame moves on to its next record end before anything is pushed: push_back may move the
    // frames in memory, and F must not be used after it.
    if (++F.End == 2) {
      F.End = 0;
      ++F.Record;
    }
    int32_t P;
    if (!At || !HasPort(TypeAt(F.Index), End.Port) || !PartnerMatches(End, P)) continue;
    if (Level.OccupiedLinks[P] == Id) continue;
    Level.OccupiedLinks[P] = Id;
    Stack.push_back({End.Partner, P, 0, 0});
  }
}

// Chooses the link among the matching neighbours first, then adds the piece and floods from it.
// The choice reads LinkSizes, so the sizes must be those of the last recount.
void AttachFishka(int32_t Frag, int32_t FishkaType) {
  // BestSize starts below 0, so a neighbour whose link is recorded with size 0 is still joined.
  int32_t Best = -1, BestSize = -1;
  TEnd End;
  for (size_t R = 0; R < Connects.size(); ++R)
    for (int E = 0; E < 2; ++E) {
      int32_t P;
      if (!EndAt(R, E, Frag, End) || !HasPort(FishkaType, End.Port) || !PartnerMatches(End, P)) continue;
      const int32_t L = Level.OccupiedLinks[P];
      if (SizeOfLink(L) > BestSize) {  // strictly: of equal links the first met wins
        Best = L;
        BestSize = SizeOfLink(L);
      }
    }
  AddInteger(Level.OccupiedFrags, Frag);
  AddInteger(Level.OccupiedTypes, FishkaType);
  // The piece enters without a link; the flood below gives it one.
  AddInteger(Level.OccupiedLinks, -1);
  if (Best == -1) {
    const int32_t Id = NewLinkId();
    FloodLink(Frag, Id);
    RecountLinks();
    // The recount has just set the length of LinkSizes; the colour table follows it, with 0 in new
    // entries.
    Level.LinkColors.resize(Level.LinkSizes.size(), 0);
    SetLinkColor(Id, ChooseLinkColor(Id));
  } else {
    // Without this the flood would stop at the first cell that already has the id. Cells of the
    // other joined links need no clearing, as their different ids are overwritten on the way.
    for (int32_t& L : Level.OccupiedLinks)
      if (L == Best) L = -1;
    FloodLink(Frag, Best);
    RecountLinks();
  }
}

// Takes the held piece off the occupancy lists and, if its link falls apart, gives each part an id
// and a colour. The entry in Fishkas and HeldFishka itself stay as they are.
void DetachHeldFishka() {
  const int32_t H = HeldFishka;
  if (H < 0 || H >= static_cast<int32_t>(Fishkas.size())) return;
  // The cell is found by position, so the piece must still stand where it was; callers move it
  // only afterwards.
  const int32_t C = ref::FragAtPoint({Wrap16(Fishkas[H].X), Wrap16(Fishkas[H].Y)});
  const int32_t Index = OccupiedIndex(C);
  // A piece standing on no occupied cell (a damaged board) only leaves the occupancy lists.
  if (Index == -1) {
    TakeFishka(H);
    RecountLinks();
    return;
  }
  const int32_t L = Level.OccupiedLinks[Index];
  const int32_t OldColor = ColorOfLink(L);
  // The piece was the whole link, so its colour is freed with it.
  if (SizeOfLink(L) < 2) {
    SetLinkColor(L, 0);
    TakeFishka(H);
    RecountLinks();
    return;
  }
  // Type and neighbours are read before TakeFishka, which deletes the entry at Index.
  const int32_t Type = TypeAt(Index);
  TIntegers Neighbours;
  TEnd End;
  for (size_t R = 0; R < Connects.size(); ++R)
    for (int E = 0; E < 2; ++E) {
      int32_t P;
      if (EndAt(R, E, C, End) && HasPort(Type, End.Port) && PartnerMatches(End, P)) Neighbours.push_back(End.Partner);
    }
  // With fewer than two matching neighbours the rest cannot fall apart and keeps its id and
  // colour.
  if (Neighbours.size() < 2) {
    TakeFishka(H);
    RecountLinks();
    return;
  }
  // From here -1 marks the cells of the old link that no flood has reached yet.
  for (int32_t& Link : Level.OccupiedLinks)
    if (Link == L) Link = -1;
  TakeFishka(H);
  TIntegers Parts;
  for (int32_t N : Neighbours) {
    // The index is looked up afresh, since the removal shifted the lists. A neighbour that already
    // has a link was reached from an earlier one, as in a loop, and makes no part of its own.
    const int32_t P = OccupiedIndex(N);
    if (P == -1 || Level.OccupiedLinks[P] != -1) continue;
    const int32_t Id = NewLinkId();
    FloodLink(N, Id);
    Parts.push_back(Id);
  }
  if (Parts.size() >= 2) {
    // The new ids have no sizes until this recount, and the comparison below needs them.
    RecountLinks();
    size_t Largest = 0;
    // Only a strictly larger part takes over, so of equal parts that of the first neighbour keeps
    // the colour: sizes 1, 2, 2 choose the second.
    for (size_t K = 1; K < Parts.size(); ++K)
      if (SizeOfLink(Parts[K]) > SizeOfLink(Parts[Largest])) Largest = K;
    // The old colour is handed on before the other parts choose theirs, so it is already in the
    // table by then.
    SetLinkColor(Parts[Largest], OldColor);
    for (size_t K = 0; K < Parts.size(); ++K)
      if (K != Largest) SetLinkColor(Parts[K], ChooseLinkColor(Parts[K]));
  } else if (Parts.size() == 1) {
    SetLinkColor(Parts[0], OldColor);
  }
  RecountLinks();
}

// Rebuilds the sizes and the link shown by each piece from the occupancy lists alone. It has to
// follow a change of those lists, as AttachFishka and DetachHeldFishka read the sizes.
void RecountLinks() {
  Level.LinkSizes.assign(LinkTableSize(), 0);
  for (int32_t L : Level.OccupiedLinks)
    if (L >= 0 && L < static_cast<int32_t>(Level.LinkSizes.size())) ++Level.LinkSizes[L];
  for (size_t I = 0; I < Fishkas.size(); ++I) {
    // The held piece keeps its old Link until a recount after HeldFishka is reset.
    if (static_cast<int32_t>(I) == HeldFishka) continue;
    const int32_t Index = OccupiedIndex(ref::FragAtPoint({Wrap16(Fishkas[I].X), Wrap16(Fishkas[I].Y)}));
    // A piece found on no occupied cell shows no link.
    Fishkas[I].Link = Index == -1 ? 0 : Level.OccupiedLinks[Index];
  }
}

/* Depth-first with an explicit stack in the order of the recursive test: a call through a record
   either answers at once (free cell, missing port, cell already visited) or opens a frame whose
   scan goes on where it stopped; the first false ends the whole test. */
bool IsLinkClosed(int32_t Frag, const std::string& Port) {
  struct TFrame {
    int32_t Frag, Type;
    size_t Record;
    int End;
  };
  std::vector<TFrame> Stack;
  // Enters a call: false ends the test, true with no frame pushed is an answered call.
  auto Enter = [&Stack](int32_t C, const std::string& P) {
    const int32_t Index = OccupiedIndex(C);
    if (Index == -1) return false;
    const int32_t T = TypeAt(Index);
    // An empty port is the start of the test, which asks for no port and does not look for an
    // earlier visit.
    if (!P.empty()) {
      // A visited cell is not walked again, but it must still have the port this neighbour asks
      // for.
      if (ContainsInteger(C, ClosedFrags)) return FishkaTypeHasPort(T, P);
      if (!FishkaTypeHasPort(T, P)) return false;
    }
    // Noted on entry, so a loop comes to an end. The list is also the result that ScoreClosedLink
    // works on; callers clear it before the test.
    AddInteger(ClosedFrags, C);
    Stack.push_back({C, T, 0, 0});
    return true;
  };
  if (!Enter(Frag, Port)) return false;
  while (!Stack.empty()) {
    TFrame& F = Stack.back();
    if (F.Record >= Connects.size()) {
      Stack.pop_back();
      continue;
    }
    TEnd End;
    const bool At = EndAt(F.Record, F.End, F.Frag, End);
    // Moves on before Enter, which may push a frame and so make F invalid.
    if (++F.End == 2) {
      F.End = 0;
      ++F.Record;
    }
    // Only ports with a connect record are followed, so a port on the board's edge never leaves a
    // link open.
    if (!At || !HasPort(F.Type, End.Port)) continue;
    if (!Enter(End.Partner, std::to_string(End.PartnerPort))) return false;
  }
  return true;
}

void ComputeLights() {
  // The list is built anew in cell order, then record order, so equal boards give equal lists.
  Level.Lights.clear();
  TEnd End;
  for (size_t C = 0; C < Frags.size(); ++C) {
    const int32_t Frag = static_cast<int32_t>(C);
    const int32_t Own = OccupiedIndex(Frag);
    for (size_t R = 0; R < Connects.size(); ++R)
      for (int E = 0; E < 2; ++E) {
        int32_t P;
        // Here the neighbour's port is tested first and the own cell's afterwards: a free cell
        // gets a light with mismatch 0, a piece lacking the port one with mismatch 1, and a
        // fitting piece none.
        if (!EndAt(R, E, Frag, End) || !PartnerMatches(End, P)) continue;
        const uint8_t PortNo = static_cast<uint8_t>(End.Port);
        if (Own == -1)
          Level.Lights.push_back({Frag, PortNo, Level.OccupiedLinks[P], 0});
        else if (!HasPort(TypeAt(Own), End.Port))
          Level.Lights.push_back({Frag, PortNo, Level.OccupiedLinks[P], 1});
      }
  }
}

// Frees the cells under the piece but leaves its entry in Fishkas; DeleteFishka is a separate
// step. Cells are found by position, so the piece must not have been moved before.
void TakeFishka(int32_t Fishka) {
  if (Fishka < 0 || Fishka >= static_cast<int32_t>(Fishkas.size())) return;
  const TFishka& F = Fishkas[Fishka];
  if (F.FishkaType >= CompFishkaTypes.size()) return;
  const TComplexFishkaType& T = CompFishkaTypes[F.FishkaType];
  const int32_t Count = std::clamp(T.PartCount, 0, 16);
  for (int32_t K = 0; K < Count; ++K) {
    const TBoardPoint V = FirstVertex(T.Parts[K].Frag);
    const int32_t C = ref::FragAtPoint({Wrap16(F.X + V.X - 5), Wrap16(F.Y + V.Y)});
    // Ends at the first part that lies on no cell; parts handled before it stay removed.
    if (C == -1) {
      AppendLogLine("debug.log", "Error in TakeFishka", "");
      return;
    }
    const int32_t Index = OccupiedIndex(C);
    if (Index != -1) {
      // All three lists lose the same position, which keeps them parallel.
      DeleteInteger(Index, Level.OccupiedFrags);
      DeleteInteger(Index, Level.OccupiedTypes);
      DeleteInteger(Index, Level.OccupiedLinks);
    }
  }
}

// The leading :: is needed, as the bare name would find this function and call itself without end.
void DeleteFishka(int32_t Fishka) { ::DeleteFishka(Fishka); }

namespace {

bool ValidFishka(int32_t F) { return F >= 0 && F < static_cast<int32_t>(Fishkas.size()); }

TBoardPoint BoardPointOf(TPoint P) { return {Wrap16(P.X - BoardOrigin.X), Wrap16(P.Y - BoardOrigin.Y)}; }

// Puts the middle of the piece on P: with P.X 200 and a half width of 20, X becomes 180. The
// origin is not taken off here; CanPutFishka does that when it probes the cells.
void CentreOn(int32_t F, TPoint P) {
  const TPoint Half = FishkaHalfSize(F);
  Fishkas[F].X = P.X - Half.X;
  Fishkas[F].Y = P.Y - Half.Y;
}

bool ValidCell(int32_t C) { return C >= 0 && C < static_cast<int32_t>(Frags.size()); }

// Cells come in ascending order, so a given random number picks the same cell on equal boards.
TIntegers FreeCells() {
  TIntegers Free;
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C)
    if (!ContainsInteger(C, Level.OccupiedFrags)) Free.push_back(C);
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

// The pointer leads into Interface.Buttons and is good only until that table changes; nullptr when
// there is no such element.
TGButton* Element(const std::string& Name) {
  const int32_t I = Engine.IndexOfButton(Interface, Name);
  return I == -1 ? nullptr : &Interface.Buttons[I];
}

void GameOver() {
  OpenWindow("GameOverWindow", -1);
  StartEffect("GameOver", -1, -1);
  MousePos = {0, 0};
  if (ScoreEntersHighScores()) OpenNameDialog();
}

} // namespace

// Types are read from the occupancy lists, so this has to run before the closed pieces are taken
// off. With ClosedFrags empty it adds nothing and only renews the captions, which is how NewGame
// and UndoMove use it.
void AddClosedLinkScore() {
  for (int32_t C : ClosedFrags) {
    const int32_t I = IndexOfInteger(Level.OccupiedFrags, C);
    if (I == -1) continue;
    const int32_t T = Level.OccupiedTypes[I];
    if (T >= 0 && T < static_cast<int32_t>(Level.FScore.size())) Score += Level.FScore[T];
  }
  const std::string Caption = std::to_string(Score) + "~";
  if (TGButton* E = Element("ScoreNumber")) E->Caption = Caption;
  // The highest score only rises here; an undo lowers Score but not this one.
  if (Score > HighestScore) {
    if (TGButton* E = Element("HighestNumber")) E->Caption = Caption;
    HighestScore = Score;
  }
}

void ScoreClosedLink(bool Recount) {
  const int32_t Closed = static_cast<int32_t>(ClosedFrags.size());
  // Runs from the last interval down and grants one bonus at most: with More values 3 and 6, five
  // closed cells skip 6 and take the bonus of 3. More must ascend for the highest fitting interval
  // to win.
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
    // The piece is searched by position for each cell, as indices kept from before would not be
    // reliable once DeleteFishka has run.
    const int32_t P = FishkaAtPoint(Wrap16(V.X + 10), Wrap16(V.Y + 10));
    if (P == -1) continue;
    StartEffect("ClosedLink", P, -1);
    // TakeFishka reads the piece's entry, so it comes before the deletion.
    TakeFishka(P);
    DeleteFishka(P);
  }
  // BornFishkas passes false, so the sizes there stay as they were until the next recount.
  if (Recount) RecountLinks();
  StartEffect("ClosedLinkSound", -1, -1);
}

// Places the planned pieces, then draws the plan for the next turn. The order of the random draws
// is part of the behaviour, since a changed order gives another game from the same numbers.
void BornFishkas() {
  const int32_t Slots =
      std::min({BornFishNum, static_cast<int32_t>(NextBornFrag.size()), static_cast<int32_t>(NextBornFish.size())});
  for (int32_t I = 0; I < Slots; ++I) {
    // Read again for each slot, as the birth before took a cell and may have closed a link that
    // freed several.
    const TIntegers Free = FreeCells();
    int32_t Cell = NextBornFrag[I];
    /* A slot that needs a random free cell on a full board ends the game, also when its planned
       cell was taken meanwhile or lies off the board. */
    const bool NeedsRandom = Cell == -1 || !ValidCell(Cell) || ContainsInteger(Cell, Level.OccupiedFrags);
    if (NeedsRandom && Free.empty()) {
      GameOver();
      // Leaves before the new plan is drawn, so the old one stays.
      return;
    }
    if (Cell == -1) {
      Cell = Free[Random(static_cast<int32_t>(Free.size()))];
      // Only a slot planned without a cell records the drawn one; a replacement for a taken cell
      // is not written to the plan.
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
    // The piece is in the table before AttachFishka, whose recount then sets its Link as well.
    Fishkas.push_back(F);
    AttachFishka(Cell, F.FishkaType);
    StartEffect("BornFishka", static_cast<int32_t>(Fishkas.size()) - 1, -1);
    ClosedFrags.clear();
    // A birth can close a link itself; it is scored at once, and its cells are free for the
    // following slots.
    if (IsLinkClosed(Cell, "")) ScoreClosedLink(false);
    ClosedFrags.clear();
  }

  TIntegers Free = FreeCells();
  const size_t Count = static_cast<size_t>(std::max(BornFishNum, 0));
  NextBornFrag.resize(Count);
  NextBornFish.resize(Count);
  for (size_t I = 0; I < Count; ++I) {
    // The type is drawn even when no cell is left, and always before the cell.
    NextBornFish[I] = WeightedRandomIndex(Level.FProb);
    if (Free.empty()) {
      NextBornFrag[I] = -1;
    } else {
      const int32_t K = Random(static_cast<int32_t>(Free.size()));
      NextBornFrag[I] = Free[K];
      // Removes by position K, so no two slots of one plan get the same cell.
      DeleteInteger(K, Free);
    }
  }
}

void TakeFishkaAtMouse() { ref::TakeFishkaAt(MousePos); }

void TakeFishkaAt(TPoint At) {
  const TBoardPoint P = BoardPointOf(At);
  const int32_t H = FishkaAtPoint(P.X, P.Y);
  if (H == -1) return;
  if (Fishkas[H].State == fsFixed) {
    HeldFishka = -1;
    return;
  }
  HeldFishka = H;
  // Saved before the piece is detached and moved, as PutHeldFishka needs this place and type for
  // the undo copy.
  TakenFrom = {Fishkas[H].X, Fishkas[H].Y, Fishkas[H].FishkaType};
  Fishkas[H].State = fsHeld;
  // Needs HeldFishka set and the piece still on its cell, so it stands between those two steps.
  DetachHeldFishka();
  CentreOn(H, At);
  ComputeLights();
  StartEffect("TakeFishka", -1, -1);
  DrawBoard();
}

TPutResult PutHeldFishka() {
  const int32_t H = HeldFishka;
  if (!ValidFishka(H)) return TPutResult::NotPut;
  TBoardPoint Anchor;
  int32_t Targets[16] = {};
  // A refused put returns before anything is changed, so the piece stays in the hand.
  if (!ref::CanPutFishka(H, Anchor, Targets)) return TPutResult::NotPut;

  // The undo snapshot is the board before the take: the piece goes back on its cell for the copy.
  const TIntegers Colors = Level.LinkColors;
  const uint8_t Type = Fishkas[H].FishkaType;
  Fishkas[H].X = TakenFrom.X;
  Fishkas[H].Y = TakenFrom.Y;
  Fishkas[H].FishkaType = static_cast<uint8_t>(TakenFrom.FishkaType);
  UndoScore = Score;
  const int32_t From = ref::FragAtPoint({Wrap16(TakenFrom.X), Wrap16(TakenFrom.Y)});
  // A take from a cell the board cannot find again (a damaged board) is copied without it.
  if (From != -1) AttachFishka(From, Fishkas[H].FishkaType);
  Level.UndoFrags = Level.OccupiedFrags;
  Level.UndoTypes = Level.OccupiedTypes;
  Level.UndoLinks = Level.OccupiedLinks;
  Fishkas[H].State = fsOnBoard;
  // Copied while the piece stands on its old cell with its old type, so the undo brings back the
  // board before the take.
  Level.UndoFishkas = Fishkas;
  // Reverses the attach made for the copy; it works because the piece is still at TakenFrom and
  // still the held one.
  if (From != -1) DetachHeldFishka();
  // Brings back the type the piece had in the hand, which a turn may have changed.
  Fishkas[H].FishkaType = Type;
  Level.UndoNextBornFrag = NextBornFrag;
  Level.UndoNextBornFish = NextBornFish;
  UndoAvailable = true;
  // Attaching and detaching for the copy may have recoloured links, so the colours from before are
  // put back as far as both tables reach.
  for (size_t K = 0; K < Colors.size() && K < Level.LinkColors.size(); ++K) Level.LinkColors[K] = Colors[K];

  Fishkas[H].X = Anchor.X;
  Fishkas[H].Y = Anchor.Y;
  Fishkas[H].State = fsOnBoard;
  AttachFishka(Targets[0], Fishkas[H].FishkaType);
  ClosedFrags.clear();
  const bool Closed = IsLinkClosed(Targets[0], "");
  // A closing put brings no new pieces; only an emptied board gets them all the same, a few lines
  // below.
  if (Closed)
    ScoreClosedLink(true);
  else
    BornFishkas();
  HeldFishka = -1;
  ClosedFrags.clear();
  if (Fishkas.empty()) BornFishkas();
  ComputeLights();
  StartEffect("PutFishka", -1, -1);
  // The put piece was skipped by recounts while it was held; this one, after HeldFishka is reset,
  // gives it its link.
  RecountLinks();
  DrawBoard();
  return Closed ? TPutResult::ClosedLink : TPutResult::NoClosure;
}

void RotateFishkaInPlace() { ref::RotateFishkaInPlaceAt(MousePos); }

void RotateFishkaInPlaceAt(TPoint At) {
  const TBoardPoint P = BoardPointOf(At);
  HeldFishka = FishkaAtPoint(P.X, P.Y);
  if (HeldFishka == -1) return;
  const int32_t H = HeldFishka;
  // The state is staged first and becomes the undo state only if the turn closes a link, so a turn
  // without closure leaves the earlier undo in place.
  Level.StageFrags = Level.OccupiedFrags;
  Level.StageTypes = Level.OccupiedTypes;
  Level.StageLinks = Level.OccupiedLinks;
  StageScore = Score;
  Level.StageFishkas = Fishkas;
  Level.StageNextBornFrag = NextBornFrag;
  Level.StageNextBornFish = NextBornFish;
  // HeldFishka is set only for this call and the steps after it; the piece never leaves its cell.
  DetachHeldFishka();
  TurnFishka(H, ReverseRotation);
  const int32_t C = ref::FragAtPoint({Wrap16(Fishkas[H].X), Wrap16(Fishkas[H].Y)});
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
  // With the piece released, this recount reaches it too and sets its Link.
  RecountLinks();
  DrawBoard();
}

void UndoMove() {
  if (!UndoAvailable) return;
  Level.OccupiedFrags = Level.UndoFrags;
  Level.OccupiedTypes = Level.UndoTypes;
  Level.OccupiedLinks = Level.UndoLinks;
  // Copies only as far as both lists reach; the length of the plan does not change.
  for (size_t I = 0; I < NextBornFrag.size() && I < Level.UndoNextBornFrag.size(); ++I)
    NextBornFrag[I] = Level.UndoNextBornFrag[I];
  for (size_t I = 0; I < NextBornFish.size() && I < Level.UndoNextBornFish.size(); ++I)
    NextBornFish[I] = Level.UndoNextBornFish[I];
  Fishkas = Level.UndoFishkas;
  HeldFishka = -1;
  // There is a single undo step; the next one needs another put or closing turn.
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
  Level.LinkSizes.clear();
  Level.LinkColors.clear();
  Score = 0;
  // Has to be empty before the call below, which then only shows the score 0.
  ClosedFrags.clear();
  AddClosedLinkScore();
  HeldFishka = -1;
  // One draw per birth slot, whatever length the plan was left with; slots it lacks are not made here.
  for (int32_t I = 0; I < BornFishNum; ++I) {
    // Two slots may draw the same cell; BornFishkas then finds it taken and picks a free one for
    // the later slot.
    const int32_t Cell = Random(static_cast<int32_t>(Frags.size()));
    if (I < static_cast<int32_t>(NextBornFrag.size())) NextBornFrag[I] = Cell;
  }
  BornFishkas();
  ComputeLights();
  DrawBoard();
}

void FormMouseDown(app::TMouseButton Button) {
  MouseButtonDown = true;
  PressInterfaceElements();
  // The interface gets the press first, and while a window is open the board does not react.
  if (Interface.CurrentWindow != NoWindow) return;
  if (Button == app::TMouseButton::mbLeft) {
    if (HeldFishka == -1)
      TakeFishkaAtMouse();
    else
      PutHeldFishka();
  } else if (Button == app::TMouseButton::mbRight) {
    // A piece in the hand can be turned in each mode, one lying on the board only in "advanced".
    if (HeldFishka != -1)
      ::TurnHeldFishka();
    else if (GameMode == "advanced")
      RotateFishkaInPlace();
  }
}

} // namespace ref
