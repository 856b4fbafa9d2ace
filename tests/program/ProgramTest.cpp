// The program through the headless harness: start-up, the frame loop, input, display switches.
#include "GameHarness.h"

#include <algorithm>
#include <stdexcept>

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/Display.h"
#include "game/Links.h"
#include "game/MainForm.h"
#include "game/Options.h"
#include "game/Startup.h"
#include "game/State.h"
#include "platform/bass/Bass.h"
#include "platform/vcl/Exception.h"

namespace {

using app::TMouseButton;

// Counts surfaces by name. A result of 1 shows that a start or a switch of display mode neither
// lost a surface nor loaded it a second time.
int32_t CountSurfaces(const std::string& Name) {
  return static_cast<int32_t>(std::count_if(Engine.Surfaces.begin(), Engine.Surfaces.end(),
                                            [&](const TSurface& S) { return S.Name == Name; }));
}

// A piece on the board and its cell.
struct TOnBoard {
  // Both stay -1 when no piece was found.
  int32_t Fishka = -1, Cell = -1;
};

// Takes the first piece lying on the board and works out its cell from its position, so tests need
// not know where the births put the pieces.
TOnBoard AnyPiece() {
  for (size_t F = 0; F < Fishkas.size(); ++F)
    if (Fishkas[F].State == fsOnBoard)
      return {static_cast<int32_t>(F), FragAtPoint({Wrap16(Fishkas[F].X), Wrap16(Fishkas[F].Y)})};
  return {};
}

// The lowest-numbered cell that is not in the level's list of occupied cells, or -1 when there is
// none.
int32_t FreeCell() {
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C)
    if (!ContainsInteger(C, Level.OccupiedFrags)) return C;
  return -1;
}

TEST_F(GameHarness, WindowModeStartsInTheSkinsShapeAndShowsFrames) {
  Start("[Options]\nWindowModeX=40\nWindowModeY=50\n");
  EXPECT_EQ(FrameWidth, 300);
  EXPECT_EQ(FrameHeight, 200);
  EXPECT_EQ(Backend->Window.Width, 300);
  EXPECT_EQ(Backend->Window.Height, 200);
  EXPECT_EQ(Backend->Window.Left, 40);
  // One span for each of the 200 rows of the window.
  EXPECT_EQ(Backend->Window.Region.size(), 200u);
  // The skin lists its spans from the bottom row up, so index 190 is row 200 - 1 - 190 = 9.
  EXPECT_EQ(Backend->Window.Region[190].X1, 10);  // row 9
  EXPECT_TRUE(Backend->Window.CursorVisible);
  EXPECT_EQ(Backend->Window.Caption, "Morvadine");
  // In window mode this is the skin's BoardShift unchanged.
  EXPECT_EQ(BoardOrigin.X, 20);
  EXPECT_EQ(BoardOrigin.Y, 30);
  Pass(2);
  ASSERT_GT(Display->PresentCount, 0);
  EXPECT_EQ(Display->FrameWidth, 300);
  // The frame is presented at the window's place on the screen, which comes from the options.
  EXPECT_EQ(Display->FrameX, 40);
  EXPECT_EQ(Display->FrameY, 50);
  EXPECT_EQ(FramePixel(0, 0), skin::Board);
  EXPECT_TRUE(Backend->MessageBoxes.empty());
  // The first birth brought three pieces.
  EXPECT_EQ(Fishkas.size(), 3u);
  EXPECT_EQ(CountSurfaces("MemorySurface"), 1);
}

TEST_F(GameHarness, FullScreenFallsBackTo16BitsWithoutAMessage) {
  // The options ask for 24 bits, which this display refuses. Of the two depths it accepts, the
  // game must settle for 16.
  Display->AcceptedDepths = {16, 32};
  Start("[Options]\nFullScreenMode=1\nBitsPerPixel=24\nScreenWidth=1024\n");
  EXPECT_TRUE(Backend->MessageBoxes.empty());
  EXPECT_EQ(Display->ModeBpp, 16u);
  EXPECT_EQ(FrameWidth, 800);
  EXPECT_EQ(FrameHeight, 600);
  EXPECT_FALSE(Backend->Window.CursorVisible);
  EXPECT_TRUE(Backend->Window.StayOnTop);
  // In full screen the window shift of (100, 50) is added to the BoardShift of (20, 30), which
  // gives (120, 80).
  EXPECT_EQ(BoardOrigin.X, 120);
  EXPECT_EQ(BoardOrigin.Y, 80);
  Pass();
  EXPECT_EQ(Display->FrameBpp, 16u);
  EXPECT_EQ(Display->FrameWidth, 800);
}

