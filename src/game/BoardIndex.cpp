// Indexes over the board tables and the occupancy lists.
#include "game/BoardIndex.h"

#include <algorithm>
#include <bitset>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/SFunctions.h"

namespace {

/* Cells named by the tables: 0 to the last cell, widened to any cell a connect record names
   (a damaged table may name cells off the board). */
struct TBoardIndex {
  bool Built = false;
  // Table lengths at the last build. EnsureBoard compares only these, so an edit that keeps every
  // length needs an explicit IndexBoard.
  size_t NPoints = 0, NFrags = 0, NShapes = 0, NConnects = 0;
  // Inclusive bounds; Hi below Lo means an empty range.
  int32_t Lo = 0, Hi = -1;
  std::vector<int32_t> EndStart;  // per cell of the range: its first end in Ends; one more at the end
  std::vector<TEnd> Ends;
  // First vertices bucketed by 32-pixel squares, sorted by bucket and cell.
  std::vector<uint32_t> BucketKeys;
  std::vector<int32_t> BucketCells;
  // Keyed by PointKey; the value may be -1 or a lower-numbered cell nearby.
  std::unordered_map<uint32_t, int32_t> AnchorCell;  // FragAtPoint of each cell's anchor
  std::vector<TBoardPoint> FirstVertices;
};
TBoardIndex Board;

struct TOccupancy {
  std::vector<int32_t> Slot;  // per cell of the range
  // Length of the occupancy lists when last indexed; a different length makes EnsureOccupancy
  // rebuild the slots.
  size_t Count = 0;
};
TOccupancy Occ;

struct TPieceCell {
  int32_t X = 0, Y = 0, Cell = -1;
  bool Known = false;
};
std::vector<TPieceCell> PieceCells;  // by piece index, trusted only at the same position

struct TPortSet {
  bool Known = false;
  std::string Name;
  std::bitset<256> Ports;
};
std::vector<TPortSet> PortSets;  // by piece type

bool InRange(int32_t Frag) { return Frag >= Board.Lo && Frag <= Board.Hi; }
// Valid only after InRange: with Lo = -2, cell 3 has offset 5, while a cell below Lo would wrap to
// a huge index.
size_t Offset(int32_t Frag) { return static_cast<size_t>(Frag - Board.Lo); }

void EnsureBoard() {
  if (!Board.Built || Board.NPoints != Points.size() || Board.NFrags != Frags.size() ||
      Board.NShapes != FragsTypes.size() || Board.NConnects != Connects.size())
    IndexBoard();
}

// The uint16_t casts keep a negative Y from spreading sign bits over X: (-1, 2) gives 0xFFFF0002.
uint32_t PointKey(TBoardPoint P) { return uint32_t(uint16_t(P.X)) << 16 | uint16_t(P.Y); }

// Adding 32768 makes 16-bit coordinates non-negative, so each bucket number fits 11 bits: X = 100
// gives 32868 >> 5 = 1027.
uint32_t BucketOf(int32_t X, int32_t Y) { return uint32_t((X + 32768) >> 5) << 11 | uint32_t((Y + 32768) >> 5); }

// Returns the lowest-numbered matching cell, not the closest, or -1. The 3 by 3 buckets reach at
// least 32 pixels past P on each side; a distance limit above that would need more of them.
int32_t FragNear(TBoardPoint P) {
  int32_t Best = -1;
  const int32_t Bx = (P.X + 32768) >> 5, By = (P.Y + 32768) >> 5;
  for (int32_t X = Bx - 1; X <= Bx + 1; ++X)
    for (int32_t Y = By - 1; Y <= By + 1; ++Y) {
      // A bucket number outside 0 to 2047 would spill into the other half of the key and match a
      // distant bucket.
      if (X < 0 || X > 2047 || Y < 0 || Y > 2047) continue;
      const uint32_t Key = uint32_t(X) << 11 | uint32_t(Y);
      auto [B, E] = std::equal_range(Board.BucketKeys.begin(), Board.BucketKeys.end(), Key);
      for (auto It = B; It != E; ++It) {
        const int32_t C = Board.BucketCells[It - Board.BucketKeys.begin()];
        if (Best != -1 && C >= Best) break;  // cells of a bucket come in rising order
        const TBoardPoint V = Board.FirstVertices[C];
        if (int32_t(V.Y) + 40 <= P.Y) continue;
        if (PointDistance(P, V) < 20) Best = C;
      }
    }
  return Best;
}

void ForgetOccupancy() {
  Occ.Slot.assign(Board.Hi >= Board.Lo ? Offset(Board.Hi) + 1 : 0, -1);
  Occ.Count = 0;
}

void EnsureOccupancy() {
  EnsureBoard();
  if (Occ.Count != Level.OccupiedFrags.size()) IndexOccupancy();
}

void ReadPorts(TPortSet& P, const std::string& Name) {
  P.Name = Name;
  // A plain substring test, so the name "12" yields ports 1, 2 and 12.
  for (int32_t K = 0; K < 256; ++K) P.Ports[K] = Name.find(std::to_string(K)) != std::string::npos;
}

} // namespace

