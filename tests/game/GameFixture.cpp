// Board packs made for the rule tests.
#include "GameFixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/SurfEngine.h"
#include "game/Options.h"
#include "game/EffectsScript.h"
#include "game/HighScores.h"
#include "game/Links.h"
#include "game/Moves.h"
#include "game/Skin.h"
#include "packtool/PackWriter.h"
#include "support/Random.h"

namespace {

// Builds board packs from plain tables and sets the global game state that the rule tests play on.
// SquareBoard and HexBoard fill a TBoardSpec with geometry, joins and piece types; the functions
// that return bytes turn each table into fixed-size records with low byte first; LoadBoard packs
// these with the InfoCard and has LoadInfoCard read them back. Place and MouseOver need a loaded
// board, because they work from cell anchors. The query methods read the same globals the rules
// change, and ExpectConsistent compares the piece list with the level's lists of occupied cells.
void Put16(std::string& S, int32_t V) {
  S.push_back(static_cast<char>(V & 0xFF));
  S.push_back(static_cast<char>((V >> 8) & 0xFF));
}

// The text must be at most Field - 1 bytes, because one byte holds its length and the copy has no
// check of its own. "14" in a field of 33 gives the byte 2, the two digits and 30 zero bytes.
void PutCounted(std::string& S, const std::string& Text, size_t Field) {
  std::string F(Field, '\0');
  F[0] = static_cast<char>(Text.size());
  std::copy(Text.begin(), Text.end(), F.begin() + 1);
  S += F;
}

// Adds a cell: its vertices appended to the points, shape 0.
void AddCell(TBoardSpec& B, const std::vector<TBoardPoint>& Corners) {
  TFrag F;
  F.FragType = 0;
  for (size_t K = 0; K < Corners.size(); ++K) {
    // A vertex is stored as its index in Points. Cells do not share corners, so the second square
    // cell uses points 4 to 7 even where they coincide with corners of the first.
    F.Vertices[K] = static_cast<uint16_t>(B.Points.size());
    B.Points.push_back(Corners[K]);
  }
  B.Frags.push_back(F);
}

// A join is stored once, from one of its two cells, with ports counted from 1. Cell numbers are
// narrowed to 16 bits.
void Connect(TBoardSpec& B, int32_t F1, int32_t P1, int32_t F2, int32_t P2) {
  B.Connects.push_back({static_cast<int16_t>(F1), static_cast<uint8_t>(P1), static_cast<int16_t>(F2),
                        static_cast<uint8_t>(P2)});
}

} // namespace

TBoardSpec SquareBoard(int32_t Width, int32_t Height) {
  TBoardSpec B;
  B.Width = Width;
  B.Height = Height;
  // Four corners, with both anchor coordinates taken from vertex 0, the top-left corner that
  // AddCell receives first.
  B.Shapes.push_back({4, 0, 0});
  for (int32_t R = 0; R < Height; ++R)
    for (int32_t C = 0; C < Width; ++C) {
      const int16_t X = static_cast<int16_t>(40 * C), Y = static_cast<int16_t>(40 * R);
      AddCell(B, {{X, Y}, {int16_t(X + 40), Y}, {int16_t(X + 40), int16_t(Y + 40)}, {X, int16_t(Y + 40)}});
    }
  for (int32_t R = 0; R < Height; ++R)
    for (int32_t C = 0; C < Width; ++C) {
      const int32_t Cell = R * Width + C;
      // Looking only right and down records each shared edge once. A 2 by 2 board gets four joins:
      // 0-1, 0-2, 1-3 and 2-3.
      if (C + 1 < Width) Connect(B, Cell, 2, Cell + 1, 4);
      if (R + 1 < Height) Connect(B, Cell, 3, Cell + Width, 1);
    }
  B.Types = SquareTypes();
  return B;
}

