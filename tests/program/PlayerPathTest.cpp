// The default skin's interface driven the way a player drives it: mouse moves, presses and releases on
// elements found by name, and keys; every command name, check box and radio button, the looks of hover and
// press, and the demonstration's key.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/SurfEngine.h"
#include "game/HighScores.h"
#include "game/Languages.h"
#include "game/Options.h"
#include "game/Startup.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "platform/win/Win.h"

namespace fs = std::filesystem;

namespace {

using app::TMouseButton;

// Windows virtual-key codes, 0x74 and 0x23.
constexpr uint16_t VkF5 = 116, VkEnd = 35;

// Fixture that runs the game on a temporary copy of its own data and turns names into mouse
// positions. Two coordinate spaces meet here: interface points, relative to a window or to the
// main layer, go through ClientPoint, while board points get BoardOrigin added. Both end as client
// points, which is what Click and MoveTo take.
class PlayerPath : public GameHarness {
protected:
  void SetUp() override {
    GameHarness::SetUp();
    // SDL reads this variable when it opens its audio, so it must be set before Launch. With the
    // dummy driver the tests need no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Registry keys become folders under the test's own directory, so a language chosen in one
    // test does not carry over to the next.
    win::SetRegistryRoot(Dir.File("config"));
  }
  // The registry root and the shell hook outlive the fixture object, so both are put back here.
  // The hook set in GameCommandsActOnTheGame captures a local vector by reference, and that vector
  // is already gone when TearDown runs.
  void TearDown() override {
    GameHarness::TearDown();
    win::SetRegistryRoot("");
    win::SetShellOpenHook({});
  }
  // The game folder as the build makes it: the default packs, the language files, the demonstration.
  void StartDefault() {
    // The data is copied rather than used in place because the tests write next to it:
    // options.cfg, HighScore.dat and Morva.sav all land in the same directory.
    const fs::path Game(MORVA_GAME_DIR);
    fs::copy(Game / "boards", Dir.Path / "boards", fs::copy_options::recursive);
    fs::copy(Game / "lng", Dir.Path / "lng", fs::copy_options::recursive);
    fs::copy_file(Game / "MorvadineDemo.dat", Dir.Path / "MorvadineDemo.dat");
    Launch();
    ASSERT_TRUE(GameStarted);
    Pass();
  }
  // Finds an element by its name in the skin. The reference is to the live element, so a test that
  // keeps it sees later changes of State, Caption and colours. An unknown name throws, which gtest
  // reports as a failure of that test, instead of indexing with a negative number.
  static TGButton& El(const std::string& Name) {
    const int32_t I = Engine.IndexOfButton(Interface, Name);
    if (I < 0) throw std::runtime_error("the interface has no element " + Name);
    return Interface.Buttons[I];
  }
  // Gives an empty string when no window is open, so a test can compare with "" for a closed
  // interface.
  static std::string OpenWindowName() {
    return Interface.CurrentWindow == NoWindow ? "" : Interface.Windows.at(Interface.CurrentWindow).Name;
  }
  // Client point of an interface point of window W (MainLayer: the main layer).
  static TPoint ClientPoint(TPoint P, int32_t W) {
    // Rectangles of a window's elements are relative to the window's corner, so its position is
    // added first. Points of the main layer skip this step.
    if (W >= 0) {
      P.X += Interface.Windows.at(W).X;
      P.Y += Interface.Windows.at(W).Y;
    }
    // Outside full screen the client area starts at ShiftInWindowMode within the interface. With a
    // shift of (100, 50), interface point (250, 60) is client point (150, 10).
    if (FullScreenMode != 1) {
      P.X -= ShiftInWindowMode.X;
      P.Y -= ShiftInWindowMode.Y;
    }
    return P;
  }
  // The centre of the element's rectangle. It comes from the layout alone and does not tell
  // whether the element's window is open, so the caller has to click its way there first.
  static TPoint PointOn(const std::string& Name) {
    const TGButton& B = El(Name);
    return ClientPoint({(B.Rect.Left + B.Rect.Right) / 2, (B.Rect.Top + B.Rect.Bottom) / 2}, B.Window);
  }
  // A point left of the element that no element of its layer covers.
  static TPoint PointBeside(const std::string& Name) {
    const TGButton& B = El(Name);
    // Starts 3 pixels left of the element at half its height and walks left in steps of 5 until no
    // rectangle of the same layer contains the point. X is still relative to the layer here; the
    // conversion to client coordinates comes last.
    for (TPoint P{B.Rect.Left - 3, (B.Rect.Top + B.Rect.Bottom) / 2}; P.X > 0; P.X -= 5) {
      bool Free = true;
      // Elements of other windows are left out, since their rectangles are relative to another
      // corner and cannot be compared with P.
      for (const TGButton& O : Interface.Buttons) Free = Free && !(O.Window == B.Window && PointInRect(O.Rect, P));
      if (Free) return ClientPoint(P, B.Window);
    }
    throw std::runtime_error("no free point beside " + Name);
  }
  // Each position is worked out just before its own click, not for the whole list up front. A
  // click may open a window or switch the display mode, and the next point has to follow that.
  void ClickOn(const std::vector<std::string>& Names) {
    for (const std::string& N : Names) Click(TMouseButton::mbLeft, PointOn(N));
  }
  // A client point on the piece that lies on the cell.
  static TPoint OnPiece(int32_t Cell) {
    const TBoardPoint A = FragAnchor(Cell);
    // Scans a box around the cell's anchor, from 40 pixels left of it to 80 right and 80 down,
    // until the game's own hit test reports a piece. This needs no knowledge of the shape of the
    // cells or of transparent parts of the piece.
    for (int32_t Y = A.Y; Y < A.Y + 80; ++Y)
      for (int32_t X = A.X - 40; X < A.X + 80; ++X) {
        const int32_t F = FishkaAtPoint(X, Y);
        // The box can reach into neighbouring cells, so a hit counts only if the piece's own
        // position falls in the wanted cell. The piece in the hand is passed over as well.
        if (F >= 0 && F != HeldFishka && FragAtPoint({Wrap16(Fishkas[F].X), Wrap16(Fishkas[F].Y)}) == Cell)
          return {X + BoardOrigin.X, Y + BoardOrigin.Y};
      }
    throw std::runtime_error("no piece on cell " + std::to_string(Cell));
  }
  // The client point that puts the held piece's anchor on the cell's.
  static TPoint PutOn(int32_t Cell) {
    // The held piece is centred on the mouse, so the pointer must be half a piece right of and
    // below the anchor. With an anchor at (40, 0), a half size of (20, 20) and BoardOrigin at (20,
    // 30) the point is (80, 50). It reads HeldFishka, so a piece must already be in the hand.
    const TBoardPoint A = FragAnchor(Cell);
    const TPoint Half = FishkaHalfSize(HeldFishka);
    return {A.X + Half.X + BoardOrigin.X, A.Y + Half.Y + BoardOrigin.Y};
  }
  // The lowest-numbered cell without a piece, or -1 when the board is full.
  int32_t FreeCell() const {
    for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C)
      if (TypeOn(C) == -1) return C;
    return -1;
  }
  // Takes the first piece of the board into the hand.
  void TakeAPiece() {
    ASSERT_FALSE(Level.OccupiedFrags.empty());
    Click(TMouseButton::mbLeft, OnPiece(Level.OccupiedFrags[0]));
    // HeldFishka is -1 while the hand is empty, so this proves that the click hit the piece and
    // lifted it.
    ASSERT_NE(HeldFishka, -1);
  }
  // The frame's pixels under the element.
  std::vector<uint32_t> Look(const std::string& Name) {
    Pass();
    const TGButton& B = El(Name);
    const TPoint A = ClientPoint({B.Rect.Left, B.Rect.Top}, B.Window);
    std::vector<uint32_t> Pixels;
    for (int32_t Y = 0; Y < B.Rect.Bottom - B.Rect.Top; ++Y)
      for (int32_t X = 0; X < B.Rect.Right - B.Rect.Left; ++X) Pixels.push_back(FramePixel(A.X + X, A.Y + Y));
    return Pixels;
  }
};

