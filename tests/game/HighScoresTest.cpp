// The high-score table: the file's lines, damaged files, the qualification test, the table order and the flows.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameFixture.h"
#include "engine/SurfEngine.h"
#include "game/HighScores.h"
#include "game/Moves.h"
#include "game/Skin.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Win.h"
#include "support/CUnit.h"
#include "support/FileLimits.h"

namespace {

std::string Scrambled(const std::string& Plain) {
  std::string S;
  ScrambleLine(Plain, S);
  return S;
}

std::string Plain(const std::string& Scrambled) {
  std::string S;
  UnscrambleLine(Scrambled, S);
  return S;
}

// The attributes stand in another order than SaveHighScores writes them (score, fromcite, name),
// so loading these lines also shows that order does not matter. Name goes in as it is, so a double
// quote in it would end the attribute early.
std::string HighLine(const std::string& Name, int32_t Score) {
  return "<High name=\"" + Name + "\" score=\"" + std::to_string(Score) + "\" fromcite=\"0\" />";
}

THighScore Entry(const std::string& Name, int32_t Score) {
  THighScore E;
  E.Name = Name;
  E.Score = Score;
  return E;
}

// Supplies the interface elements that the high-score code fills or reads, a fixed date and
// helpers for the table file. Tests set globals such as HighScores and Score, call a game
// function, and then check captions, recorded calls and the file.
class HighScoresTest : public GameTest {
protected:
  void SetUp() override {
    // The base set-up comes first because it provides the empty state to which the elements are
    // then added.
    GameTest::SetUp();
    for (const char* Name : {"HighScoreNum", "HighScoreName", "HighScoreScore", "HighestNumber", "ScoreNumber"})
      AddElement(Name, TElementKind::TextBlock);
    AddElement("EnterNameDialogEdit", TElementKind::Edit);
    AddElement("EnterNameDialog_Ok", TElementKind::Button);
    win::SetTestDate(45123);
  }
  void TearDown() override {
    // The test date is set outside the fixture object and would otherwise carry over into later
    // tests.
    win::UseRealClock();
    GameTest::TearDown();
  }
  void AddElement(const std::string& Name, TElementKind Kind) {
    TGButton B;
    B.Name = Name;
    B.Kind = Kind;
    Interface.Buttons.push_back(B);
  }
  // The name must exist, as the index is used unchecked. The reference points into
  // Interface.Buttons and goes stale when an element is added or erased, so look the element up
  // again instead of keeping it.
  TGButton& E(const std::string& Name) { return Interface.Buttons[Engine.IndexOfButton(Interface, Name)]; }
  // Built anew from ProgramDir at every call, so a test that changes ProgramDir moves the path as
  // well. Tests that write through Dir and load through this path need ProgramDir to name the
  // temporary folder, with its closing slash.
  std::string FilePath() const { return ProgramDir + "HighScore.dat"; }
  // Writes the plain lines scrambled, each ended by CR LF.
  void WriteTable(const std::vector<std::string>& Lines) {
    std::string Bytes;
    for (const std::string& L : Lines) Bytes += Scrambled(L) + "\r\n";
    Dir.Write("HighScore.dat", Bytes);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> N;
    for (const THighScore& H : HighScores) N.push_back(H.Name);
    return N;
  }
  std::vector<int32_t> Scores() const {
    std::vector<int32_t> S;
    for (const THighScore& H : HighScores) S.push_back(H.Score);
    return S;
  }
  // Takes the same path as a player: the text is put in the edit element and the OK handler reads
  // it from there. Score must be set beforehand.
  void Confirm(const std::string& Name) {
    E("EnterNameDialogEdit").Caption = Name;
    EnterNameOk();
  }
};

TEST_F(HighScoresTest, FileLinesAreScrambledElementLinesEndedByCrLf) {
  HighScores = {Entry("Ann", 120), Entry("", -5)};
  HighScores[0].FromCite = 7;
  HighScores[0].Date = 45000;  // neither date nor title is stored
  HighScores[0].GameTitle = "Morvadine";
  SaveHighScores(FilePath());
  const std::string Bytes = TempDir::Read(FilePath());
  ASSERT_EQ(Bytes.substr(Bytes.size() - 2), "\r\n");
  const std::vector<std::string> Lines = vcl::SplitLines(Bytes);
  ASSERT_EQ(Lines.size(), 2u);
  // The name must not be readable in the stored bytes.
  EXPECT_EQ(Bytes.find("Ann"), std::string::npos);
  EXPECT_EQ(Plain(Lines[0]), "<High score=\"120\" fromcite=\"7\" name=\"Ann\" />");
  EXPECT_EQ(Plain(Lines[1]), "<High score=\"-5\" fromcite=\"0\" name=\"\" />");
  // Scrambling the plain lines again must give the exact file, which shows that the result depends
  // on the text alone and that nothing stands between or after the lines but CR LF.
  EXPECT_EQ(Bytes, Scrambled(Plain(Lines[0])) + "\r\n" + Scrambled(Plain(Lines[1])) + "\r\n");
}

TEST_F(HighScoresTest, SavedTableReadsBackUnchanged) {
  // The names carry bytes above 127, a tab and a tilde, and the two scores of 900 must keep their
  // order. The last score is the smallest 32-bit value, written as a subtraction because
  // 2147483648 does not fit in an int.
  HighScores = {Entry("Zo\xE9 \xFF\t~x", 900), Entry("B", 900), Entry("c d", 0), Entry("neg", -2147483647 - 1)};
  HighScores[1].FromCite = 255;
  SaveHighScores(FilePath());
  // A copy is needed because LoadHighScores replaces the table it would be compared with.
  const THighScores Saved = HighScores;
  LoadHighScores(FilePath());
  ASSERT_EQ(HighScores.size(), Saved.size());
  for (size_t I = 0; I < Saved.size(); ++I) {
    EXPECT_EQ(HighScores[I].Name, Saved[I].Name) << I;
    EXPECT_EQ(HighScores[I].Score, Saved[I].Score) << I;
    EXPECT_EQ(HighScores[I].FromCite, Saved[I].FromCite) << I;
    EXPECT_EQ(HighScores[I].Date, 0) << I;
    EXPECT_EQ(HighScores[I].GameTitle, "") << I;
  }
}

TEST_F(HighScoresTest, DamagedAndUnusualFilesLoadWhatIsGood) {
  struct TCase {
    const char* What;
    std::string Bytes;  // the file as stored
    std::vector<std::string> Names;
    std::vector<int32_t> Scores;
  };
  auto S = [](const std::string& L) { return Scrambled(L) + "\r\n"; };
  std::string TwentyFive;
  // Scores run from 100 down to 76, so the twenty lines that are kept end at 81.
  for (int32_t I = 0; I < 25; ++I) TwentyFive += S(HighLine("p" + std::to_string(I), 100 - I));
  std::vector<std::string> FirstTwenty;
  std::vector<int32_t> FirstTwentyScores;
  for (int32_t I = 0; I < 20; ++I) {
    FirstTwenty.push_back("p" + std::to_string(I));
    FirstTwentyScores.push_back(100 - I);
  }
  // A line is dropped by itself and the lines after it still load: "1a" is no number, so b is lost
  // but c and d stay. Score and fromcite are required, while a missing name reads as an empty one.
  // A leading $ means hexadecimal, so "$10" is 16. A NUL is different from a damaged line: it ends
  // the whole text, and the good line after it is not read.
  const std::vector<TCase> Cases = {
      {"empty file", "", {}, {}},
      {"25 lines: the first 20", TwentyFive, FirstTwenty, FirstTwentyScores},
      {"second line damaged",
       S(HighLine("a", 9)) + S("<High name=\"b\" score=\"1a\" fromcite=\"0\" />") + S(HighLine("c", 7)) +
           S(HighLine("d", 6)),
       {"a", "c", "d"},
       {9, 7, 6}},
      {"no fromcite", S("<High name=\"a\" score=\"5\" />") + S(HighLine("b", 4)), {"b"}, {4}},
      {"no score", S("<High name=\"a\" fromcite=\"0\" />"), {}, {}},
      {"no name", S("<High score=\"5\" fromcite=\"0\" />"), {""}, {5}},
      {"attributes in any order", S("<High fromcite=\"1\" score=\"$10\" name=\"h\" />"), {"h"}, {16}},
      {"last line cut short", S(HighLine("a", 9)) + Scrambled("<High name=\"b\" score=\"8\" fromc"), {"a"}, {9}},
      {"not scrambled", HighLine("a", 9) + "\r\n", {}, {}},
      {"blank lines and bare line ends", "\r\n" + Scrambled(HighLine("a", 3)) + "\n\n" + Scrambled(HighLine("b", 2)) + "\r",
       {"a", "b"},
       {3, 2}},
      {"a NUL ends the text", S(HighLine("a", 3)) + std::string(1, '\0') + S(HighLine("b", 2)), {"a"}, {3}},
  };
  for (const TCase& C : Cases) {
    // The same file is overwritten for every case, so the expected lists also show that a load
    // keeps nothing of the table before it.
    Dir.Write("HighScore.dat", C.Bytes);
    LoadHighScores(FilePath());
    EXPECT_EQ(Names(), C.Names) << C.What;
    EXPECT_EQ(Scores(), C.Scores) << C.What;
  }
}

TEST_F(HighScoresTest, LoadKeepsFileOrderAndShowsTheFirstLineAsBest) {
  WriteTable({HighLine("low", 10), HighLine("high", 500), "<High name=\"c\" score=\"1\" fromcite=\"300\" />"});
  // The old value must be replaced by 10, the score of the first line, although 500 follows. The
  // best score is taken from the first row and not searched for, so it is right only when the file
  // is in descending order.
  HighestScore = 77;
  LoadHighScores(FilePath());
  EXPECT_EQ(Scores(), (std::vector<int32_t>{10, 500, 1}));
  EXPECT_EQ(HighScores[2].FromCite, 44);  // the low 8 bits of 300
  EXPECT_EQ(HighestScore, 10);
  EXPECT_EQ(E("HighestNumber").Caption, "10~");
  EXPECT_EQ(E("HighScoreName").Caption, "low~high~c~");
  EXPECT_EQ(E("HighScoreName").HighlightLine, -1);
}

TEST_F(HighScoresTest, NoFileGivesAnEmptyTable) {
  HighScores = {Entry("old", 5)};
  // Stale values are put in the table, its limit, the page and the best score to show that a load
  // resets them even when there is nothing to read.
  MaxHighScores = 3;
  HighScorePage = 4;
  HighestScore = 9;
  LoadHighScores(FilePath());
  EXPECT_TRUE(HighScores.empty());
  EXPECT_EQ(MaxHighScores, 20);
  EXPECT_EQ(HighScorePage, 1);
  EXPECT_EQ(HighestScore, 0);
  EXPECT_EQ(E("HighestNumber").Caption, "0~");
  // An empty column has no row at all, whereas the best score still shows one row with 0. Each row
  // ends in a tilde.
  EXPECT_EQ(E("HighScoreNum").Caption, "");

  // Contrast this with an unreadable file, which raises an exception in the next test.
  std::filesystem::create_directory(FilePath());  // a folder of that name is no table
  LoadHighScores(FilePath());
  EXPECT_TRUE(HighScores.empty());
}

TEST_F(HighScoresTest, UnreadableFileIsAnErrorWithAnEmptyTable) {
  MakeUnreadable(FilePath());
  HighScores = {Entry("old", 5)};
  // The catch is there to compare the message. ADD_FAILURE covers the case where nothing is
  // thrown, which would otherwise pass unnoticed.
  try {
    LoadHighScores(FilePath());
    ADD_FAILURE() << "read an unreadable file";
  } catch (const vcl::Exception& Error) {
    EXPECT_EQ(Error.Message(), "Cannot open file " + FilePath());
  }
  // The old entry is gone even though the load failed, so the table is emptied before the error
  // leaves the function.
  EXPECT_TRUE(HighScores.empty());
}

TEST_F(HighScoresTest, ShowHighScoresFillsTheThreeColumnsFromAGivenRank) {
  HighScores = {Entry("a", 30), Entry("b~c", 20), Entry("d", 10)};
  // The first argument is a rank counted from 1, the second a row counted from 0, with -1 for no
  // highlight. Here the list starts at rank 1 and the second row, "b~c", is the one marked.
  ShowHighScores(1, 1);
  EXPECT_EQ(E("HighScoreNum").Caption, "1~2~3~");
  EXPECT_EQ(E("HighScoreName").Caption, "a~b~c~d~");  // a "~" in a name shows as two rows
  EXPECT_EQ(E("HighScoreScore").Caption, "30~20~10~");
  for (const char* N : {"HighScoreNum", "HighScoreName", "HighScoreScore"}) EXPECT_EQ(E(N).HighlightLine, 1) << N;
  ShowHighScores(2, -1);
  EXPECT_EQ(E("HighScoreNum").Caption, "2~3~");
  EXPECT_EQ(E("HighScoreScore").Caption, "20~10~");
  EXPECT_EQ(E("HighScoreName").HighlightLine, -1);
  // With three entries the valid ranks are 1 to 3. Anything outside gives empty columns and is not
  // moved to the nearest rank; the largest 32-bit value would expose an overflow if the rank were
  // added to.
  for (int32_t First : {0, -5, 4, 2147483647}) {
    ShowHighScores(First, -1);
    EXPECT_EQ(E("HighScoreNum").Caption, "") << First;
  }
  HighScores.clear();
  ShowHighScores(1, -1);
  EXPECT_EQ(E("HighScoreName").Caption, "");
}

TEST_F(HighScoresTest, QualificationTest) {
  struct TCase {
    size_t Entries;
    int32_t Last;  // score of every entry
    int32_t Score;
    bool Enters;
  };
  // Below 20 entries a score above 0 is enough, even 1 under nineteen scores of 100. From 20
  // entries on it must beat the last one, so 50 against 50 stays out and 51 enters.
  const std::vector<TCase> Cases = {
      {0, 0, 0, false},   {0, 0, 1, true},    {0, 0, -3, false}, {19, 100, 1, true}, {19, 100, 0, false},
      {20, 50, 50, false}, {20, 50, 51, true}, {20, 50, 49, false}, {21, 50, 50, false},
  };
  for (const TCase& C : Cases) {
    HighScores.assign(C.Entries, Entry("x", C.Last));
    Score = C.Score;
    EXPECT_EQ(ScoreEntersHighScores(), C.Enters) << C.Entries << " entries of " << C.Last << ", score " << C.Score;
  }
}

TEST_F(HighScoresTest, ConfirmedNameGoesInAfterEqualScoresAndIsHighlightedAndSaved) {
  struct TCase {
    std::vector<int32_t> Before;
    int32_t Score;
    std::vector<int32_t> After;
    int32_t Row;
  };
  std::vector<int32_t> Twenty, TwentyAfter;
  for (int32_t I = 0; I < 20; ++I) Twenty.push_back(200 - 10 * I);  // 200 .. 10
  TwentyAfter = Twenty;
  // Index 18 holds 20 and index 19 holds 10, so 15 goes in at 19 and the 10, pushed to place 21,
  // falls off.
  TwentyAfter.insert(TwentyAfter.begin() + 19, 15);
  TwentyAfter.pop_back();
  const std::vector<TCase> Cases = {
      {{}, 5, {5}, 0},
      {{100, 50, 50, 10}, 50, {100, 50, 50, 50, 10}, 3},
      {{100, 50, 50, 10}, 200, {200, 100, 50, 50, 10}, 0},
      {{100, 50, 50, 10}, 5, {100, 50, 50, 10, 5}, 4},
      {{10, 500}, 20, {20, 10, 500}, 0},  // the first lower score, even in a table read out of order
      {Twenty, 15, TwentyAfter, 19},
  };
  for (const TCase& C : Cases) {
    HighScores.clear();
    // The file saved by the previous case is still there, but the expected lists hold nothing of
    // it: the new entry joins the table in memory.
    for (int32_t S : C.Before) HighScores.push_back(Entry("old", S));
    Score = C.Score;
    HighScorePage = 3;
    // Cleared per case so that the close counts below belong to this one confirmation.
    Calls = TCalls{};
    Confirm("New");
    EXPECT_EQ(Scores(), C.After) << C.Score;
    ASSERT_LT(static_cast<size_t>(C.Row), HighScores.size());
    const THighScore& Added = HighScores[static_cast<size_t>(C.Row)];
    EXPECT_EQ(Added.Name, "New");
    EXPECT_EQ(Added.GameTitle, "Morvadine");
    EXPECT_EQ(Added.FromCite, 0);
    // The date set in SetUp. Date and title exist in memory only, so the comparison after loading
    // below is limited to scores.
    EXPECT_EQ(Added.Date, 45123.0);
    EXPECT_EQ(E("HighScoreScore").HighlightLine, C.Row);
    EXPECT_EQ(HighScorePage, 1);
    EXPECT_EQ(PlayerName, "New");
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Calls.Closes, 1);
    EXPECT_EQ(Calls.FormCloses, 0);
    // Copied first, because the load replaces HighScores with what the confirmation wrote to the
    // file.
    const THighScores Memory = HighScores;
    LoadHighScores(FilePath());
    EXPECT_EQ(Scores().size(), Memory.size());
    for (size_t I = 0; I < Memory.size(); ++I) EXPECT_EQ(HighScores[I].Score, Memory[I].Score);
  }
}