TEST_F(GameHarness, DisplayThatRefusesEveryDepthEndsWithTheFatalMessageAndSavesTheOptions) {
  // With no depth accepted the fallback fails as well.
  Display->AcceptedDepths = {};
  Start("[Options]\nFullScreenMode=1\nBitsPerPixel=32\nPlayerName=Kim\n");
  ASSERT_EQ(Backend->MessageBoxes.size(), 1u);
  EXPECT_EQ(Backend->MessageBoxes[0].Title, "Error");
  EXPECT_EQ(Backend->MessageBoxes[0].Text, "DerectX error! Please install at least DirectX 7.0 or better.");
  EXPECT_TRUE(App->Terminated());
  App->Run();  // the loop ends at once and destroys the main window
  EXPECT_EQ(Form1, nullptr);
  // The options read at the start must survive the failed display set-up, so both entries are
  // looked up in the file.
  const std::string Cfg = TempDir::Read(Dir.File("options.cfg"));
  EXPECT_NE(Cfg.find("PlayerName=Kim"), std::string::npos);
  EXPECT_NE(Cfg.find("FullScreenMode=1"), std::string::npos);
}

TEST_F(GameHarness, MissingGenericPackShowsTheErrorAndEndsWithoutTouchingTheOptions) {
  // Compared as a whole at the end, so even a rewrite with the same values but another layout
  // would be noticed.
  const std::string Cfg = "[Options]\r\nPlayerName=Kim\r\n";
  Dir.Write("options.cfg", Cfg);
  // The form is created directly, with no skin written into the folder, so the start fails on the
  // generic pack.
  App->CreateForm<TForm1>();
  ASSERT_EQ(Backend->MessageBoxes.size(), 1u);
  EXPECT_EQ(Backend->MessageBoxes[0].Title, "Error");
  EXPECT_TRUE(App->Terminated());
  App->Run();
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(Backend->MessageBoxes.size(), 1u);  // no second error from a start over nothing
  EXPECT_EQ(Display->PresentCount, 0);
  EXPECT_EQ(TempDir::Read(Dir.File("options.cfg")), Cfg);
}

TEST_F(GameHarness, OnlyTheFirstActivationStartsTheGame) {
  Start();
  Pass();
  const TFishkas Before = Fishkas;
  // Losing and regaining the focus and hiding and showing the form both activate it again. A
  // second start would load another "Background" and bring more births.
  Backend->Focus(false);
  Backend->Focus(true);
  Form1->Hide();
  Form1->Show();
  Pass();
  EXPECT_EQ(CountSurfaces("Background"), 1);
  EXPECT_EQ(Fishkas.size(), Before.size());
}

TEST_F(GameHarness, DeactivationStopsFramesAndReactivationResumesThem) {
  Start();
  Pass(3);
  const int32_t Shown = Display->PresentCount;
  EXPECT_GE(Shown, 3);
  Backend->Focus(false);
  Pass(5);
  EXPECT_EQ(Display->PresentCount, Shown);
  // Frames are driven by the idle handler, so the pause works by taking it out.
  EXPECT_FALSE(IdleHandlerInstalled());
  Backend->Focus(true);
  Pass(2);
  EXPECT_GT(Display->PresentCount, Shown);
}