TEST_F(PlayerPath, CommandsOpenAndCloseTheirWindows) {
  StartDefault();
  // The rows share one running game. The row for GameMenuWindow_PlayDemo stays last, because it
  // leaves the demonstration running and the next press would end it.
  const struct {
    std::vector<std::string> Path;  // the last click is the command
    const char* Want;               // the window open after it, "" none
  } Cases[] = {
      {{"Game"}, "GameMenuWindow"},
      {{"Game", "GameMenuWindow_Quit"}, ""},
      {{"Game", "GameMenuWindow_Help"}, "HelpWindow"},
      {{"Game", "GameMenuWindow_Help", "HelpWindow_Close"}, "GameMenuWindow"},
      {{"MinimizeWindow"}, "HelpWindow"},
      {{"Options"}, "GameOptionsWindow"},
      {{"Options", "GameOptionsWindow_Ok"}, ""},
      {{"Options", "GameOptionsWindow_Cancel"}, ""},
      {{"Options", "GameOptionsWindow_ChangeSkin"}, "ChangeSkinWindow"},
      {{"Options", "GameOptionsWindow_ChangeSkin", "ChangeSkinWindow_Cancel"}, "GameOptionsWindow"},
      {{"Options", "GameOptionsWindow_ChangeLanguage"}, "LanguageChangeDialog"},
      {{"Options", "GameOptionsWindow_ChangeLanguage", "LanguageChangeDialog_Ok"}, "GameOptionsWindow"},
      {{"Options", "GameOptionsWindow_ChangeLanguage", "LanguageChangeDialog_Cancel"}, "GameOptionsWindow"},
      {{"Highscore"}, "GameHighScoreWindow"},
      {{"Highscore", "GameHighScoreWindow_Quit"}, ""},
      {{"Highscore", "HighScoreWindow_Clear"}, "ClearHighScoreSureDialog"},
      {{"Highscore", "HighScoreWindow_Clear", "ClearHighScoreSureDialog_Cancel"}, "GameHighScoreWindow"},
      {{"Highscore", "HighScoreWindow_Clear", "ClearHighScoreSureDialog_Ok"}, "GameHighScoreWindow"},
      {{"Game", "GameMenuWindow_SaveGame"}, ""},
      {{"Game", "GameMenuWindow_PlayDemo"}, ""},
  };
  for (const auto& C : Cases) {
    // Many rows leave a window open, so both the current window and the stack are reset by hand.
    // With a stale stack, closing a window could lead back to one from an earlier row.
    Interface.CurrentWindow = NoWindow;
    Interface.WindowStack.clear();
    ClickOn(C.Path);
    // The message names the last click of the path, which tells the failing row.
    EXPECT_EQ(OpenWindowName(), C.Want) << C.Path.back();
  }
}

