// The player's files through the real start-up: optional data that cannot be read, a board option
// that cannot be used, a window position off the screen, and failed writes of the options.
#include <filesystem>

#include "GameHarness.h"
#include "engine/SurfEngine.h"
#include "game/HighScores.h"
#include "game/MainForm.h"
#include "game/Options.h"
#include "game/Startup.h"
#include "packtool/PackWriter.h"
#include "support/CUnit.h"
#include "support/FileFolder.h"
#include "support/FileLimits.h"

namespace fs = std::filesystem;

namespace {

// A table of Count entries, best first, as the game writes it.
void WriteTable(const TempDir& Dir, int32_t Count) {
  std::string Bytes;
  for (int32_t I = 0; I < Count; ++I) {
    THighScore E;
    E.Name = "p";
    E.Name += std::to_string(I);
    E.Score = 1000 - I;
    std::string Line;
    ScrambleLine(HighScoreLine(E), Line);
    Bytes += Line + "\r\n";
  }
  Dir.Write("HighScore.dat", Bytes);
}

std::vector<std::string> BoxTexts(const app::THeadlessBackend& B) {
  std::vector<std::string> T;
  for (const app::TMessageBoxRecord& M : B.MessageBoxes) T.push_back(M.Text);
  return T;
}

class PlayerFiles : public GameHarness {
protected:
  void SetUp() override {
    GameHarness::SetUp();
    ResetHighScores();
  }
  // Start over the files already written.
  void Launch() {
    App->CreateForm<TForm1>();
    Form1->Show();
    App->ProcessMessages();
  }
  // The start ran to its end: the lists are built, the brightness table filled, frames shown.
  void ExpectStarted() {
    EXPECT_TRUE(GameStarted);
    EXPECT_EQ(BrightnessTable[1], 15);
    EXPECT_EQ(BrightnessTable[255], 255);
    Pass(2);
    EXPECT_GT(Display->PresentCount, 0);
    EXPECT_EQ(FramePixel(0, 0), skin::Board);
  }
};

TEST_F(PlayerFiles, UnreadableLanguageFileIsShownAndTheHighScoresAreStillRead) {
  WriteTable(Dir, 20);
  fs::create_directory(Dir.File("lng"));
  MakeUnreadable(Dir.File("lng/enu.lng"));
  Start();
  const std::string Lng = Dir.File("lng/enu.lng");
  EXPECT_EQ(BoxTexts(*Backend), (std::vector<std::string>{"Cannot open file \"" + Lng + "\""}));
  EXPECT_EQ(HighScores.size(), 20u);
  EXPECT_EQ(HighestScore, 1000);
  ExpectStarted();
}

TEST_F(PlayerFiles, UnreadableHighScoreFileIsShownTheStartGoesOnAndTheFileIsKept) {
  MakeUnreadable(Dir.File("HighScore.dat"));
  Start();
  EXPECT_EQ(BoxTexts(*Backend), (std::vector<std::string>{"Cannot open file " + Dir.File("HighScore.dat")}));
  EXPECT_TRUE(HighScores.empty());
  ExpectStarted();
  EXPECT_TRUE(HighScoresUnread);  // a name confirmed later reads the file again before saving
}

TEST_F(PlayerFiles, BoardOptionThatCannotBeUsedFallsBackToGenericOnceAndIsSavedSo) {
  const std::string Boards = Dir.File("boards") + "/";
  struct TCase {
    const char* Board;
    std::string Error;
  };
  const TCase Cases[] = {
      {"../../etc/passwd", "Cannot open file " + Boards + "../../etc/passwd"},
      {"sub/x.brd", "Cannot open file " + Boards + "sub/x.brd"},
      {"..", "Cannot open file " + Boards + ".."},
      {"missing.brd", "Cannot open file \"" + Boards + "missing.brd\""},
      {"bad.brd", "Cannot open FileFolder (broked label): " + Boards + "bad.brd"},
      {"nocard.brd", "Cannot load file (wrong file name)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Board);
    TearDown();
    SetUp();
    WriteSkin(std::string("[Options]\nBoard=") + C.Board + "\n");
    Dir.Write("boards/bad.brd", "garbage, no pack header");
    packwriter::WritePack(Dir.File("boards/nocard.brd"), {{"Other.txt", "x"}});
    Launch();
    EXPECT_EQ(BoxTexts(*Backend), (std::vector<std::string>{C.Error}));
    EXPECT_EQ(Board, "generic.brd");
    EXPECT_EQ(BoardPack->FileName, Boards + "generic.brd");
    ExpectStarted();
    Form1->Close();
    App->Run();
    EXPECT_NE(TempDir::Read(Dir.File("options.cfg")).find("Board=generic.brd"), std::string::npos);
  }
}

TEST_F(PlayerFiles, DamagedGenericPackEndsTheStartNamingTheFile) {
  WriteSkin();
  Dir.Write("boards/generic.brd", "garbage, no pack header");
  App->CreateForm<TForm1>();
  EXPECT_EQ(BoxTexts(*Backend),
            (std::vector<std::string>{"Cannot open FileFolder (broked label): " + Dir.File("boards/generic.brd")}));
  EXPECT_TRUE(App->Terminated());
}

TEST_F(PlayerFiles, WindowMostlyOffTheUsableScreenIsMovedOntoIt) {
  struct TCase {
    int32_t X, Y;
    TRect Usable;
    int32_t Left, Top;
  };
  const TRect Screen{0, 0, 1024, 768}, Panel{0, 30, 1024, 768}, Right{1024, 0, 2048, 768};
  const TCase Cases[] = {
      {40, 50, Screen, 40, 50},
      {3000, 50, Screen, 724, 50},          // 300 x 200 window: wholly off to the right
      {-99999999, -99999999, Screen, 0, 0},
      {900, 50, Screen, 724, 50},           // 124 of 300 columns on the screen
      {800, 600, Screen, 800, 600},         // 224 x 168 of 300 x 200: more than half on it
      {0, 0, Panel, 0, 0},                  // 170 of 200 rows below the panel
      {0, -120, Panel, 0, 30},
      {40, 50, Right, 1024, 50},            // only the second screen is usable
      {40, 50, TRect{}, 40, 50},            // no usable area known: left as it is
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.X) + ", " + std::to_string(C.Y));
    TearDown();
    SetUp();
    Backend->Usable = C.Usable;
    Start("[Options]\nWindowModeX=" + std::to_string(C.X) + "\nWindowModeY=" + std::to_string(C.Y) + "\n");
    EXPECT_EQ(Backend->Window.Left, C.Left);
    EXPECT_EQ(Backend->Window.Top, C.Top);
    EXPECT_EQ(FrameWidth, 300);
  }
}

