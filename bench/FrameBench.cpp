// Frame composition, a put and start-up of the game on the headless back ends.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "SquareSkin.h"
#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/Display.h"
#include "game/Links.h"
#include "game/MainForm.h"
#include "game/Moves.h"
#include "game/Options.h"
#include "game/Startup.h"
#include "game/State.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/ddraw/HeadlessDisplay.h"
#include "platform/win/Win.h"
#include "support/Random.h"

namespace fs = std::filesystem;

namespace {

// A program folder with the default skin when the build made it, else the square test skin.
struct TGame {
  // Only prepares the ground: folder, options file, tick count and back ends. No window exists
  // until Start, which lets BM_StartUp keep this part out of its timing.
  explicit TGame(int32_t Bits) {
    // A writable array, because mkdtemp puts the real name over the X's in place.
    char Tmpl[] = "/tmp/morva-bench-XXXXXX";
    Dir = mkdtemp(Tmpl);
    const fs::path Default = fs::path(MORVA_GAME_DIR) / "boards" / "generic.brd";
    if (fs::exists(Default)) {
      fs::create_directories(Dir / "boards");
      fs::copy(fs::path(MORVA_GAME_DIR) / "boards", Dir / "boards", fs::copy_options::recursive);
      DefaultSkin = true;
    } else {
      WriteSquareSkin(Dir.string(), 12, 10);
    }
    std::string Cfg = "[Options]\nFullScreenMode=1\nBitsPerPixel=" + std::to_string(Bits) + "\n";
    FILE* F = fopen((Dir / "options.cfg").c_str(), "wb");
    fwrite(Cfg.data(), 1, Cfg.size(), F);
    fclose(F);
    // Kept so that the destructor can leave Dir before removing it.
    OldCwd = fs::current_path();
    fs::current_path(Dir);
    win::SetProgramDir(Dir.string());
    win::SetTestTickCount(1000);
    Display = std::make_shared<ddraw::THeadlessDisplay>();
    ddraw::SetDisplayBackend(Display);
    Backend = std::make_shared<app::THeadlessBackend>();
    App = std::make_unique<app::TApplication>(Backend);
  }
  void Start() {
    App->CreateForm<TForm1>();
    // Seeded after the form is created and before it is shown, so that random numbers drawn from
    // here on repeat from run to run.
    RandSeed = 777;
    Form1->Show();
    App->ProcessMessages();
    App->Idle();
  }
  // The game lives in globals (Form1, Engine, Level, Fishkas and others), so two TGame objects
  // must not overlap and each has to put everything back for the next. The form is closed while
  // its application still exists. Form1 is tested because Start may not have run.
  ~TGame() {
    if (Form1) Form1->Close();
    App.reset();
    ddraw::SetDisplayBackend(nullptr);
    Engine.Destroy();
    Engine.Effects.clear();
    ResetDisplay();
    ResetStartup();
    ResetPlayState();
    ResetSkinState();
    ResetOptions();
    ResetInterface();
    win::SetProgramDir("");
    win::UseRealClock();
    fs::current_path(OldCwd);
    std::error_code Ec;
    fs::remove_all(Dir, Ec);
  }
  // Fills every other free cell, takes one piece into the hand and starts Count effects.
  void HalfFullWithHeldPieceAndEffects(int32_t Count) {
    for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); C += 2) {
      if (ContainsInteger(C, Level.OccupiedFrags)) continue;
      TFishka F;
      // Types run from 1 to size - 1, and entry 0 is never used. With 5 entries, cell 0 gives 1,
      // cell 2 gives 1 + 2 % 4 = 3 and cell 4 gives 1 again. At least two entries are needed, or
      // the remainder is by zero.
      F.FishkaType = static_cast<uint8_t>(1 + C % (CompFishkaTypes.size() - 1));
      TBoardPoint A = FragAnchor(C);
      F.X = A.X;
      F.Y = A.Y;
      F.State = fsOnBoard;
      Fishkas.push_back(F);
      AttachFishka(C, F.FishkaType);
    }
    // Links and lights are worked out once, after the last piece is attached and before the board
    // is drawn from them.
    RecountLinks();
    ComputeLights();
    DrawBoard();
    TBoardPoint A = FirstVertex(Level.OccupiedFrags[0]);
    MousePos = {A.X + BoardOrigin.X + 10, A.Y + BoardOrigin.Y + 10};
    TakeFishkaAtMouse();
    // With an empty hand the benchmarks would time a different scene, so the run ends here.
    if (HeldFishka == -1) std::abort();
    MousePos = {790, 590};  // held partly off the frame: the clipped path
    const std::string Image = CompFishkaTypes[1].SurfName;
    for (int32_t I = 0; I < Count; ++I) {
      int32_t E = -1;
      Engine.AddEffect(Image, -1, 200, 200, 0, 0, E);
      // The factors scatter the images, with X in 40..739 and Y in 40..539: effect 10 lands at 40
      // + 370 = 410 and 40 + 530 % 500 = 70.
      Engine.SetEffectPosition(E, 40 + (I * 37) % 700, 40 + (I * 53) % 500, 0, 0);
    }
  }

  fs::path Dir, OldCwd;
  bool DefaultSkin = false;
  std::shared_ptr<ddraw::THeadlessDisplay> Display;
  std::shared_ptr<app::THeadlessBackend> Backend;
  std::unique_ptr<app::TApplication> App;
};

