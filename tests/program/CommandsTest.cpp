// The mouse release: lists, the generic treatment of elements, the command names and the end of the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "game/Commands.h"
#include "game/HighScores.h"
#include "game/Options.h"
#include "game/Skin.h"
#include "game/SoundBank.h"
#include "game/State.h"
#include "platform/bass/Bass.h"
#include "platform/win/Win.h"
#include "support/AudioBytes.h"

namespace {

using app::TMouseButton;

// Calls FormMouseUp directly on an interface built by hand, with no form or skin: a test adds
// elements with Add, sets the globals it needs and releases the button with Up. The handler works
// on globals that outlive a test, so SetUp resets them group by group.
class Release : public ::testing::Test {
protected:
  void SetUp() override {
    Interface = TInterface{};
    Interface.CurrentBookmark = 0;
    ResetSkinState();
    ResetPlayState();
    ResetRuleSettings();
    ResetInputState();
    ResetOptions();
    ResetHighScores();
    // In full screen the mouse point is the interface point as it stands; window mode would add
    // ShiftInWindowMode to it.
    FullScreenMode = 1;
    // Commands open windows by name, so those they look for must exist. The windows stay at the
    // default corner unless a test moves them, which lets one point hit both the main layer and an
    // open window.
    for (const char* N : {"GameMenuWindow", "HelpWindow", "GameHighScoreWindow", "ClearHighScoreSureDialog",
                          "LanguageChangeDialog", "EnterNameDialog", "Dialog"}) {
      TWindow W;
      W.Name = N;
      Interface.Windows.push_back(W);
    }
  }
  void TearDown() override {
    Interface = TInterface{};
    // The link test's hook holds a reference to a local of that test, so it must be gone before
    // another one can run.
    win::SetShellOpenHook({});
  }
  // An element of kind K on window W covering (0, 0)-(100, 100) unless told otherwise.
  TGButton& Add(const std::string& Name, TElementKind K = TElementKind::Button, int32_t W = MainLayer,
                TRect R = {0, 0, 100, 100}) {
    TGButton B;
    B.Name = Name;
    B.Kind = K;
    B.Window = W;
    B.Rect = R;
    B.State = StateNormal;
    B.RadioGroup = NoRadioGroup;
    B.Bookmark = EveryBookmark;
    B.CursorPos = NotEditing;
    Interface.Buttons.push_back(B);
    // The reference is good only until the next Add, which may move the vector's elements. Tests
    // finish with one element before adding the next and afterwards go by index.
    return Interface.Buttons.back();
  }
  int32_t Window(const std::string& Name) const {
    for (size_t I = 0; I < Interface.Windows.size(); ++I)
      if (Interface.Windows[I].Name == Name) return static_cast<int32_t>(I);
    return -1;
  }
  // The handler takes its point from MousePos, so this must be set before the call. The default
  // (50, 50) is the middle of the rectangle that Add gives.
  void Up(TPoint P = {50, 50}, TMouseButton B = TMouseButton::mbLeft) {
    MousePos = P;
    FormMouseUp(nullptr, B, 0, -999, -999);
  }
};

TEST_F(Release, EndsThePressAndUsesTheLastMovePositionForEveryButton) {
  for (TMouseButton B : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
    // The release before opened the menu, and with a window open Game on the main layer would not
    // be hit; each round starts with no window.
    Interface.CurrentWindow = NoWindow;
    Interface.WindowStack.clear();
    Interface.Buttons.clear();
    Add("Game");
    MouseButtonDown = true;
    Up({50, 50}, B);  // the event's own position (-999, -999) is not read
    EXPECT_FALSE(MouseButtonDown);
    EXPECT_EQ(Interface.CurrentWindow, Window("GameMenuWindow"));
  }
}

TEST_F(Release, InterfacePointFollowsTheWindowModeShiftAndTheOpenWindow) {
  FullScreenMode = 0;
  ShiftInWindowMode = {100, 50};
  Add("Game", TElementKind::Button, MainLayer, {150, 100, 160, 110});
  // (55, 55) plus the shift (100, 50) is (155, 105), inside the button's (150, 100)-(160, 110).
  Up({55, 55});
  EXPECT_EQ(Interface.CurrentWindow, Window("GameMenuWindow"));
  // Members of a window are laid out from its corner.
  Interface.Windows[Window("GameMenuWindow")].X = 200;
  Interface.Windows[Window("GameMenuWindow")].Y = 100;
  Add("GameMenuWindow_Help", TElementKind::Button, Window("GameMenuWindow"), {0, 0, 10, 10});
  // The menu is still open. (105, 55) plus the shift is (205, 105), and less the window's corner
  // (200, 100) it is (5, 5), inside the member's 10 x 10.
  Up({105, 55});
  EXPECT_EQ(Interface.CurrentWindow, Window("HelpWindow"));
}

TEST_F(Release, ListsScrollTakeTheFocusAndChooseALine) {
  const struct {
    const char* What;
    int32_t Items, V, Top;
    TPoint P;
    int32_t WantTop, WantSelected;
    uint8_t WantFocus;
    const char* WantCaption;
  } Cases[] = {
      // The list is (0, 0)-(100, 100), lines of 10 from y 5, up (100, 0)-(110, 10), down (100, 90)-(110, 100).
      {"down with 4 items and 3 lines more shows nothing new", 4, 3, 0, {105, 95}, 0, -1, 0, "none"},
      {"down scrolls", 10, 3, 0, {105, 95}, 1, -1, 0, "none"},
      {"down stops at the end", 10, 3, 6, {105, 95}, 6, -1, 0, "none"},
      {"up scrolls", 10, 3, 2, {105, 5}, 1, -1, 0, "none"},
      {"up stops at the top", 10, 3, 0, {105, 5}, 0, -1, 0, "none"},
      {"a line picks its item", 10, 3, 2, {50, 27}, 2, 4, 1, "item4"},
      {"the border of two lines belongs to the upper one", 10, 3, 0, {50, 25}, 0, 1, 1, "item1"},
      {"the extra line below the visible ones", 10, 3, 0, {50, 42}, 0, 3, 1, "item3"},
      {"a line below the last item chooses nothing", 2, 3, 0, {50, 30}, 0, -1, 1, "none"},
      {"outside the list the focus goes", 10, 3, 0, {150, 150}, 0, -1, 0, "none"},
  };
  for (const auto& C : Cases) {
    Interface.Lists.clear();
    Interface.Buttons.clear();
    TList L;
    L.Name = "List";
    L.Window = MainLayer;
    L.Rect = {0, 0, 100, 100};
    L.UpRect = {100, 0, 110, 10};
    L.DownRect = {100, 90, 110, 100};
    L.LineSpace = 10;
    L.VisibleLines = C.V;
    L.TopIndex = C.Top;
    L.SelectedIndex = -1;
    // Starts focused, so a 0 afterwards shows that a release outside the box took the focus away;
    // the two scroll buttons lie right of x = 100 and count as outside.
    L.Focused = 1;
    L.EditNameToChange = "Chosen";
    for (int32_t I = 0; I < C.Items; ++I) L.Items.push_back("item" + std::to_string(I));
    Interface.Lists.push_back(L);
    Add("Chosen", TElementKind::TextBlock, HiddenLayer).Caption = "none";
    Up(C.P);
    const TList& R = Interface.Lists[0];
    EXPECT_EQ(R.TopIndex, C.WantTop) << C.What;
    EXPECT_EQ(R.SelectedIndex, C.WantSelected) << C.What;
    EXPECT_EQ(R.Focused, C.WantFocus) << C.What;
    EXPECT_EQ(Interface.Buttons[0].Caption, C.WantCaption) << C.What;
  }
}

TEST_F(Release, AHugeListBoxChoosesAmongItsItemsOnly) {
  TList L;
  L.Window = MainLayer;
  L.Rect = {0, 0, 100, 2000000000};
  L.UpRect = {100, 0, 110, 10};
  L.LineSpace = 1;
  L.VisibleLines = 1999999990;
  L.TopIndex = 1;
  L.SelectedIndex = -1;
  L.Items = {"a", "b", "c"};
  Interface.Lists.push_back(L);
  Up({50, 7});  // line 1 from the top shows item 2
  EXPECT_EQ(Interface.Lists[0].SelectedIndex, 2);
  Interface.Lists[0].LineSpace = 1500000000;  // line rectangles beyond 32 bits
  Interface.Lists[0].TopIndex = 0;
  Up({50, 1500000006});
  EXPECT_EQ(Interface.Lists[0].SelectedIndex, 1);
}

TEST_F(Release, ListsOfOtherWindowsKeepTheirFocusAndAMissingLinkedElementChangesNoCaption) {
  TList L;
  L.Window = Window("Dialog");
  L.Rect = {0, 0, 100, 100};
  L.Focused = 1;
  L.Items = {"a"};
  Interface.Lists.push_back(L);
  L.Window = MainLayer;
  L.Focused = 0;
  L.LineSpace = 10;
  L.UpRect = {100, 0, 110, 10};
  L.EditNameToChange = "Nobody";
  Interface.Lists.push_back(L);
  Add("Label", TElementKind::TextBlock, HiddenLayer).Caption = "kept";
  Up({50, 10});
  EXPECT_EQ(Interface.Lists[0].Focused, 1);
  EXPECT_EQ(Interface.Lists[1].Focused, 1);
  EXPECT_EQ(Interface.Lists[1].SelectedIndex, 0);
  EXPECT_EQ(Interface.Buttons[0].Caption, "kept");
}

TEST_F(Release, GenericTreatmentOfTabsCheckBoxesRadioButtonsAndEditFields) {
  TGButton& Tab = Add("Tab", TElementKind::Bookmark);
  Tab.Bookmark = 2;
  Add("CBShowRedLight", TElementKind::CheckBox);  // off: it turns on
  Add("CBShowEffects", TElementKind::CheckBox).State = StateOver;  // on: it turns off
  // R1 is hit and R2 is not, being on the hidden layer, but both are in group 4; checking R1 must
  // uncheck R2 and leave group 5 alone.
  TGButton& Radio = Add("R1", TElementKind::RadioButton);
  Radio.RadioGroup = 4;
  Add("R2", TElementKind::RadioButton, HiddenLayer).RadioGroup = 4;
  Interface.Buttons.back().State = StateOver;
  Add("Other group", TElementKind::RadioButton, HiddenLayer).RadioGroup = 5;
  Interface.Buttons.back().State = StateOver;
  TGButton& Edit = Add("Edit", TElementKind::Edit);
  Edit.Caption = "abc";
  Edit.Editable = 1;
  TGButton& Fixed = Add("Fixed", TElementKind::Edit);
  Fixed.Caption = "abc";
  Fixed.CursorPos = 1;
  TGButton& Hidden = Add("HiddenEdit", TElementKind::Edit);
  Hidden.State = StateHidden;
  Hidden.Editable = 1;
  Hidden.CursorPos = 2;
  Add("Elsewhere", TElementKind::CheckBox, Window("Dialog"));
  ShowRedLight = false;
  ShowEffects = true;
  Up();
  EXPECT_EQ(Interface.CurrentBookmark, 2);
  EXPECT_EQ(Interface.Buttons[1].State, StateOver);
  EXPECT_TRUE(ShowRedLight);
  EXPECT_EQ(Interface.Buttons[2].State, StateNormal);
  EXPECT_FALSE(ShowEffects);
  EXPECT_EQ(Interface.Buttons[3].State, StateOver);
  EXPECT_EQ(Interface.Buttons[4].State, StateNormal);  // unchecked by its group, wherever it lies
  EXPECT_EQ(Interface.Buttons[5].State, StateOver);
  EXPECT_EQ(Interface.Buttons[6].CursorPos, 3);  // editing starts at the end
  EXPECT_EQ(Interface.Buttons[7].CursorPos, NotEditing);
  EXPECT_EQ(Interface.Buttons[8].CursorPos, NotEditing);  // hidden fields stop editing too
  EXPECT_EQ(Interface.Buttons[9].State, StateNormal);     // another window's element is not hit
  // A checked radio button stays checked.
  Up();
  EXPECT_EQ(Interface.Buttons[3].State, StateOver);
}

TEST_F(Release, AHeldPieceBlocksElementsButNotListsOrTheEndOfEditing) {
  HeldFishka = 0;
  Add("Game");
  Add("CBShowNextPiecies", TElementKind::CheckBox);
  Add("Edit", TElementKind::Edit).CursorPos = 1;
  Interface.Buttons.back().Editable = 1;
  TList L;
  L.Window = MainLayer;
  L.Rect = {0, 0, 100, 100};
  L.UpRect = {100, 0, 110, 10};
  L.LineSpace = 10;
  L.VisibleLines = 3;
  L.Items = {"a", "b", "c"};
  Interface.Lists.push_back(L);
  ShowNextPiecies = false;
  Up({50, 20});
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
  EXPECT_EQ(Interface.Buttons[1].State, StateNormal);
  EXPECT_FALSE(ShowNextPiecies);
  // The field is editable and under the point, yet it loses its cursor: with a piece held it
  // counts as not hit, and a release that misses a field ends its editing.
  EXPECT_EQ(Interface.Buttons[2].CursorPos, NotEditing);
  EXPECT_EQ(Interface.Lists[0].SelectedIndex, 1);
  EXPECT_EQ(Interface.Lists[0].Focused, 1);
}

TEST_F(Release, OnlyTheThreeMainLayerButtonsActWhileAWindowIsOpen) {
  const int32_t Dialog = Window("Dialog");
  Interface.Windows[Dialog].X = 300;
  Interface.Windows[Dialog].Y = 200;
  Interface.CurrentWindow = Dialog;
  // Both buttons lie under (350, 250), and Highscore comes first. It is passed over while the
  // dialog is open, or GameHighScoreWindow would turn up as the open window or on the stack;
  // MinimizeWindow acts and puts the dialog on the stack to return to.
  Add("Highscore", TElementKind::Button, MainLayer, {340, 240, 360, 260});
  Add("MinimizeWindow", TElementKind::Button, MainLayer, {340, 240, 360, 260});
  Up({350, 250});
  EXPECT_EQ(Interface.CurrentWindow, Window("HelpWindow"));
  EXPECT_EQ(Interface.WindowStack, (TIntegers{Dialog}));
}

TEST_F(Release, CommandsThatEndTheReleaseLeaveLaterElementsAlone) {
  for (const char* First : {"Game", "GameMenuWindow_New", "Quit", "ChangeSkinWindow_Ok"}) {
    Interface.Buttons.clear();
    Interface.CurrentWindow = NoWindow;
    Interface.WindowStack.clear();
    Add(First);
    Add("Edit", TElementKind::Edit).CursorPos = 2;
    Add("CBShowEffects", TElementKind::CheckBox);
    ShowEffects = false;
    Up();
    // The field is not editable, so if the loop had reached it the cursor would be NotEditing; a 2
    // left in place proves that the release ended at the first element. Undo below shows the
    // opposite.
    EXPECT_EQ(Interface.Buttons[1].CursorPos, 2) << First;
    EXPECT_FALSE(ShowEffects) << First;
  }
  // Any other command goes on to the next element.
  Interface.Buttons.clear();
  Add("Undo");
  Add("Edit", TElementKind::Edit).CursorPos = 2;
  Up();
  EXPECT_EQ(Interface.Buttons[1].CursorPos, NotEditing);
}

TEST_F(Release, LaterElementsOfAWindowOpenedByTheReleaseAreHitAtTheSamePoint) {
  // Highscore opens its window, and the loop goes on with that window now current. The Quit
  // element, added later and under the same point, is then hit and closes it again, so one release
  // ends where it began. Clear lies elsewhere and takes no part.
  Add("Highscore");
  Add("GameHighScoreWindow_Quit", TElementKind::Button, Window("GameHighScoreWindow"));
  Add("HighScoreWindow_Clear", TElementKind::Button, Window("GameHighScoreWindow"), {200, 200, 210, 210});
  Up();
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
  EXPECT_TRUE(Interface.WindowStack.empty());
}

TEST_F(Release, CommandsOpenAndCloseTheirWindows) {
  const struct {
    const char* Name;
    const char* From;  // window open before the click, "" none
    const char* Want;  // window open after it, "" none
    int32_t WantBackCount;
  } Cases[] = {
      {"Game", "", "GameMenuWindow", 0},
      {"GameMenuWindow_Help", "GameMenuWindow", "HelpWindow", 0},
      {"MinimizeWindow", "", "HelpWindow", 0},
      {"Highscore", "", "GameHighScoreWindow", 0},
      {"HighScoreWindow_Clear", "GameHighScoreWindow", "ClearHighScoreSureDialog", 1},
      {"GameOptionsWindow_ChangeLanguage", "Dialog", "LanguageChangeDialog", 1},
      {"GameMenuWindow_Quit", "GameMenuWindow", "Dialog", 0},
      {"ChangeSkinWindow_Cancel", "GameMenuWindow", "Dialog", 0},
      {"GameHighScoreWindow_Quit", "GameHighScoreWindow", "Dialog", 0},
      {"HelpWindow_Close", "HelpWindow", "Dialog", 0},
      {"ClearHighScoreSureDialog_Cancel", "ClearHighScoreSureDialog", "Dialog", 0},
      {"EnterNameDialog_Cancel", "EnterNameDialog", "Dialog", 0},
      {"NoSuchCommand", "HelpWindow", "HelpWindow", 0},
  };
  for (const auto& C : Cases) {
    Interface.Buttons.clear();
    // Dialog waits on the stack, so a command that closes its window must bring Dialog back; an
    // empty stack could not tell returning from merely closing.
    Interface.WindowStack = {Window("Dialog")};
    Interface.CurrentWindow = *C.From ? Window(C.From) : NoWindow;
    for (TWindow& W : Interface.Windows) W.BackCount = 0;
    Add(C.Name, TElementKind::Button, Interface.CurrentWindow);
    Up();
    EXPECT_EQ(Interface.CurrentWindow, *C.Want ? Window(C.Want) : NoWindow) << C.Name;
    if (*C.Want) {
      EXPECT_EQ(Interface.Windows[Window(C.Want)].BackCount, C.WantBackCount) << C.Name;
    }
  }
}

TEST_F(Release, CancellingTheNameDialogDropsItsRequest) {
  NewGameAfterName = true;
  Quitting = true;
  Interface.CurrentWindow = Window("EnterNameDialog");
  Add("EnterNameDialog_Cancel", TElementKind::Button, Interface.CurrentWindow);
  Up();
  EXPECT_FALSE(NewGameAfterName);
  EXPECT_FALSE(Quitting);
}

TEST_F(Release, RadioButtonNamesSetModesAndVolumesOnEveryClick) {
  // Steps run from 1 for 100 to 6 for 0, so a name ending in P gives 6 - P / 20: Music40 gives 6 -
  // 2 = 4. The last two rows match no name, as 5 is no step and the letter case counts, and leave
  // both values as they were.
  const struct {
    const char* Name;
    int32_t Music, Sound;  // volume steps before the click
    int32_t WantMusic, WantSound;
  } Cases[] = {
      {"Music100", 3, 3, 1, 3}, {"Music80", 3, 3, 2, 3}, {"Music60", 1, 3, 3, 3}, {"Music40", 6, 3, 4, 3},
      {"Music20", 3, 3, 5, 3},  {"Music0", 3, 3, 6, 3},  {"Sound100", 3, 4, 3, 1}, {"Sound80", 3, 4, 3, 2},
      {"Sound60", 3, 4, 3, 3},  {"Sound40", 3, 4, 3, 4}, {"Sound20", 3, 4, 3, 5}, {"Sound0", 3, 4, 3, 6},
      {"Music5", 3, 4, 3, 4},   {"sound0", 3, 4, 3, 4},
  };
  for (const auto& C : Cases) {
    Interface.Buttons.clear();
    MusicVolumeIdx = C.Music;
    SoundVolumeIdx = C.Sound;
    Add(C.Name, TElementKind::RadioButton).State = StateOver;  // already checked: the name still acts
    Up();
    EXPECT_EQ(MusicVolumeIdx, C.WantMusic) << C.Name;
    EXPECT_EQ(SoundVolumeIdx, C.WantSound) << C.Name;
  }
  // Only radio buttons carry these names.
  Interface.Buttons.clear();
  MusicVolumeIdx = 3;
  Add("Music100");
  Up();
  EXPECT_EQ(MusicVolumeIdx, 3);
}

TEST_F(Release, GameModeButtonsResizeThePlan) {
  NextBornFish = {7, 8, 9};
  NextBornFrag = {1, 2, -1};
  Add("AdvancedMode", TElementKind::RadioButton);
  Up();
  EXPECT_EQ(GameMode, "advanced");
  EXPECT_EQ(BornFishNum, 5);
  EXPECT_EQ(NextBornFish, (TIntegers{7, 8, 9, 0, 0}));
  EXPECT_EQ(NextBornFrag, (TIntegers{1, 2, -1, 0, 0}));
  // Five distinct entries show which end is cut when the plan shrinks: the first three stay and 10
  // and 11 go.
  NextBornFish = {7, 8, 9, 10, 11};
  Interface.Buttons.clear();
  Add("NormalMode", TElementKind::RadioButton);
  Up();
  EXPECT_EQ(GameMode, "normal");
  EXPECT_EQ(BornFishNum, 3);
  EXPECT_EQ(NextBornFish, (TIntegers{7, 8, 9}));
  EXPECT_EQ(NextBornFrag, (TIntegers{1, 2, -1}));
}

TEST_F(Release, TheMakersLinkOpensTheShortcutBesideTheProgram) {
  std::vector<std::string> Opened;
  win::SetShellOpenHook([&](const std::string& Path) { Opened.push_back(Path); });
  const std::string OldDir = ProgramDir;
  // The shortcut's name is appended directly, so the folder must end in a slash. The hook only
  // records the path, and nothing is opened.
  ProgramDir = "/opt/morvadine/";
  Add("URLLabel", TElementKind::TextBlock);
  Up();
  ProgramDir = OldDir;
  EXPECT_EQ(Opened, (std::vector<std::string>{"/opt/morvadine/Kelvarion.url"}));
}

TEST_F(Release, LoadGameWithoutASaveFileOnlyResetsTheButton) {
  TempDir Dir;
  const std::string OldDir = ProgramDir;
  ProgramDir = Dir.Path.string() + "/";
  Interface.CurrentWindow = Window("GameMenuWindow");
  Add("GameMenuWindow_LoadGame", TElementKind::Button, Interface.CurrentWindow).State = StatePressed;
  Up();
  ProgramDir = OldDir;
  EXPECT_EQ(Interface.Buttons[0].State, StateNormal);
  EXPECT_EQ(Interface.CurrentWindow, Window("GameMenuWindow"));
}

TEST_F(Release, TwoOverlappingElementsAreBothHandledInIndexOrder) {
  Add("CBShowEffects", TElementKind::CheckBox);
  Add("Game");
  Add("CBShowRedLight", TElementKind::CheckBox);
  ShowEffects = ShowRedLight = false;
  Up();
  // Element 0 toggles before Game, element 1, opens the menu and ends the release; element 2 is
  // not reached and its flag stays false.
  EXPECT_TRUE(ShowEffects);
  EXPECT_FALSE(ShowRedLight);
  EXPECT_EQ(Interface.CurrentWindow, Window("GameMenuWindow"));
}

// The sound bank holds a click sample and a tune module; the output is opened but not started, so what
// plays keeps sounding through a test.
class ReleaseSounds : public Release {
protected:
  void SetUp() override {
    Release::SetUp();
    // SDL's dummy driver needs no sound hardware; it has to be chosen before BASS_Init opens the
    // output.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bass::Reset();
    ResetSoundBank();
    Open = BASS_Init(-1, 22050, 0, nullptr);
    Click = BASS_SampleLoad(true, Wav.data(), 0, static_cast<uint32_t>(Wav.size()), 5, 0);
    Tune = BASS_MusicLoad(true, Mod.data(), 0, static_cast<uint32_t>(Mod.size()), 0);
    MusicList = {{"Click.wav", SoundKindSample, Click}, {"Tune.mod", SoundKindMusic, Tune}};
    CurrentMusic = "Tune.mod";
  }
  void TearDown() override {
    ResetSoundBank();
    bass::Reset();
    Release::TearDown();
  }
  // The sounds are loaded from these bytes by pointer. As members they outlive SetUp and stay
  // valid until the fixture is destroyed, after TearDown has reset the sound library.
  const std::string Wav = audiobytes::Wav(), Mod = audiobytes::Mod("tune");
  bool Open = false;
  uint32_t Click = 0, Tune = 0;
};

TEST_F(ReleaseSounds, TheClickSoundPlaysOnlyWhenNoPieceIsHeld) {
  if (!Open || !Click) GTEST_SKIP() << "no audio output opens here";
  Add("Anything").Sound = "Click.wav";
  Add("Silent").Sound = "NoSuchSound.wav";
  HeldFishka = 0;
  Up();
  EXPECT_EQ(bass::PlayCount(Click), 0);
  HeldFishka = -1;
  Up();
  EXPECT_EQ(bass::PlayCount(Click), 1);
}

TEST_F(ReleaseSounds, MusicStepsRestartTheTuneOnlyAfterSilenceAndMusic0StopsEverySound) {
  if (!Open || !Click || !Tune) GTEST_SKIP() << "no audio output opens here";
  MusicVolumeIdx = 2;
  SoundVolumeIdx = 5;
  Add("Music40", TElementKind::RadioButton);
  Up();
  // The music was at step 2, not silent, so a change to step 4 only sets volumes and does not
  // start the tune.
  EXPECT_EQ(bass::PlayCount(Tune), 0);
  EXPECT_EQ(bass::GlobalVolumes().Music, 40);
  // One click on a music step sets both volumes: step 4 gives 40 and the untouched sound step 5
  // gives 20.
  EXPECT_EQ(bass::GlobalVolumes().Sample, 20);
  EXPECT_EQ(bass::GlobalVolumes().Stream, 0);

  BASS_SamplePlayEx(Click, 0, -1, 100, -101, false);
  Interface.Buttons[0].Name = "Music0";
  Up();
  EXPECT_EQ(MusicVolumeIdx, 6);
  EXPECT_EQ(bass::PlayCount(Click), 0);
  EXPECT_EQ(bass::GlobalVolumes().Music, 40);  // not set by Music0

  Interface.Buttons[0].Name = "Music40";
  Up();
  // Music0 had set step 6, the silent one, and leaving it starts CurrentMusic, which the change
  // from 2 to 4 did not.
  EXPECT_EQ(bass::PlayCount(Tune), 1);
  Interface.Buttons[0].Name = "Sound0";
  Up();
  EXPECT_EQ(bass::GlobalVolumes().Sample, 0);
  EXPECT_EQ(bass::GlobalVolumes().Music, 40);
}

// ---- Through the running program ----

class CommandsInGame : public GameHarness {
protected:
  // A push button of the main layer at the window's bottom-right corner, clear of the board.
  void AddCornerButton(const std::string& Name, int32_t Window = MainLayer) {
    TGButton B;
    B.Name = Name;
    B.Window = Window;
    B.State = StateNormal;
    B.CursorPos = NotEditing;
    B.RadioGroup = NoRadioGroup;
    // Element rectangles are in interface coordinates, so the window-mode shift is added to
    // Corner; 5 each way leaves Corner itself well inside when it is clicked.
    B.Rect = {Corner.X + ShiftInWindowMode.X - 5, Corner.Y + ShiftInWindowMode.Y - 5,
              Corner.X + ShiftInWindowMode.X + 5, Corner.Y + ShiftInWindowMode.Y + 5};
    Interface.Buttons.push_back(B);
  }
  int32_t FirstPieceCell() const { return Level.OccupiedFrags.empty() ? -1 : Level.OccupiedFrags[0]; }
  int32_t FreeCell() const {
    for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C)
      if (TypeOn(C) == -1) return C;
    return -1;
  }
  const TPoint Corner{290, 190};
};

