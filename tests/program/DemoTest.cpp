// Demonstration playback through the harness: a recorded run on the square board, hints, damaged files.
#include "GameHarness.h"

#include <climits>
#include <string>
#include <vector>

#include "engine/SurfEngine.h"
#include "game/Demo.h"
#include "game/Moves.h"
#include "game/Startup.h"
#include "game/State.h"
#include "platform/app/Events.h"
#include "platform/vcl/Exception.h"
#include "platform/win/Win.h"

namespace {

// Every glyph of "azbuka" is 10 pixels wide.
TSurfFont FixedFont(const std::string& Name) {
  TSurfFont F;
  F.SurfName = Name;
  for (int32_t G = 0; G <= 224; ++G) F.Positions.push_back(10 * G);
  F.Height = 20;
  return F;
}

TGButton Element(const std::string& Name, const std::string& Caption) {
  TGButton B;
  B.Name = Name;
  B.Kind = TElementKind::TextBlock;
  B.Caption = Caption;
  B.Window = HiddenLayer;
  return B;
}

const std::vector<std::string> HintNames = {"DemoHintTakeFishka", "DemoHintPutFishka", "DemoHintCompleteFigure",
                                            "DemoHintRotateFishka"};

void AddHintElements() {
  Interface.Buttons.push_back(Element("PlayDemoText", "Demo"));
  for (const std::string& N : HintNames) Interface.Buttons.push_back(Element(N, "Hint!"));  // 50 pixels
  Engine.Fonts.push_back(FixedFont("azbuka"));
}

const TGButton& Named(const std::string& Name) {
  return Interface.Buttons[static_cast<size_t>(Engine.IndexOfButton(Interface, Name))];
}

bool Shows(const std::string& Name) { return Named(Name).Window == MainLayer; }

int32_t ShownHints() {
  int32_t N = 0;
  for (const std::string& H : HintNames) N += Shows(H);
  return N;
}

class Demo : public GameHarness {
protected:
  static constexpr uint32_t Base = 50000;