// Opening the options writes options.cfg, and Cancel takes the values back from it. The test makes
// one round that ends with Ok and a second that ends with Cancel, which must return to the result
// of the first round and not to the defaults.
TEST_F(PlayerPath, OptionsOkKeepsTheChoicesAndCancelTakesThemBack) {
  StartDefault();
  ASSERT_EQ(GameMode, "normal");
  ASSERT_FALSE(fs::exists(Dir.Path / "options.cfg"));
  ClickOn({"Options"});
  EXPECT_TRUE(fs::exists(Dir.Path / "options.cfg"));  // the copy that Cancel reads back
  // The starting value is remembered rather than assumed. After one click on the check box the
  // flag must differ from it.
  const bool Effects = ShowEffects;
  ClickOn({"AdvancedMode", "Sound20", "CBShowEffects", "GameOptionsWindow_Ok"});
  EXPECT_EQ(OpenWindowName(), "");
  EXPECT_EQ(GameMode, "advanced");
  EXPECT_EQ(BornFishNum, 5);
  EXPECT_EQ(SoundVolumeIdx, 5);
  EXPECT_NE(ShowEffects, Effects);
  // The two added birth slots are planned on free cells.
  ASSERT_EQ(NextBornFrag.size(), 5u);
  // Slots 0 to 2 belong to the three births of normal mode. Advanced mode has five, so 3 and 4 are
  // the ones that Ok had to plan.
  for (size_t I = 3; I < 5; ++I) EXPECT_EQ(TypeOn(NextBornFrag[I]), -1) << I;

  // Each choice of the first round is changed again, so that any value Cancel failed to restore
  // would show below.
  ClickOn({"Options", "NormalMode", "Sound60", "CBShowEffects", "GameOptionsWindow_Cancel"});
  EXPECT_EQ(OpenWindowName(), "");
  EXPECT_EQ(GameMode, "advanced");
  EXPECT_EQ(BornFishNum, 5);
  EXPECT_EQ(SoundVolumeIdx, 5);
  EXPECT_NE(ShowEffects, Effects);
  // The marks must follow the restored values too. StateOver is the chosen look of a radio button
  // and StateNormal the plain one, so Sound60, picked just before Cancel, has to lose its mark.
  EXPECT_EQ(El("AdvancedMode").State, StateOver);
  EXPECT_EQ(El("Sound20").State, StateOver);
  EXPECT_EQ(El("Sound60").State, StateNormal);
}