TEST_F(CommandsInGame, ARightButtonReleaseOverUndoUndoesTheLastPut) {
  Start();
  Pass();
  const int32_t From = FirstPieceCell();
  ASSERT_NE(From, -1);
  // Two left clicks make a move: the first picks the piece up, the second puts it on a free cell,
  // and only then is there something to undo.
  Click(TMouseButton::mbLeft, CellCentre(From));
  const int32_t To = FreeCell();
  Click(TMouseButton::mbLeft, CellCentre(To));
  ASSERT_TRUE(UndoAvailable);
  AddCornerButton("Undo");
  Click(TMouseButton::mbRight, Corner);
  EXPECT_FALSE(UndoAvailable);
  EXPECT_EQ(TypeOn(To), -1);
  EXPECT_NE(TypeOn(From), -1);
}

TEST_F(CommandsInGame, SaveThenLoadFromTheGameMenuBringsTheGameBack) {
  Start();
  Pass();
  TWindow Menu;
  Menu.Name = "GameMenuWindow";
  Interface.Windows.push_back(Menu);
  // The three buttons share one corner. Game is on the main layer and the other two on window 0,
  // so which of them a click reaches depends on the open window.
  AddCornerButton("Game");
  AddCornerButton("GameMenuWindow_SaveGame", 0);
  AddCornerButton("GameMenuWindow_LoadGame", 0);
  TIntegers Saved = Level.OccupiedFrags;
  std::sort(Saved.begin(), Saved.end());
  Score = 42;
  Click(TMouseButton::mbLeft, Corner);  // opens the menu and ends there
  ASSERT_EQ(Interface.CurrentWindow, 0);
  Click(TMouseButton::mbLeft, Corner);  // saves, closing the menu; Load is then off the open window
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
  ASSERT_TRUE(std::filesystem::exists(Dir.Path / "Morva.sav"));
  Score = 7;
  Level.OccupiedFrags.clear();
  Interface.CurrentWindow = 0;
  // Save stands before Load in index order and under the same point. Without the new name it would
  // act first, write the spoilt game over the file and close the menu.
  Interface.Buttons[1].Name = "Renamed";
  Click(TMouseButton::mbLeft, Corner);
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
  EXPECT_EQ(Score, 42);
  TIntegers Loaded = Level.OccupiedFrags;
  std::sort(Loaded.begin(), Loaded.end());
  EXPECT_EQ(Loaded, Saved);
}