void IndexBoard() {
  Board = TBoardIndex{};
  // Built and the four lengths are set before anything else because IndexOccupancy, called at the
  // end, runs EnsureBoard, which would otherwise start this build again without end.
  Board.Built = true;
  Board.NPoints = Points.size();
  Board.NFrags = Frags.size();
  Board.NShapes = FragsTypes.size();
  Board.NConnects = Connects.size();
  Board.Lo = 0;
  Board.Hi = static_cast<int32_t>(Frags.size()) - 1;
  for (const TConnect& C : Connects) {
    Board.Lo = std::min({Board.Lo, int32_t(C.Frag1), int32_t(C.Frag2)});
    Board.Hi = std::max({Board.Hi, int32_t(C.Frag1), int32_t(C.Frag2)});
  }
  const size_t Range = Board.Hi >= Board.Lo ? Offset(Board.Hi) + 1 : 0;
  std::vector<int32_t> Count(Range + 1, 0);
  for (const TConnect& C : Connects) {
    ++Count[Offset(C.Frag1)];
    ++Count[Offset(C.Frag2)];
  }
  Board.EndStart.assign(Range + 1, 0);
  // Running totals: counts 2, 0, 1 give starts 0, 2, 2, 3, so the cell at offset 1 has an empty
  // stretch.
  for (size_t K = 0; K < Range; ++K) Board.EndStart[K + 1] = Board.EndStart[K] + Count[K];
  Board.Ends.resize(Connects.size() * 2);
  // A write position for each cell, starting at its first end and moving on with each one stored,
  // which keeps the ends in table order.
  std::vector<int32_t> Next(Board.EndStart.begin(), Board.EndStart.end() - (Range ? 1 : 0));
  for (const TConnect& C : Connects) {
    Board.Ends[Next[Offset(C.Frag1)]++] = {C.Frag2, C.Port1, C.Port2};
    Board.Ends[Next[Offset(C.Frag2)]++] = {C.Frag1, C.Port2, C.Port1};
  }

  const int32_t N = static_cast<int32_t>(Frags.size());
  Board.FirstVertices.resize(N);
  std::vector<std::pair<uint32_t, int32_t>> Buckets(N);
  for (int32_t C = 0; C < N; ++C) {
    const TBoardPoint V = FirstVertex(C);
    Board.FirstVertices[C] = V;
    Buckets[C] = {BucketOf(V.X, V.Y), C};
  }
  // Sorting by key and then by cell gives FragNear both the order its binary search needs and the
  // rising cells its early break relies on.
  std::sort(Buckets.begin(), Buckets.end());
  for (const auto& [Key, C] : Buckets) {
    Board.BucketKeys.push_back(Key);
    Board.BucketCells.push_back(C);
  }
  Board.AnchorCell.reserve(N);
  for (int32_t C = 0; C < N; ++C) {
    const TBoardPoint A = FragAnchor(C);
    // FragNear reads the buckets and FirstVertices, so this loop must follow their completion.
    Board.AnchorCell.emplace(PointKey(A), FragNear(A));
  }
  // The cached cells were worked out on the previous tables, and an unmoved piece would keep its
  // old answer.
  PieceCells.clear();
  ForgetOccupancy();
  IndexOccupancy();
}

void IndexOccupancy() {
  EnsureBoard();
  ForgetOccupancy();
  for (size_t I = 0; I < Level.OccupiedFrags.size(); ++I) {
    const int32_t C = Level.OccupiedFrags[I];
    // Only the first slot of a duplicated cell is kept. Cells outside the range are not indexed;
    // SlotOf searches the list for them.
    if (InRange(C) && Occ.Slot[Offset(C)] == -1) Occ.Slot[Offset(C)] = static_cast<int32_t>(I);
  }
  Occ.Count = Level.OccupiedFrags.size();
}

void CheckIndexes() {
  EnsureOccupancy();
  // Kept with the names they were read from, so a renamed type is read again.
  PortSets.resize(CompFishkaTypes.size());
  for (size_t T = 0; T < PortSets.size(); ++T)
    if (PortSets[T].Name != CompFishkaTypes[T].Name || !PortSets[T].Known) {
      PortSets[T].Known = true;
      ReadPorts(PortSets[T], CompFishkaTypes[T].Name);
    }
}

std::span<const TEnd> EndsOf(int32_t Frag) {
  if (!InRange(Frag)) return {};
  const size_t K = Offset(Frag);
  // The span points into Board.Ends, so it must not be held across a call that may rebuild the
  // board index.
  return {Board.Ends.data() + Board.EndStart[K], Board.Ends.data() + Board.EndStart[K + 1]};
}