TEST_F(GameHarness, ErrorInAHandlerShowsTheBoxAndReinstallsTheIdleHandler) {
  Start();
  Pass();
  // Putting the game in the background removes the idle handler first. If it is there at the end,
  // the error handling installed it.
  Backend->Focus(false);
  Form1->OnPaint = [](app::TObject*) { throw vcl::Exception("Cannot load file (wrong file name)"); };
  // Starts as true so that a box that never appears also fails the check below.
  bool IdleDuringBox = true;
  Backend->OnErrorBox = [&](const app::TMessageBoxRecord&) { IdleDuringBox = IdleHandlerInstalled(); };
  Backend->Expose();
  App->ProcessMessages();
  ASSERT_EQ(Backend->MessageBoxes.size(), 1u);
  EXPECT_EQ(Backend->MessageBoxes[0].Text, "Cannot load file (wrong file name)");
  EXPECT_FALSE(IdleDuringBox);
  EXPECT_TRUE(IdleHandlerInstalled());  // even though the game was in the background
  const int32_t Shown = Display->PresentCount;
  Pass();
  EXPECT_GT(Display->PresentCount, Shown);
}

TEST_F(GameHarness, TakeTurnPutAndEscThroughRealEvents) {
  Start();
  Pass();
  TOnBoard P = AnyPiece();
  ASSERT_NE(P.Fishka, -1);
  // Turning changes the type, so the original is kept to compare with after Esc.
  const int32_t Type = Fishkas[P.Fishka].FishkaType;
  Click(TMouseButton::mbLeft, CellCentre(P.Cell));
  ASSERT_EQ(HeldFishka, P.Fishka);
  // The held piece is drawn centred on the mouse.
  MoveTo({150, 120});
  Pass();
  const uint32_t Colour = FramePixel(150, 120);
  // A 40-pixel piece centred on (150, 120) covers 130 to 169 across and 100 to 139 down. The first
  // two points lie just inside opposite corners and the third just outside.
  EXPECT_EQ(FramePixel(131, 101), Colour);
  EXPECT_EQ(FramePixel(169, 139), Colour);
  EXPECT_NE(FramePixel(171, 141), Colour);
  // Cut at every edge of the frame, never drawn outside it.
  for (TPoint Edge : {TPoint{2, 3}, TPoint{298, 197}, TPoint{-15, 100}, TPoint{150, 215}}) {
    // Each of these positions leaves part of the piece beyond a different edge, one of them with
    // the mouse itself at a negative x.
    MoveTo(Edge);
    Pass();
  }
  MoveTo({2, 3});
  Pass();
  // With the mouse at (2, 3) the piece reaches past the top left corner, so the corner pixel must
  // show it.
  EXPECT_EQ(FramePixel(0, 0), Colour);
  // Turned twice, then dropped with Esc: back on its cell with its former type.
  Click(TMouseButton::mbRight, {150, 120});
  Click(TMouseButton::mbRight, {150, 120});
  Key(app::VK_ESCAPE);
  EXPECT_EQ(HeldFishka, -1);
  EXPECT_EQ(TypeOn(P.Cell), Type);
  EXPECT_EQ(Fishkas[P.Fishka].State, fsOnBoard);

  // Taken again and put on a free cell: the births follow.
  const size_t Pieces = Fishkas.size();
  Click(TMouseButton::mbLeft, CellCentre(P.Cell));
  const int32_t To = FreeCell();
  ASSERT_NE(To, -1);
  Click(TMouseButton::mbLeft, CellCentre(To));
  EXPECT_EQ(HeldFishka, -1);
  EXPECT_NE(TypeOn(To), -1);
  EXPECT_GE(Fishkas.size(), Pieces);
  Pass();
  // Only a difference from the empty cell's colour is asked for.
  EXPECT_NE(FramePixel(CellCentre(To).X, CellCentre(To).Y), skin::UnderFrag);
}