TEST_F(PlayerFiles, FullScreenSwitchOnAFullDiskShowsTheWindowAndThenTheError) {
  Start();
  Pass();
  {
    FileSizeLimit Full(0);
    ASSERT_TRUE(Full.Ok);
    Key(app::VK_RETURN, app::ssAlt);
  }
  EXPECT_TRUE(Backend->Window.Visible);
  EXPECT_EQ(FullScreenMode, 1);  // the switch is done, not undone by the file's old value
  EXPECT_EQ(FrameWidth, 800);
  EXPECT_EQ(BoxTexts(*Backend), (std::vector<std::string>{"Unable to write to " + Dir.File("options.cfg")}));
  const int32_t Shown = Display->PresentCount;
  Pass(2);
  EXPECT_GT(Display->PresentCount, Shown);
}

TEST_F(PlayerFiles, FailedOptionsSaveAtExitIsShownAndTheShutdownGoesOn) {
  Start();
  Pass();
  {
    FileSizeLimit Full(0);
    ASSERT_TRUE(Full.Ok);
    Form1->Close();
    App->Run();
  }
  EXPECT_EQ(BoxTexts(*Backend), (std::vector<std::string>{"Unable to write to " + Dir.File("options.cfg")}));
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(BoardPack, nullptr);
  EXPECT_EQ(GenericPack, nullptr);
  EXPECT_TRUE(Engine.Surfaces.empty());
}

TEST_F(PlayerFiles, StartsAndDrawsItsImagesWhereNothingCanBeWritten) {
  WriteSkin();
  {
    // A full disk refuses every write, for root too, as a read-only program folder does.
    FileSizeLimit Full(0);
    ASSERT_TRUE(Full.Ok);
    Launch();
    ExpectStarted();
    EXPECT_TRUE(Backend->MessageBoxes.empty());
  }
  for (const fs::directory_entry& E : fs::directory_iterator(Dir.Path))
    EXPECT_NE(E.path().filename(), "Connect.tmp");
}

} // namespace