TEST_F(HighScoresTest, NameDialogStaysOpenWithoutAName) {
  HighScores = {Entry("a", 3)};
  Score = 40;
  // The pressed button must be put back to state 1 and one frame composed to show it, since the
  // dialog stays on screen.
  E("EnterNameDialog_Ok").State = 2;
  Confirm("");
  EXPECT_EQ(HighScores.size(), 1u);
  EXPECT_EQ(E("EnterNameDialog_Ok").State, 1);
  EXPECT_EQ(Calls.Frames, 1);
  EXPECT_EQ(Calls.Closes, 0);
  EXPECT_EQ(Score, 40);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));

  // Without the edit element the handler must return with nothing added or closed. This step comes
  // last because E can no longer find that element.
  Interface.Buttons.erase(Interface.Buttons.begin() + Engine.IndexOfButton(Interface, "EnterNameDialogEdit"));
  EnterNameOk();
  EXPECT_EQ(HighScores.size(), 1u);
  EXPECT_EQ(Calls.Closes, 0);
}

TEST_F(HighScoresTest, NameWithAQuoteIsStoredUpToItAndCannotForgeAScore) {
  Score = 12;
  // Written out in full, this text would close the name attribute and add a second score of 999.
  // The stored name is cut at the first double quote, so the file keeps "Al" and the real score of
  // 12.
  Confirm("Al\"\" score=\"999");
  EXPECT_EQ(HighScores[0].Name, "Al\"\" score=\"999");  // the table in memory keeps the name as entered
  EXPECT_EQ(PlayerName, "Al\"\" score=\"999");
  LoadHighScores(FilePath());
  ASSERT_EQ(HighScores.size(), 1u);
  EXPECT_EQ(HighScores[0].Name, "Al");
  EXPECT_EQ(HighScores[0].Score, 12);
  // A line break cuts the name too; left in, it would split one entry over two lines of the file.
  EXPECT_EQ(HighScoreLine(Entry("a\r\nb", 1)), "<High score=\"1\" fromcite=\"0\" name=\"a\" />");
}