TEST_F(GameHarness, LinkTintsByItsSize) {
  Start();
  Pass();
  /* Cells 0..3 form the top row; four "24" straights there make one link. The drawn colour of
     a piece follows the blend: tint k = 255 - Table[S] * a / 256 per channel, then C = 254. */
  ResetPlayState();
  Fishkas.clear();
  for (int32_t C = 0; C < 4; ++C) {
    // A piece placed by hand has to be entered twice: in Fishkas with its position, for drawing,
    // and through AttachFishka with its type, for the cell.
    TFishka F;
    F.FishkaType = static_cast<uint8_t>(IndexOfFishkaType("24"));
    TBoardPoint A = FragAnchor(C);
    F.X = A.X;
    F.Y = A.Y;
    F.State = fsOnBoard;
    Fishkas.push_back(F);
    AttachFishka(C, F.FishkaType);
  }
  // The links are built from the attached cells, so this comes after the last piece and before
  // Link is read.
  RecountLinks();
  const int32_t Link = Fishkas[0].Link;
  ASSERT_EQ(Level.LinkSizes[Link], 4);
  const uint32_t Tint = LinkColorTable[Level.LinkColors[Link]];
  // Repeats the blend channel by channel in the game's integer steps. The roundings are part of
  // the expected value, so the order of the divisions and shifts must stay.
  auto Expected = [&](uint8_t Amount) {
    const uint32_t Src = skin::Piece(IndexOfFishkaType("24"));
    uint32_t Out = 0;
    for (int Ch = 0; Ch < 3; ++Ch) {  // blue, green, red
      const int S = (Src >> (8 * Ch)) & 0xFF;
      // The tint keeps red in its low byte and the pixel keeps blue there, so the channel order is
      // turned round: channel 0 reads the tint from bit 16.
      const int T = (Tint >> (8 * (2 - Ch))) & 0xFF;  // the tint is 0x00BBGGRR
      // K is the share of the piece's own colour that remains. With a table value of 128 and an
      // amount of 128 it is 255 - 64 = 191.
      const int K = 255 - BrightnessTable[S] * Amount / 256;
      // For S = 192, T = 255 and K = 191 the product is -12033. Shifted it gives -48 and S2 = 207,
      // where a division would round towards zero and give 208.
      const int S2 = T + ((S - T) * K >> 8);  // floored, also below zero
      // The background has the same value in all three channels, so one byte serves for each.
      const int D = skin::UnderFrag & 0xFF;
      // The weights 254 and 1 add up to 255, not 256, so even an opaque piece comes out slightly
      // darker. S2 = 207 over D = 64 gives 205.
      const int V = (254 * S2 + 1 * D) / 256;
      Out |= static_cast<uint32_t>(V) << (8 * Ch);
    }
    return Out;
  };
  const TPoint At = CellCentre(1);
  for (int32_t Size : {4, 10, 3}) {
    // The size is overwritten without touching the pieces, so the same link can be drawn as 4, 10
    // or 3 long. DrawBoard has to run again before the next frame can show it.
    Level.LinkSizes[Link] = Size;
    DrawBoard();
    Pass();
    // Four pieces are the shortest link that gets a tint.
    if (Size < 4)
      EXPECT_EQ(FramePixel(At.X, At.Y), skin::Piece(IndexOfFishkaType("24"))) << Size;
    else
      EXPECT_EQ(FramePixel(At.X, At.Y), Expected(LinkTintAmount(Size))) << Size;
  }
  // A link without a colour is drawn untinted.
  Level.LinkSizes[Link] = 10;
  Level.LinkColors[Link] = 0;
  DrawBoard();
  Pass();
  EXPECT_EQ(FramePixel(At.X, At.Y), skin::Piece(IndexOfFishkaType("24")));
}

TEST_F(GameHarness, PressInTheMoveRectangleDragsOnlyInWindowMode) {
  Start();
  Pass();
  MoveTo({150, 10});
  // The point lies in the top 20 rows of the window, which are the skin's drag rectangle.
  Backend->MouseDown(TMouseButton::mbLeft, 150, 10);
  App->ProcessMessages();
  Backend->MouseMove(160, 25);
  Backend->MouseUp(TMouseButton::mbLeft, 160, 25);
  App->ProcessMessages();
  EXPECT_EQ(Backend->DragsBegun, 1);
  // The window started at (0, 0) and follows the mouse from (150, 10) to (160, 25), a shift of
  // (10, 15).
  EXPECT_EQ(WindowLeft, 10);
  EXPECT_EQ(WindowTop, 15);
  EXPECT_EQ(HeldFishka, -1);
  // The release ends the drag, and the game must not go on believing that the button is down.
  EXPECT_FALSE(MouseButtonDown);
}

