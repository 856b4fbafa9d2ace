// Links of matching facing ports and the port lights.
#include "game/Links.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "game/BoardIndex.h"
#include "game/Log.h"
#include "game/State.h"

namespace {

int32_t OccupiedIndex(int32_t Frag) { return SlotOf(Frag); }

int32_t TypeAt(int32_t Index) { return Level.OccupiedTypes[Index]; }

bool HasPort(int32_t Type, uint8_t Port) { return TypeHasPort(Type, Port); }

int32_t SizeOfLink(int32_t Id) {
  return Id >= 0 && Id < static_cast<int32_t>(Level.LinkSizes.size()) ? Level.LinkSizes[Id] : 0;
}

int32_t ColorOfLink(int32_t Id) {
  return Id >= 0 && Id < static_cast<int32_t>(Level.LinkColors.size()) ? Level.LinkColors[Id] : 0;
}

void SetLinkColor(int32_t Id, int32_t Color) {
  if (Id < 0) return;
  if (Id >= static_cast<int32_t>(Level.LinkColors.size())) Level.LinkColors.resize(Id + 1, 0);
  Level.LinkColors[Id] = Color;
}

// True when the partner of the end is occupied by a piece offering the partner port; gives its index.
bool PartnerMatches(const TEnd& End, int32_t& PartnerIndex) {
  PartnerIndex = OccupiedIndex(End.Partner);
  return PartnerIndex != -1 && HasPort(TypeAt(PartnerIndex), End.PartnerPort);
}

} // namespace

int32_t LinkTableSize() { return std::max<int32_t>(160, static_cast<int32_t>(Frags.size()) + 1); }

bool FishkaTypeHasPort(int32_t FishkaType, const std::string& PortText) {
  if (FishkaType < 0 || FishkaType >= static_cast<int32_t>(CompFishkaTypes.size())) return false;
  return CompFishkaTypes[FishkaType].Name.find(PortText) != std::string::npos;
}

int32_t NewLinkId() {
  // n held ids leave one of 1 to n + 1 free.
  std::vector<bool> Held(Level.OccupiedLinks.size() + 2, false);
  for (int32_t L : Level.OccupiedLinks)
    if (L >= 1 && L < static_cast<int32_t>(Held.size())) Held[L] = true;
  int32_t Id = 1;
  while (Held[Id]) ++Id;
  return Id;
}

/* Depth-first with an explicit stack, so a long link cannot exhaust the call stack; each frame
   resumes its scan of the cell's ends where the recursive walk would. */
void FloodLink(int32_t Frag, int32_t Id) {
  CheckIndexes();
  struct TFrame {
    int32_t Index;
    std::span<const TEnd> Ends;
    size_t Next;
  };
  const int32_t Start = OccupiedIndex(Frag);
  if (Start == -1) return;
  Level.OccupiedLinks[Start] = Id;
  std::vector<TFrame> Stack{{Start, EndsOf(Frag), 0}};
  while (!Stack.empty()) {
    TFrame& F = Stack.back();
    if (F.Next >= F.Ends.size()) {
      Stack.pop_back();
      continue;
    }
    const TEnd& End = F.Ends[F.Next++];
    int32_t P;
    if (!HasPort(TypeAt(F.Index), End.Port) || !PartnerMatches(End, P)) continue;
    if (Level.OccupiedLinks[P] == Id) continue;
    Level.OccupiedLinks[P] = Id;
    Stack.push_back({P, EndsOf(End.Partner), 0});
  }
}

void AttachFishka(int32_t Frag, int32_t FishkaType) {
  CheckIndexes();
  int32_t Best = -1, BestSize = -1;
  for (const TEnd& End : EndsOf(Frag)) {
    int32_t P;
    if (!HasPort(FishkaType, End.Port) || !PartnerMatches(End, P)) continue;
    const int32_t L = Level.OccupiedLinks[P];
    if (SizeOfLink(L) > BestSize) {  // strictly: of equal links the first met wins
      Best = L;
      BestSize = SizeOfLink(L);
    }
  }
  AppendOccupied(Frag, FishkaType, -1);
  if (Best == -1) {
    const int32_t Id = NewLinkId();
    FloodLink(Frag, Id);
    RecountLinks();
    Level.LinkColors.resize(Level.LinkSizes.size(), 0);
    SetLinkColor(Id, ChooseLinkColor(Id));
  } else {
    for (int32_t& L : Level.OccupiedLinks)
      if (L == Best) L = -1;
    FloodLink(Frag, Best);
    RecountLinks();
  }
}

