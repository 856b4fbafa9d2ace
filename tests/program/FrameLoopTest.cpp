// The frame loop's timing, the hover redraw rule and the options window through the harness.
#include "GameHarness.h"

#include <algorithm>

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/Display.h"
#include "game/Options.h"
#include "game/Startup.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "platform/win/Win.h"

namespace {

// Fixture for the pass timing: an effect's Wait serves as a counter of the passes that ticked
// effects, so a test sets the clock, runs passes and reads how far Wait fell.
class FrameLoop : public GameHarness {
protected:
  // AddEffect hands back the new effect's index through I, which must be valid before the sound
  // name is set. The name lets a test see when the sound has been used up.
  int32_t AddWaitingEffect(int32_t Wait) {
    int32_t I = -1;
    Engine.AddEffect("NoImage", 1000, 255, 255, 0, Wait, I);
    Engine.Effects[I].Sound = "Snd";
    return I;
  }
};

TEST_F(FrameLoop, EffectsTickOnEveryPassButInTheFirstTenMillisecondsAfterTheSecondTick) {
  Start();
  const int32_t E = AddWaitingEffect(3);
  SetClock(1005);
  Pass(3);
  EXPECT_EQ(Engine.Effects[E].Wait, 3);  // within 10 ms of the start tick
  SetClock(1011);
  Pass();
  EXPECT_EQ(Engine.Effects[E].Wait, 2);
  Pass();
  EXPECT_EQ(Engine.Effects[E].Wait, 1);
  EXPECT_EQ(Engine.Effects[E].Sound, "Snd");
  Pass();
  EXPECT_EQ(Engine.Effects[E].Wait, 0);
  EXPECT_EQ(Engine.Effects[E].Sound, "");  // played once and cleared
  // This pass moves the second tick to 2100, so the two passes at 2105 fall 5 ms into a new quiet
  // span and leave the wait of 5 alone.
  SetClock(2100);
  Pass();
  EXPECT_EQ(LastSecondTick, 2100u);
  const int32_t F = AddWaitingEffect(5);
  SetClock(2105);
  Pass(2);
  EXPECT_EQ(Engine.Effects[F].Wait, 5);
  // The clock wraps: the difference is taken unsigned.
  LastSecondTick = 0xFFFFFFF0u;
  // 0x10 minus 0xFFFFFFF0 is 32 in unsigned 32-bit arithmetic: past the ten milliseconds and short
  // of a second, so this pass ticks once. A signed comparison of the two times would put the clock
  // before the tick.
  SetClock(0x10);
  Pass();
  EXPECT_EQ(Engine.Effects[F].Wait, 4);
}

// The loop as the program runs it: each step handles a message or the next pass, waiting
// for input on the test clock until that pass is due.
class PacedLoop : public FrameLoop {
protected:
  // Steps the loop until the clock reaches Ms; gives the passes run meanwhile. A loop that
  // never waits leaves the clock standing: the steps are bounded.
  uint64_t RunUntil(uint32_t Ms) {
    const uint64_t Before = app::IdlePassesRun;
    for (int Steps = 0; static_cast<int32_t>(win::GetTickCount() - Ms) < 0; ++Steps) {
      if (Steps == 100000) {
        ADD_FAILURE() << "the clock stands at " << win::GetTickCount();
        break;
      }
      App->HandleMessage();
    }
    // An error box waits too, which would hide a loop that does not.
    EXPECT_TRUE(Backend->MessageBoxes.empty());
    return app::IdlePassesRun - Before;
  }
  int32_t Ticks(int32_t Effect, int32_t From) const { return From - Engine.Effects[Effect].Wait; }
};

TEST_F(PacedLoop, SixtyPassesASecondWithOneEffectTickEach) {
  Start();
  RunUntil(1100);  // past the start's first second, whose first 10 ms bring no tick
  const int32_t E = AddWaitingEffect(500);
  const uint32_t From = win::GetTickCount();
  EXPECT_EQ(RunUntil(From + 1000), 60u);
  EXPECT_EQ(Ticks(E, 500), 60);
  EXPECT_EQ(RunUntil(From + 3000), 120u);
}

TEST_F(PacedLoop, InputBetweenPassesIsHandledAtOnceAndBringsNoTick) {
  Start();
  RunUntil(1100);
  const int32_t E = AddWaitingEffect(500);
  App->HandleMessage();  // a pass, so that the next one is a full period away
  const uint64_t Passes = app::IdlePassesRun;
  const uint32_t PassAt = win::GetTickCount();
  // The player moves the mouse 5 ms into the wait for the next pass.
  Backend->OnWait = [&](uint32_t WaitMs) {
    EXPECT_GE(WaitMs, 16u);
    win::AdvanceTestClock(5);
    Backend->MouseMove(123, 45);
    Backend->OnWait = nullptr;
  };
  App->HandleMessage();
  App->HandleMessage();
  EXPECT_EQ(MousePos.X, 123);
  EXPECT_EQ(win::GetTickCount(), PassAt + 5);
  EXPECT_EQ(app::IdlePassesRun, Passes);
  EXPECT_EQ(Ticks(E, 500), 1);
  // The next pass keeps its time.
  App->HandleMessage();
  EXPECT_EQ(app::IdlePassesRun, Passes + 1);
  EXPECT_LE(win::GetTickCount() - PassAt, 17u);
  EXPECT_EQ(Ticks(E, 500), 2);
}

TEST_F(PacedLoop, DeactivationStopsPassesAndReactivationResumesThem) {
  Start();
  EXPECT_GT(RunUntil(1200), 0u);
  Backend->Focus(false);
  EXPECT_EQ(RunUntil(3000), 0u);
  Backend->Focus(true);
  EXPECT_NEAR(static_cast<double>(RunUntil(4000)), 60, 1);
}

TEST_F(FrameLoop, EffectsRunWithShowEffectsOff) {
  Start("[Game]\nShowEffects=0\n");
  const int32_t E = AddWaitingEffect(2);
  SetClock(1100);
  Pass(2);
  EXPECT_EQ(Engine.Effects[E].Wait, 0);
}

TEST_F(FrameLoop, HoveringALinkRedrawsOnceAndOnlyWithRedLightsOn) {
  for (bool RedLight : {true, false}) {
    SCOPED_TRACE(RedLight);
    Start(RedLight ? "" : "[Game]\nShowRedLight=0\n");
    Pass();
    int32_t Cell = -1;
    for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()) && Cell < 0; ++C)
      if (ContainsInteger(C, Level.OccupiedFrags)) Cell = C;
    ASSERT_NE(Cell, -1);
    // Counted after the start and first pass, so only redraws caused by hovering enter the
    // difference.
    const int32_t Before = BoardDrawCount;
    MoveTo(CellCentre(Cell));
    EXPECT_NE(HoveredLink, -1);
    // Three pixels right and two down stay on the same link, so this second move must add no
    // redraw.
    MoveTo({CellCentre(Cell).X + 3, CellCentre(Cell).Y + 2});
    EXPECT_EQ(BoardDrawCount, Before + (RedLight ? 1 : 0));
    MoveTo({295, 195});
    EXPECT_EQ(HoveredLink, -1);
    EXPECT_EQ(BoardDrawCount, Before + (RedLight ? 2 : 0));
    // The fixture is cycled by hand so that the second setting starts fresh; the last SetUp leaves
    // a live fixture for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

// The options window with the radio buttons and check boxes its script would give it.
class OptionsWindow : public GameHarness {
protected:
  void SetUpWindow() {
    TWindow W;
    W.Name = "GameOptionsWindow";
    Interface.Windows.push_back(W);
    for (const char* Name : {"CBShowNextPiecies", "CBShowRedLight", "CBShowEffects"}) Add(Name, TElementKind::CheckBox);
    for (const char* Name : {"NormalMode", "AdvancedMode"}) Add(Name, TElementKind::RadioButton);
    for (int32_t I = 1; I <= 6; ++I) {
      Add("Music" + std::to_string(Volumes[I]), TElementKind::RadioButton);
      Add("Sound" + std::to_string(Volumes[I]), TElementKind::RadioButton);
    }
  }
  void Add(const std::string& Name, TElementKind Kind) {
    TGButton B;
    B.Name = Name;
    B.Kind = Kind;
    // State 1 is unselected and 2 selected, so a 2 read later was set by the window code under
    // test.
    B.State = 1;
    Interface.Buttons.push_back(B);
  }
  int32_t StateOf(const std::string& Name) const {
    for (const TGButton& B : Interface.Buttons)
      if (B.Name == Name) return B.State;
    // No test expects -99, so a missing or misspelled name fails the comparison.
    return -99;
  }
  // What the mode buttons do to the plan.
  void ClickMode(const std::string& Mode) {
    GameMode = Mode;
    BornFishNum = BornFishNumFor(Mode);
    // Shrinking drops the last slots for good, and growing fills with type 0 on cell 0. Going 5,
    // 3, 5 therefore leaves slots 3 and 4 as zeros, not as planned births.
    NextBornFish.resize(BornFishNum, 0);
    NextBornFrag.resize(BornFishNum, 0);
  }
  void ExpectSlotsPlannedOnDistinctFreeCells() {
    // The size checks guard the indexing of slots 3 and 4 below; a failed ASSERT leaves only this
    // helper, and the calling test runs on.
    ASSERT_EQ(NextBornFrag.size(), 5u);
    ASSERT_EQ(NextBornFish.size(), 5u);
    for (int32_t S : {3, 4}) {
      EXPECT_FALSE(ContainsInteger(NextBornFrag[S], Level.OccupiedFrags)) << S;
      EXPECT_GE(NextBornFrag[S], 0);
      EXPECT_GT(Level.FProb[NextBornFish[S]], 0);
    }
    EXPECT_NE(NextBornFrag[3], NextBornFrag[4]);
  }
};

TEST_F(OptionsWindow, SwitchingToAdvancedAndConfirmingPlansTwoMoreBirths) {
  Start();
  SetUpWindow();
  OpenGameOptionsWindow();
  EXPECT_EQ(Interface.CurrentWindow, 0);
  const TIntegers FirstThree(NextBornFrag.begin(), NextBornFrag.end());
  ClickMode("advanced");
  const int32_t Draws = BoardDrawCount;
  GameOptionsOk();
  ExpectSlotsPlannedOnDistinctFreeCells();
  // Confirming fills only the added slots; births already planned keep their cells.
  EXPECT_EQ(TIntegers(NextBornFrag.begin(), NextBornFrag.begin() + 3), FirstThree);
  EXPECT_EQ(BoardDrawCount, Draws + 1);
  EXPECT_EQ(Interface.CurrentWindow, -1);
  // Back to normal and confirmed: nothing planned, the plan is three slots.
  OpenGameOptionsWindow();
  ClickMode("normal");
  GameOptionsOk();
  EXPECT_EQ(NextBornFrag.size(), 3u);
}

TEST_F(OptionsWindow, ModeSwitchedAwayAndBackBeforeOkReplansTheCutSlots) {
  Start("[Game]\nGameMode=advanced\n");
  SetUpWindow();
  ASSERT_EQ(NextBornFrag.size(), 5u);
  OpenGameOptionsWindow();
  ClickMode("normal");
  ClickMode("advanced");
  // The length is five again and the mode equals the one at opening, so neither shows that slots 3
  // and 4 were lost.
  EXPECT_EQ(NextBornFrag[3], 0);
  GameOptionsOk();
  ExpectSlotsPlannedOnDistinctFreeCells();
}

TEST_F(OptionsWindow, CancelAfterNormalModeInAdvancedGameRefillsThePlan) {
  Start("[Game]\nGameMode=advanced\n");
  SetUpWindow();
  OpenGameOptionsWindow();
  // This cuts the plan to three slots, so cancelling has to restore the mode and also plan two
  // births anew.
  ClickMode("normal");
  GameOptionsCancel();
  EXPECT_EQ(GameMode, "advanced");
  EXPECT_EQ(BornFishNum, 5);
  ExpectSlotsPlannedOnDistinctFreeCells();
  EXPECT_EQ(StateOf("AdvancedMode"), 2);
  EXPECT_EQ(StateOf("NormalMode"), 1);
}

TEST_F(OptionsWindow, CancelRestoresVolumesFlagsAndTheirButtons) {
  Start("[Options]\nMusicVolumeIdx=2\nSoundVolumeIdx=3\n");
  SetUpWindow();
  OpenGameOptionsWindow();
  MusicVolumeIdx = 6;  // silence chosen in the window
  SoundVolumeIdx = 1;
  ShowEffects = false;
  ClickMode("advanced");
  GameOptionsCancel();
  EXPECT_EQ(MusicVolumeIdx, 2);
  EXPECT_EQ(SoundVolumeIdx, 3);
  EXPECT_TRUE(ShowEffects);
  EXPECT_EQ(GameMode, "normal");
  EXPECT_EQ(BornFishNum, 3);
  EXPECT_EQ(NextBornFrag.size(), 5u);  // the plan keeps what the mode button gave it
  // The button names carry the volume, not the index: music index 2 is 80 and sound index 3 is 60.
  EXPECT_EQ(StateOf("Music80"), 2);
  EXPECT_EQ(StateOf("Music100"), 1);
  EXPECT_EQ(StateOf("Sound60"), 2);
  EXPECT_EQ(StateOf("Sound0"), 1);
  EXPECT_EQ(StateOf("CBShowEffects"), 2);
  EXPECT_EQ(StateOf("NormalMode"), 2);
  EXPECT_EQ(Interface.CurrentWindow, -1);
}

TEST_F(OptionsWindow, OkThenCancelKeepsTheSecondOpeningsVolume) {
  Start();
  SetUpWindow();
  OpenGameOptionsWindow();
  MusicVolumeIdx = 3;
  GameOptionsOk();
  OpenGameOptionsWindow();
  MusicVolumeIdx = 5;
  GameOptionsCancel();
  // Cancel returns to the 3 confirmed before the second opening, so each opening must save the
  // volume afresh.
  EXPECT_EQ(MusicVolumeIdx, 3);
  EXPECT_EQ(StateOf("Music60"), 2);
}

} // namespace
