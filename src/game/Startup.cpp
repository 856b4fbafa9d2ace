// The program's spine: creating the main window, starting the display and the game, shutdown.
#include "game/Startup.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/SurfEngine.h"
#include "game/Boards.h"
#include "game/BoardDrawing.h"
#include "game/Demo.h"
#include "game/Display.h"
#include "game/Languages.h"
#include "game/Links.h"
#include "game/MainForm.h"
#include "game/Options.h"
#include "game/HighScores.h"
#include "game/SoundBank.h"
#include "platform/app/Application.h"
#include "platform/bass/Bass.h"
#include "game/Skin.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "game/WindowShape.h"
#include "platform/win/Win.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"
#include "support/Random.h"
#include "support/SFunctions.h"

TPoint MouseCursorSize, MousePictureSize;
vcl::TMemoryStream PackStream;
std::vector<std::string> DemoEvents;
uint32_t StartTick, LastSecondTick;
int32_t FrameWidth, FrameHeight;
std::array<uint8_t, 256> BrightnessTable;
bool GameStarted;
bool OptionsLoaded;
bool CreateFailed;
const char* const GenericBoard = "generic.brd";

void ResetStartup() {
  ProgramDir.clear();
  GenericPack.reset();
  BoardPack.reset();
  PackStream.Clear();
  DemoEvents.clear();
  StartTick = LastSecondTick = 0;
  FrameWidth = FrameHeight = 0;
  BrightnessTable.fill(0);
  MouseCursorSize = MousePictureSize = {};
  GameStarted = false;
  OptionsLoaded = false;
  CreateFailed = false;
}

void FillBrightnessTable() {
  for (uint32_t I = 0; I < 256; ++I) {
    // The two loops below correct any rounding of the floating-point root, so the entry is the
    // exact floor. For I = 64 the product is 16320 and the entry is 127, because 128 * 128 is
    // already 16384. At I = 255 the root is 255, which still fits the byte.
    uint32_t R = static_cast<uint32_t>(std::sqrt(255.0 * I));
    while (R * R > 255 * I) --R;
    while ((R + 1) * (R + 1) <= 255 * I) ++R;
    BrightnessTable[I] = static_cast<uint8_t>(R);
  }
}

namespace {

int32_t Seen(int64_t From, int64_t Size, int32_t Lo, int32_t Hi) {
  return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(From + Size, Hi) - std::max<int64_t>(From, Lo)));
}

int32_t Into(int64_t From, int64_t Size, int32_t Lo, int32_t Hi) {
  return static_cast<int32_t>(std::max<int64_t>(Lo, std::min<int64_t>(From, Hi - Size)));
}

/* A saved position off the usable screen (a monitor since removed, a hand-edited file) would hide
   the window on every start: a window less than half inside that area is moved into it. */
void MoveOntoScreen() {
  if (!app::Application) return;
  const TRect A = app::Application->Backend().UsableArea();
  if (A.Right <= A.Left || A.Bottom <= A.Top) return;
  const int64_t X = Form1->Left(), Y = Form1->Top(), W = Form1->Width(), H = Form1->Height();
  const int64_t Inside = int64_t{Seen(X, W, A.Left, A.Right)} * Seen(Y, H, A.Top, A.Bottom);
  if (2 * Inside >= W * H) return;
  Form1->SetPosition(Into(X, W, A.Left, A.Right), Into(Y, H, A.Top, A.Bottom));
}

} // namespace

void ApplyDisplayMode() {
  LoadLanguageSetting();
  if (FullScreenMode == 1) {
    FrameWidth = 800;
    FrameHeight = 600;
    BoardOrigin = {BoardShift.X + ShiftInWindowMode.X, BoardShift.Y + ShiftInWindowMode.Y};
    Form1->SetFullScreenStyle();
  } else {
    BoardOrigin = BoardShift;
    Form1->SetWindowStyle();
    Form1->SetPosition(WindowModeX, WindowModeY);
    ApplyWindowShape(*BoardPack, WindowShapeName);
    FrameWidth = Form1->Width();
    FrameHeight = Form1->Height();
    Form1->SetClientSize(FrameWidth, FrameHeight);
    MoveOntoScreen();
  }
}

namespace {

/* A board option that cannot be opened or read would stop every start, and be saved again at exit:
   the player is told once and the game runs on generic.brd, which the option then holds. Only a
   generic.brd that cannot be read ends the start. */
void FallBackToGenericBoard(std::exception_ptr Error) {
  if (Board == GenericBoard) std::rethrow_exception(Error);
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& E) {
    ShowStartupError(E.what());
  }
  // A skin read in part leaves its interface and tables behind.
  ResetSkinState();
  ResetInterface();
  Engine.Fonts.clear();
  Board = GenericBoard;
  BoardPack = OpenBoardPack(Board);
  LoadInfoCard(*BoardPack);
  CheckBoardTables();
}