TEST_F(PlayerPath, CheckBoxesAndRadioButtonsSetTheirOptions) {
  StartDefault();
  ClickOn({"Options"});
  // Each name is paired with a pointer to the live option, so the flag is read anew after each
  // click. Two clicks must flip it and flip it back, whatever its default is.
  for (auto [Name, Flag] : {std::pair{"CBShowNextPiecies", &ShowNextPiecies}, {"CBShowRedLight", &ShowRedLight},
                            {"CBShowEffects", &ShowEffects}}) {
    const bool Before = *Flag;
    ClickOn({Name});
    EXPECT_NE(*Flag, Before) << Name;
    // For check boxes State holds the check itself: StateOver means checked.
    EXPECT_EQ(El(Name).State, *Flag ? StateOver : StateNormal) << Name;
    ClickOn({Name});
    EXPECT_EQ(*Flag, Before) << Name;
  }
  // The volume index runs against the percentage: 100 is 1, 80 is 2, down to 0 which is 6. Within
  // a group each row wants another value than the row before it, so a click that does nothing is
  // noticed. The last rows return to normal mode, which the checks after the loop rely on.
  const struct {
    const char* Name;
    const int32_t* Value;
    int32_t Want;
  } Radios[] = {
      {"Music80", &MusicVolumeIdx, 2}, {"Music60", &MusicVolumeIdx, 3},  {"Music40", &MusicVolumeIdx, 4},
      {"Music20", &MusicVolumeIdx, 5}, {"Music0", &MusicVolumeIdx, 6},   {"Music100", &MusicVolumeIdx, 1},
      {"Sound80", &SoundVolumeIdx, 2}, {"Sound60", &SoundVolumeIdx, 3},  {"Sound40", &SoundVolumeIdx, 4},
      {"Sound20", &SoundVolumeIdx, 5}, {"Sound0", &SoundVolumeIdx, 6},   {"Sound100", &SoundVolumeIdx, 1},
      {"AdvancedMode", &BornFishNum, 5}, {"NormalMode", &BornFishNum, 3},
  };
  for (const auto& R : Radios) {
    ClickOn({R.Name});
    EXPECT_EQ(*R.Value, R.Want) << R.Name;
    EXPECT_EQ(El(R.Name).State, StateOver) << R.Name;
  }
  EXPECT_EQ(GameMode, "normal");
  // Buttons chosen earlier in the loop must have lost their marks when another one of their group
  // was clicked.
  EXPECT_EQ(El("AdvancedMode").State, StateNormal);
  EXPECT_EQ(El("Music20").State, StateNormal);
}