TEST_F(HighScoresTest, EveryTypedNameReadsBackAsShown) {
  // Most of these look like attributes or the end of an element. The reader must find score and
  // fromcite outside the quoted name, or "Al score=" would spoil its own line.
  const std::vector<std::string> Names = {"Al score=",  "x fromcite=", "name=",       "score=\"9\"x",  "a<b",
                                          "/>",         "~",           "Zo\xE9 \xC4\xFF", " score=1 /> ", "<High"};
  HighScores.clear();
  for (size_t I = 0; I < Names.size(); ++I) HighScores.push_back(Entry(Names[I], 100 - static_cast<int32_t>(I)));
  // This entry is named "x fromcite=", so reading back 3 shows that the real attribute was used
  // and not the text in the name.
  HighScores[1].FromCite = 3;
  SaveHighScores(FilePath());
  LoadHighScores(FilePath());
  ASSERT_EQ(HighScores.size(), Names.size());
  for (size_t I = 0; I < Names.size(); ++I) {
    // A double quote ends the stored name: "score=\"9\"x" keeps "score=".
    EXPECT_EQ(HighScores[I].Name, I == 3 ? "score=" : Names[I]) << I;
    EXPECT_EQ(HighScores[I].Score, 100 - static_cast<int32_t>(I)) << I;
  }
  EXPECT_EQ(HighScores[1].FromCite, 3);
}

