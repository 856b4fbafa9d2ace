// Board packs made for the rule tests (square and hexagonal boards) and the record of calls out of the rules.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/State.h"
#include "platform/app/Events.h"
#include "support/FileFolder.h"
#include "support/TempDir.h"

// What the rules asked of the drawing, effects and window code.
struct TCalls {
  std::vector<std::string> Windows;
  std::vector<std::string> Images;  // "png|jpg <bytes given to the reader>"
  int Draws = 0;
  int Frames = 0;      // frames composed
  int Closes = 0;      // windows closed on the window stack
  int FormCloses = 0;  // closes of the main form
};
extern TCalls Calls;

// Names of the effect types of the fixture script: each starts one effect showing its own name.
extern const std::vector<std::string> FixtureEffects;
// The effects started since the last ClearCalls, as "Name(piece)": the piece found at the effect's origin,
// -1 when none was given, "gone" when it has left the board since.
std::vector<std::string> StartedEffects();
// Forgets the recorded calls and the running effects.
void ClearCalls();

struct TTypeSpec {
  std::string Name, NextName, Suffix;
  int32_t Prob = 0, Score = 0;
};

// The tables and extra InfoCard lines of a fixture pack.
struct TBoardSpec {
  TPoints Points;
  std::vector<TFragType> Shapes;
  TFrags Frags;
  TConnects Connects;
  std::vector<TTypeSpec> Types;
  std::vector<std::string> ExtraLines;
  int32_t Width = 0, Height = 0;  // cells per row and rows
};

// Square cells of 40 pixels; ports 1 top, 2 right, 3 bottom, 4 left.
TBoardSpec SquareBoard(int32_t Width, int32_t Height);
// Flat-topped hexagons in columns (odd columns half a cell lower); ports 1 N, 2 NE, 3 SE, 4 S, 5 SW, 6 NW.
TBoardSpec HexBoard(int32_t Columns, int32_t Rows);
// The square types: "0" with no port and the rotation cycles of ends, straights and corners.
std::vector<TTypeSpec> SquareTypes();

// The bytes of the stored tables.
std::string PointsBytes(const TPoints& P);
std::string FragsBytes(const TFrags& F);
std::string ShapesBytes(const std::vector<TFragType>& S);
std::string ConnectsBytes(const TConnects& C);
std::string TypesBytes(const std::vector<TTypeSpec>& T);
std::string InfoCardText(const TBoardSpec& B);

// Every test starts from empty state and records the calls it causes.
class GameTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the board as a pack and reads its InfoCard.xml.
  void LoadBoard(const TBoardSpec& B);
  std::unique_ptr<TFileFolder> WritePack(const std::string& Name, const std::vector<std::pair<std::string, std::string>>& Entries);
  // Puts a piece of the named type on the cell, as a birth would.
  int32_t Place(int32_t Cell, const std::string& Type);
  // Moves the mouse over the cell (board anchor + (12, 5) on the frame), the held piece with it.
  void MouseOver(int32_t Cell);
  // Type name on the cell, "" when free.
  std::string TypeOn(int32_t Cell) const;
  int32_t LinkOn(int32_t Cell) const;
  int32_t ColorOn(int32_t Cell) const;
  int32_t CellOf(int32_t Fishka) const;
  // A press and a wheel turn as the form passes them on.
  static void Press(app::TMouseButton Button);
  static void Wheel(int32_t Delta);
  // Checks the invariants between moves.
  void ExpectConsistent() const;

  TempDir Dir;
  std::unique_ptr<TFileFolder> Pack;
  std::string OldCwd;
};