  // Starts the game, adds the hint elements and starts the demonstration with Ctrl+F5 at Base.
  void StartWith(const std::vector<std::string>& Lines, const std::string& Options = "[Options]\nFullScreenMode=1\n") {
    WriteDemo(Lines);
    Start(Options);
    AddHintElements();
    SetClock(Base);
    Pass();
    Key(app::VK_F5, app::ssCtrl);
    ASSERT_TRUE(DemoPlaying);
  }
  void WriteDemo(const std::vector<std::string>& Lines) {
    std::string Text;
    for (const std::string& L : Lines) Text += L + "\r\n";
    Dir.Write("MorvadineDemo.dat", Text);
  }
  // One frame-loop pass at Ms after the start of the demonstration.
  void At(uint32_t Ms) {
    SetClock(Base + Ms);
    Pass();
  }
  int32_t HeldType() const { return HeldFishka == -1 ? -1 : Fishkas[static_cast<size_t>(HeldFishka)].FishkaType; }
};

// Board points of cell centres on the 4 x 3 board of 40-pixel squares (cell = 4 * row + column).
std::string Move(int32_t Col, int32_t Row, int32_t Time) {
  return "<MouseMove x=\"" + std::to_string(40 * Col + 20) + "\" y=\"" + std::to_string(40 * Row + 20) +
         "\" time=\"" + std::to_string(Time) + "\" />";
}
std::string Button(const std::string& Event, int32_t Time) {
  return "<" + Event + " x=\"0\" y=\"0\" time=\"" + std::to_string(Time) + "\" />";
}
std::string Plan(int32_t Fish, int32_t Frag, int32_t Num, int32_t Time) {
  return "<NextBornFish fish=\"" + std::to_string(Fish) + "\" frag=\"" + std::to_string(Frag) + "\" num=\"" +
         std::to_string(Num) + "\" time=\"" + std::to_string(Time) + "\" />";
}

// Types of the square skin: 1 "1" (top port) ... 4 "4" (left port), each turning into the next.
TEST_F(Demo, RecordedRunReplaysThroughTheMoveRulesWithItsHintsAndPauses) {
  StartWith({
      Plan(2, 0, 0, 7777),  // the first line's time is not read
      Plan(3, 3, 1, 0), Plan(1, 9, 2, 0), "<BornFishkas time=\"100\" />",
      Move(3, 0, 500), Button("MouseLDown", 1000), Button("MouseLUp", 1500),  // take "3" from cell 3
      Move(2, 1, 2000), Plan(1, 11, 0, 2100), Plan(2, 8, 1, 2100), Plan(3, 2, 2, 2100),
      Button("MouseLDown", 2500), Button("MouseLUp", 3000),  // put it on cell 6: closes nothing
      Move(1, 2, 3500), Button("MouseLDown", 4000), Button("MouseLUp", 4100),  // take "1" from cell 9
      Button("MouseRDown", 4500), Button("MouseRUp", 4600),  // three turns to "4"
      Button("MouseRDown", 5000), Button("MouseRUp", 5100), Button("MouseRDown", 5500), Button("MouseRUp", 5600),
      Move(1, 0, 6000), Button("MouseLDown", 6500), Button("MouseLUp", 6600),  // cell 1 beside "2": closes
      Move(0, 2, 7000), Button("MouseLDown", 7500), Button("MouseLUp", 7600),  // take "2" from cell 8
      Move(0, 0, 8000), Plan(2, 4, 0, 8000), Plan(3, 5, 1, 8000), Plan(4, 10, 2, 8000),
      Button("MouseLDown", 8500), Button("MouseLUp", 8600),  // put it on cell 0
  });
  EXPECT_TRUE(Shows("PlayDemoText"));
  EXPECT_TRUE(Fishkas.empty());
  Score = HighestScore = 0;  // the start of a demonstration keeps the score on show
  At(0);
  EXPECT_EQ(NextBornFish, (TIntegers{2, 3, 1}));
  EXPECT_EQ(NextBornFrag, (TIntegers{0, 3, 9}));
  At(99);
  EXPECT_TRUE(Fishkas.empty());
  EXPECT_TRUE(Level.Lights.empty());
  At(100);
  EXPECT_FALSE(Level.Lights.empty());  // the born pieces light the cells they face
  EXPECT_EQ(TypeOn(0), 2);
  EXPECT_EQ(TypeOn(3), 3);
  EXPECT_EQ(TypeOn(9), 1);

  At(1000);  // take: its hint shows below the cursor and every later event waits 2000 ms more
  EXPECT_EQ(DemoCursor.X, BoardOrigin.X + 140);
  EXPECT_EQ(DemoCursor.Y, BoardOrigin.Y + 20);
  EXPECT_EQ(HeldType(), 3);
  EXPECT_EQ(TypeOn(3), -1);
  EXPECT_TRUE(DemoLeftDown);
  EXPECT_TRUE(Shows("DemoHintTakeFishka"));
  EXPECT_EQ(Named("DemoHintTakeFishka").TextX, DemoCursor.X);
  EXPECT_EQ(Named("DemoHintTakeFishka").TextY, DemoCursor.Y + 55);
  EXPECT_EQ(HintCountdown, 2);
  EXPECT_EQ(DemoPause, 2000);
  At(2100);
  EXPECT_EQ(HintCountdown, 1);
  At(3200);  // the second count hides the hint
  EXPECT_EQ(HintCountdown, 0);
  EXPECT_EQ(ShownHints(), 0);
  At(3499);
  EXPECT_TRUE(DemoLeftDown);  // recorded 500 ms after the take, now due 2500 ms after it
  At(3500);
  EXPECT_FALSE(DemoLeftDown);

  At(4000);
  EXPECT_EQ(Fishkas[static_cast<size_t>(HeldFishka)].X, DemoCursor.X - 20);  // the held piece follows
  EXPECT_EQ(FramePixel(DemoCursor.X + 1, DemoCursor.Y + 1), skin::Cursor);   // the mouse picture over it
  At(4500);  // put: births on the planned cells, then the put hint
  EXPECT_EQ(HeldFishka, -1);
  EXPECT_EQ(TypeOn(6), 3);
  EXPECT_EQ(TypeOn(11), 1);
  EXPECT_EQ(TypeOn(8), 2);
  EXPECT_EQ(TypeOn(2), 3);
  EXPECT_TRUE(UndoAvailable);
  EXPECT_TRUE(Shows("DemoHintPutFishka"));
  EXPECT_EQ(DemoPause, 4000);

  At(8000);
  EXPECT_EQ(HeldType(), 1);
  EXPECT_EQ(DemoPause, 6000);
  At(10500);  // the first turn shows its hint
  EXPECT_EQ(HeldType(), 2);
  EXPECT_TRUE(Shows("DemoHintRotateFishka"));
  EXPECT_EQ(DemoPause, 8000);
  EXPECT_EQ(RotateHintTime, Base + 10500 + 2000);
  EXPECT_TRUE(DemoRightDown);
  At(13500);  // turns within 4 s of the one before show none
  EXPECT_EQ(HeldType(), 4);
  EXPECT_EQ(DemoPause, 8000);

  At(16500);  // the closing put: scores, the figure hint, then no more hints
  EXPECT_EQ(TypeOn(0), -1);
  EXPECT_EQ(TypeOn(1), -1);
  EXPECT_EQ(Score, 10);
  EXPECT_EQ(HighestScore, 10);
  EXPECT_TRUE(Shows("DemoHintCompleteFigure"));
  EXPECT_FALSE(DemoHintsOn);
  EXPECT_EQ(DemoPause, 10000);
  At(17500);
  EXPECT_EQ(HeldType(), 2);
  At(18500);
  EXPECT_EQ(TypeOn(0), 2);
  EXPECT_EQ(TypeOn(4), 2);
  EXPECT_EQ(TypeOn(5), 3);
  EXPECT_EQ(TypeOn(10), 4);
  EXPECT_EQ(DemoPause, 10000);
  EXPECT_EQ(Fishkas.size(), 7u);

  At(18599);
  EXPECT_TRUE(DemoPlaying);
  Score = 1000;
  At(18600);  // the last line ends it: a new game
  EXPECT_FALSE(DemoPlaying);
  EXPECT_LT(Score, 100);  // only what the new game's own births closed
  EXPECT_FALSE(UndoAvailable);
  EXPECT_FALSE(Shows("PlayDemoText"));
  EXPECT_EQ(ShownHints(), 0);
  EXPECT_EQ(HintCountdown, 0);
}

TEST_F(Demo, StartingAgainRestartsThePlaybackWithHintsOn) {
  StartWith({Plan(2, 0, 0, 0), Plan(3, 1, 1, 0), Plan(4, 3, 2, 0), "<BornFishkas time=\"0\" />",
             Move(0, 0, 100), Button("MouseLDown", 200), Button("MouseLUp", 300)});
  At(200);
  ASSERT_NE(HeldFishka, -1);
  DemoHintsOn = false;
  At(1000);
  EXPECT_TRUE(DemoLeftDown);
  Key(app::VK_F5, app::ssCtrl);
  EXPECT_EQ(DemoLine, 0);
  EXPECT_EQ(DemoPause, 0);
  EXPECT_TRUE(DemoHintsOn);
  EXPECT_FALSE(DemoLeftDown);
  EXPECT_EQ(HeldFishka, -1);
  EXPECT_TRUE(Fishkas.empty());
  At(1000);  // the time base moved to the new start
  EXPECT_EQ(Fishkas.size(), 3u);
  EXPECT_EQ(HeldFishka, -1);
  At(1000 + 200);
  EXPECT_NE(HeldFishka, -1);
  EXPECT_TRUE(Shows("DemoHintTakeFishka"));
}

TEST_F(Demo, ThePauseOfManyHintsSaturates) {
  StartWith({Plan(2, 0, 0, 0), Plan(3, 1, 1, 0), Plan(4, 3, 2, 0), "<BornFishkas time=\"0\" />",
             Move(0, 0, 100000)});
  At(0);
  DemoCursor = CellCentre(0);
  DemoPause = INT32_MAX - 1000;
  PlayDemoClick(0);
  ASSERT_NE(HeldFishka, -1);
  EXPECT_EQ(DemoPause, INT32_MAX);
  At(200000);
  EXPECT_TRUE(DemoPlaying);  // the last line waits: nothing wrapped into the past
}

TEST_F(Demo, RealPressEndsTheDemonstrationAndStartsANewGame) {
  StartWith({Plan(2, 0, 0, 0), "<BornFishkas time=\"0\" />", Move(0, 0, 100), Button("MouseLDown", 100000)});
  At(200);
  Score = 1000;
  Click(app::TMouseButton::mbLeft, {700, 500});
  EXPECT_FALSE(DemoPlaying);
  EXPECT_LT(Score, 100);  // a new game: only what its own births closed
  EXPECT_FALSE(Shows("PlayDemoText"));
}

TEST_F(Demo, ClicksWaitForTheOpenWindowWhileMovesAndPlansRunOn) {
  StartWith({Plan(2, 0, 0, 0), Plan(3, 1, 1, 0), Plan(4, 3, 2, 0), "<BornFishkas time=\"0\" />",
             Move(0, 0, 100), Plan(1, 6, 0, 100), Plan(1, 7, 1, 100), Plan(1, 8, 2, 100),
             Button("MouseLDown", 100), Button("MouseRDown", 100),
             "<BornFishkas time=\"100\" />", Move(3, 2, 5000)});
  At(0);
  Interface.Windows.push_back(TWindow{"GameOverWindow", "", 0, 0, 0, 0});
  Interface.CurrentWindow = 0;
  At(100);
  EXPECT_EQ(HeldFishka, -1);
  EXPECT_EQ(DemoPause, 0);
  EXPECT_EQ(TypeOn(0), 2);
  EXPECT_EQ(TypeOn(6), 1);  // the plan lines and the birth still ran
  EXPECT_EQ(TypeOn(8), 1);
  EXPECT_EQ(DemoCursor.X, BoardOrigin.X + 20);
  EXPECT_TRUE(DemoLeftDown);
  EXPECT_TRUE(DemoRightDown);
  EXPECT_EQ(ShownHints(), 0);
}

TEST_F(Demo, MissingFileRaisesAndChangesNothing) {
  Start("[Options]\nFullScreenMode=1\n");
  const TFishkas Before = Fishkas;
  try {
    StartDemo();
    FAIL() << "no error";
  } catch (const vcl::EInOutError& E) {
    EXPECT_NE(std::string(E.what()).find("Cannot open file"), std::string::npos);
    EXPECT_NE(std::string(E.what()).find("MorvadineDemo.dat"), std::string::npos);
  }
  EXPECT_FALSE(DemoPlaying);
  EXPECT_EQ(Fishkas.size(), Before.size());
}

TEST_F(Demo, FileWithoutLinesEndsAtTheFirstPass) {
  StartWith({});
  EXPECT_TRUE(Fishkas.empty());
  Score = 1000;
  UndoAvailable = true;
  At(0);
  EXPECT_FALSE(DemoPlaying);
  EXPECT_LT(Score, 100);  // a new game
  EXPECT_FALSE(UndoAvailable);
}

// Decision: a line with a damaged number is skipped and playback goes on; a plan line for a slot
// outside the plan or a type the board lacks leaves the plan as it is.
TEST_F(Demo, DamagedLinesAreSkipped) {
  StartWith({
      Move(1, 1, 0), Plan(2, 0, 0, 0), Plan(3, 1, 1, 0), Plan(4, 3, 2, 0),
      "<BornFishkas />",  // due with the line before it
      "<MouseMove x=\"12a\" y=\"5\" time=\"100\" />",
      Plan(2, 4, 3, 100), Plan(99, 4, 0, 100), Plan(-1, 4, 1, 100), Plan(2, 4, -1, 100),
      "<NextBornFish fish=\"2\" frag=\"\" num=\"0\" time=\"100\" />",
      "<MouseMove x=\"1\" y=\"1\" time=\"later\" />",  // due with the line before it
      "garbage without a tag",
      "<MouseMove x=\"2147483647\" y=\"-2147483648\" time=\"200\" />",  // held to the 16-bit range
      Move(2, 2, 300),
  });
  At(0);
  EXPECT_EQ(Fishkas.size(), 3u);
  const TIntegers Fish = NextBornFish, Frag = NextBornFrag;
  EXPECT_EQ(DemoCursor.X, BoardOrigin.X + 60);
  At(99);
  EXPECT_EQ(DemoLine, 5);
  At(100);
  EXPECT_EQ(NextBornFish, Fish);
  EXPECT_EQ(NextBornFrag, Frag);
  EXPECT_EQ(DemoCursor.X, BoardOrigin.X + 1);  // the line with no valid time came at once
  EXPECT_EQ(DemoLine, 13);
  At(200);
  EXPECT_EQ(DemoCursor.X, BoardOrigin.X + 32767);
  EXPECT_EQ(DemoCursor.Y, BoardOrigin.Y - 32768);
  At(300);
  EXPECT_FALSE(DemoPlaying);
}

TEST_F(Demo, TurnInPlaceTakesAnUndoSnapshotAndTheEndRestoresTheAdvancedPlan) {
  StartWith({Plan(2, 0, 0, 0), Plan(3, 5, 1, 0), Plan(4, 10, 2, 0), Plan(1, 11, 3, 0), Plan(1, 7, 4, 0),
             "<BornFishkas time=\"0\" />", Move(1, 1, 100), Button("MouseRDown", 100), Button("MouseRUp", 200),
             Move(3, 2, 1000)},
            "[Options]\nFullScreenMode=1\n[Game]\nGameMode=advanced\n");
  At(0);  // the demonstration's births bring three pieces
  EXPECT_EQ(Fishkas.size(), 3u);
  EXPECT_EQ(NextBornFish.size(), 3u);
  UndoAvailable = false;
  Score = 7;
  At(100);
  EXPECT_EQ(TypeOn(5), 4);  // "3" turned where it stands
  EXPECT_TRUE(UndoAvailable);
  EXPECT_TRUE(Shows("DemoHintRotateFishka"));
  Score = 9;
  UndoMove();
  EXPECT_EQ(TypeOn(5), 3);
  EXPECT_EQ(Score, 7);
  At(5000);
  ASSERT_FALSE(DemoPlaying);
  EXPECT_EQ(BornFishNum, 5);
  ASSERT_EQ(NextBornFish.size(), 5u);
  ASSERT_EQ(NextBornFrag.size(), 5u);
  for (size_t I = 0; I < 5; ++I) {
    EXPECT_GE(NextBornFrag[I], 0);
    EXPECT_EQ(TypeOn(NextBornFrag[I]), -1) << I;  // free cells, each planned once
    for (size_t J = 0; J < I; ++J) EXPECT_NE(NextBornFrag[I], NextBornFrag[J]);
  }
}

struct THintCase {
  const char* What;
  bool FullScreen;
  TPoint At;
  int32_t TextX, TextY;
};

TEST(DemoHint, IsHeldInsideTheBoardWithItsShade) {
  const std::vector<THintCase> Cases = {
      {"inside", true, {100, 100}, 100, 100},
      {"right edge", true, {480, 100}, 450, 100},  // limit 20 + 480, text 50 wide
      {"bottom edge", true, {100, 500}, 100, 490},
      {"corner", true, {499, 499}, 450, 490},
      {"window mode", false, {100, 100}, 200, 150},
      {"window right edge", false, {560, 100}, 650, 150},  // limit 120 + 480 + 100 (shifts 100, 50)
      {"window bottom edge", false, {100, 570}, 200, 590},
  };
  for (const THintCase& C : Cases) {
    ResetDemo();
    ResetInputState();
    Interface = TInterface{};
    Engine.Fonts = {FixedFont("azbuka")};
    Interface.Buttons = {Element("DemoHintTakeFishka", "Hint!"), Element("DemoHintTakeFishka", "Hint!"),
                         Element("Other", "x")};
    FullScreenMode = C.FullScreen ? 1 : 0;
    ShiftInWindowMode = {100, 50};
    BoardOrigin = C.FullScreen ? TPoint{20, 30} : TPoint{120, 80};
    ShowDemoHint("DemoHintTakeFishka", C.At.X, C.At.Y);
    for (int I = 0; I < 2; ++I) {
      EXPECT_EQ(Interface.Buttons[I].Window, MainLayer) << C.What;
      EXPECT_EQ(Interface.Buttons[I].TextX, C.TextX) << C.What;  // both elements from the same point
      EXPECT_EQ(Interface.Buttons[I].TextY, C.TextY) << C.What;
    }
    EXPECT_EQ(Interface.Buttons[2].Window, HiddenLayer);
    EXPECT_EQ(DemoHintRect.Left, C.TextX - 5) << C.What;
    EXPECT_EQ(DemoHintRect.Right, C.TextX + 45) << C.What;
    EXPECT_EQ(DemoHintRect.Top, C.TextY) << C.What;
    EXPECT_EQ(DemoHintRect.Bottom, C.TextY + 20) << C.What;
    EXPECT_EQ(HintCountdown, 2) << C.What;
    HideHints();
    EXPECT_EQ(Interface.Buttons[0].Window, HiddenLayer);
    EXPECT_EQ(HintCountdown, 0);
  }
  Engine.Fonts.clear();
  Interface = TInterface{};
  ResetRuleSettings();
  ResetSkinState();
}

TEST(DemoHint, WithoutTheElementNothingShows) {
  ResetDemo();
  Interface = TInterface{};
  ShowDemoHint("DemoHintPutFishka", 10, 10);
  EXPECT_EQ(HintCountdown, 0);
}

} // namespace
