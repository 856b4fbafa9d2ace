// The real program in Xvfb, driven with xdotool and read back from screenshots: take and put a piece.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "SquareSkin.h"
#include "game/Skin.h"
#include "game/State.h"
#include "support/FileFolder.h"

// Runs the built game under a virtual X server and judges its moves by pixels, since the two
// processes share no state. The fixture copies the program and its boards into a temporary
// directory, or has a skin written there, then starts the server and exports its display before
// anything connects. The test loads the same pack in its own process to learn where to click, then
// compares each new screenshot with earlier ones.
extern char** environ;

namespace fs = std::filesystem;

namespace {

bool Have(const char* Tool) { return std::system((std::string("command -v ") + Tool + " >/dev/null 2>&1").c_str()) == 0; }

// The argument vector borrows pointers into Args, so Args must outlive the posix_spawnp call. The
// child inherits this process's environment and working directory, which is how DISPLAY and the
// board directory reach the game.
pid_t Spawn(const std::vector<std::string>& Args) {
  std::vector<char*> Argv;
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  pid_t Pid = -1;
  if (posix_spawnp(&Pid, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0) return -1;
  return Pid;
}

// Allows about a second (50 waits of 20 ms) for an orderly exit before SIGKILL. The guard matters
// because kill with 0 or -1 addresses whole groups of processes, and -1 is what a failed Spawn
// leaves.
void Stop(pid_t Pid) {
  if (Pid <= 0) return;
  kill(Pid, SIGTERM);
  for (int I = 0; I < 50; ++I) {
    if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
}

// A screenshot of the whole screen as packed RGB bytes.
struct TShot {
  int32_t W = 0, H = 0;
  std::vector<uint8_t> Rgb;
  uint32_t At(int32_t X, int32_t Y) const {
    if (X < 0 || Y < 0 || X >= W || Y >= H) return 0;
    const uint8_t* P = &Rgb[(static_cast<size_t>(Y) * W + X) * 3];
    return (P[0] << 16) | (P[1] << 8) | P[2];
  }
  // Pixels of the square of radius R around (X, Y) that differ from Other.
  int Changed(const TShot& Other, int32_t X, int32_t Y, int32_t R) const {
    int N = 0;
    for (int32_t Dy = -R; Dy <= R; ++Dy)
      for (int32_t Dx = -R; Dx <= R; ++Dx) N += At(X + Dx, Y + Dy) != Other.At(X + Dx, Y + Dy);
    return N;
  }
};

class PlayUnderXvfb : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* T : {"Xvfb", "xdotool", "import"})
      if (!Have(T)) GTEST_SKIP() << T << " is not installed";
    // This local path hides the fixture's process id of the same name for the rest of SetUp.
    const fs::path Game = fs::path(MORVA_GAME_DIR);
    if (!fs::exists(Game / "morvadine")) GTEST_SKIP() << "the game program has not been built";
    char Tmpl[] = "/tmp/morva-e2e-XXXXXX";
    Dir = mkdtemp(Tmpl);
    fs::copy_file(Game / "morvadine", Dir / "morvadine");
    if (fs::exists(Game / "boards" / "generic.brd"))
      fs::copy(Game / "boards", Dir / "boards", fs::copy_options::recursive);
    else
      WriteSquareSkin(Dir.string());
    // Derives the display from the process id to make clashes between parallel runs unlikely: id
    // 1234 gives 90 + 34, so ":124".
    Display = std::string(":").append(std::to_string(90 + getpid() % 400));
    Xvfb = Spawn({"Xvfb", Display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_GT(Xvfb, 0);
    setenv("DISPLAY", Display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int I = 0; I < 100 && std::system("xdotool getmouselocation >/dev/null 2>&1") != 0; ++I)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  void TearDown() override {
    Stop(Game);
    Stop(Xvfb);
    std::error_code Ec;
    if (!Dir.empty()) fs::remove_all(Dir, Ec);
  }
  TShot Shot() {
    const std::string Path = (Dir / "shot.rgb").string();
    std::system(("import -window root -depth 8 rgb:" + Path + " 2>/dev/null").c_str());
    TShot S;
    S.W = 1024;
    S.H = 768;
    std::ifstream In(Path, std::ios::binary);
    S.Rgb.assign(std::istreambuf_iterator<char>(In), {});
    // Raw RGB carries no header, so the size is the sole check: anything but 1024 * 768 * 3 =
    // 2359296 bytes becomes an empty shot with W = 0.
    if (S.Rgb.size() != static_cast<size_t>(S.W) * S.H * 3) S = {};
    return S;
  }
  void Mouse(const std::string& Args) {
    std::system(("xdotool " + Args + " >/dev/null 2>&1").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  void ClickAt(TPoint P) {
    Mouse("mousemove " + std::to_string(P.X) + " " + std::to_string(P.Y));
    Mouse("click 1");
  }

  fs::path Dir;
  std::string Display;
  pid_t Xvfb = -1, Game = -1;
};

TEST_F(PlayUnderXvfb, APieceIsTakenAndPut) {
  // The cells of the skin, read from its pack by the game's own reader.
  TFileFolder Pack((Dir / "boards" / "generic.brd").string());
  LoadInfoCard(Pack);
  ASSERT_FALSE(Frags.empty());
  const TPoint Shift = BoardShift;  // the window opens at (0, 0) in window mode
  std::vector<TPoint> Centres;
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C) {
    TBoardPoint V = FirstVertex(C);
    Centres.push_back({V.X + Shift.X + 10, V.Y + Shift.Y + 10});
  }
  ResetSkinState();
  ResetPlayState();

  fs::current_path(Dir);
  Game = Spawn({(Dir / "morvadine").string()});
  ASSERT_GT(Game, 0);
  for (int I = 0; I < 100 && std::system("xdotool search --name Morvadine >/dev/null 2>&1") != 0; ++I)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const TPoint Away{Centres.back().X, Centres.back().Y};
  Mouse("mousemove " + std::to_string(Away.X + 1) + " " + std::to_string(Away.Y + 1));
  TShot Before = Shot();
  ASSERT_GT(Before.W, 0) << "no screenshot";

  // Take: the first cell whose press leaves a piece following the mouse.
  int32_t From = -1;
  // The last cell is left out because the pointer rests there in Before.
  for (int32_t C = 0; C + 1 < static_cast<int32_t>(Centres.size()) && From < 0; ++C) {
    ClickAt(Centres[C]);
    TPoint Probe{Centres[C].X + 60, Centres[C].Y + 60};
    Mouse("mousemove " + std::to_string(Probe.X) + " " + std::to_string(Probe.Y));
    TShot S = Shot();
    // Each probe covers 7 by 7 = 49 pixels, and more than 10 must differ both at the pressed cell
    // and 60 pixels away, where a carried piece would be drawn. Otherwise Escape is sent before
    // the next cell.
    if (S.Changed(Before, Centres[C].X, Centres[C].Y, 3) > 10 && S.Changed(Before, Probe.X, Probe.Y, 3) > 10) From = C;
    else Mouse("key Escape");
  }
  ASSERT_NE(From, -1) << "no piece could be taken";
  TShot Taken = Shot();

  // Put: on the first cell where the piece stays when the mouse moves away.
  bool Put = false;
  for (int32_t C = 0; C < static_cast<int32_t>(Centres.size()) && !Put; ++C) {
    if (C == From) continue;
    ClickAt(Centres[C]);
    Mouse("mousemove " + std::to_string(Away.X + 1) + " " + std::to_string(Away.Y + 1));
    TShot S = Shot();
    // The target must differ from the shot with the piece in hand, and the source must still
    // differ from the opening shot; a piece that went back to its source would fail the second
    // test.
    Put = S.Changed(Taken, Centres[C].X, Centres[C].Y, 3) > 10 && S.Changed(Before, Centres[From].X, Centres[From].Y, 3) > 10;
  }
  EXPECT_TRUE(Put) << "the piece was not put down";
  // The game keeps running after the move.
  EXPECT_EQ(waitpid(Game, nullptr, WNOHANG), 0);
}

} // namespace