TEST_F(HighScoresTest, UnreadableFileIsNeverOverwritten) {
  WriteTable({HighLine("a", 50), HighLine("b", 40)});
  const std::string Good = TempDir::Read(FilePath());
  // A second copy is kept because MakeUnreadable puts something else, a symbolic link, in the
  // place of the file.
  const std::string Kept = Dir.Write("kept", Good);
  MakeUnreadable(FilePath());
  // The failed load leaves an empty table in memory. Saving that table plus one entry would lose a
  // and b, which is what the next step checks against.
  EXPECT_THROW(LoadHighScores(FilePath()), vcl::Exception);
  Score = 45;
  try {
    // The message is about opening, not creating: the confirmation tries to read the file again
    // first, and that error stops it before anything is written.
    Confirm("New");
    ADD_FAILURE() << "saved over a file it could not read";
  } catch (const vcl::Exception& Error) {
    EXPECT_EQ(Error.Message(), "Cannot open file " + FilePath());
  }
  // The link is still in place, so no new file was written over it.
  EXPECT_TRUE(std::filesystem::is_symlink(FilePath()));
  EXPECT_EQ(Calls.Closes, 0);  // the dialog stays open for another try
  // Readable again: the file's entries are read first and the new one goes among them.
  std::filesystem::remove(FilePath());
  std::filesystem::copy_file(Kept, FilePath());
  // Score is still 45 because the failed attempt did not reset it, so the new entry lands between
  // 50 and 40.
  Confirm("New");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "New", "b"}));
  LoadHighScores(FilePath());
  EXPECT_EQ(Scores(), (std::vector<int32_t>{50, 45, 40}));
}

