// The game state and the board queries.
#include "game/State.h"

#include <cmath>

#include "engine/SurfEngine.h"
#include "game/BoardIndex.h"

// Holds the game's shared state as globals and answers geometric questions about it. The reset
// functions return each group of globals to its starting values, and the skin and play resets then
// rerun the board indexing. The queries build on one another: vertex lookups feed anchors and
// outlines, outlines feed the hit test, and anchors feed the placement test. Bad indices yield (0,
// 0), -1 or false instead of an out-of-range read.
TPoints Points;
TFragsTypes FragsTypes;
TFrags Frags;
TConnects Connects;
TFishkasTypes FishkasTypes;
TCompFishkaTypes CompFishkaTypes;
TResourceList ResourceList;
std::string WindowShapeName;
TPoint ShiftInWindowMode;
TPoint BoardShift;
TRect WindowMoveRect;

TFishkas Fishkas;
TLevel Level;
int32_t HeldFishka = -1;
TTakenFrom TakenFrom;
bool ReverseRotation = false;
TIntegers NextBornFrag;
TIntegers NextBornFish;
int32_t Score = 0;
int32_t UndoScore = 0;
int32_t StageScore = 0;
int32_t HighestScore = 0;
bool UndoAvailable = false;
TIntegers ClosedFrags;
int32_t HoveredLink = -1;

// These starting values are repeated in ResetRuleSettings, so change both together.
int32_t BornFishNum = 3;
std::string GameMode = "normal";
int32_t FullScreenMode = 0;
std::string PlayerName;

TPoint BoardOrigin{160, 60};
TPoint MousePos;
bool MouseButtonDown = false;
bool DemoPlaying = false;
TPoint DemoCursor;

void ResetSkinState() {
  Points.clear();
  FragsTypes.clear();
  Frags.clear();
  Connects.clear();
  FishkasTypes.clear();
  CompFishkaTypes.clear();
  ResourceList.Images.clear();
  WindowShapeName.clear();
  ShiftInWindowMode = {};
  BoardShift = {};
  WindowMoveRect = {};
  // Runs last, so that the index is rebuilt from the emptied tables and keeps no cells of the
  // previous skin.
  IndexBoard();
}

void ResetPlayState() {
  Fishkas.clear();
  Level = TLevel{};
  HeldFishka = -1;
  TakenFrom = {};
  ReverseRotation = false;
  NextBornFrag.clear();
  NextBornFish.clear();
  Score = 0;
  UndoScore = 0;
  StageScore = 0;
  HighestScore = 0;
  UndoAvailable = false;
  ClosedFrags.clear();
  HoveredLink = -1;
  // Must follow the clearing of Level, or the occupancy index could still report cells of the
  // finished game.
  IndexOccupancy();
}

void ResetRuleSettings() {
  BornFishNum = 3;
  GameMode = "normal";
  FullScreenMode = 0;
  PlayerName.clear();
}

void ResetInputState() {
  BoardOrigin = {160, 60};
  MousePos = {};
  MouseButtonDown = false;
  DemoPlaying = false;
  DemoCursor = {};
}

TInterface Interface;

void ResetInterface() { Interface = TInterface{}; }

// Keeps the low 16 bits and reads them as signed: 40000 becomes -25536, and -1 stays -1.
int16_t Wrap16(int32_t V) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(V) & 0xFFFFu));
}

TBoardPoint FragVertex(int32_t Frag, int32_t Slot) {
  if (Frag < 0 || Frag >= static_cast<int32_t>(Frags.size()) || Slot < 0 || Slot > 9) return {};
  const uint16_t V = Frags[Frag].Vertices[Slot];
  // The vertex number comes from the board table, so it is checked against Points before use.
  if (V >= Points.size()) return {};
  return Points[V];
}

TBoardPoint FirstVertex(int32_t Frag) { return FragVertex(Frag, 0); }

// X and Y may come from different vertices, so the anchor need not be a corner: (40, 10) for X and
// (25, 5) for Y give (40, 5).
TBoardPoint FragAnchor(int32_t Frag) {
  if (Frag < 0 || Frag >= static_cast<int32_t>(Frags.size())) return {};
  const uint8_t Shape = Frags[Frag].FragType;
  if (Shape >= FragsTypes.size()) return {};
  TBoardPoint A;
  A.X = FragVertex(Frag, FragsTypes[Shape].AnchorXVertex).X;
  A.Y = FragVertex(Frag, FragsTypes[Shape].AnchorYVertex).Y;
  return A;
}

bool PointInPolygon(const std::vector<TBoardPoint>& Polygon, uint16_t X, uint16_t Y) {
  const size_t N = Polygon.size();
  // Without this test an empty outline would pass the loop and count as containing every point.
  if (N == 0) return false;
  // The edge test wraps in 32 bits, as the board arithmetic always has.
  for (size_t I = 0; I < N; ++I) {
    const TBoardPoint& A = Polygon[I];
    // The last vertex pairs with the first, which closes the outline.
    const TBoardPoint& B = Polygon[I + 1 < N ? I + 1 : 0];
    const uint32_t Dy = static_cast<uint32_t>(int32_t(Y) - A.Y);
    const uint32_t Dx = static_cast<uint32_t>(int32_t(X) - A.X);
    const uint32_t Ex = static_cast<uint32_t>(int32_t(B.X) - A.X);
    const uint32_t Ey = static_cast<uint32_t>(int32_t(B.Y) - A.Y);
    // The cross product's sign tells the side of the edge. For the edge (0, 0) to (10, 0), the
    // point (5, 5) gives 5 * 10 - 5 * 0 = 50, inside; zero means on the edge's line. Unsigned
    // operands make the wrap well defined.
    const int32_t Side = static_cast<int32_t>(Dy * Ex - Dx * Ey);
    if (Side < 0) return false;
  }
  return true;
}