int32_t SlotOf(int32_t Frag) {
  if (!InRange(Frag)) return IndexOfInteger(Level.OccupiedFrags, Frag);
  return Occ.Slot[Offset(Frag)];
}

int32_t OccupiedSlot(int32_t Frag) {
  EnsureOccupancy();
  // Lists rewritten behind the index's back (same length, other cells) are read again.
  const int32_t S = SlotOf(Frag);
  if (S != -1 && Level.OccupiedFrags[S] != Frag) IndexOccupancy();
  return SlotOf(Frag);
}

void AppendOccupied(int32_t Frag, int32_t Type, int32_t Link) {
  // Must come before the lists grow: afterwards their length would differ from Occ.Count and force
  // a full rebuild.
  EnsureOccupancy();
  AddInteger(Level.OccupiedFrags, Frag);
  AddInteger(Level.OccupiedTypes, Type);
  AddInteger(Level.OccupiedLinks, Link);
  if (InRange(Frag) && Occ.Slot[Offset(Frag)] == -1)
    Occ.Slot[Offset(Frag)] = static_cast<int32_t>(Level.OccupiedFrags.size()) - 1;
  Occ.Count = Level.OccupiedFrags.size();
}

void RemoveOccupied(int32_t Index) {
  EnsureOccupancy();
  if (Index < 0 || Index >= static_cast<int32_t>(Level.OccupiedFrags.size())) return;
  const int32_t Gone = Level.OccupiedFrags[Index];
  DeleteInteger(Index, Level.OccupiedFrags);
  DeleteInteger(Index, Level.OccupiedTypes);
  DeleteInteger(Index, Level.OccupiedLinks);
  // With cells 7, 4, 7 and Index 0, the slot of 7 becomes -1; the loop then moves 4 from slot 1 to
  // 0 and gives 7 slot 1.
  if (InRange(Gone) && Occ.Slot[Offset(Gone)] == Index) Occ.Slot[Offset(Gone)] = -1;
  // The slots after it move down one; a later duplicate of the removed cell becomes its first slot.
  for (size_t J = Index; J < Level.OccupiedFrags.size(); ++J) {
    const int32_t C = Level.OccupiedFrags[J];
    if (!InRange(C)) continue;
    int32_t& S = Occ.Slot[Offset(C)];
    // A slot matching neither case belongs to an earlier duplicate and stays: removing index 1
    // from 7, 4, 7 leaves 7 at slot 0.
    if (S == static_cast<int32_t>(J) + 1 || S == -1) S = static_cast<int32_t>(J);
  }
  Occ.Count = Level.OccupiedFrags.size();
}

int32_t CellOfFishka(int32_t Fishka) {
  const TFishka& F = Fishkas[Fishka];
  const int16_t X = Wrap16(F.X), Y = Wrap16(F.Y);
  if (PieceCells.size() < Fishkas.size()) PieceCells.resize(Fishkas.size());
  TPieceCell& P = PieceCells[Fishka];
  // A moved piece fails this comparison and is looked up again, so moves need no notice to the
  // cache; a result of -1 is cached too.
  if (P.Known && P.X == X && P.Y == Y) return P.Cell;
  const auto It = Board.AnchorCell.find(PointKey({X, Y}));
  P = {X, Y, It != Board.AnchorCell.end() ? It->second : FragNear({X, Y}), true};
  return P.Cell;
}

int32_t FragAtPoint(TBoardPoint P) {
  EnsureBoard();
  return FragNear(P);
}

bool TypeHasPort(int32_t FishkaType, uint8_t Port) {
  const std::bitset<256>* P = PortsOf(FishkaType);
  return P && (*P)[Port];
}

const std::bitset<256>* PortsOf(int32_t FishkaType) {
  if (FishkaType < 0 || static_cast<size_t>(FishkaType) >= PortSets.size()) return nullptr;
  // Points into PortSets, which CheckIndexes may resize, so fetch it again after that call.
  return &PortSets[FishkaType].Ports;
}

void TCellMarks::Begin() {
  EnsureBoard();
  // Entries added here are 0, which Current never holds once Begin returns, so they count as
  // unmarked.
  Stamp.resize(Board.Hi >= Board.Lo ? Offset(Board.Hi) + 1 : 0, 0);
  Outside.clear();
  if (++Current == 0) {  // the stamps wrapped: forget the old ones for real
    std::fill(Stamp.begin(), Stamp.end(), 0);
    Current = 1;
  }
}

bool TCellMarks::Mark(int32_t Frag) {
  if (Marked(Frag)) return false;
  if (InRange(Frag))
    Stamp[Offset(Frag)] = Current;
  else
    Outside.push_back(Frag);
  return true;
}

bool TCellMarks::Marked(int32_t Frag) const {
  // Relies on Begin having sized Stamp for the present board range; call it again after the board
  // is reindexed.
  if (InRange(Frag)) return Stamp[Offset(Frag)] == Current;
  return ContainsInteger(Frag, Outside);
}