TEST_F(HighScoresTest, FailedSaveLeavesTheDialogOpenAndARetryInsertsOnce) {
  HighScores = {Entry("a", 30)};
  Score = 40;
  NewGameAfterName = true;
  const std::string Good = ProgramDir;
  // The folder does not exist, so the table file cannot be created there and the save fails after
  // a valid name was given.
  ProgramDir = Good + "missing/";
  try {
    Confirm("Bea");
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const vcl::Exception& Error) {
    EXPECT_EQ(Error.Message(), "Cannot create file " + ProgramDir + "HighScore.dat");
  }
  // The new entry must be taken out again, from the table and from the captions. If it stayed, the
  // retry below would list Bea twice.
  EXPECT_EQ(Names(), std::vector<std::string>{"a"});
  EXPECT_EQ(E("HighScoreName").Caption, "a~");
  EXPECT_EQ(Calls.Closes, 0);
  EXPECT_EQ(Score, 40);
  // The pending new game survives the failure, so the retry can still carry it out.
  EXPECT_TRUE(NewGameAfterName);

  ProgramDir = Good;
  // A board is needed from here on, because the successful confirmation also starts the requested
  // game.
  LoadBoard(SquareBoard(3, 3));
  Confirm("Bea");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Bea", "a"}));
  EXPECT_EQ(Calls.Closes, 2);  // the dialog and the game menu
  EXPECT_FALSE(NewGameAfterName);
}