TEST_F(PlayerPath, ChangeSkinShowsTheBoardInUseAndOkChangesToTheChosenLine) {
  StartDefault();
  ASSERT_EQ(Board, "generic.brd");
  ClickOn({"Options", "GameOptionsWindow_ChangeSkin"});
  const int32_t Li = Engine.IndexOfList(Interface, "ChangeBoardList");
  ASSERT_GE(Li, 0);
  // A reference to the live list, so the selection can be read again after the window has been
  // closed and reopened.
  const TList& L = Interface.Lists[Li];
  ASSERT_EQ(L.Items, (std::vector<std::string>{"Hexagons", "Squares"}));
  // The line that shows the second board, a few pixels into it.
  auto ChooseSquares = [&] {
    // Item 1 stands on visible row 1 - TopIndex. The click goes to the middle of that row, past a
    // 5-pixel inset. With TopIndex 0 and a LineSpace of 16 this is 5 + 16 + 8 = 29 pixels below
    // the top of the list.
    const int32_t J = 1 - L.TopIndex;
    Click(TMouseButton::mbLeft,
          ClientPoint({L.Rect.Left + 5, L.Rect.Top + 5 + J * L.LineSpace + L.LineSpace / 2}, L.Window));
    EXPECT_EQ(L.SelectedIndex, 1);
    // The list names the element that displays its selected line, so the caption is checked
    // through that link rather than through a fixed name.
    EXPECT_EQ(El(L.EditNameToChange).Caption, "Squares");
    EXPECT_EQ(El("BoardPreview").Images[0], "preview2");
  };
  // A choice left with Cancel is not shown again: the window opens on the board in use.
  ChooseSquares();
  ClickOn({"ChangeSkinWindow_Cancel", "GameOptionsWindow_ChangeSkin"});
  EXPECT_EQ(L.SelectedIndex, 0);
  EXPECT_EQ(El("BoardPreview").Images[0], "preview1");
  ChooseSquares();
  ClickOn({"ChangeSkinWindow_Ok"});
  // The list shows titles, while Board holds the file name of the pack, so Ok has to map "Squares"
  // to square.brd.
  EXPECT_EQ(Board, "square.brd");
  EXPECT_EQ(OpenWindowName(), "");
  // The skin window was opened from the options. Cancel goes back to them, but Ok closes the whole
  // chain and must leave nothing on the stack.
  EXPECT_TRUE(Interface.WindowStack.empty());
}

TEST_F(PlayerPath, HighScoresAreClearedOnlyWhenConfirmed) {
  StartDefault();
  THighScore Ann;
  Ann.Name = "Ann";
  Ann.Score = 500;
  HighScores = {Ann};
  // The file must exist beforehand, or its absence at the end would prove nothing about clearing.
  SaveHighScores(ProgramDir + "HighScore.dat");
  ClickOn({"Highscore", "HighScoreWindow_Clear", "ClearHighScoreSureDialog_Cancel"});
  EXPECT_EQ(HighScores.size(), 1u);
  EXPECT_TRUE(fs::exists(Dir.Path / "HighScore.dat"));
  // Cancel led back to the high score window, so this path starts there. Confirming removes the
  // file as well as emptying the list.
  ClickOn({"HighScoreWindow_Clear", "ClearHighScoreSureDialog_Ok"});
  EXPECT_TRUE(HighScores.empty());
  EXPECT_FALSE(fs::exists(Dir.Path / "HighScore.dat"));
}

TEST_F(PlayerPath, AQualifyingScoreAsksForTheNameBeforeQuittingOrANewGame) {
  StartDefault();
  // The table is empty at this point, so a score of 1000 earns a place in it.
  Score = 1000;
  // New game: the dialog opens over the menu; its Cancel drops the request and the game goes on.
  ClickOn({"Game", "GameMenuWindow_New"});
  ASSERT_EQ(OpenWindowName(), "EnterNameDialog");
  ClickOn({"EnterNameDialog_Cancel"});
  EXPECT_EQ(OpenWindowName(), "GameMenuWindow");
  ClickOn({"GameMenuWindow_Quit"});
  // Cancel must leave the score as it was, since the same game is finished by Quit further down.
  EXPECT_EQ(Score, 1000);
  EXPECT_TRUE(HighScores.empty());
  // Quit: the typed name enters the table and the program ends.
  ClickOn({"Quit"});
  ASSERT_EQ(OpenWindowName(), "EnterNameDialog");
  // The request to quit waits for the dialog's answer.
  EXPECT_FALSE(App->Terminated());
  // The edit may already hold text. End moves the caret behind it, so the typed letters are
  // appended; this is why the next check looks at the last three characters and the table is
  // compared with the whole caption.
  Key(VkEnd);
  Backend->Text("Zed");
  App->ProcessMessages();
  const std::string Name = El("EnterNameDialogEdit").Caption;
  ASSERT_EQ(Name.substr(Name.size() - 3), "Zed");
  ClickOn({"EnterNameDialog_Ok"});
  ASSERT_EQ(HighScores.size(), 1u);
  EXPECT_EQ(HighScores[0].Name, Name);
  EXPECT_EQ(HighScores[0].Score, 1000);
  EXPECT_TRUE(fs::exists(Dir.Path / "HighScore.dat"));
  EXPECT_TRUE(App->Terminated());
}

