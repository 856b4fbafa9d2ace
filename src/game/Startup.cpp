// The program's spine: creating the main window, starting the display and the game, shutdown.
#include "game/Startup.h"

#include <cmath>
#include <filesystem>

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
    uint32_t R = static_cast<uint32_t>(std::sqrt(255.0 * I));
    while (R * R > 255 * I) --R;
    while ((R + 1) * (R + 1) <= 255 * I) ++R;
    BrightnessTable[I] = static_cast<uint8_t>(R);
  }
}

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
  }
}

namespace {

void CreateGame() {
  InstallExceptionHandler(true);
  ProgramDir = win::ProgramDir();
  GenericPack = std::make_unique<TFileFolder>(ProgramDir + "boards/generic.brd");
  LoadLanguageSetting();
  LoadOptions();
  OptionsLoaded = true;
  BoardPack = std::make_unique<TFileFolder>(ProgramDir + "boards/" + Board);
  Engine.Destroy();
  Engine.Effects.clear();
  PackStream.Clear();
  StartSound(Form1->Handle());
  LoadInfoCard(*BoardPack);
  CheckBoardTables();
  Randomize(win::UtcMillisecondsOfDay());
  ApplyDisplayMode();
}

} // namespace

void FormCreate(bool WithSender) {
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
    ShowErrorBox(E.what());
    TerminateProgram();
  }
}

void FormActivate() {
  // Only the first activation after the window is shown starts the game.
  if (GameStarted || CreateFailed) return;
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
  BuildLanguageList();
  LoadHighScores(ProgramDir + "HighScore.dat");
  FillBrightnessTable();
  DrawBoard();
  PostAppMessage(app::WM_ACTIVATEAPP, 1, 0);
}

void FormDestroy() {
  // Options never read (a start-up that failed early) are not written over the player's file.
  if (OptionsLoaded) SaveOptions();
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
  std::error_code Ec;
  std::filesystem::remove(ProgramDir + "Connect.tmp", Ec);
}