// Cells are numbered down each column, unlike the square board's rows. A cell is 40 wide and 34
// high, but columns are 30 apart, so the slanted sides of neighbours meet. With three rows, cell 4
// is column 1, row 1, anchored at (30, 51).
TBoardSpec HexBoard(int32_t Columns, int32_t Rows) {
  TBoardSpec B;
  B.Width = Columns;
  B.Height = Rows;
  B.Shapes.push_back({6, 5, 0});  // anchor: x of the left corner, y of the top edge
  auto Index = [Rows](int32_t C, int32_t R) { return C * Rows + R; };
  for (int32_t C = 0; C < Columns; ++C)
    for (int32_t R = 0; R < Rows; ++R) {
      const int16_t X = static_cast<int16_t>(30 * C), Y = static_cast<int16_t>(34 * R + (C % 2 ? 17 : 0));
      auto P = [X, Y](int Dx, int Dy) { return TBoardPoint{int16_t(X + Dx), int16_t(Y + Dy)}; };
      AddCell(B, {P(10, 0), P(30, 0), P(40, 17), P(30, 34), P(10, 34), P(0, 17)});
    }
  for (int32_t C = 0; C < Columns; ++C)
    for (int32_t R = 0; R < Rows; ++R) {
      const int32_t Cell = Index(C, R);
      if (R + 1 < Rows) Connect(B, Cell, 4, Index(C, R + 1), 1);
      if (C + 1 < Columns) {
        // Odd columns sit lower, so their right-hand neighbours are in rows R and R + 1, while
        // those of even columns are in R - 1 and R. With three rows, cell 0 has no north-east
        // neighbour and joins cell 3 to the south-east; cell 3 joins cells 6 and 7.
        const int32_t NeR = C % 2 ? R : R - 1, SeR = C % 2 ? R + 1 : R;
        if (NeR >= 0) Connect(B, Cell, 2, Index(C + 1, NeR), 5);
        if (SeR < Rows) Connect(B, Cell, 3, Index(C + 1, SeR), 6);
      }
    }
  // Each NextName is the type after one turn and must itself be in the list. Three straights and
  // six ends form closed cycles, and "0" leads to itself. The last two numbers are Prob and Score.
  B.Types = {{"0", "0", "_a", 0, 0}, {"14", "25", "_a", 1, 1}, {"25", "36", "_a", 1, 1}, {"36", "14", "_a", 1, 1},
             {"1", "2", "_a", 1, 2},   {"2", "3", "_a", 1, 2},   {"3", "4", "_a", 1, 2},   {"4", "5", "_a", 1, 2},
             {"5", "6", "_a", 1, 2},   {"6", "1", "_a", 1, 2}};
  return B;
}

// The order fixes the type numbers tests use directly: 0 is "0" and 1 is "1". Port digits are kept
// ascending, so the corner after "34" is "14", and the next turn gives "12" again.
std::vector<TTypeSpec> SquareTypes() {
  return {{"0", "0", "_a", 0, 0},   {"1", "2", "_a", 1, 5},   {"2", "3", "_a", 1, 5},   {"3", "4", "_a", 1, 5},
          {"4", "1", "_a", 1, 5},   {"13", "24", "_a", 1, 1}, {"24", "13", "_a", 1, 1}, {"12", "23", "_a", 1, 2},
          {"23", "34", "_a", 1, 2}, {"34", "14", "_a", 1, 2}, {"14", "12", "_a", 1, 2}};
}

// Negative coordinates are stored in two's complement: the point (40, -1) becomes the bytes 28 00
// FF FF.
std::string PointsBytes(const TPoints& P) {
  std::string S;
  for (const TBoardPoint& V : P) {
    Put16(S, V.X);
    Put16(S, V.Y);
  }
  return S;
}

