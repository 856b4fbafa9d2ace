// The game state: the skin's board tables, the pieces, the level record, the values of play and the board queries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Interface.h"
#include "platform/vcl/Types.h"
#include "support/SFunctions.h"

// ---- Board tables as stored in a board pack (little-endian fixed-size records) ----

struct TBoardPoint {
  int16_t X = 0;
  int16_t Y = 0;
};
using TPoints = std::vector<TBoardPoint>;

struct TFragType {
  uint8_t VertexCount = 0;
  uint8_t AnchorXVertex = 0;
  uint8_t AnchorYVertex = 0;
};
using TFragsTypes = std::vector<TFragType>;

struct TFrag {
  uint8_t FragType = 0;
  uint16_t Vertices[10] = {};
};
using TFrags = std::vector<TFrag>;

struct TConnect {
  int16_t Frag1 = 0;
  uint8_t Port1 = 0;
  int16_t Frag2 = 0;
  uint8_t Port2 = 0;
};
using TConnects = std::vector<TConnect>;

struct TFishkaType {
  std::string Name;
  std::string NextName;
  std::string ImageSuffix;
};
using TFishkasTypes = std::vector<TFishkaType>;

// Record sizes of the stored tables.
constexpr int32_t BoardPointSize = 4;
constexpr int32_t FragSize = 22;
constexpr int32_t FragTypeSize = 78;
constexpr int32_t ConnectSize = 8;
constexpr int32_t FishkaTypeSize = 126;

// ---- Piece types as the rules use them ----

struct TFishkaPart {
  int32_t FishkaType = 0;
  int32_t Frag = 0;
};

struct TComplexFishkaType {
  std::string Name;
  std::string NextName;
  int32_t PartCount = 0;
  std::string SurfName;  // at most 32 characters
  TFishkaPart Parts[16] = {};
};
using TCompFishkaTypes = std::vector<TComplexFishkaType>;

struct TBonusInterval {
  int32_t More = 0;
  int32_t Bonus = 0;
  std::string Effect;
};

struct TImageList {
  std::string Name;
  std::string FileName;
};

struct TResourceList {
  std::vector<TImageList> Images;
};

// ---- Pieces and the level record ----

using TFishkaState = int32_t;
constexpr TFishkaState fsFixed = 0;    // cannot be taken
constexpr TFishkaState fsOnBoard = 1;
constexpr TFishkaState fsHeld = 3;     // follows the cursor

struct TFishka {
  uint8_t FishkaType = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Link = 0;
  TFishkaState State = fsFixed;
};
using TFishkas = std::vector<TFishka>;

struct TLight {
  int32_t Frag = 0;
  uint8_t Port = 0;
  int32_t Link = 0;
  uint8_t Mismatch = 0;  // 0 a free cell facing an offered port, 1 an occupied cell lacking it
};

struct TLevel {
  TIntegers OccupiedFrags;
  TIntegers OccupiedTypes;
  TIntegers OccupiedLinks;
  std::vector<TLight> Lights;
  TIntegers FProb;
  TIntegers FScore;
  TIntegers UndoFrags, UndoTypes, UndoLinks;
  TIntegers UndoNextBornFrag, UndoNextBornFish;
  TFishkas UndoFishkas;
  TIntegers StageFrags, StageTypes, StageLinks;
  TIntegers StageNextBornFrag, StageNextBornFish;
  TFishkas StageFishkas;
  TIntegers LinkSizes;
  TIntegers LinkColors;
  std::vector<TBonusInterval> BonusIntervals;
};

struct TTakenFrom {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t FishkaType = 0;
};

// ---- The skin's state: replaced by each reading of a board pack's InfoCard.xml ----

extern TPoints Points;
extern TFragsTypes FragsTypes;
extern TFrags Frags;
extern TConnects Connects;
extern TFishkasTypes FishkasTypes;
extern TCompFishkaTypes CompFishkaTypes;
extern TResourceList ResourceList;
extern std::string WindowShapeName;
extern TPoint ShiftInWindowMode;
extern TPoint BoardShift;
extern TRect WindowMoveRect;

// Empties the board tables, the image list and the skin's single values.
void ResetSkinState();

// ---- The play state: the game in progress ----

extern TFishkas Fishkas;
extern TLevel Level;
extern int32_t HeldFishka;        // index in Fishkas of the held (or turning) piece, -1 none
extern TTakenFrom TakenFrom;
extern bool ReverseRotation;      // Shift is down: right-button turns go backwards
extern TIntegers NextBornFrag;    // birth plan: cell of each slot, -1 none
extern TIntegers NextBornFish;    // birth plan: piece type of each slot
extern int32_t Score;
extern int32_t UndoScore;
extern int32_t StageScore;
extern int32_t HighestScore;
extern bool UndoAvailable;
extern TIntegers ClosedFrags;     // cells visited by the last closed-link test
extern int32_t HoveredLink;       // link under the mouse, -1 none

// Empties the pieces, the level record (bonus rules, weights and scores included) and the plan; score 0.
void ResetPlayState();

// ---- Settings the rules read (kept by the options) ----

extern int32_t BornFishNum;       // pieces per birth: 3 normal, 5 advanced
extern std::string GameMode;      // "normal" or "advanced"
extern int32_t FullScreenMode;    // 1 full screen, otherwise window mode
extern std::string PlayerName;
// BornFishNum 3, GameMode "normal", FullScreenMode 0, PlayerName empty.
void ResetRuleSettings();

// ---- Display placement, input and demonstration values ----

extern TPoint BoardOrigin;        // the board's top-left corner on the frame; starts at (160, 60)
extern TPoint MousePos;           // last mouse point, frame coordinates
extern bool MouseButtonDown;
extern bool DemoPlaying;
extern TPoint DemoCursor;         // the demonstration's cursor, frame coordinates

// BoardOrigin (160, 60), the mouse at (0, 0), no demonstration.
void ResetInputState();

// ---- The interface: elements, windows and lists of the skin's interface script ----

extern TInterface Interface;

// An empty interface with no window open.
void ResetInterface();

// ---- Board queries ----

// True when (X, Y), read as unsigned 16-bit values, lies inside or on the convex clockwise polygon.
bool PointInPolygon(const std::vector<TBoardPoint>& Polygon, uint16_t X, uint16_t Y);
// The piece whose outline holds the board point (the highest index wins), -1 none.
int32_t FishkaAtPoint(int32_t X, int32_t Y);
// The lowest cell whose first vertex lies at a rounded distance below 20, -1 none (through the board index).
int32_t FragAtPoint(TBoardPoint P);
// Rounded Euclidean distance.
int32_t PointDistance(TBoardPoint A, TBoardPoint B);
// First piece type of exactly that name, -1 none.
int32_t IndexOfFishkaType(const std::string& Name);
// True when every part of the held piece lies over a free cell; gives the anchor and one target per part.
bool CanPutFishka(int32_t Fishka, TBoardPoint& NewAnchor, int32_t (&Targets)[16]);
// Half the width and height of the image of the piece's type.
TPoint FishkaHalfSize(int32_t Fishka);

// ---- Cell geometry (bad table references read as the point (0, 0)) ----

// Point of vertex slot Slot of cell Frag.
TBoardPoint FragVertex(int32_t Frag, int32_t Slot);
// Points[Frags[c].Vertices[0]].
TBoardPoint FirstVertex(int32_t Frag);
// X of the AnchorXVertex point, Y of the AnchorYVertex point.
TBoardPoint FragAnchor(int32_t Frag);
// Wraps a value to the signed 16 bits of board arithmetic.
int16_t Wrap16(int32_t V);