TEST_F(HighScoresTest, NewGameRequest) {
  LoadBoard(SquareBoard(3, 3));
  // Fixes the cells and types of the next births, so that the first pieces of the new game cannot
  // change the score that the test expects. It is called again before the second game, whose
  // births need a plan of their own.
  auto Plan = [] {
    NextBornFrag = {0, 1, 2};
    NextBornFish = {0, 0, 0};  // pieces of no score
  };
  Plan();
  Score = -4;
  // A marker text: only a newly started game replaces it with "0~".
  E("ScoreNumber").Caption = "old";
  RequestNewGame();  // no qualifying score: the menu closes and a game starts
  EXPECT_EQ(Calls.Closes, 1);
  EXPECT_TRUE(Calls.Windows.empty());
  EXPECT_EQ(E("ScoreNumber").Caption, "0~");
  EXPECT_EQ(Score, 0);
  EXPECT_FALSE(NewGameAfterName);

  ClearCalls();
  Score = 25;
  // The last player name is offered in the dialog, and the old cursor position of 9 must go back
  // to 0 because it may lie beyond the two letters of "Cy".
  PlayerName = "Cy";
  E("EnterNameDialogEdit").CursorPos = 9;
  RequestNewGame();
  EXPECT_EQ(Calls.Windows, std::vector<std::string>{"EnterNameDialog"});
  EXPECT_EQ(E("EnterNameDialogEdit").Caption, "Cy");
  EXPECT_EQ(E("EnterNameDialogEdit").CursorPos, 0);
  EXPECT_EQ(Calls.Closes, 0);
  EXPECT_TRUE(NewGameAfterName);
  Plan();
  E("ScoreNumber").Caption = "old";
  EnterNameOk();
  // One close for the name dialog and one for the menu, which stayed open while the name was being
  // asked for.
  EXPECT_EQ(Calls.Closes, 2);
  EXPECT_EQ(E("ScoreNumber").Caption, "0~");  // the new game's score
  EXPECT_EQ(Score, 0);
  EXPECT_FALSE(NewGameAfterName);
  EXPECT_EQ(Calls.FormCloses, 0);
}