std::string FragsBytes(const TFrags& F) {
  std::string S;
  for (const TFrag& Frag : F) {
    S.push_back(static_cast<char>(Frag.FragType));
    S.push_back('\0');
    // The whole vertex array is written, even for a square with four corners, so that records keep
    // one length.
    for (uint16_t V : Frag.Vertices) Put16(S, V);
  }
  return S;
}

// Only the vertex count at byte 0 and the anchor indices at bytes 42 and 43 are set; the rest of
// the record stays zero.
std::string ShapesBytes(const std::vector<TFragType>& Shapes) {
  std::string S;
  for (const TFragType& T : Shapes) {
    std::string R(FragTypeSize, '\0');
    R[0] = static_cast<char>(T.VertexCount);
    R[42] = static_cast<char>(T.AnchorXVertex);
    R[43] = static_cast<char>(T.AnchorYVertex);
    S += R;
  }
  return S;
}

// Eight bytes per join, each port followed by a zero byte. The single join of SquareBoard(2, 1) is
// 00 00 02 00 01 00 04 00.
std::string ConnectsBytes(const TConnects& C) {
  std::string S;
  for (const TConnect& R : C) {
    Put16(S, R.Frag1);
    S.push_back(static_cast<char>(R.Port1));
    S.push_back('\0');
    Put16(S, R.Frag2);
    S.push_back(static_cast<char>(R.Port2));
    S.push_back('\0');
  }
  return S;
}

// A record is 33 + 33 + 60 = 126 bytes. Prob and Score are not in it; they travel in the FProb
// lines of InfoCardText.
std::string TypesBytes(const std::vector<TTypeSpec>& Types) {
  std::string S;
  for (const TTypeSpec& T : Types) {
    std::string R;
    PutCounted(R, T.Name, 33);
    PutCounted(R, T.NextName, 33);
    PutCounted(R, T.Suffix, 60);
    S += R;
  }
  return S;
}

const std::vector<std::string> FixtureEffects = {"TakeFishka",  "PutFishka",    "ClosedLink",
                                                 "ClosedLinkSound", "BornFishka", "RotateFishka",
                                                 "RotateFishkaReverse", "GameOver", "B10", "B50", "Bonus"};

// Each type's one template sits at the first piece's anchor, so the piece can be told from it.
std::string FixtureEffectsScript() {
  std::string S;
  for (const std::string& N : FixtureEffects)
    S += "[effecttype] " + N + " create\r\n[effect]\r\n[surfname] " + N +
         "\r\n[timetolive] 100\r\n[shiftx] %fishka1\r\n[shifty] %fishka1\r\n";
  return S;
}

std::vector<std::string> StartedEffects() {
  std::vector<std::string> Out;
  for (const TEffect& E : Engine.Effects) {
    // An origin of -11111 marks an effect started without a piece. Otherwise the piece is matched
    // by its present position, so one that has moved since also counts as gone. The highest index
    // wins if two pieces share the spot.
    int32_t Piece = -1;
    for (size_t I = 0; I < Fishkas.size() && E.OriginX != -11111; ++I)
      if (Fishkas[I].X + BoardOrigin.X == E.OriginX && Fishkas[I].Y + BoardOrigin.Y == E.OriginY) Piece = int32_t(I);
    const std::string Of = E.OriginX == -11111 ? "-1" : Piece == -1 ? "gone" : std::to_string(Piece);
    Out.push_back(E.SurfName + "(" + Of + ")");
  }
  return Out;
}

void ClearCalls() {
  Calls = TCalls{};
  // StartedEffects reads the engine's running effects rather than a log, so they have to be
  // emptied along with the counters.
  Engine.Effects.clear();
}