void BM_DrawFrame(benchmark::State& State) {
  TGame G(static_cast<int32_t>(State.range(0)));
  G.Start();
  G.HalfFullWithHeldPieceAndEffects(50);
  for (auto _ : State) {
    DrawFrame();
    benchmark::ClobberMemory();
  }
  // The label tells which skin was drawn, since times from different skins do not compare.
  State.SetLabel(G.DefaultSkin ? "default skin" : "square test skin");
}
BENCHMARK(BM_DrawFrame)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFrame(benchmark::State& State) {
  // At 32 bits this is 1,920,000 bytes and at 16 bits 960,000, the size of one 800 x 600 frame.
  const size_t Bytes = 800 * 600 * static_cast<size_t>(State.range(0)) / 8;
  std::vector<uint8_t> A(Bytes, 1), B(Bytes);
  for (auto _ : State) {
    std::memcpy(B.data(), A.data(), Bytes);
    benchmark::DoNotOptimize(B.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

/* A put: the press with a piece held, up to the redrawn board surface, births included; with
   argument 1 the board is drawn whole, as before the redraw kept what it had drawn. */
void BM_Put(benchmark::State& State) {
  TGame G(32);
  G.Start();
  int64_t Puts = 0;
  const int32_t Draws0 = BoardDrawCount;
  for (auto _ : State) {
    State.PauseTiming();
    // A new game starts when no piece is left to take or at most 4 cells are free: with 100 cells,
    // from 96 occupied on. It happens with the clock paused.
    if (Level.OccupiedFrags.empty() || Level.OccupiedFrags.size() + 4 >= Frags.size()) NewGame();
    TBoardPoint A = FirstVertex(Level.OccupiedFrags[0]);
    MousePos = {A.X + BoardOrigin.X + 10, A.Y + BoardOrigin.Y + 10};
    TakeFishkaAtMouse();
    int32_t To = -1;
    for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()) && To < 0; ++C)
      if (!ContainsInteger(C, Level.OccupiedFrags)) To = C;
    if (HeldFishka == -1) {
      State.SkipWithError("no piece could be taken");
      break;
    }
    // The held piece's image placed with its corner on the free cell's anchor.
    const TBoardPoint T = FragAnchor(To);
    const TPoint Half = FishkaHalfSize(HeldFishka);
    // The press point is the piece's corner plus half its size. With anchor 40, origin 100 and
    // half size 12 the pointer goes to 152 and the piece's X to 140, exactly the anchor in window
    // coordinates.
    MousePos = {T.X + BoardOrigin.X + Half.X, T.Y + BoardOrigin.Y + Half.Y};
    Fishkas[HeldFishka].X = MousePos.X - Half.X;
    Fishkas[HeldFishka].Y = MousePos.Y - Half.Y;
    const bool Held = true;
    if (State.range(0) == 1) ForgetBoardDrawing();
    State.ResumeTiming();
    FormMouseDown(Form1, app::TMouseButton::mbLeft, 0, MousePos.X, MousePos.Y);
    // Only a press that empties the hand counts as a put, so "puts" below the iteration count
    // means that some presses were refused.
    if (Held && HeldFishka == -1) ++Puts;
  }
  State.counters["puts"] = static_cast<double>(Puts);
  // Averaged per iteration. Redraws made while the clock was paused are in the count too.
  State.counters["redraws"] = benchmark::Counter(static_cast<double>(BoardDrawCount - Draws0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Put)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole redraw of the half-full board, without the rules.
void BM_DrawWholeBoard(benchmark::State& State) {
  TGame G(32);
  G.Start();
  G.HalfFullWithHeldPieceAndEffects(0);
  for (auto _ : State) {
    // Needed in every pass, or DrawBoard could reuse what the pass before had drawn.
    ForgetBoardDrawing();
    DrawBoard();
    benchmark::ClobberMemory();
  }
  State.SetLabel(G.DefaultSkin ? "default skin" : "square test skin");
}
BENCHMARK(BM_DrawWholeBoard)->Unit(benchmark::kMicrosecond);

// Start-up: the main window created, shown and activated, up to the first presented frame.
void BM_StartUp(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    // Start-up can be timed once per game, so each iteration builds a new one and destroys it,
    // both with the clock paused.
    auto G = std::make_unique<TGame>(32);
    State.ResumeTiming();
    G->Start();
    if (G->Display->PresentCount < 1) State.SkipWithError("no frame presented");
    State.PauseTiming();
    G.reset();
    State.ResumeTiming();
  }
}
// A fixed count keeps the costly untimed set-up from being repeated until the library has gathered
// its minimum time.
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