TEST_F(GameHarness, AnOrdinaryPressUsesTheLastMovePosition) {
  Start();
  Pass();
  TOnBoard P = AnyPiece();
  ASSERT_NE(P.Fishka, -1);
  // This move is what aims the press that follows.
  MoveTo(CellCentre(P.Cell));
  // The message carries another point; the press is raised where the mouse last moved.
  Backend->MouseDown(TMouseButton::mbLeft, 299, 199);
  App->ProcessMessages();
  EXPECT_EQ(HeldFishka, P.Fishka);
  EXPECT_EQ(Backend->DragsBegun, 0);
}

TEST_F(GameHarness, AltEnterSwitchesToFullScreenAndBackToTheLastSavedPosition) {
  Start("[Options]\nWindowModeX=40\nWindowModeY=50\n");
  Pass();
  // The new place is known to the running game but has not been written to options.cfg, which
  // matters for the way back.
  Backend->MoveWindow(70, 80);
  App->ProcessMessages();
  EXPECT_EQ(WindowLeft, 70);
  Key(app::VK_RETURN, app::ssAlt);
  Pass();
  EXPECT_EQ(FullScreenMode, 1);
  EXPECT_EQ(FrameWidth, 800);
  EXPECT_TRUE(Display->Exclusive);
  EXPECT_EQ(Display->FrameWidth, 800);
  EXPECT_EQ(Display->FrameX, 0);
  // The switch must replace the frame's memory surface and not add another beside it.
  EXPECT_EQ(CountSurfaces("MemorySurface"), 1);
  // Switching to full screen writes no window position: the last one written stays.
  EXPECT_NE(TempDir::Read(Dir.File("options.cfg")).find("WindowModeX=40"), std::string::npos);
  // An added Shift does not stop the shortcut.
  Key(app::VK_RETURN, app::ssAlt | app::ssShift);
  Pass();
  EXPECT_EQ(FullScreenMode, 0);
  EXPECT_FALSE(Display->Exclusive);
  // The window returns to the saved (40, 50), not to the (70, 80) it was moved to before the
  // switch.
  EXPECT_EQ(Backend->Window.Left, 40);
  EXPECT_EQ(Backend->Window.Top, 50);
  // The window shape must be applied again after full screen.
  EXPECT_EQ(Backend->Window.Region.size(), 200u);
  EXPECT_EQ(FrameWidth, 300);
  EXPECT_EQ(Display->FrameWidth, 300);
  EXPECT_EQ(Display->FrameX, 40);
  EXPECT_EQ(Display->FrameY, 50);
}

TEST_F(GameHarness, PageUpUndoesTheLastPut) {
  Start();
  Pass();
  TOnBoard P = AnyPiece();
  Click(TMouseButton::mbLeft, CellCentre(P.Cell));
  const int32_t To = FreeCell();
  Click(TMouseButton::mbLeft, CellCentre(To));
  ASSERT_TRUE(UndoAvailable);
  // VK_PRIOR is the Page Up key.
  Key(app::VK_PRIOR);
  EXPECT_FALSE(UndoAvailable);
  // Both ends of the move are checked: the target is empty again and the old cell holds a piece.
  EXPECT_EQ(TypeOn(To), -1);
  EXPECT_NE(TypeOn(P.Cell), -1);
}

// The sound starts after the options are read, so it takes their volumes rather than the defaults.
TEST_F(GameHarness, TheSoundStartsWithTheVolumesOfTheOptionsFile) {
  // Index 1 stands for 100 and each further step takes off 20, so 4 gives 40 and 5 gives 20.
  Start("[Options]\r\nMusicVolumeIdx=4\r\nSoundVolumeIdx=5\r\n");
  EXPECT_EQ(bass::GlobalVolumes().Music, 40);
  EXPECT_EQ(bass::GlobalVolumes().Sample, 20);
  EXPECT_EQ(bass::GlobalVolumes().Stream, 0);
}

TEST_F(GameHarness, ClosingTheWindowSavesTheOptions) {
  Start();
  Pass();
  // Changed in memory alone, so finding the name in the file shows that closing wrote it.
  PlayerName = "Ola";
  Backend->CloseRequest();
  App->ProcessMessages();
  App->Run();
  EXPECT_NE(TempDir::Read(Dir.File("options.cfg")).find("PlayerName=Ola"), std::string::npos);
}

} // namespace