// The file names must match the entries LoadBoard writes. Names go in unescaped, so they must not
// contain quotes or other XML marks.
std::string InfoCardText(const TBoardSpec& B) {
  std::string S = "<InfoCard>\r\n";
  S += "  <EffectsType filename=\"Effects.txt\" />\r\n";
  S += "  <PointsFile name=\"Points.dat\" />\r\n";
  S += "  <FragsFile name=\"Frags.dat\" />\r\n";
  S += "  <FragsTypesFile name=\"FragsTypes.dat\" />\r\n";
  S += "  <ConnectsFile name=\"Connects.dat\" />\r\n";
  S += "  <FishkasTypesFile name=\"FishkasTypes.dat\" />\r\n";
  for (const TTypeSpec& T : B.Types)
    S += "  <FProb name=\"" + T.Name + "\" prob=\"" + std::to_string(T.Prob) + "\" score=\"" + std::to_string(T.Score) +
         "\" />\r\n";
  for (const std::string& L : B.ExtraLines) S += L + "\r\n";
  S += "</InfoCard>\r\n";
  return S;
}

void GameTest::SetUp() {
  ResetSkinState();
  ResetPlayState();
  ResetRuleSettings();
  ResetOptions();
  ResetInputState();
  ResetInterface();
  ResetHighScores();
  Engine.Surfaces.clear();
  Engine.Fonts.clear();
  EffectTypes.clear();
  ClearCalls();
  // The closing slash is needed because file names are appended to ProgramDir directly.
  ProgramDir = Dir.Path.string() + "/";
  // A fixed seed makes random draws repeat from run to run.
  RandSeed = 12345;
  OldCwd = std::filesystem::current_path().string();
  std::filesystem::current_path(Dir.Path);  // debug.log goes to the current folder
}

void GameTest::TearDown() {
  // The fixture's members, Dir among them, are destroyed after TearDown, so the process has left
  // the folder by then.
  std::filesystem::current_path(OldCwd);
  GenericPack.reset();
  BoardPack.reset();
}

std::unique_ptr<TFileFolder> GameTest::WritePack(const std::string& Name,
                                                 const std::vector<std::pair<std::string, std::string>>& Entries) {
  std::vector<packwriter::Entry> E;
  for (const auto& [N, D] : Entries) E.push_back({N, D});
  const std::string Path = Dir.File(Name);
  packwriter::WritePack(Path, E);
  return std::make_unique<TFileFolder>(Path);
}

void GameTest::LoadBoard(const TBoardSpec& B) {
  Pack = WritePack("board.brd", {{"InfoCard.xml", InfoCardText(B)},
                                 {"Points.dat", PointsBytes(B.Points)},
                                 {"Frags.dat", FragsBytes(B.Frags)},
                                 {"FragsTypes.dat", ShapesBytes(B.Shapes)},
                                 {"Connects.dat", ConnectsBytes(B.Connects)},
                                 {"FishkasTypes.dat", TypesBytes(B.Types)},
                                 {"Effects.txt", FixtureEffectsScript()}});
  LoadInfoCard(*Pack);
}

int32_t GameTest::Place(int32_t Cell, const std::string& Type) {
  const int32_t T = IndexOfFishkaType(Type);
  // An ASSERT cannot be used in a function that returns a value, so an unknown type name is
  // reported and the method goes on.
  EXPECT_NE(T, -1) << Type;
  TFishka F;
  F.FishkaType = static_cast<uint8_t>(T);
  const TBoardPoint A = FragAnchor(Cell);
  F.X = A.X;
  F.Y = A.Y;
  F.State = fsOnBoard;
  Fishkas.push_back(F);
  AttachFishka(Cell, T);
  return static_cast<int32_t>(Fishkas.size()) - 1;
}

void GameTest::MouseOver(int32_t Cell) {
  const TBoardPoint A = FragAnchor(Cell);
  // The mouse and a held piece use frame coordinates, so the board origin is added; pieces on the
  // board keep board coordinates.
  MousePos = {A.X + 12 + BoardOrigin.X, A.Y + 5 + BoardOrigin.Y};
  // The mouse move carries the held piece along.
  if (HeldFishka >= 0 && HeldFishka < static_cast<int32_t>(Fishkas.size()) && Fishkas[HeldFishka].State == fsHeld) {
    // The piece is centred under the mouse. With a half size of (20, 20) and a cell anchored at
    // (40, 0), it lands at (32, -15) plus the board origin.
    const TPoint Half = FishkaHalfSize(HeldFishka);
    Fishkas[HeldFishka].X = MousePos.X - Half.X;
    Fishkas[HeldFishka].Y = MousePos.Y - Half.Y;
  }
}

