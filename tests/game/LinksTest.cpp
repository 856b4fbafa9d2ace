// Links: joining, splitting, colours, the closed-link test, lights and large boards.
#include <gtest/gtest.h>
#include <pthread.h>

#include <fstream>

#include "GameFixture.h"
#include "game/Links.h"
#include "game/Log.h"
#include "game/Moves.h"
#include "game/Skin.h"

namespace {

/* The square board of 3 x 3 cells:
     0 1 2
     3 4 5
     6 7 8   ports: 1 top, 2 right, 3 bottom, 4 left */
class LinksTest : public GameTest {
protected:
  // Loads the board only after the base set-up has run, so a test of this class can place pieces
  // at once.
  void SetUp() override {
    GameTest::SetUp();
    LoadBoard(SquareBoard(3, 3));
  }
  // Takes the piece on the cell into the hand.
  void Take(int32_t Cell) {
    // The take works from the mouse position, so the mouse has to be moved first.
    MouseOver(Cell);
    TakeFishkaAtMouse();
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on running.
    ASSERT_NE(HeldFishka, -1);
  }
};

TEST_F(LinksTest, APieceJoinsTheLargerLinkAndMergesTheOthers) {
  Place(5, "4");   // link of one
  Place(0, "2");
  Place(1, "34");  // link of two: 0 and 1
  const int32_t Larger = LinkOn(0), Colour = ColorOn(0);
  ASSERT_EQ(LinkOn(1), Larger);
  ASSERT_NE(LinkOn(5), Larger);
  // Port 1 meets port 3 of cell 1 and port 2 meets port 4 of cell 5, so the piece touches both
  // links. The result is 2 + 1 + 1 = 4 cells under the larger link's id, although the smaller link
  // was made first.
  Place(4, "12");
  for (int32_t C : {0, 1, 4, 5}) EXPECT_EQ(LinkOn(C), Larger) << C;
  EXPECT_EQ(ColorOn(5), Colour);
  EXPECT_EQ(Level.LinkSizes[Larger], 4);
  RecountLinks();
  ExpectConsistent();
}

TEST_F(LinksTest, OfEqualLinksTheOneMetFirstInTheTableWins) {
  Place(5, "4");  // id 1, met through a later record of cell 4
  Place(1, "3");  // id 2, met through an earlier record
  const int32_t First = LinkOn(1), Colour = ColorOn(1);
  // This makes the case tell something: the expected winner has the higher id, so a choice by
  // lowest id or by age would fail below.
  ASSERT_GT(First, LinkOn(5));
  Place(4, "12");
  EXPECT_EQ(LinkOn(4), First);
  EXPECT_EQ(LinkOn(5), First);
  EXPECT_EQ(ColorOn(5), Colour);
}

// Type "0" has no ports and joins nothing, so each such piece opens a link of its own. Cells 0 and
// 1 share id 1; the pieces on 8, 6 and 7 then bring in colours 2, 3 and 4, since an unused colour
// is the least used one.
TEST_F(LinksTest, NewLinksTakeTheSmallestFreeIdAndTheLeastUsedColour) {
  Place(0, "2");
  Place(1, "4");
  EXPECT_EQ(LinkOn(0), 1);
  EXPECT_EQ(ColorOn(0), 1);
  Place(8, "0");
  EXPECT_EQ(LinkOn(8), 2);
  EXPECT_EQ(ColorOn(8), 2);
  Place(6, "0");
  EXPECT_EQ(ColorOn(6), 3);
  Place(7, "0");
  EXPECT_EQ(ColorOn(7), 4);
}

// The chain runs 0-1-2-5. Taking cell 1 leaves {0} and {2, 5}, and the part of two cells keeps the
// colour.
TEST_F(LinksTest, SplittingLeavesTheColourWithTheLargerPart) {
  Place(0, "2");
  Place(1, "24");
  Place(2, "34");
  Place(5, "1");
  const int32_t Colour = ColorOn(0);
  Take(1);
  EXPECT_EQ(ColorOn(2), Colour);
  EXPECT_EQ(LinkOn(2), LinkOn(5));
  EXPECT_NE(LinkOn(0), LinkOn(2));
  EXPECT_NE(ColorOn(0), Colour);
  // The smaller part must get a real colour, as 0 stands for a link without one.
  EXPECT_GE(ColorOn(0), 1);
  EXPECT_FALSE(ContainsInteger(1, Level.OccupiedFrags));
}

// Taking the middle of 0-1-2 leaves two parts of one cell each; the size cannot decide, so the
// order of the connect records does.
TEST_F(LinksTest, OfEqualPartsTheOneOfTheFirstNeighbourKeepsTheColour) {
  Place(0, "2");
  Place(1, "24");
  Place(2, "4");
  const int32_t Colour = ColorOn(0);
  Take(1);
  EXPECT_EQ(ColorOn(0), Colour);
  EXPECT_NE(ColorOn(2), Colour);
}

// The loop is 0-1-4-3. Both 1 and 3 are neighbours of the taken cell 0, but they still hang
// together through 4, so the three cells must not be treated as a split.
TEST_F(LinksTest, ALoopStaysOneLinkWithItsColour) {
  Place(8, "0");  // holds id 1, so the loop's part gets a new id
  Place(0, "23");
  Place(1, "34");
  Place(3, "12");
  Place(4, "14");
  const int32_t Colour = ColorOn(0);
  Take(0);
  EXPECT_EQ(LinkOn(1), LinkOn(3));
  EXPECT_EQ(LinkOn(1), LinkOn(4));
  EXPECT_EQ(ColorOn(1), Colour);
  EXPECT_EQ(Level.LinkSizes[LinkOn(1)], 3);
}

TEST_F(LinksTest, TakingTheOnlyPieceOfALinkClearsItsColour) {
  Place(4, "0");
  const int32_t Id = LinkOn(4);
  ASSERT_NE(Level.LinkColors[Id], 0);
  Take(4);
  EXPECT_EQ(Level.LinkColors[Id], 0);
  EXPECT_TRUE(Level.OccupiedFrags.empty());
}

TEST_F(LinksTest, ClosedLinks) {
  // Visited is compared with its order, so it fixes the path of the walk as well as its result. A
  // walk that ends in false still leaves the cells it had entered.
  struct Case {
    const char* Name;
    std::vector<std::pair<int32_t, std::string>> Pieces;
    int32_t Start;
    bool Closed;
    TIntegers Visited;
  } Cases[] = {
      {"free cell", {}, 4, false, {}},
      {"no ports", {{4, "0"}}, 4, true, {4}},
      {"ports on the edge", {{0, "14"}}, 0, true, {0}},
      {"port facing a free cell", {{0, "2"}}, 0, false, {0}},
      {"matched pair", {{0, "2"}, {1, "4"}}, 0, true, {0, 1}},
      {"partner lacks the port", {{0, "2"}, {1, "3"}}, 0, false, {0}},
      {"loop, depth first", {{0, "23"}, {1, "34"}, {3, "12"}, {4, "14"}}, 0, true, {0, 1, 4, 3}},
      // The loop comes back to cell 0 from below, where it has no port: a visited cell still needs it.
      {"loop back to a visited cell without the port", {{0, "2"}, {1, "34"}, {3, "12"}, {4, "14"}}, 0, false,
       {0, 1, 4, 3}},
      {"open far end", {{0, "2"}, {1, "24"}, {2, "34"}}, 0, false, {0, 1, 2}},
  };
  for (const Case& C : Cases) {
    // The cases share one board, so the state is reset before each; otherwise pieces of the case
    // before would offer ports to this one.
    ResetPlayState();
    LoadInfoCard(*Pack);
    for (const auto& [Cell, Type] : C.Pieces) Place(Cell, Type);
    // IsLinkClosed appends to this list and takes the cells in it for visited, so it has to be
    // empty before each walk.
    ClosedFrags.clear();
    // The empty port marks the start of a walk: no neighbour asks the first cell for a port.
    EXPECT_EQ(IsLinkClosed(C.Start, ""), C.Closed) << C.Name;
    EXPECT_EQ(ClosedFrags, C.Visited) << C.Name;
  }
}

// A port is looked up as a run of characters in the name: "12" is found whole in type "12", while
// "21" is not, although both digits occur.
TEST_F(LinksTest, PortsAreDecimalTextsInTheTypeName) {
  const int32_t T = IndexOfFishkaType("12");
  EXPECT_TRUE(FishkaTypeHasPort(T, "1"));
  EXPECT_TRUE(FishkaTypeHasPort(T, "2"));
  EXPECT_TRUE(FishkaTypeHasPort(T, "12"));
  EXPECT_FALSE(FishkaTypeHasPort(T, "21"));
  EXPECT_FALSE(FishkaTypeHasPort(99, "1"));
}

// Lights belong to the cell that is asked for a port. With "2" on cell 0 alone, the free cell 1 is
// lit at port 4. Once "3" lies on cell 1, that light stays as a mismatch, and port 3 of cell 1
// lights port 1 of the free cell 4.
TEST_F(LinksTest, LightsShowOfferedPortsAndRefusals) {
  Place(0, "2");
  ComputeLights();
  ASSERT_EQ(Level.Lights.size(), 1u);
  EXPECT_EQ(Level.Lights[0].Frag, 1);
  EXPECT_EQ(Level.Lights[0].Port, 4);
  EXPECT_EQ(Level.Lights[0].Link, LinkOn(0));
  EXPECT_EQ(Level.Lights[0].Mismatch, 0);
  Place(1, "3");
  ComputeLights();
  ASSERT_EQ(Level.Lights.size(), 2u);
  EXPECT_EQ(Level.Lights[0].Frag, 1);
  EXPECT_EQ(Level.Lights[0].Port, 4);
  EXPECT_EQ(Level.Lights[0].Mismatch, 1);
  EXPECT_EQ(Level.Lights[1].Frag, 4);
  EXPECT_EQ(Level.Lights[1].Port, 1);
  EXPECT_EQ(Level.Lights[1].Link, LinkOn(1));
  EXPECT_EQ(Level.Lights[1].Mismatch, 0);
}

TEST_F(GameTest, BoardsOfTwoHundredCellsSizeTheLinkTablesByTheBoard) {
  LoadBoard(SquareBoard(20, 10));
  // No piece joins another, so the ids run from 1 to 200. Id 200 is used as an index, hence at
  // least 201 entries in LinkSizes.
  for (int32_t C = 0; C < 200; ++C) Place(C, "0");
  EXPECT_EQ(LinkOn(199), 200);
  EXPECT_GE(Level.LinkSizes.size(), 201u);
  for (int32_t C = 0; C < 200; ++C) {
    EXPECT_GE(ColorOn(C), 1);
    EXPECT_LE(ColorOn(C), 7);
  }
  ExpectConsistent();
}

// A chain of 5000 cells walked on a 128 KiB stack: a recursive walk would overflow it.
TEST_F(GameTest, LongLinksDoNotExhaustTheStack) {
  constexpr int32_t N = 5000;
  CompFishkaTypes.resize(1);
  CompFishkaTypes[0].Name = "24";
  Frags.resize(N);
  // Port 2 of each cell faces port 4 of the next. Port 4 of cell 0 and port 2 of the last cell
  // have no record, so they count as board edge and the chain is closed.
  for (int32_t C = 0; C + 1 < N; ++C) Connects.push_back({int16_t(C), 2, int16_t(C + 1), 4});
  for (int32_t C = 0; C < N; ++C) {
    Level.OccupiedFrags.push_back(C);
    Level.OccupiedTypes.push_back(0);
    // All cells start without a link, so the count at the end shows how far the flood really came.
    Level.OccupiedLinks.push_back(-1);
  }
  struct Result {
    bool Closed = false;
  } R;
  pthread_attr_t Attr;
  pthread_attr_init(&Attr);
  pthread_attr_setstacksize(&Attr, 128 * 1024);
  pthread_t Thread;
  // The lambda captures nothing, which lets it convert to the plain function pointer
  // pthread_create takes; its result travels through Arg and is checked after the join.
  auto Body = [](void* Arg) -> void* {
    // Starting at one end makes the walk as deep as the chain is long.
    FloodLink(0, 1);
    ClosedFrags.clear();
    static_cast<Result*>(Arg)->Closed = IsLinkClosed(N / 2, "");
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&Thread, &Attr, Body, &R), 0);
  pthread_join(Thread, nullptr);
  pthread_attr_destroy(&Attr);
  EXPECT_TRUE(R.Closed);
  EXPECT_EQ(ClosedFrags.size(), static_cast<size_t>(N));
  // From cell 2500 the record {2499, 2500} stands before {2500, 2501} in the table, so 2499 is
  // entered second.
  EXPECT_EQ(ClosedFrags[1], N / 2 - 1);  // the left neighbour's record comes first
  EXPECT_EQ(std::count(Level.OccupiedLinks.begin(), Level.OccupiedLinks.end(), 1), N);
}