TEST_F(CommandsInGame, GameOverOkStartsANewGameAndCloseWindowEndsTheProgram) {
  Start();
  Pass();
  TWindow Over;
  Over.Name = "GameOverWindow";
  Interface.Windows.push_back(Over);
  Interface.CurrentWindow = 0;
  Score = 99;
  UndoAvailable = true;
  AddCornerButton("GameOverWindow_Ok", 0);
  Click(TMouseButton::mbLeft, Corner);
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
  EXPECT_FALSE(UndoAvailable);
  EXPECT_LT(Score, 99);  // the first birth of the new game may close a link
  EXPECT_FALSE(Level.OccupiedFrags.empty());
  AddCornerButton("CloseWindow");
  Click(TMouseButton::mbLeft, Corner);
  EXPECT_TRUE(App->Terminated());
}

TEST_F(CommandsInGame, ModeChangeSwitchesTheDisplayWhileADialogIsOpen) {
  Start();
  Pass();
  ASSERT_EQ(FullScreenMode, 0);
  TWindow Dialog;
  Dialog.Name = "Dialog";
  Dialog.X = 300;
  Dialog.Y = 150;
  Interface.Windows.push_back(Dialog);
  Interface.CurrentWindow = 0;
  // The button is on the main layer while window 0 is open: ModeChange is one of those that still
  // act then, and the dialog must outlast the change of display.
  AddCornerButton("ModeChange");
  Click(TMouseButton::mbLeft, Corner);
  EXPECT_EQ(FullScreenMode, 1);
  EXPECT_EQ(Interface.CurrentWindow, 0);
}

}  // namespace
