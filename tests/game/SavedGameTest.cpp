// The saved game: the file's lines, a save and load round trip, the plan's missing slots and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "GameFixture.h"
#include "engine/SurfEngine.h"
#include "game/Links.h"
#include "game/SavedGame.h"
#include "game/Skin.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/StringList.h"
#include "support/CUnit.h"
#include "support/FileLimits.h"

namespace {

std::string Scrambled(const std::string& Plain) {
  std::string S;
  ScrambleLine(Plain, S);
  return S;
}

// Everything a load replaces or must leave alone.
struct TSnapshot {
  TIntegers Frags, Types, Links, Sizes, Colors, BornFish, BornFrag;
  std::vector<std::tuple<int, int, int, int, int>> Pieces;  // type, x, y, link, state
  int32_t Score = 0;
  bool Undo = false;
  // The default comparison takes in each member, so a field added here counts in the before and
  // after checks at once, provided Snapshot fills it.
  bool operator==(const TSnapshot&) const = default;
};

TSnapshot Snapshot() {
  // The values go in by position and neighbours share a type, so LinkColors written before
  // LinkSizes would still compile, and Saved.Sizes would then hold colours.
  TSnapshot S{Level.OccupiedFrags, Level.OccupiedTypes, Level.OccupiedLinks, Level.LinkSizes, Level.LinkColors,
              NextBornFish,        NextBornFrag,        {},                  Score,           UndoAvailable};
  for (const TFishka& F : Fishkas) S.Pieces.emplace_back(F.FishkaType, F.X, F.Y, F.Link, F.State);
  return S;
}

/* The square board of 3 x 3 cells:
     0 1 2
     3 4 5
     6 7 8   ports: 1 top, 2 right, 3 bottom, 4 left */
class SavedGameTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadBoard(SquareBoard(3, 3));
    for (const char* Name : {"ScoreNumber", "HighestNumber"}) {
      TGButton B;
      B.Name = Name;
      B.Kind = TElementKind::TextBlock;
      Interface.Buttons.push_back(B);
    }
  }
  TGButton& E(const std::string& Name) { return Interface.Buttons[Engine.IndexOfButton(Interface, Name)]; }
  std::string FilePath() const { return ProgramDir + "Morva.sav"; }
  int32_t T(const std::string& Name) const { return IndexOfFishkaType(Name); }
  // Two links of two colours, one cell without a plan and a score.
  void PlayedGame() {
    Place(0, "2");
    Place(1, "4");  // 0 and 1 join
    Place(8, "1");
    Place(4, "13");
    // The two lists run in parallel, one entry to a slot. Slot 1 has type "3" but cell -1, a
    // planned piece without a cell; slots 0 and 2 take the free cells 2 and 6.
    NextBornFish = {T("12"), T("3"), T("24")};
    NextBornFrag = {2, -1, 6};
    Score = 120;
    UndoAvailable = true;
    RecountLinks();
    ComputeLights();
  }
  // Each line is scrambled by itself and the line end is added afterwards unscrambled, after the
  // last line too. End lets a test write bare LF.
  void WriteLines(const std::vector<std::string>& Lines, const std::string& End = "\r\n") {
    std::string Bytes;
    for (const std::string& L : Lines) Bytes += Scrambled(L) + End;
    Dir.Write("Morva.sav", Bytes);
  }
};

TEST_F(SavedGameTest, LinesBeforeScrambling) {
  // Cell 17 is not on the board of nine cells, yet it is written as it stands: the writer copies
  // the lists and leaves checking to the load.
  Level.OccupiedFrags = {17};
  Level.OccupiedTypes = {4};
  Level.OccupiedLinks = {2};
  Score = 120;
  EXPECT_EQ(SavedGameLines(), (std::vector<std::string>{"<Save Game=\"Morvadine\">", "   <Fishka fr=\"17\" t=\"4\" l=\"2\" />",
                                                         "<CurrentScore score=\"120\" />", "</Save>"}));
  Level.OccupiedFrags.clear();
  Level.OccupiedTypes.clear();
  Level.OccupiedLinks.clear();
  PlayedGame();
  const std::vector<std::string> Lines = SavedGameLines();
  const size_t Links = Level.LinkColors.size();
  ASSERT_EQ(Links, 160u);
  // One header, 4 pieces, 160 links, 3 planned slots, then the score and the closing line: 170
  // lines. Links are written for the whole table, not just for the ones in use.
  ASSERT_EQ(Lines.size(), 1 + 4 + Links + 3 + 2);
  for (size_t I = 0; I < 4; ++I)
    EXPECT_EQ(Lines[1 + I], "   <Fishka fr=\"" + std::to_string(Level.OccupiedFrags[I]) + "\" t=\"" +
                                std::to_string(Level.OccupiedTypes[I]) + "\" l=\"" +
                                std::to_string(Level.OccupiedLinks[I]) + "\" />");
  for (size_t K = 0; K < Links; ++K)
    EXPECT_EQ(Lines[5 + K], "   <Link size=\"" + std::to_string(Level.LinkSizes[K]) + "\" color=\"" +
                                std::to_string(Level.LinkColors[K]) + "\" />");
  // With 5 lines before the links, the plan starts at 5 + 160 = 165, and the score follows its
  // three slots at 168.
  EXPECT_EQ(Lines[5 + Links], "   <NextBorn fish=\"" + std::to_string(T("12")) + "\" frag=\"2\" />");
  EXPECT_EQ(Lines[6 + Links], "   <NextBorn fish=\"" + std::to_string(T("3")) + "\" frag=\"-1\" />");
  EXPECT_EQ(Lines[8 + Links], "<CurrentScore score=\"120\" />");
  EXPECT_EQ(Lines.back(), "</Save>");
}

