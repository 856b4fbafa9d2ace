// The board list (names, previews, the preview element) and the change of board pack in the running game.
#include <algorithm>
#include <filesystem>

#include "GameHarness.h"
#include "engine/SurfEngine.h"
#include "game/Boards.h"
#include "game/Display.h"
#include "game/HighScores.h"
#include "game/MainForm.h"
#include "game/Options.h"
#include "game/Skin.h"
#include "game/Startup.h"
#include "game/WindowShape.h"
#include "game/State.h"
#include "packtool/PackWriter.h"
#include "platform/vcl/Exception.h"
#include "platform/win/Win.h"
#include "support/FileFolder.h"

namespace fs = std::filesystem;

namespace {

// A self-contained board pack of the square board; its own board colour, window and interface.
struct TPackSpec {
  std::string Name;             // <Board name>; empty: no tag
  std::string Preview;          // <Preview filename>; empty: no tag
  int32_t PreviewWidth = 16;    // preview picture size, told apart by its width
  int32_t Width = 4, Height = 3;
  // Fills the whole 800 x 600 "Board" picture, so one pixel read from a shown frame, away from the
  // cells, tells which pack is drawn.
  uint32_t BoardColor = skin::Board;
  // Size of the rectangle written to Shape.dat. In window mode the form, the frame and
  // MemorySurface take this size; in full screen the frame stays 800 wide whatever is set here.
  int32_t WindowW = 300, WindowH = 200;
  std::string Marker = "Skin";  // a main-layer element naming the skin
  // One card entry and two pictures are made for each type. An empty list, or types whose Prob is
  // 0, gives a pack that the game refuses to load.
  std::vector<TSquareType> Types = SquareTypes();
};

// The interface text of a pack. Marker becomes the name of a button, so looking that button up
// tells whose interface is loaded. The window, list, field and preview names are the ones the
// tests look up, and EnterNameDialog with its edit is needed when a board change ends a game with
// a score.
std::string InterfaceScript(const std::string& Marker) {
  return "[button] " + Marker + "\r\n[button] ScoreNumber\r\n"
         "[window] ChangeSkinWindow\r\n[list] ChangeBoardList\r\n[listrect] 0 0 200 100\r\n"
         "[listeditnametochange] BoardNameField\r\n[edit] BoardNameField\r\n[button] BoardPreview\r\n"
         "[window] EnterNameDialog\r\n[edit] EnterNameDialogEdit\r\n";
}

// Builds a whole pack in memory and writes it in one go: first the extra lines of the info card,
// then the card and tables from SquareBoardEntries, then the shape, the interface text and the
// pictures. An existing file of that name is replaced, which the tests use to put their own
// generic.brd over the harness's.
void WriteBoard(const fs::path& File, const TPackSpec& P) {
  TSquareBoard B{P.Width, P.Height, P.Types};
  std::vector<std::string> Extra = {
      "  <Window shape=\"Shape.dat\" />",
      "  <ShiftInWindowMode left=\"100\" top=\"50\" />",
      "  <BoardShift left=\"20\" top=\"30\" />",
      "  <WindowMoveRect left=\"100\" top=\"50\" right=\"300\" bottom=\"20\" />",
      "  <Interface filename=\"Ui.txt\" />",
      "  <Image name=\"Board\" filename=\"Board.png\" />",
      "  <Image name=\"UnderFrag\" filename=\"UnderFrag.png\" />",
      "  <Image name=\"MouseCursor\" filename=\"MouseCursor.png\" />",
      "  <Image name=\"MousePicture\" filename=\"MousePicture.png\" />",
  };
  // An empty name leaves the line out instead of writing name="", so the pack has no such tag at
  // all and its list entry becomes an empty string.
  if (!P.Name.empty()) Extra.push_back("  <Board name=\"" + P.Name + "\">");
  if (!P.Preview.empty()) Extra.push_back("  <Preview filename=\"" + P.Preview + "\">");
  std::vector<std::array<int32_t, 3>> Spans;
  // One full-width span for each row, from the bottom row up: a height of 200 gives {199, 0, W}
  // down to {0, 0, W}, a plain rectangle without holes.
  for (int32_t Y = P.WindowH - 1; Y >= 0; --Y) Spans.push_back({Y, 0, P.WindowW});
  std::vector<packwriter::Entry> E;
  for (auto& [Name, Data] : SquareBoardEntries(B, Extra)) E.push_back({Name, Data});
  // The preview picture is stored as pv.png whatever P.Preview says. A spec naming "absent.png"
  // therefore refers to an entry the pack lacks, and one with an empty Preview holds a picture
  // that no tag mentions.
  E.insert(E.end(), {
                        {"Shape.dat", ShapeEntry(Spans)},
                        {"Ui.txt", InterfaceScript(P.Marker)},
                        {"Board.png", SolidPng(800, 600, P.BoardColor, 255, false)},
                        {"UnderFrag.png", SolidPng(40, 40, skin::UnderFrag, 255, false)},
                        {"MouseCursor.png", SolidPng(8, 8, skin::Cursor)},
                        {"MousePicture.png", SolidPng(8, 8, skin::Cursor)},
                        {"pv.png", SolidPng(P.PreviewWidth, 12, 0x123456)},
                    });
  // Type T gets a 40 x 40 picture and an 8 x 8 one with the prefix "s", both in the colour of its
  // index, so the order of Types decides the colours.
  for (size_t T = 0; T < B.Types.size(); ++T) {
    E.push_back({B.Types[T].Name + "_a.png", SolidPng(40, 40, skin::Piece(static_cast<int32_t>(T)))});
    E.push_back({"s" + B.Types[T].Name + "_a.png", SolidPng(8, 8, skin::Piece(static_cast<int32_t>(T)))});
  }
  packwriter::WritePack(File.string(), E);
}

// Gives -1 for a surface that does not exist, so one table can hold both expected widths and
// expected absences. As the packs' previews differ in width, the result also tells which pack a
// preview came from.
int32_t SurfaceWidth(const std::string& Name) {
  const int32_t I = Engine.IndexOfSurface(Name);
  return I < 0 ? -1 : Engine.Surfaces[I].Width;
}

// Looks the list up by name on each call, because a board change replaces the interface; a
// reference kept across SelectBoard must not be relied on. If the name is missing, the index -1
// turns into a huge one and at() throws. The result is const, so tests that change the list index
// Interface.Lists themselves.
const TList& BoardList() { return Interface.Lists.at(Engine.IndexOfList(Interface, "ChangeBoardList")); }
// The same lookup for buttons and edit fields; it throws too when the name is unknown.
const TGButton& Element(const std::string& Name) { return Interface.Buttons.at(Engine.IndexOfButton(Interface, Name)); }

class Boards : public GameHarness {
protected:
  fs::path BoardsDir() const { return Dir.Path / "boards"; }
  void Write(const std::string& File, const TPackSpec& P) { WriteBoard(BoardsDir() / File, P); }
  // The harness start with the packs of Packs written over the square skin's folder.
  void StartWith(const std::vector<std::pair<std::string, TPackSpec>>& Packs, const std::string& Options = "") {
    // The order matters: the harness's skin is written first, the packs then replace files of the
    // same name, and only after that is the game launched. A failed ASSERT below leaves this
    // helper only, so the calling test still runs on, with the failure recorded.
    WriteSkin(Options);
    for (const auto& [File, P] : Packs) Write(File, P);
    Launch();
    ASSERT_TRUE(GameStarted);
    Pass();
  }
  // The usual set: generic.brd and a same-sized second board "b.brd" with another window.
  void StartTwo(const std::string& Options = "") {
    // Both packs keep the default 4 x 3 cells and the same types, so a game can go on across the
    // change. They differ in preview width (10 and 20), window size, marker and, for the second,
    // board colour. In the folder order "b.brd" is index 0 and "generic.brd" index 1.
    TPackSpec G{"Generic", "pv.png", 10};
    G.Marker = "SkinA";
    TPackSpec B{"Second", "pv.png", 20};
    B.BoardColor = 0x605040;
    B.WindowW = 240;
    B.WindowH = 180;
    B.Marker = "SkinB";
    StartWith({{"generic.brd", G}, {"b.brd", B}}, Options);
  }
};

TEST_F(Boards, ListNamesEveryReadablePackInFolderOrderWithItsPreview) {
  // A folder with the ending of a pack. Like the broken.brd written below, it matches by name but
  // must not appear in the list.
  fs::create_directories(Dir.Path / "boards" / "folder.brd");
  WriteSkin();
  Dir.Write("boards/broken.brd", "not a pack at all");
  StartWith({{"generic.brd", {"Generic", "pv.png", 10}},
             {"a.brd", {"Alpha", "pv.png", 11}},
             {"b.brd", {"", "pv.png", 12}},          // no <Board >: an empty name
             {"c.brd", {"Gamma", "", 13}},           // no <Preview >: no surface
             {"d.brd", {"Delta", "absent.png", 14}},  // a preview the pack lacks
             {"e.BRD", {"Upper", "pv.png", 15}},
             {"f.brd.bak", {"Backup", "pv.png", 16}}});
  // The ending is matched by letter case, which leaves out e.BRD, and f.brd.bak does not end in
  // it. Packs lacking a name or a usable preview are still listed.
  EXPECT_EQ(BoardFiles, (std::vector<std::string>{"a.brd", "b.brd", "c.brd", "d.brd", "generic.brd"}));
  EXPECT_EQ(BoardList().Items, (std::vector<std::string>{"Alpha", "", "Gamma", "Delta", "Generic"}));
  EXPECT_EQ(BoardList().SelectedIndex, 0);
  // The numbering follows the position in the list, also past boards without a preview.
  const std::vector<std::pair<std::string, int32_t>> Previews = {
      {"preview1", 11}, {"preview2", 12}, {"preview3", -1}, {"preview4", -1}, {"preview5", 10}, {"preview6", -1}};
  for (const auto& [Name, Width] : Previews) EXPECT_EQ(SurfaceWidth(Name), Width) << Name;
  EXPECT_EQ(Element("BoardNameField").Caption, "Alpha");
  // Listing must leave the current directory at the program's folder. ProgramDir ends in a slash,
  // and parent_path() takes just that slash off.
  EXPECT_EQ(fs::path(win::GetCurrentDir()), fs::path(ProgramDir).parent_path());
}

TEST_F(Boards, ListWithoutPacksEmptiesTheCaptionAndAMissingFolderChangesNothing) {
  StartTwo();
  fs::remove_all(BoardsDir());
  fs::create_directories(BoardsDir());
  Interface.Buttons[Engine.IndexOfButton(Interface, "BoardNameField")].Caption = "old";
  BuildBoardList(ProgramDir + "boards/");
  EXPECT_TRUE(BoardFiles.empty());
  EXPECT_TRUE(BoardList().Items.empty());
  EXPECT_EQ(Element("BoardNameField").Caption, "");
  fs::remove_all(BoardsDir());
  // A made-up entry: if it survives the call, the missing folder made the function leave the list
  // alone rather than empty it, unlike the empty folder above.
  BoardFiles = {"kept"};
  BuildBoardList(ProgramDir + "boards/");
  EXPECT_EQ(BoardFiles, std::vector<std::string>{"kept"});
}

// The change-board window opened by its button: the name field, the selection and the preview all
// name the board in use, and the list (one line shown) is scrolled to its line from either side.
TEST_F(Boards, ChangeWindowShowsTheBoardInUseInFieldSelectionAndPreviewScrolledIntoView) {
  const struct {
    std::string InUse;
    int32_t TopBefore;
    int32_t Selected, TopAfter;
    std::string Name;
  } Cases[] = {{"generic.brd", 0, 5, 5, "Generic"}, {"a.brd", 4, 0, 0, "Alpha"}, {"c.brd", 2, 2, 2, "Gamma"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.InUse);
    TearDown();
    SetUp();
    std::vector<std::pair<std::string, TPackSpec>> Packs;
    const char* Names[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"};
    // Gives a.brd to e.brd with previews 10 to 14 wide; I = 2, for instance, is c.brd, "Gamma",
    // 12. Since generic.brd sorts after them, its index is 5.
    for (int I = 0; I < 5; ++I) Packs.push_back({std::string(1, static_cast<char>('a' + I)) + ".brd", {Names[I], "pv.png", 10 + I}});
    Packs.push_back({"generic.brd", {"Generic", "pv.png", 20}});
    StartWith(Packs, "[Options]\r\nBoard=" + C.InUse + "\r\n");
    ASSERT_EQ(Board, C.InUse);
    Interface.Lists[Engine.IndexOfList(Interface, "ChangeBoardList")].TopIndex = C.TopBefore;
    TGButton Open;
    Open.Name = "GameOptionsWindow_ChangeSkin";
    Open.Window = MainLayer;
    Open.State = StateNormal;
    Open.CursorPos = NotEditing;
    Open.RadioGroup = NoRadioGroup;
    // The button's place includes the window-mode shift, which the card sets to (100, 50): the
    // rectangle runs from (100, 50) to (110, 60). The click at (5, 5) in the window lands at (105,
    // 55), inside it.
    Open.Rect = {ShiftInWindowMode.X, ShiftInWindowMode.Y, ShiftInWindowMode.X + 10, ShiftInWindowMode.Y + 10};
    Interface.Buttons.push_back(Open);
    Click(app::TMouseButton::mbLeft, {5, 5});
    ASSERT_EQ(Interface.Windows.at(Interface.CurrentWindow).Name, "ChangeSkinWindow");
    EXPECT_EQ(BoardList().SelectedIndex, C.Selected);
    EXPECT_EQ(BoardList().TopIndex, C.TopAfter);
    EXPECT_EQ(Element("BoardNameField").Caption, C.Name);
    EXPECT_EQ(Element("BoardPreview").Images[0], "preview" + std::to_string(C.Selected + 1));
  }
}

TEST_F(Boards, SelectionSetsTheFirstThreePreviewImagesOnly) {
  StartTwo();
  Interface.Buttons[Engine.IndexOfButton(Interface, "BoardPreview")].Images = {"a", "b", "c", "d", "e"};
  const struct {
    std::string List;
    int32_t Selected;
    std::string Shown;
  } Cases[] = {{"ChangeBoardList", 1, "preview2"}, {"ChangeBoardList", 0, "preview1"}, {"OtherList", 1, "preview1"}};
  for (const auto& C : Cases) {
    Interface.Lists[Engine.IndexOfList(Interface, "ChangeBoardList")].SelectedIndex = C.Selected;
    ListSelectionChanged(C.List);
    const auto& Img = Element("BoardPreview").Images;
    EXPECT_EQ(Img[0], C.Shown);
    EXPECT_EQ(Img[1], C.Shown);
    EXPECT_EQ(Img[2], C.Shown);
    EXPECT_EQ(Img[3], "d");
    EXPECT_EQ(Img[4], "e");
  }
}

TEST_F(Boards, WindowModeChangeTakesTheNewSkinAndKeepsTheGame) {
  StartTwo();
  // Pieces, cells and score are noted before the change, to be compared after it. The effect added
  // below serves the same end: it must still be there once the new skin is loaded.
  const TFishkas Pieces = Fishkas;
  const TIntegers Cells = Level.OccupiedFrags;
  Score = 37;
  Engine.Effects.push_back(TEffect{});
  const auto OldDisplay = DDraw;
  ASSERT_EQ(Form1->Width(), 300);

  SelectBoard("b.brd");

  EXPECT_EQ(Board, "b.brd");
  EXPECT_NE(TempDir::Read(OptionsFileName()).find("Board=b.brd"), std::string::npos);
  EXPECT_EQ(BoardPack->FileName, ProgramDir + "boards/b.brd");
  EXPECT_GE(Engine.IndexOfButton(Interface, "SkinB"), 0);
  // The old marker has to be gone as well: the new interface replaces the old one and is not added
  // to it.
  EXPECT_EQ(Engine.IndexOfButton(Interface, "SkinA"), -1);
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
  // The window takes the new shape; the display and the frame follow it.
  EXPECT_EQ(Form1->Width(), 240);
  EXPECT_EQ(Form1->Height(), 180);
  EXPECT_EQ(FrameWidth, 240);
  EXPECT_EQ(Engine.Width, 240);
  EXPECT_EQ(SurfaceWidth("MemorySurface"), 240);
  EXPECT_NE(DDraw, OldDisplay);
  EXPECT_EQ(Engine.DDraw, DDraw);
  // The list and previews are rebuilt for the new interface.
  EXPECT_EQ(BoardList().Items, (std::vector<std::string>{"Second", "Generic"}));
  EXPECT_EQ(SurfaceWidth("preview1"), 20);
  EXPECT_EQ(SurfaceWidth("preview2"), 10);
  // The game in progress, its score and the running effects stay.
  EXPECT_EQ(Level.OccupiedFrags, Cells);
  ASSERT_EQ(Fishkas.size(), Pieces.size());
  for (size_t I = 0; I < Pieces.size(); ++I) EXPECT_EQ(Fishkas[I].X, Pieces[I].X);
  EXPECT_EQ(Score, 37);
  EXPECT_EQ(Element("ScoreNumber").Caption, "37~");
  EXPECT_EQ(Engine.Effects.size(), 1u);
  // The blank effect has served its purpose and is taken out before a frame runs, so the pixel
  // read below comes from a frame without it.
  Engine.Effects.clear();
  Pass();
  // A board pixel of the new "Board" image, away from the cells, in the frame shown.
  EXPECT_EQ(FramePixel(5, 5), 0x605040u);
}

TEST_F(Boards, FullScreenChangeKeepsTheDisplayObjects) {
  StartTwo("[Options]\nFullScreenMode=1\n");
  const auto OldDisplay = DDraw;
  const auto OldPrimary = PrimarySurface;
  SelectBoard("b.brd");
  EXPECT_EQ(DDraw, OldDisplay);
  EXPECT_EQ(PrimarySurface, OldPrimary);
  EXPECT_EQ(Engine.Target, OldPrimary);
  EXPECT_EQ(FrameWidth, 800);
  EXPECT_EQ(SurfaceWidth("MemorySurface"), 800);
  EXPECT_GE(Engine.IndexOfButton(Interface, "SkinB"), 0);
  Pass();
  // This point lies far outside the second pack's 240-wide window shape, so it shows that full
  // screen draws the whole board picture.
  EXPECT_EQ(FramePixel(700, 10), 0x605040u);
}

TEST_F(Boards, RefusedChoiceLeavesTheBoardInUse) {
  StartTwo();
  // This file really exists one level above the boards folder, so "../outside.brd" cannot be
  // refused for being absent.
  Dir.Write("outside.brd", "");
  TFileFolder* const InUse = BoardPack.get();
  for (const std::string Name : {"missing.brd", "", "../outside.brd", "sub/b.brd", ".."}) {
    EXPECT_THROW(SelectBoard(Name), vcl::EInOutError) << Name;
    // Comparing the pointer shows that the pack object was never replaced: a refused name is
    // turned down before anything is unloaded.
    EXPECT_EQ(BoardPack.get(), InUse) << Name;
    EXPECT_EQ(Board, "generic.brd");
    EXPECT_GE(Engine.IndexOfButton(Interface, "SkinA"), 0);
  }
}

TEST_F(Boards, DamagedPackGivesItsErrorAndThePreviousBoardIsReadAgain) {
  StartTwo();
  const TIntegers Cells = Level.OccupiedFrags;
  const size_t CellCount = Frags.size();
  Dir.Write("boards/bad.brd", "garbage, no pack header");
  // A pack whose card names a table it lacks fails after the old skin was emptied.
  packwriter::WritePack((BoardsDir() / "cut.brd").string(),
                        {{"InfoCard.xml", "<Interface filename=\"Ui.txt\" />\r\n<PointsFile name=\"none\" />\r\n"},
                         {"Ui.txt", InterfaceScript("SkinCut")}});
  for (const std::string Name : {"bad.brd", "cut.brd"}) {
    try {
      SelectBoard(Name);
      ADD_FAILURE() << Name << " was taken";
    } catch (const vcl::Exception& E) {
      // A pack without a header says so and names its file.
      EXPECT_EQ(E.Message(), Name == "bad.brd" ? "Cannot open FileFolder (broked label): " + ProgramDir + "boards/bad.brd"
                                               : "Cannot load file (wrong file name)");
    }
    EXPECT_EQ(Board, "generic.brd");
    EXPECT_EQ(BoardPack->FileName, ProgramDir + "boards/generic.brd");
    EXPECT_GE(Engine.IndexOfButton(Interface, "SkinA"), 0) << Name;
    // The interface of cut.brd must leave nothing behind, even though that pack fails part of the
    // way through loading.
    EXPECT_EQ(Engine.IndexOfButton(Interface, "SkinCut"), -1);
    EXPECT_EQ(Frags.size(), CellCount);
    EXPECT_EQ(Level.OccupiedFrags, Cells);
    EXPECT_EQ(SurfaceWidth("MemorySurface"), 300);
    Pass(2);
    EXPECT_EQ(FramePixel(5, 5), skin::Board);
  }
}

TEST_F(Boards, GameThatDoesNotFitTheNewBoardStartsAnew) {
  TPackSpec G{"Generic", "", 10};
  TPackSpec Small{"Small", "", 10};
  Small.Width = Small.Height = 2;
  Small.Marker = "SkinSmall";
  StartWith({{"generic.brd", G}, {"small.brd", Small}});
  ASSERT_EQ(Frags.size(), 12u);
  // Pieces on the last row only, which the 2 x 2 board lacks.
  bool OutOfSmall = false;
  // The small board has cells 0 to 3, so a piece on cell 4 or above has no place there. Without
  // such a piece the old game might go on and the checks below would prove nothing.
  for (int32_t C : Level.OccupiedFrags) OutOfSmall = OutOfSmall || C >= 4;
  ASSERT_TRUE(OutOfSmall) << "the first birth should use the far cells";
  Score = 50;
  UndoAvailable = true;
  SelectBoard("small.brd");
  EXPECT_EQ(Frags.size(), 4u);
  EXPECT_NE(Score, 50);  // the first birth of the new game may score already
  EXPECT_FALSE(UndoAvailable);
  EXPECT_FALSE(Level.OccupiedFrags.empty());
  for (int32_t C : Level.OccupiedFrags) EXPECT_LT(C, 4);
  // The cells planned for the next birth must belong to the new board too, not just those already
  // occupied.
  for (int32_t C : NextBornFrag) EXPECT_LT(C, 4);
  EXPECT_EQ(Element("ScoreNumber").Caption, std::to_string(Score) + "~");
  Pass(2);
}

TEST_F(Boards, BoardWithoutACellOrABornTypeIsRefusedAndThePreviousBoardIsReadAgain) {
  TPackSpec NoCells{"NoCells", "", 10};
  // Three ways to an unplayable board: a width of 0 leaves no cells, an empty type list leaves
  // nothing to place, and types that all have Prob 0 can never be drawn for a birth. They share
  // one error text.
  NoCells.Width = 0;
  TPackSpec NoTypes{"NoTypes", "", 10};
  NoTypes.Types.clear();
  TPackSpec NoWeight{"NoWeight", "", 10};
  for (TSquareType& T : NoWeight.Types) T.Prob = 0;
  StartWith({{"generic.brd", {"Generic", "", 10}}, {"nocells.brd", NoCells}, {"notypes.brd", NoTypes},
             {"noweight.brd", NoWeight}});
  const size_t CellCount = Frags.size(), TypeCount = CompFishkaTypes.size();
  for (const std::string Name : {"nocells.brd", "notypes.brd", "noweight.brd"}) {
    try {
      SelectBoard(Name);
      ADD_FAILURE() << Name << " was taken";
    } catch (const vcl::Exception& E) {
      EXPECT_STREQ(E.what(), "Cannot load board (no cells or no piece types)") << Name;
    }
    EXPECT_EQ(Board, "generic.brd");
    EXPECT_EQ(Frags.size(), CellCount);
    EXPECT_EQ(CompFishkaTypes.size(), TypeCount);
    Pass(2);
    EXPECT_EQ(FramePixel(5, 5), skin::Board);
  }
}

TEST_F(Boards, WindowShapeLargerThanTheLimitLeavesTheWindowAsItWas) {
  // Width and height are each held to the limit, and the limit itself is still allowed. A larger
  // shape raises no error: the board changes while the window keeps generic.brd's 300 x 200.
  const struct {
    int32_t Width, Height, WantWidth, WantHeight;
  } Cases[] = {
      {MaxWindowShapeSize, 30, MaxWindowShapeSize, 30},
      {MaxWindowShapeSize + 1, 30, 300, 200},
      {40, MaxWindowShapeSize + 1, 300, 200},
      {65535, 65535, 300, 200},
  };
  StartWith({{"generic.brd", {"Generic", "", 10}}});
  for (const auto& C : Cases) {
    TPackSpec Big{"Big", "", 10};
    Big.WindowW = C.Width;
    Big.WindowH = C.Height;
    Write("big.brd", Big);
    // Goes back to the 300 x 200 window before each case; otherwise the size left by the first
    // case could be mistaken for the result of the next.
    SelectBoard("generic.brd");
    ASSERT_EQ(Form1->Width(), 300);
    SelectBoard("big.brd");
    EXPECT_EQ(Form1->Width(), C.WantWidth) << C.Width << " x " << C.Height;
    EXPECT_EQ(Form1->Height(), C.WantHeight) << C.Width << " x " << C.Height;
    Pass(1);
  }
}

TEST_F(Boards, GameEndedByAChangeOffersAScoreForTheTableItsNameDialog) {
  TPackSpec G{"Generic", "", 10};
  TPackSpec Small{"Small", "", 10};
  Small.Width = Small.Height = 2;
  for (const int32_t Played : {50, 0}) {
    SCOPED_TRACE(Played);
    TearDown();
    SetUp();
    // The table outlives a round, and the check below expects exactly one entry.
    ResetHighScores();
    fs::remove(Dir.File("options.cfg"));  // the first round chose the small board
    StartWith({{"generic.brd", G}, {"small.brd", Small}});
    bool OutOfSmall = false;
    for (int32_t C : Level.OccupiedFrags) OutOfSmall = OutOfSmall || C >= 4;
    ASSERT_TRUE(OutOfSmall);
    Score = Played;
    OpenChangeSkinWindow();
    // With these two packs the index is 1. Had the pack not been listed, it would equal the list's
    // length and Ok would do nothing.
    const auto At = std::find(BoardFiles.begin(), BoardFiles.end(), "small.brd") - BoardFiles.begin();
    Interface.Lists[Engine.IndexOfList(Interface, "ChangeBoardList")].SelectedIndex = static_cast<int32_t>(At);
    ChangeSkinOk();
    ASSERT_EQ(Frags.size(), 4u);
    // Read after the change, because the new game's first birth may already have scored. The table
    // must get the old game's 50, while this value stays in play.
    const int32_t NewGameScore = Score;
    const bool Offered = Interface.CurrentWindow >= 0 && Interface.Windows[Interface.CurrentWindow].Name == "EnterNameDialog";
    // A game that ended with 0 points is not offered the dialog, even though the table is empty.
    EXPECT_EQ(Offered, Played > 0);
    if (!Offered) continue;
    EXPECT_EQ(Element("EnterNameDialogEdit").Caption, "Player");
    EnterNameOk();
    ASSERT_EQ(HighScores.size(), 1u);
    EXPECT_EQ(HighScores[0].Score, 50);
    EXPECT_EQ(Score, NewGameScore);  // the new game goes on with its own score
    EXPECT_EQ(ReplacedGameScore, -1);
    Pass(2);
  }
}

TEST(BoardInfo, NameAndPreviewFromExactlyWrittenTags) {
  TempDir Dir;
  const struct {
    std::string Card, Name, Preview;
  } Cases[] = {
      {"<Board name=\"A\">\r\n<Preview filename=\"p.png\">\r\n", "A", "p.png"},
      {"<board name=\"A\">\r\n<PREVIEW filename=\"p.png\">\r\n", "", ""},          // other letter case
      {"<Board name=\"A\">\n<Board name=\"B\">\n", "B", ""},                           // the last line counts
      {"junk <Preview filename=\"q\" >", "", "q"},                                       // anywhere in a line
      {"<Board name=\"A\" /> <Preview filename=\"q\">", "A", ""},  // text ends at the line's first ">"
      {"<Boardname=\"A\">\r<Board\tname=\"B\">\r", "", ""},                              // a blank must follow
      {"", "", ""},
  };
  for (const auto& C : Cases) {
    const std::string P = Dir.File("x.brd");
    packwriter::WritePack(P, {{"InfoCard.xml", C.Card}});
    TFileFolder Pack(P);
    // Filled beforehand to show that both results are set, to an empty string, when their tag is
    // missing.
    std::string Name = "stale", Preview = "stale";
    GetBoardInfo(Pack, Name, Preview);
    EXPECT_EQ(Name, C.Name) << C.Card;
    EXPECT_EQ(Preview, C.Preview) << C.Card;
  }
  // The card's entry name is matched by letter case: under this spelling it is not found, which is
  // an error and not an empty name.
  packwriter::WritePack(Dir.File("none.brd"), {{"infocard.xml", "<Board name=\"A\">"}});
  TFileFolder Without(Dir.File("none.brd"));
  std::string N, Pv;
  EXPECT_THROW(GetBoardInfo(Without, N, Pv), vcl::Exception);
}

TEST(BoardInfo, DefaultPacksNameTheirBoardsAndHoldTheirPreviews) {
  const std::string Folder = std::string(MORVA_GAME_DIR) + "/boards/";
  const struct {
    std::string File, Name;
  } Cases[] = {{"generic.brd", "Hexagons"}, {"square.brd", "Squares"}};
  for (const auto& C : Cases) {
    TFileFolder Pack(Folder + C.File);
    std::string Name, Preview;
    GetBoardInfo(Pack, Name, Preview);
    EXPECT_EQ(Name, C.Name);
    EXPECT_NE(Pack.IndexOfFile(Preview), -1) << C.File << " lacks " << Preview;
  }
}

// The built default packs in the running game: listed with previews, and a change there and back.
TEST_F(Boards, DefaultPacksChangeThereAndBack) {
  fs::copy(fs::path(MORVA_GAME_DIR) / "boards", BoardsDir(), fs::copy_options::recursive);
  Launch();
  ASSERT_TRUE(GameStarted);
  Pass();
  // The default interface may lack the list; one made here lets the listing run.
  if (Engine.IndexOfList(Interface, "ChangeBoardList") < 0) {
    TList L;
    L.Name = "ChangeBoardList";
    Interface.Lists.push_back(L);
  }
  BuildBoardList(ProgramDir + "boards/");
  EXPECT_EQ(BoardFiles, (std::vector<std::string>{"generic.brd", "square.brd"}));
  EXPECT_EQ(BoardList().Items, (std::vector<std::string>{"Hexagons", "Squares"}));
  EXPECT_GT(SurfaceWidth("preview1"), 0);
  EXPECT_GT(SurfaceWidth("preview2"), 0);
  const size_t HexCells = Frags.size();
  SelectBoard("square.brd");
  EXPECT_EQ(Board, "square.brd");
  EXPECT_GE(Engine.IndexOfSurface("MouseCursor"), 0);
  // Pieces and plans of the game that goes on there are of the square board's own types.
  for (const TFishka& F : Fishkas) EXPECT_LT(static_cast<size_t>(F.FishkaType), CompFishkaTypes.size());
  for (int32_t T : NextBornFish) EXPECT_LT(static_cast<size_t>(T), CompFishkaTypes.size());
  Pass(2);
  SelectBoard("generic.brd");
  EXPECT_EQ(Board, "generic.brd");
  EXPECT_EQ(Frags.size(), HexCells);
  Pass(2);
}

} // namespace

TEST_F(Boards, ChangeWindowShowsTheBoardInUseAndOkSwitchesOnlyToAnotherOne) {
  StartTwo();
  ASSERT_EQ(Board, "generic.brd");
  int32_t Window = -1;
  for (size_t I = 0; I < Interface.Windows.size(); ++I)
    if (Interface.Windows[I].Name == "ChangeSkinWindow") Window = static_cast<int32_t>(I);
  ASSERT_GE(Window, 0);

  OpenChangeSkinWindow();
  EXPECT_EQ(BoardList().SelectedIndex, 1);  // "b.brd" comes first in the folder
  EXPECT_EQ(Element("BoardPreview").Images[0], "preview2");
  EXPECT_EQ(Interface.CurrentWindow, Window);

  // Ok on the board in use only closes the window.
  ChangeSkinOk();
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
  EXPECT_EQ(Board, "generic.brd");

  OpenChangeSkinWindow();
  Interface.Lists[Engine.IndexOfList(Interface, "ChangeBoardList")].SelectedIndex = 0;
  ChangeSkinOk();
  EXPECT_EQ(Board, "b.brd");
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
  EXPECT_TRUE(Interface.WindowStack.empty());

  // A selection with no board behind it does nothing.
  Interface.Lists[Engine.IndexOfList(Interface, "ChangeBoardList")].SelectedIndex = 7;
  // The list has two boards, so index 7 lies past its end; the board in use must stay.
  ChangeSkinOk();
  EXPECT_EQ(Board, "b.brd");
}