void CreateGame() {
  InstallExceptionHandler(true);
  ProgramDir = win::ProgramDir();
  GenericPack = std::make_unique<TFileFolder>(ProgramDir + "boards/" + GenericBoard);
  LoadLanguageSetting();
  LoadOptions();
  OptionsLoaded = true;
  std::exception_ptr BoardError;
  try {
    BoardPack = OpenBoardPack(Board);
  } catch (const std::exception&) {
    BoardError = std::current_exception();
  }
  Engine.Destroy();
  Engine.Effects.clear();
  PackStream.Clear();
  StartSound(Form1->Handle());
  if (!BoardError) {
    try {
      LoadInfoCard(*BoardPack);
      CheckBoardTables();
    } catch (const std::exception&) {
      BoardError = std::current_exception();
    }
  }
  if (BoardError) FallBackToGenericBoard(BoardError);
  ShowSkinReadErrors();
  Randomize(win::UtcMillisecondsOfDay());
  ApplyDisplayMode();
}

} // namespace

void FormCreate(bool WithSender) {
  // An exception on this path goes to the caller, so a failed board change can return to the
  // previous board instead of ending the program.
  if (!WithSender) {
    ApplyDisplayMode();
    return;
  }
  try {
    CreateGame();
  } catch (const std::exception& E) {
    /* Without its packs, options or skin the game cannot run: the error is shown and the
       program ends instead of starting a display over a half-made state. */
    CreateFailed = true;
    // CreateFailed is already true here, so an activation arriving while the box is open does
    // nothing in FormActivate.
    ShowErrorBox(E.what());
    TerminateProgram();
  }
}

void FormActivate() {
  // Only the first activation after the window is shown starts the game.
  if (GameStarted || CreateFailed) return;
  // Set before the start itself, so neither a nested activation nor one after a failed start runs
  // it a second time.
  GameStarted = true;
  StartDisplayAndGame();
}

void CreateWorkSurfaces() {
  for (const char* Name : {"MemorySurface", "BackgroundWithFishkas", "Background"}) {
    TSurface S;
    S.Name = Name;
    S.AlphaPitch = -1;
    S.Width = FrameWidth;
    S.Height = FrameHeight;
    if (!Engine.CreateSurface(Engine.DDraw, S.Surface, FrameWidth, FrameHeight)) return;
    Engine.AddSurface(S);
  }
}

void ShowStartupError(const std::string& Text) {
  if (DDraw) DDraw->FlipToGDISurface();
  ShowErrorBox(Text);
}

void ShowErrorAndGoOn(const std::function<void()>& Step) {
  try {
    Step();
  } catch (const std::exception& E) {
    ShowStartupError(E.what());
  }
}

void ShowSkinReadErrors() {
  for (const std::string& Text : SkinReadErrors) ShowStartupError(Text);
  SkinReadErrors.clear();
}

void StartDisplayAndGame() {
  InstallMessageHandlers();
  if (!SetUpDisplay()) return;
  Engine.Init(DDraw, PrimarySurface, FrameWidth, FrameHeight);
  CreateWorkSurfaces();
  LoadSkinImages(*BoardPack, *GenericPack);
  DrawBoardBackground();
  int32_t C = Engine.IndexOfSurface("MouseCursor");
  int32_t P = Engine.IndexOfSurface("MousePicture");
  // The frame draws both cursors from these sizes; a skin without them cannot run.
  if (C < 0 || P < 0) throw vcl::Exception("Cannot load file (wrong file name)");
  MouseCursorSize = {Engine.Surfaces[C].Width, Engine.Surfaces[C].Height};
  MousePictureSize = {Engine.Surfaces[P].Width, Engine.Surfaces[P].Height};
  HeldFishka = -1;
  NextBornFrag.assign(BornFishNum, -1);
  NextBornFish.assign(BornFishNum, 0);
  for (int32_t I = 0; I < BornFishNum; ++I) {
    NextBornFish[I] = WeightedRandomIndex(Level.FProb);
    NextBornFrag[I] = Random(static_cast<int32_t>(Frags.size()));
  }
  StartTick = LastSecondTick = win::GetTickCount();
  DemoEvents.clear();
  StopDemo();
  BuildBoardList(ProgramDir + "boards/");
  ComputeLights();
  Interface.CurrentWindow = -1;
  HighScores.clear();
  ShowErrorAndGoOn([] { BuildLanguageList(); });
  ShowErrorAndGoOn([] { LoadHighScores(ProgramDir + "HighScore.dat"); });
  FillBrightnessTable();
  DrawBoard();
  PostAppMessage(app::WM_ACTIVATEAPP, 1, 0);
}

void FormDestroy() {
  // Options never read (a start-up that failed early) are not written over the player's file.
  // A save that fails is reported, and the rest of the shutdown still runs.
  if (OptionsLoaded) ShowErrorAndGoOn([] { SaveOptions(); });
  InstallExceptionHandler(false);
  ReleaseDirectDraw();
  Engine.Destroy();
  BoardPack.reset();
  GenericPack.reset();
  PackStream.Clear();
  ResetPlayState();
  ResetSkinState();
  BoardFiles.clear();
  HighScores.clear();
  DemoEvents.clear();
}