TEST_F(SavedGameTest, FileHoldsEachLineScrambledAndEndedByCrLf) {
  PlayedGame();
  SaveGame();
  std::string Expected;
  for (const std::string& L : SavedGameLines()) Expected += Scrambled(L) + "\r\n";
  const std::string Bytes = TempDir::Read(FilePath());
  EXPECT_EQ(Bytes, Expected);
  // The comparison above would also hold if ScrambleLine passed its text through unchanged, since
  // Expected is made with it too; this check would not.
  EXPECT_EQ(Bytes.find("Fishka"), std::string::npos);
}

TEST_F(SavedGameTest, LoadGivesBackTheSavedGameWithoutUndo) {
  PlayedGame();
  E("HighestNumber").Caption = "50~";
  HighestScore = 50;
  const TSnapshot Saved = Snapshot();
  const auto Lights = Level.Lights;
  SaveGame();

  // The state is filled with other values first, so that what the load fails to replace shows up
  // in the comparison with Saved.
  Fishkas.clear();
  Level.OccupiedFrags = {3};
  Level.OccupiedTypes = {1};
  Level.OccupiedLinks = {1};
  Level.LinkColors.assign(160, 3);
  Level.Lights.clear();
  NextBornFish = {1, 1, 1};
  NextBornFrag = {0, 0, 0};
  Score = 3;
  const int Draws = Calls.Draws;
  LoadGame();

  TSnapshot Expected = Saved;
  // The undo flag was on when the game was saved and has to be off afterwards, so it is the one
  // field that differs from Saved.
  Expected.Undo = false;
  EXPECT_EQ(Snapshot(), Expected);
  EXPECT_EQ(Level.Lights.size(), Lights.size());
  EXPECT_EQ(Calls.Draws, Draws + 1);
  EXPECT_EQ(E("ScoreNumber").Caption, "120~");
  EXPECT_EQ(E("HighestNumber").Caption, "50~");  // the best score waits for the next scoring
  EXPECT_EQ(HighestScore, 50);
  ExpectConsistent();
}

TEST_F(SavedGameTest, StoredSizesHaveNoEffectAndColourZeroMeansNone) {
  PlayedGame();
  const int32_t Link = LinkOn(8);
  Level.LinkColors[Link] = 0;
  // The snapshot is taken after the colour is set to 0, so the load has to keep that zero and not
  // pick a colour for the link.
  const TSnapshot Saved = Snapshot();
  std::vector<std::string> Lines = SavedGameLines();
  for (std::string& L : Lines)
    if (L.find("<Link ") != std::string::npos) L = "   <Link size=\"0\" color=\"" + GetAttribute(L, "color") + "\" />";
  WriteLines(Lines);
  // The file gives 0 for each size and the table is empty, so the sizes compared below can only
  // come from counting the loaded pieces again.
  Level.LinkSizes.clear();
  LoadGame();
  EXPECT_EQ(Level.LinkSizes, Saved.Sizes);
  EXPECT_EQ(ColorOn(8), 0);
  EXPECT_EQ(Level.LinkColors, Saved.Colors);
}