// The outline of one part of a piece: the template cell's first vertices moved by the piece's position.
static void BuildOutline(const TFishka& F, int32_t TemplateFrag, std::vector<TBoardPoint>& Out) {
  Out.clear();
  if (FragsTypes.empty()) return;
  int32_t N = FragsTypes[0].VertexCount;
  if (N > 10) N = 10;  // a cell has ten vertex slots
  for (int32_t K = 0; K < N; ++K) {
    const TBoardPoint V = FragVertex(TemplateFrag, K);
    Out.push_back({Wrap16(V.X + F.X), Wrap16(V.Y + F.Y)});
  }
}

// Limits the count to the 16 entries of Parts, which also bounds writes to Targets in
// CanPutFishka: 20 gives 16, -3 gives 0.
static int32_t PartCountOf(const TComplexFishkaType& T) {
  return T.PartCount < 0 ? 0 : (T.PartCount > 16 ? 16 : T.PartCount);
}

int32_t FishkaAtPoint(int32_t X, int32_t Y) {
  int32_t Result = -1;
  std::vector<TBoardPoint> Outline;
  const uint16_t Px = static_cast<uint16_t>(X), Py = static_cast<uint16_t>(Y);
  for (size_t I = 0; I < Fishkas.size(); ++I) {
    const TFishka& F = Fishkas[I];
    if (F.FishkaType >= CompFishkaTypes.size()) continue;
    const TComplexFishkaType& T = CompFishkaTypes[F.FishkaType];
    for (int32_t K = 0; K < PartCountOf(T); ++K) {
      BuildOutline(F, T.Parts[K].Frag, Outline);
      if (PointInPolygon(Outline, Px, Py)) {
        Result = static_cast<int32_t>(I);
        // Leaves only the part loop; the search goes on, so a later piece over the same point
        // replaces this result.
        break;
      }
    }
  }
  return Result;
}

int32_t PointDistance(TBoardPoint A, TBoardPoint B) {
  // Differences reach 65535, whose square does not fit in a signed 32-bit integer, hence 64 bits.
  const int64_t Dx = int64_t(A.X) - B.X, Dy = int64_t(A.Y) - B.Y;
  return static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(Dx * Dx + Dy * Dy))));
}

int32_t IndexOfFishkaType(const std::string& Name) {
  for (size_t I = 0; I < CompFishkaTypes.size(); ++I)
    if (CompFishkaTypes[I].Name == Name) return static_cast<int32_t>(I);
  return -1;
}

bool CanPutFishka(int32_t Fishka, TBoardPoint& NewAnchor, int32_t (&Targets)[16]) {
  // Starts high so that the first target cell's anchor replaces it; the loop then keeps the
  // smallest X and Y separately. Anchors (120, 80) and (100, 90) give (100, 80).
  NewAnchor = {10000, 10000};
  if (Fishka < 0 || Fishka >= static_cast<int32_t>(Fishkas.size())) return false;
  const TFishka& F = Fishkas[Fishka];
  if (F.FishkaType >= CompFishkaTypes.size()) return false;
  const TComplexFishkaType& T = CompFishkaTypes[F.FishkaType];
  for (int32_t K = 0; K < PartCountOf(T); ++K) {
    const TBoardPoint A = FragAnchor(T.Parts[K].Frag);
    // Subtracting BoardOrigin turns the part's frame position into the board coordinates that
    // FragAtPoint expects.
    const TBoardPoint Probe{Wrap16(F.X + A.X - BoardOrigin.X), Wrap16(F.Y + A.Y - BoardOrigin.Y)};
    const int32_t C = FragAtPoint(Probe);
    // One missing or occupied cell rejects the whole piece. NewAnchor and Targets may be partly
    // filled by then, so use them only after true.
    if (C == -1 || OccupiedSlot(C) != -1) return false;
    const TBoardPoint Anchor = FragAnchor(C);
    if (Anchor.X < NewAnchor.X) NewAnchor.X = Anchor.X;
    if (Anchor.Y < NewAnchor.Y) NewAnchor.Y = Anchor.Y;
    Targets[K] = C;
  }
  return true;
}

TPoint FishkaHalfSize(int32_t Fishka) {
  // Without its image (or for a bad index) a piece counts as a point: the rules go on, drawing skips it.
  if (Fishka < 0 || Fishka >= static_cast<int32_t>(Fishkas.size())) return {};
  const uint8_t Type = Fishkas[Fishka].FishkaType;
  if (Type >= CompFishkaTypes.size()) return {};
  const int32_t S = Engine.IndexOfSurface(CompFishkaTypes[Type].SurfName);
  if (S == -1) return {};
  // Integer division drops the odd pixel: a 45 by 30 image gives (22, 15).
  return {Engine.Surfaces[S].Width / 2, Engine.Surfaces[S].Height / 2};
}