TEST_F(PlayerPath, TheLanguageDialogAppliesTheCheckedLanguageOnlyOnOk) {
  StartDefault();
  ASSERT_EQ(LangStr, "enu");
  // Captions are compared with each other and not with literal words, so the test does not depend
  // on the wording in the language files.
  const std::string English = El("Options").Caption;
  ClickOn({"Options", "GameOptionsWindow_ChangeLanguage", "deu.lng", "LanguageChangeDialog_Ok"});
  EXPECT_EQ(LangStr, "deu");
  EXPECT_NE(El("Options").Caption, English);
  // Ok also leaves the language's registry key, which is a folder under the root set in SetUp.
  EXPECT_TRUE(fs::exists(win::RegistryKeyFolder(LanguageKey)));
  const std::string German = El("Options").Caption;
  // Ok returned to the options window, so the path continues from there.
  ClickOn({"GameOptionsWindow_ChangeLanguage", "fra.lng", "LanguageChangeDialog_Cancel"});
  EXPECT_EQ(LangStr, "deu");
  EXPECT_EQ(El("Options").Caption, German);
  // The dialog's marks must go back along with the language, so that it shows German again.
  EXPECT_EQ(El("deu.lng").State, StateOver);
  EXPECT_EQ(El("fra.lng").State, StateNormal);
}

// One game carries through all the sections, and each starts from the state the previous one left.
// New steps have to leave windows, hand and score as the following section expects them.
TEST_F(PlayerPath, GameCommandsActOnTheGame) {
  StartDefault();
  std::vector<std::string> Opened;
  // Collects the paths handed to the shell, so the link can be checked by its target.
  win::SetShellOpenHook([&](const std::string& Path) { Opened.push_back(Path); });
  ClickOn({"Game", "GameMenuWindow_Help", "HelpTabAbout", "URLLabel"});
  EXPECT_EQ(Opened, (std::vector<std::string>{ProgramDir + "Kelvarion.url"}));
  // The help window is still open over the menu. It is dropped by hand so that the next clicks
  // reach the board.
  Interface.CurrentWindow = NoWindow;
  Interface.WindowStack.clear();

  // A put, then Undo takes it back.
  const int32_t From = Level.OccupiedFrags.at(0);
  TakeAPiece();
  const int32_t To = FreeCell();
  Click(TMouseButton::mbLeft, PutOn(To));
  ASSERT_TRUE(UndoAvailable);
  ClickOn({"Undo"});
  EXPECT_FALSE(UndoAvailable);
  EXPECT_NE(TypeOn(From), -1);

  // Save, change, load.
  const int32_t Saved = Score = 321;
  const TIntegers Cells = Level.OccupiedFrags;
  ClickOn({"Game", "GameMenuWindow_SaveGame"});
  ASSERT_TRUE(fs::exists(Dir.Path / "Morva.sav"));
  // Any value other than 321 will do; it makes the effect of loading visible.
  Score = 7;
  ClickOn({"Game", "GameMenuWindow_LoadGame"});
  EXPECT_EQ(OpenWindowName(), "");
  EXPECT_EQ(Score, Saved);
  EXPECT_EQ(Level.OccupiedFrags, Cells);

  // The demonstration from the menu.
  ClickOn({"Game", "GameMenuWindow_PlayDemo"});
  EXPECT_TRUE(DemoPlaying);
  // A point that no element covers, so the press does nothing but end the demonstration.
  Click(TMouseButton::mbLeft, PointBeside("Game"));  // a press ends it
  EXPECT_FALSE(DemoPlaying);

  // Game over's Ok starts a new game.
  OpenWindow("GameOverWindow", -1);
  // Raised by hand, so that the new game has something to clear.
  UndoAvailable = true;
  ClickOn({"GameOverWindow_Ok"});
  EXPECT_EQ(OpenWindowName(), "");
  EXPECT_FALSE(UndoAvailable);

  // The display mode, also from over a dialog; then Quit without a score ends the program.
  const int32_t Mode = FullScreenMode;
  // The button lies outside the dialog and must still work while the dialog is open. The following
  // click finds its place by the new mode, since ClientPoint reads FullScreenMode on each call.
  ClickOn({"Highscore", "ModeChange"});
  EXPECT_NE(FullScreenMode, Mode);
  EXPECT_EQ(OpenWindowName(), "GameHighScoreWindow");
  ClickOn({"GameHighScoreWindow_Quit"});
  // With no score there is no name to ask for, so Quit ends the program at once.
  Score = 0;
  ClickOn({"Quit"});
  EXPECT_TRUE(App->Terminated());
}

