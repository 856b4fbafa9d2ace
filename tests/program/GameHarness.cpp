// The headless game harness: the real program logic on the headless window system and display.
#include "GameHarness.h"

#include <filesystem>

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/Boards.h"
#include "game/Demo.h"
#include "game/Display.h"
#include "game/EffectsScript.h"
#include "game/MainForm.h"
#include "game/Options.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "game/Startup.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "platform/win/Win.h"
#include "support/Random.h"


// Puts the program's global state into a known condition, starts the program on headless backends
// and turns test calls into input events. The state is process-wide, so SetUp resets it before a
// start, and TearDown releases the display backend, the clock and the working directory. A test
// writes the skin, then launches; the input helpers hand events to Backend and let App process
// them before they return.
void GameHarness::SetUp() {
  ResetOptions();
  ResetStartup();
  ResetDisplay();
  ResetSkinState();
  ResetPlayState();
  ResetRuleSettings();
  ResetInputState();
  ResetOptions();
  ResetDemo();
  ResetBoards();
  Interface = TInterface{};
  Engine.Destroy();
  Engine.Effects.clear();
  EffectTypes.clear();
  OldCwd = std::filesystem::current_path().string();
  std::filesystem::current_path(Dir.Path);
  win::SetProgramDir(Dir.Path.string());
  // A test may call TearDown and SetUp again midway; the clock then resumes at the last value
  // given to SetClock, not at 1000.
  SetClock(Clock);
  win::SetTestUtcMillisecondsOfDay(12345);
  Display = std::make_shared<ddraw::THeadlessDisplay>();
  ddraw::SetDisplayBackend(Display);
  Backend = std::make_shared<app::THeadlessBackend>();
  App = std::make_unique<app::TApplication>(Backend);
}

void GameHarness::TearDown() {
  // Form1 is null when the test never launched or has already run the program to its end.
  if (Form1) Form1->Close();
  App.reset();
  ddraw::SetDisplayBackend(nullptr);
  Engine.Destroy();
  Engine.Effects.clear();
  ResetDisplay();
  win::SetProgramDir("");
  win::UseRealClock();
  std::filesystem::current_path(OldCwd);
}

void GameHarness::WriteSkin(const std::string& Options) {
  Spec = WriteSquareSkin(Dir.Path.string(), SkinWidth, SkinHeight);
  if (!Options.empty()) Dir.Write("options.cfg", Options);
}

void GameHarness::Start(const std::string& Options) {
  WriteSkin(Options);
  Launch();
}

void GameHarness::Launch() {
  App->CreateForm<TForm1>();
  RandSeed = 4242;  // fixed after the seeding of the creation
  Form1->Show();
  App->ProcessMessages();
}

void GameHarness::Pass(int Count) {
  for (int I = 0; I < Count; ++I) {
    App->ProcessMessages();
    App->Idle();
  }
}

void GameHarness::SetClock(uint32_t Ms) {
  Clock = Ms;
  win::SetTestTickCount(Ms);
}

TPoint GameHarness::CellCentre(int32_t Cell) const {
  TBoardPoint A = FragAnchor(Cell);
  // The anchor is relative to the board, so BoardOrigin is added to reach frame coordinates.
  return {A.X + BoardOrigin.X + 20, A.Y + BoardOrigin.Y + 20};
}

void GameHarness::MoveTo(TPoint P) {
  Backend->MouseMove(P.X, P.Y);
  App->ProcessMessages();
}

void GameHarness::Click(app::TMouseButton B, TPoint P) {
  // The move goes first, so the hover state already fits P when the button goes down.
  MoveTo(P);
  Backend->MouseDown(B, P.X, P.Y);
  Backend->MouseUp(B, P.X, P.Y);
  App->ProcessMessages();
}

void GameHarness::Key(uint16_t K, app::TShiftState Shift) {
  Backend->KeyDown(K, Shift);
  Backend->KeyUp(K, Shift);
  App->ProcessMessages();
}

int32_t GameHarness::TypeOn(int32_t Cell) const {
  // OccupiedFrags and OccupiedTypes run in parallel: with cells {7, 2} and types {4, 1}, cell 2
  // gives 1 and cell 5 gives -1.
  int32_t At = IndexOfInteger(Level.OccupiedFrags, Cell);
  return At < 0 ? -1 : Level.OccupiedTypes[At];
}