TEST_F(GameTest, AFishkaOffItsCellIsLoggedAndLeftAlone) {
  LoadBoard(SquareBoard(2, 2));
  Place(0, "0");
  // The piece is moved away while its occupancy entry stays, so the lookup by position finds no
  // cell and the entry is kept. A second take fails the same way and logs a second line.
  Fishkas[0].X = 1000;
  TakeFishka(0);
  EXPECT_EQ(Level.OccupiedFrags.size(), 1u);
  TakeFishka(0);
  EXPECT_EQ(TempDir::Read(Dir.File("debug.log")), "Error in TakeFishka \r\nError in TakeFishka \r\n");
}

TEST_F(GameTest, LogLinesAreAppendedToTheFile) {
  AppendLogLine(Dir.File("x.log"), "first", "");
  AppendLogLine(Dir.File("x.log"), "second", "tail");
  // A space always separates the two texts, so an empty second one leaves it before the line end.
  EXPECT_EQ(TempDir::Read(Dir.File("x.log")), "first \r\nsecond tail\r\n");
}

} // namespace

namespace {

TEST_F(GameTest, HexCellsLinkThroughAllSixSides) {
  LoadBoard(HexBoard(3, 3));  // cell = column * 3 + row; odd columns sit half a cell lower
  // Odd columns sit lower, so their upper neighbours have the same row and their lower ones the
  // next row. Cell 4 (column 1, row 1) meets 7 to the north-east, 1 to the north-west and 2 to the
  // south-west. Only the number of visited cells is compared here.
  struct Case {
    const char* Name;
    std::vector<std::pair<int32_t, std::string>> Pieces;
    int32_t Start;
    bool Closed;
    size_t Cells;
  } Cases[] = {
      {"north-east of the top-left cell is the edge", {{0, "2"}}, 0, true, 1},
      {"south-east faces cell 3", {{0, "3"}}, 0, false, 1},
      {"south and north", {{0, "4"}, {1, "1"}}, 0, true, 2},
      {"south-east and north-west", {{0, "3"}, {3, "6"}}, 0, true, 2},
      {"north-east of an odd column", {{4, "2"}, {7, "5"}}, 4, true, 2},
      {"south-west of an odd column", {{4, "5"}, {2, "2"}}, 4, true, 2},
      {"north-west lacking its partner", {{4, "6"}, {1, "2"}}, 4, false, 1},
  };
  for (const Case& C : Cases) {
    ResetPlayState();
    LoadInfoCard(*Pack);
    for (const auto& [Cell, Type] : C.Pieces) Place(Cell, Type);
    ClosedFrags.clear();
    EXPECT_EQ(IsLinkClosed(C.Start, ""), C.Closed) << C.Name;
    EXPECT_EQ(ClosedFrags.size(), C.Cells) << C.Name;
  }
}

} // namespace