TEST_F(PlayerPath, CloseWindowEndsTheProgramOverAnOpenWindow) {
  StartDefault();
  ClickOn({"Game", "CloseWindow"});
  EXPECT_TRUE(App->Terminated());
}

// Undo restores the score before it rewrites the captions.
TEST_F(PlayerPath, UndoShowsTheRestoredScore) {
  StartDefault();
  TakeAPiece();
  Click(TMouseButton::mbLeft, PutOn(FreeCell()));
  ASSERT_TRUE(UndoAvailable);
  const int32_t Before = Score;
  Score += 50;
  // Score and caption are raised together, as if points had come in since the put. Starting from 0
  // the caption reads "50~" and must be "0~" after Undo; captions written before the score was
  // restored would still read "50~".
  El("ScoreNumber").Caption = std::to_string(Score) + "~";
  ClickOn({"Undo"});
  EXPECT_EQ(Score, Before);
  EXPECT_EQ(El("ScoreNumber").Caption, std::to_string(Before) + "~");
}

// Follows one button through hover, press, leaving, returning and release outside. State, text
// colour and the drawn pixels are checked side by side, since each could go stale without the
// others.
TEST_F(PlayerPath, ButtonsLookHoveredAndPressedWhileTheMouseIsOverThem) {
  StartDefault();
  const std::string Name = "Highscore";
  const TGButton& B = El(Name);
  // With equal colours the checks of CurrentTextColor below could not tell the two looks apart.
  ASSERT_NE(B.TextColor, B.MouseOnTextColor);
  const TPoint On = PointOn(Name), Off = PointBeside(Name);
  MoveTo(Off);
  const std::vector<uint32_t> Normal = Look(Name);
  EXPECT_EQ(B.State, StateNormal);
  EXPECT_EQ(B.CurrentTextColor, B.TextColor);

  MoveTo(On);
  EXPECT_EQ(B.State, StateOver);
  EXPECT_EQ(B.CurrentTextColor, B.MouseOnTextColor);
  const std::vector<uint32_t> Hovered = Look(Name);
  EXPECT_NE(Hovered, Normal);

  // Sent as a bare press instead of Click, so that the button stays down during the moves that
  // follow.
  Backend->MouseDown(TMouseButton::mbLeft, On.X, On.Y);
  App->ProcessMessages();
  EXPECT_EQ(B.State, StatePressed);
  const std::vector<uint32_t> Pressed = Look(Name);
  EXPECT_NE(Pressed, Normal);
  EXPECT_NE(Pressed, Hovered);

  // Off and back on with the button held.
  MoveTo(Off);
  EXPECT_EQ(B.State, StateNormal);
  EXPECT_EQ(B.CurrentTextColor, B.TextColor);
  EXPECT_EQ(Look(Name), Normal);
  MoveTo(On);
  // Coming back with the button still held shows the pressed look again, not the hover look.
  EXPECT_EQ(B.State, StatePressed);
  EXPECT_EQ(B.CurrentTextColor, B.MouseOnTextColor);
  MoveTo(Off);
  // Released beside it: no command; back over it, it only hovers.
  Backend->MouseUp(TMouseButton::mbLeft, Off.X, Off.Y);
  App->ProcessMessages();
  // The release happened outside the element, so its window must not have opened.
  EXPECT_EQ(OpenWindowName(), "");
  MoveTo(On);
  EXPECT_EQ(B.State, StateOver);
  EXPECT_EQ(Look(Name), Hovered);
}