void DetachHeldFishka() {
  CheckIndexes();
  const int32_t H = HeldFishka;
  if (H < 0 || H >= static_cast<int32_t>(Fishkas.size())) return;
  const int32_t C = CellOfFishka(H);
  const int32_t Index = OccupiedIndex(C);
  // A piece standing on no occupied cell (a damaged board) only leaves the occupancy lists.
  if (Index == -1) {
    TakeFishka(H);
    RecountLinks();
    return;
  }
  const int32_t L = Level.OccupiedLinks[Index];
  const int32_t OldColor = ColorOfLink(L);
  if (SizeOfLink(L) < 2) {
    SetLinkColor(L, 0);
    TakeFishka(H);
    RecountLinks();
    return;
  }
  const int32_t Type = TypeAt(Index);
  TIntegers Neighbours;
  for (const TEnd& End : EndsOf(C)) {
    int32_t P;
    if (HasPort(Type, End.Port) && PartnerMatches(End, P)) Neighbours.push_back(End.Partner);
  }
  if (Neighbours.size() < 2) {
    TakeFishka(H);
    RecountLinks();
    return;
  }
  for (int32_t& Link : Level.OccupiedLinks)
    if (Link == L) Link = -1;
  TakeFishka(H);
  TIntegers Parts;
  for (int32_t N : Neighbours) {
    const int32_t P = OccupiedIndex(N);
    if (P == -1 || Level.OccupiedLinks[P] != -1) continue;
    const int32_t Id = NewLinkId();
    FloodLink(N, Id);
    Parts.push_back(Id);
  }
  if (Parts.size() >= 2) {
    RecountLinks();
    size_t Largest = 0;
    for (size_t K = 1; K < Parts.size(); ++K)
      if (SizeOfLink(Parts[K]) > SizeOfLink(Parts[Largest])) Largest = K;
    SetLinkColor(Parts[Largest], OldColor);
    for (size_t K = 0; K < Parts.size(); ++K)
      if (K != Largest) SetLinkColor(Parts[K], ChooseLinkColor(Parts[K]));
  } else if (Parts.size() == 1) {
    SetLinkColor(Parts[0], OldColor);
  }
  RecountLinks();
}

void RecountLinks() {
  CheckIndexes();
  Level.LinkSizes.assign(LinkTableSize(), 0);
  for (int32_t L : Level.OccupiedLinks)
    if (L >= 0 && L < static_cast<int32_t>(Level.LinkSizes.size())) ++Level.LinkSizes[L];
  for (size_t I = 0; I < Fishkas.size(); ++I) {
    if (static_cast<int32_t>(I) == HeldFishka) continue;
    const int32_t Index = OccupiedIndex(CellOfFishka(static_cast<int32_t>(I)));
    // A piece found on no occupied cell shows no link.
    Fishkas[I].Link = Index == -1 ? 0 : Level.OccupiedLinks[Index];
  }
}

int32_t ChooseLinkColor(int32_t Id) {
  int32_t Usage[8] = {10000, 0, 0, 0, 0, 0, 0, 0};
  for (size_t K = 1; K < Level.LinkColors.size(); ++K) {
    const int32_t Color = Level.LinkColors[K];
    if (Color >= 1 && Color <= 7) Usage[Color] += SizeOfLink(static_cast<int32_t>(K));
  }
  const int32_t Own = ColorOfLink(Id);
  if (Own >= 0 && Own <= 7) Usage[Own] -= 1;
  int32_t Result = 0;
  for (int32_t K = 1; K < 8; ++K)
    if (Usage[K] < Usage[Result]) Result = K;
  return Result;
}

/* Depth-first with an explicit stack in the order of the recursive test: a call through a record
   either answers at once (free cell, missing port, cell already visited) or opens a frame whose
   scan goes on where it stopped; the first false ends the whole test. */