TEST_F(HighScoresTest, QuitRequest) {
  HighScores.assign(20, Entry("x", 50));
  // Equal to the last of 20 entries, so it does not qualify and the form closes at once. With 51
  // below, the close has to wait until the name is confirmed.
  Score = 50;
  RequestQuit();
  EXPECT_TRUE(Quitting);
  EXPECT_EQ(Calls.FormCloses, 1);
  EXPECT_TRUE(Calls.Windows.empty());

  ClearCalls();
  Score = 51;
  RequestQuit();
  EXPECT_EQ(Calls.Windows, std::vector<std::string>{"EnterNameDialog"});
  EXPECT_EQ(Calls.FormCloses, 0);
  Confirm("Dee");
  EXPECT_EQ(Calls.FormCloses, 1);
  EXPECT_EQ(HighScores.size(), 20u);
  EXPECT_EQ(HighScores[0].Name, "Dee");
  EXPECT_TRUE(Quitting);
}

TEST_F(HighScoresTest, CancelledNameDialogDropsItsRequest) {
  LoadBoard(SquareBoard(3, 3));
  Score = 30;
  RequestQuit();
  // Cancelling closes the dialog and also takes back the wish to quit; otherwise a name confirmed
  // later would close the program.
  EnterNameCancel();
  EXPECT_EQ(Calls.Closes, 1);
  EXPECT_FALSE(Quitting);
  RequestNewGame();
  EnterNameCancel();
  EXPECT_FALSE(NewGameAfterName);
  ClearCalls();
  E("ScoreNumber").Caption = "old";
  // Score is still 30, so the name is entered as usual. The single close is the dialog's; a
  // leftover new-game request would have closed the menu as well.
  Confirm("Eve");  // a name confirmed later, after a game over
  EXPECT_EQ(Calls.FormCloses, 0);
  EXPECT_EQ(Calls.Closes, 1);
  EXPECT_EQ(E("ScoreNumber").Caption, "old");  // no new game was started
}

TEST_F(HighScoresTest, ClearDeletesTheFileOnlyWhenThereIsOne) {
  HighScores = {Entry("a", 30)};
  ShowHighScores(1, 0);
  // The running score differs from the best score of 30, so the two branches of ClearHighScores
  // can be told apart by HighestScore.
  Score = 8;
  HighestScore = 30;
  ClearHighScores();  // no file: only the dialog closes
  EXPECT_EQ(Names(), std::vector<std::string>{"a"});
  EXPECT_EQ(HighestScore, 30);
  EXPECT_EQ(E("HighScoreName").Caption, "a~");
  EXPECT_EQ(Calls.Closes, 1);

  // Creates the file, so the second call takes the branch that deletes it and empties the table.
  SaveHighScores(FilePath());
  ClearHighScores();
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  EXPECT_TRUE(HighScores.empty());
  EXPECT_EQ(E("HighScoreName").Caption, "");
  EXPECT_EQ(E("HighScoreName").HighlightLine, -1);
  EXPECT_EQ(E("HighestNumber").Caption, "8~");
  // After clearing, the best score becomes the running score of 8 and not 0. The close count below
  // adds up both calls.
  EXPECT_EQ(HighestScore, 8);
  EXPECT_EQ(Calls.Closes, 2);
}

TEST_F(HighScoresTest, GameOverOpensTheNameDialogOnlyForAQualifyingScore) {
  LoadBoard(SquareBoard(2, 2));
  // All four cells are taken, so the planned births find no room and BornFishkas ends the game.
  // The board stays full for the second round.
  for (int32_t C = 0; C < 4; ++C) Place(C, "1");
  // The score is 60 in both rounds: against a last entry of 60 it ties and stays out, against 59
  // it enters and the name dialog opens after the game-over window.
  for (int32_t Last : {60, 59}) {
    HighScores.assign(20, Entry("x", Last));
    Score = 60;
    ClearCalls();
    NextBornFrag = {0, 1, 2};
    NextBornFish = {1, 1, 1};
    BornFishkas();
    const std::vector<std::string> Expected =
        Last == 60 ? std::vector<std::string>{"GameOverWindow"}
                   : std::vector<std::string>{"GameOverWindow", "EnterNameDialog"};
    EXPECT_EQ(Calls.Windows, Expected) << Last;
  }
}

} // namespace