TEST_F(PlayerPath, CheckBoxesTakeTheHoverColourAndKeepTheirCheck) {
  StartDefault();
  ClickOn({"Options"});
  TGButton& Box = El("CBShowEffects");
  ASSERT_NE(Box.TextColor, Box.MouseOnTextColor);
  // State carries the check here and cannot also carry the hover, so on a check box the mouse
  // shows in the text colour alone.
  const int32_t Checked = Box.State;
  MoveTo(PointOn("CBShowEffects"));
  EXPECT_EQ(Box.State, Checked);
  EXPECT_EQ(Box.CurrentTextColor, Box.MouseOnTextColor);
  MoveTo(PointBeside("CBShowEffects"));
  EXPECT_EQ(Box.State, Checked);
  EXPECT_EQ(Box.CurrentTextColor, Box.TextColor);
  // The main layer's buttons do not hover under a window.
  MoveTo(ClientPoint({(El("Game").Rect.Left + El("Game").Rect.Right) / 2, El("Game").Rect.Top + 2}, MainLayer));
  EXPECT_EQ(El("Game").State, StateNormal);
}

TEST_F(PlayerPath, TheListLineUnderTheMouseHovers) {
  StartDefault();
  ClickOn({"Options", "GameOptionsWindow_ChangeSkin"});
  const TList& L = Interface.Lists.at(Engine.IndexOfList(Interface, "ChangeBoardList"));
  // HoverIndex counts items, not visible rows, so the expected value adds TopIndex. Going from row
  // 1 to row 0 makes each move change the line.
  for (int32_t J : {1, 0}) {
    MoveTo(ClientPoint({L.Rect.Left + 5, L.Rect.Top + 5 + J * L.LineSpace + L.LineSpace / 2}, L.Window));
    EXPECT_EQ(L.HoverIndex, L.TopIndex + J);
  }
  // Five pixels left of the list, at the height of its first row: outside it the index must fall
  // back to -1.
  MoveTo(ClientPoint({L.Rect.Left - 5, L.Rect.Top + 5 + L.LineSpace / 2}, L.Window));
  EXPECT_EQ(L.HoverIndex, -1);
}

TEST_F(PlayerPath, NothingHoversWhileAPieceIsHeldAndCursorEffectsFollowTheMouse) {
  StartDefault();
  TakeAPiece();
  const std::string Name = "Highscore";
  const TGButton& B = El(Name);
  MoveTo(PointOn(Name));
  EXPECT_EQ(B.State, StateNormal);
  EXPECT_EQ(B.CurrentTextColor, B.TextColor);
  // Counted so that the checks in the loop cannot pass merely because no effect follows the
  // cursor.
  int Following = 0;
  for (const TEffect& E : Engine.Effects) {
    if (E.Follow != TFollowMode::Cursor) continue;
    ++Following;
    EXPECT_EQ(E.OriginX, MousePos.X);
    EXPECT_EQ(E.OriginY, MousePos.Y);
  }
  EXPECT_GT(Following, 0) << "taking a piece starts no effect that follows the cursor";
  // Put back with Esc, the element hovers again.
  Key(27);
  // Moves away first, so that the next move enters the element anew.
  MoveTo(PointBeside(Name));
  MoveTo(PointOn(Name));
  EXPECT_EQ(B.State, StateOver);
}

TEST_F(PlayerPath, OnlyCtrlF5StartsTheDemonstration) {
  StartDefault();
  // The row that starts the demonstration is last, because DemoPlaying stays true after it. The
  // others show that Ctrl is needed and that Shift or Alt beside it spoils the match.
  const struct {
    app::TShiftState Shift;
    bool Starts;
  } Cases[] = {
      {0, false},
      {app::ssCtrl | app::ssShift, false},
      {app::ssCtrl | app::ssAlt, false},
      {app::ssShift, false},
      {app::ssCtrl, true},
  };
  for (const auto& C : Cases) {
    Key(VkF5, C.Shift);
    EXPECT_EQ(DemoPlaying, C.Starts) << C.Shift;
  }
}

} // namespace