TEST_F(SavedGameTest, ReaderTakesLineEndsAndAttributeOrderAsTheyCome) {
  PlayedGame();
  const TSnapshot Saved = Snapshot();
  std::vector<std::string> Lines = SavedGameLines();
  for (std::string& L : Lines)
    if (L.find("<Fishka ") != std::string::npos)
      L = "<Fishka l=\"" + GetAttribute(L, "l") + "\" t=\"" + GetAttribute(L, "t") + "\" fr=\"" + GetAttribute(L, "fr") +
          "\" />";
  Lines.insert(Lines.begin() + 1, "<Unknown x=\"1\" />");
  WriteLines(Lines, "\n");
  // The play state is cleared and the board loaded afresh, so the pieces, links and plan found
  // afterwards can only come from the file.
  ResetPlayState();
  LoadBoard(SquareBoard(3, 3));
  LoadGame();
  TSnapshot Expected = Saved;
  Expected.Undo = false;
  EXPECT_EQ(Snapshot(), Expected);
}

TEST_F(SavedGameTest, NoFileChangesNothing) {
  PlayedGame();
  const TSnapshot Before = Snapshot();
  LoadGame();
  EXPECT_EQ(Snapshot(), Before);
  EXPECT_EQ(Calls.Draws, 0);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(SavedGameTest, MissingPlanSlotsAreDrawnOnFreeCells) {
  PlayedGame();
  SaveGame();
  // The file holds three slots and five are wanted: 0 to 2 come from the file, 3 and 4 are drawn
  // anew.
  BornFishNum = 5;
  LoadGame();
  ASSERT_EQ(NextBornFish.size(), 5u);
  ASSERT_EQ(NextBornFrag.size(), 5u);
  EXPECT_EQ(NextBornFrag[0], 2);
  // Slot 1 was saved without a cell and stays so; a cell is drawn only for slots that the file
  // does not have.
  EXPECT_EQ(NextBornFrag[1], -1);
  std::set<int32_t> Added;
  for (size_t I = 3; I < 5; ++I) {
    EXPECT_GE(NextBornFish[I], 0);
    EXPECT_LT(NextBornFish[I], static_cast<int32_t>(CompFishkaTypes.size()));
    EXPECT_GT(Level.FProb[NextBornFish[I]], 0) << "a type that is never born";
    EXPECT_FALSE(ContainsInteger(NextBornFrag[I], Level.OccupiedFrags));
    EXPECT_TRUE(NextBornFrag[I] >= 0 && NextBornFrag[I] < 9);
    Added.insert(NextBornFrag[I]);
  }
  EXPECT_EQ(Added.size(), 2u);

  SaveGame();  // five slots back in the normal mode stay five
  BornFishNum = 3;
  LoadGame();
  EXPECT_EQ(NextBornFish.size(), 5u);

  for (int32_t C = 0; C < 9; ++C)
    if (TypeOn(C).empty()) Place(C, "1");
  // With the plan cleared the file has no NextBorn lines, so all three slots have to be drawn,
  // while the board filled above offers no cell.
  NextBornFish.clear();
  NextBornFrag.clear();
  SaveGame();
  LoadGame();
  EXPECT_EQ(NextBornFrag, (TIntegers{-1, -1, -1}));  // a full board leaves no cell to plan
}

TEST_F(SavedGameTest, DamagedFilesAreRefusedAndTheGameStaysAsItWas) {
  PlayedGame();
  const std::vector<std::string> Good = SavedGameLines();
  const TSnapshot Before = Snapshot();
  const std::string Damaged = "Cannot load saved game (damaged file)";
  // Changes the first line holding Element and leaves the rest good, so that one fault is tested
  // at a time. Element has to occur in Good, as the search result is written to unchecked.
  auto Replace = [&](const std::string& Element, const std::string& With) {
    std::vector<std::string> L = Good;
    *std::find_if(L.begin(), L.end(), [&](const std::string& S) { return S.find(Element) != std::string::npos; }) = With;
    return L;
  };
  auto Without = [&](const std::string& Element) {
    std::vector<std::string> L = Good;
    L.erase(std::remove_if(L.begin(), L.end(), [&](const std::string& S) { return S.find(Element) != std::string::npos; }),
            L.end());
    return L;
  };
  std::vector<std::string> TooManyLinks = Good;
  // Position 6 lies among the link lines, which start at 5, so this file has 161 of them against
  // the 160 that a save writes.
  TooManyLinks.insert(TooManyLinks.begin() + 6, "   <Link size=\"0\" color=\"0\" />");
  // These 40 lines are the header, 4 pieces and 35 links, so the plan, the score and the closing
  // line are gone.
  std::vector<std::string> CutShort(Good.begin(), Good.begin() + 40);
  struct TCase {
    const char* What;
    std::vector<std::string> Lines;
    std::string Message;
  };
  // Text that is no number is refused with the conversion's own message, and a missing attribute
  // reads as ''. Numbers out of range and missing or surplus lines give the damaged message.
  // Several cases lie one step outside a bound: cell 9 on a board of 0 to 8, link 160 with lines
  // for 0 to 159, planned cell -2 where -1 still stands for no cell.
  const std::vector<TCase> Cases = {
      {"bad number", Replace("<Fishka ", "   <Fishka fr=\"0\" t=\"2x\" l=\"1\" />"), "'2x' is not a valid integer value"},
      {"missing attribute", Replace("<NextBorn ", "   <NextBorn fish=\"1\" />"), "'' is not a valid integer value"},
      {"no closing mark", Replace("<CurrentScore ", "<CurrentScore score=\"5\""), "'' is not a valid integer value"},
      {"cut short", CutShort, Damaged},
      {"no closing line", Without("</Save>"), Damaged},
      {"no header", Without("<Save "), Damaged},
      {"no score", Without("<CurrentScore "), Damaged},
      {"cell off the board", Replace("<Fishka ", "   <Fishka fr=\"9\" t=\"1\" l=\"1\" />"), Damaged},
      {"negative cell", Replace("<Fishka ", "   <Fishka fr=\"-1\" t=\"1\" l=\"1\" />"), Damaged},
      {"two pieces on a cell", Replace("<Fishka ", "   <Fishka fr=\"8\" t=\"1\" l=\"1\" />"), Damaged},
      {"unknown type", Replace("<Fishka ", "   <Fishka fr=\"0\" t=\"11\" l=\"1\" />"), Damaged},
      {"link without a line", Replace("<Fishka ", "   <Fishka fr=\"0\" t=\"1\" l=\"160\" />"), Damaged},
      {"negative link", Replace("<Fishka ", "   <Fishka fr=\"0\" t=\"1\" l=\"-1\" />"), Damaged},
      {"colour out of the table", Replace("<Link ", "   <Link size=\"0\" color=\"8\" />"), Damaged},
      {"too many links", TooManyLinks, Damaged},
      {"planned cell off the board", Replace("<NextBorn ", "   <NextBorn fish=\"1\" frag=\"-2\" />"), Damaged},
      {"planned type unknown", Replace("<NextBorn ", "   <NextBorn fish=\"-1\" frag=\"2\" />"), Damaged},
  };
  for (const TCase& C : Cases) {
    WriteLines(C.Lines);
    try {
      LoadGame();
      ADD_FAILURE() << C.What << ": loaded";
    } catch (const vcl::Exception& Error) {
      EXPECT_EQ(Error.Message(), C.Message) << C.What;
    }
    // Compared after each case, because a refused load must not leave half a game behind: pieces
    // read ahead of the bad line would show here.
    EXPECT_EQ(Snapshot(), Before) << C.What;
  }

  std::string Plain;
  for (const std::string& L : Good) Plain += L + "\r\n";
  SaveGame();
  const std::string Bytes = TempDir::Read(FilePath());
  for (const std::string& File : {Plain, Bytes.substr(0, Bytes.size() / 2), std::string("\r\n\r\n")}) {
    Dir.Write("Morva.sav", File);
    EXPECT_THROW(LoadGame(), vcl::Exception) << File.size();
    EXPECT_EQ(Snapshot(), Before);
  }
}

TEST_F(SavedGameTest, FileErrors) {
  PlayedGame();
  const TSnapshot Before = Snapshot();
  std::filesystem::create_directory(FilePath());
  try {
    SaveGame();
    ADD_FAILURE() << "saved over a folder";
  } catch (const vcl::Exception& Error) {
    EXPECT_EQ(Error.Message(), "Cannot create file " + FilePath());
  }
  LoadGame();  // a folder of that name is no saved game
  EXPECT_EQ(Snapshot(), Before);
  EXPECT_EQ(Calls.Draws, 0);
}

TEST_F(SavedGameTest, UnreadableFileIsAnError) {
  PlayedGame();
  SaveGame();
  const TSnapshot Before = Snapshot();
  MakeUnreadable(FilePath());
  try {
    // Unlike a missing file, which a load passes over silently, a file that is there but cannot be
    // opened has to raise.
    LoadGame();
    ADD_FAILURE() << "read an unreadable file";
  } catch (const vcl::Exception& Error) {
    EXPECT_EQ(Error.Message(), "Cannot open file " + FilePath());
  }
  EXPECT_EQ(Snapshot(), Before);
}

} // namespace