std::string GameTest::TypeOn(int32_t Cell) const {
  // OccupiedFrags, OccupiedTypes and OccupiedLinks run in parallel, so the position of the cell in
  // the first is valid in the others.
  const int32_t I = IndexOfInteger(Level.OccupiedFrags, Cell);
  return I == -1 ? "" : CompFishkaTypes[Level.OccupiedTypes[I]].Name;
}

int32_t GameTest::LinkOn(int32_t Cell) const {
  const int32_t I = IndexOfInteger(Level.OccupiedFrags, Cell);
  return I == -1 ? -1 : Level.OccupiedLinks[I];
}

int32_t GameTest::ColorOn(int32_t Cell) const {
  const int32_t L = LinkOn(Cell);
  // The link number indexes LinkColors directly. A free cell and a link with no colour entry both
  // give -1.
  return L < 0 || L >= static_cast<int32_t>(Level.LinkColors.size()) ? -1 : Level.LinkColors[L];
}

// Works from the piece's position and not from Level, which gives ExpectConsistent two separate
// sources to compare.
int32_t GameTest::CellOf(int32_t Fishka) const {
  return FragAtPoint({Wrap16(Fishkas[Fishka].X), Wrap16(Fishkas[Fishka].Y)});
}

void GameTest::Press(app::TMouseButton Button) { FormMouseDown(nullptr, Button, 0, 0, 0); }

void GameTest::Wheel(int32_t Delta) {
  bool Handled = false;
  FormMouseWheel(nullptr, 0, Delta, MousePos, Handled);
}

void GameTest::ExpectConsistent() const {
  // Equal lengths are asserted first because the loops below use one index for all three lists.
  ASSERT_EQ(Level.OccupiedFrags.size(), Level.OccupiedTypes.size());
  ASSERT_EQ(Level.OccupiedFrags.size(), Level.OccupiedLinks.size());
  size_t OnBoard = 0;
  for (size_t I = 0; I < Fishkas.size(); ++I) {
    // The held piece occupies no cell, so it is left out of the count.
    if (static_cast<int32_t>(I) == HeldFishka) continue;
    ++OnBoard;
    const int32_t C = CellOf(static_cast<int32_t>(I));
    const int32_t K = IndexOfInteger(Level.OccupiedFrags, C);
    ASSERT_NE(K, -1) << "piece " << I << " stands on a free cell";
    EXPECT_EQ(Level.OccupiedTypes[K], Fishkas[I].FishkaType);
    EXPECT_EQ(Fishkas[I].Link, Level.OccupiedLinks[K]);
  }
  // Catches what the loop cannot: an occupied cell without a piece, or two pieces on one cell,
  // which would count 2 against 1.
  EXPECT_EQ(OnBoard, Level.OccupiedFrags.size());
  for (size_t I = 0; I < Level.OccupiedFrags.size(); ++I) {
    EXPECT_EQ(std::count(Level.OccupiedFrags.begin(), Level.OccupiedFrags.end(), Level.OccupiedFrags[I]), 1);
    const int32_t L = Level.OccupiedLinks[I];
    ASSERT_GE(L, 1);
    // Links are numbered from 1, and LinkSizes counts cells. Links 1, 1, 2 need LinkSizes[1] = 2
    // and LinkSizes[2] = 1.
    EXPECT_EQ(Level.LinkSizes[L], std::count(Level.OccupiedLinks.begin(), Level.OccupiedLinks.end(), L));
  }
}