bool IsLinkClosed(int32_t Frag, const std::string& Port) {
  CheckIndexes();
  struct TFrame {
    int32_t Type;
    std::span<const TEnd> Ends;
    size_t Next;
  };
  static TCellMarks Visited;  // the cells of ClosedFrags
  Visited.Begin();
  for (int32_t C : ClosedFrags) Visited.Mark(C);
  std::vector<TFrame> Stack;
  auto Visit = [&Stack](int32_t C, int32_t T) {
    Visited.Mark(C);
    AddInteger(ClosedFrags, C);
    Stack.push_back({T, EndsOf(C), 0});
  };
  // The first call tests the port given as text; the calls through records test a port number.
  const int32_t Start = OccupiedIndex(Frag);
  if (Start == -1) return false;
  const int32_t StartType = TypeAt(Start);
  if (!Port.empty()) {
    if (Visited.Marked(Frag)) return FishkaTypeHasPort(StartType, Port);
    if (!FishkaTypeHasPort(StartType, Port)) return false;
  }
  Visit(Frag, StartType);
  while (!Stack.empty()) {
    TFrame& F = Stack.back();
    if (F.Next >= F.Ends.size()) {
      Stack.pop_back();
      continue;
    }
    const TEnd& End = F.Ends[F.Next++];
    if (!HasPort(F.Type, End.Port)) continue;
    // A call through a record: a free cell or a missing port ends the test, a visited cell answers at once.
    const int32_t Index = OccupiedIndex(End.Partner);
    if (Index == -1) return false;
    const int32_t T = TypeAt(Index);
    if (!HasPort(T, End.PartnerPort)) return false;
    if (!Visited.Marked(End.Partner)) Visit(End.Partner, T);
  }
  return true;
}

void ComputeLights() {
  CheckIndexes();
  /* The ports and link of each cell's first slot, read once into a table by cell: the scan meets
     every cell once for each of its neighbours, and the lists are in no order of place. The scan
     writes every candidate and keeps the lights, without a branch the board would decide. */
  struct TCellState {
    const std::bitset<256>* Ports;  // NoPorts for a free cell or a piece of no type
    int32_t Link;
    bool Occupied;
  };
  static const std::bitset<256> NoPorts;
  static std::vector<TCellState> Cells;
  static std::vector<TLight> Candidates;
  auto StateAt = [](int32_t I) -> TCellState {
    const std::bitset<256>* P = PortsOf(TypeAt(I));
    return {P ? P : &NoPorts, Level.OccupiedLinks[I], true};
  };
  const int32_t N = static_cast<int32_t>(Frags.size());
  Cells.assign(N, {&NoPorts, 0, false});
  for (size_t I = Level.OccupiedFrags.size(); I-- > 0;) {
    const int32_t C = Level.OccupiedFrags[I];
    if (C >= 0 && C < N) Cells[C] = StateAt(static_cast<int32_t>(I));
  }
  if (Candidates.size() < 2 * Connects.size()) Candidates.resize(2 * Connects.size());
  size_t Count = 0;
  for (int32_t Frag = 0; Frag < N; ++Frag) {
    const TCellState Own = Cells[Frag];
    for (const TEnd& End : EndsOf(Frag)) {
      TCellState Partner{&NoPorts, 0, false};
      if (End.Partner >= 0 && End.Partner < N) {
        Partner = Cells[End.Partner];
      } else if (const int32_t I = OccupiedIndex(End.Partner); I != -1) {
        Partner = StateAt(I);
      }
      // A free cell facing an offered port, or a piece lacking the port its partner offers.
      const bool Light = (*Partner.Ports)[End.PartnerPort] & (!Own.Occupied | !(*Own.Ports)[End.Port]);
      Candidates[Count] = {Frag, End.Port, Partner.Link, static_cast<uint8_t>(Own.Occupied)};
      Count += Light;
    }
  }
  Level.Lights.assign(Candidates.begin(), Candidates.begin() + static_cast<std::ptrdiff_t>(Count));
}

void TakeFishka(int32_t Fishka) {
  CheckIndexes();
  if (Fishka < 0 || Fishka >= static_cast<int32_t>(Fishkas.size())) return;
  const TFishka& F = Fishkas[Fishka];
  if (F.FishkaType >= CompFishkaTypes.size()) return;
  const TComplexFishkaType& T = CompFishkaTypes[F.FishkaType];
  const int32_t Count = std::clamp(T.PartCount, 0, 16);
  for (int32_t K = 0; K < Count; ++K) {
    const TBoardPoint V = FirstVertex(T.Parts[K].Frag);
    const int32_t C = FragAtPoint({Wrap16(F.X + V.X - 5), Wrap16(F.Y + V.Y)});
    if (C == -1) {
      AppendLogLine("debug.log", "Error in TakeFishka", "");
      return;
    }
    RemoveOccupied(OccupiedIndex(C));
  }
}

void DeleteFishka(int32_t Fishka) {
  if (Fishka < 0 || Fishka >= static_cast<int32_t>(Fishkas.size())) return;
  Fishkas.erase(Fishkas.begin() + Fishka);
}
