// The real program in Xvfb, driven with xdotool and read back from screenshots: take and put a piece.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "SquareSkin.h"
#include "XServer.h"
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
    if (!XServer().Ok) GTEST_SKIP() << "Xvfb cannot start here: " << XServer().Why;
    for (const char* T : {"xdotool", "import"})
      if (!Have(T)) GTEST_SKIP() << T << " is not installed";
    const fs::path Game = fs::path(MORVA_GAME_DIR);
    if (!fs::exists(Game / "morvadine")) GTEST_SKIP() << "the game program has not been built";
    char Tmpl[] = "/tmp/morva-e2e-XXXXXX";
    Dir = mkdtemp(Tmpl);
    fs::copy_file(Game / "morvadine", Dir / "morvadine");
    if (fs::exists(Game / "boards" / "generic.brd"))
      fs::copy(Game / "boards", Dir / "boards", fs::copy_options::recursive);
    else
      WriteSquareSkin(Dir.string());
  }
  void TearDown() override {
    Stop(Game);
    std::error_code Ec;
    if (!Dir.empty()) fs::remove_all(Dir, Ec);
  }
  TShot Shot() {
    const std::string Path = (Dir / "shot.rgb").string();
    std::system(("import -window root -depth 8 rgb:" + Path + " 2>/dev/null").c_str());
    TShot S;
    S.W = XServerWidth;
    S.H = XServerHeight;
    std::ifstream In(Path, std::ios::binary);
    S.Rgb.assign(std::istreambuf_iterator<char>(In), {});
    if (S.Rgb.size() != static_cast<size_t>(S.W) * S.H * 3) S = {};
    return S;
  }
  void Mouse(const std::string& Args) {
    std::system(("xdotool " + Args + " >/dev/null 2>&1").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  void MoveTo(TPoint P) { Mouse("mousemove " + std::to_string(P.X) + " " + std::to_string(P.Y)); }
  void ClickAt(TPoint P) {
    MoveTo(P);
    Mouse("click 1");
  }

  fs::path Dir;
  pid_t Game = -1;
};

// The cells whose look at their point differs from the look that most cells share (the free cells'),
// the most different first: the cells that hold pieces come before those that only show a light.
std::vector<int32_t> OddCells(const TShot& S, const std::vector<TPoint>& Points) {
  constexpr int32_t R = 3;
  auto Patch = [&](TPoint P) {
    std::vector<uint32_t> Pixels;
    for (int32_t Dy = -R; Dy <= R; ++Dy)
      for (int32_t Dx = -R; Dx <= R; ++Dx) Pixels.push_back(S.At(P.X + Dx, P.Y + Dy));
    return Pixels;
  };
  std::map<std::vector<uint32_t>, int> Count;
  for (TPoint P : Points) ++Count[Patch(P)];
  const std::vector<uint32_t> Common =
      std::max_element(Count.begin(), Count.end(), [](const auto& A, const auto& B) { return A.second < B.second; })->first;
  std::vector<std::pair<int, int32_t>> Odd;
  for (size_t C = 0; C < Points.size(); ++C) {
    const std::vector<uint32_t> Own = Patch(Points[C]);
    int Differ = 0;
    for (size_t I = 0; I < Own.size(); ++I) Differ += Own[I] != Common[I];
    if (Differ > 10) Odd.push_back({-Differ, static_cast<int32_t>(C)});
  }
  std::sort(Odd.begin(), Odd.end());
  std::vector<int32_t> Cells;
  for (auto [D, C] : Odd) Cells.push_back(C);
  return Cells;
}

TEST_F(PlayUnderXvfb, APieceIsTakenAndPut) {
  // The cells of the skin, read from its pack by the game's own reader.
  TFileFolder Pack((Dir / "boards" / "generic.brd").string());
  LoadInfoCard(Pack);
  ASSERT_FALSE(Frags.empty());
  const TPoint Shift = BoardShift;  // the window opens at (0, 0) in window mode
  // The middle of each cell's bounding box: a piece is drawn centred on the mouse, with its image the
  // size of its cell, so a put there lands on that cell.
  std::vector<TPoint> Centres;
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C) {
    const int32_t N = FragsTypes.at(Frags[C].FragType).VertexCount;
    int32_t X0 = INT32_MAX, Y0 = INT32_MAX, X1 = INT32_MIN, Y1 = INT32_MIN;
    for (int32_t K = 0; K < N; ++K) {
      const TBoardPoint V = FragVertex(C, K);
      X0 = std::min<int32_t>(X0, V.X), Y0 = std::min<int32_t>(Y0, V.Y);
      X1 = std::max<int32_t>(X1, V.X), Y1 = std::max<int32_t>(Y1, V.Y);
    }
    Centres.push_back({(X0 + X1) / 2 + Shift.X, (Y0 + Y1) / 2 + Shift.Y});
  }
  ResetSkinState();
  ResetPlayState();

  fs::current_path(Dir);
  Game = Spawn({(Dir / "morvadine").string()});
  ASSERT_GT(Game, 0);
  for (int I = 0; I < 100 && std::system("xdotool search --name Morvadine >/dev/null 2>&1") != 0; ++I)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const TPoint Away{Centres.back().X, Centres.back().Y};
  MoveTo({Away.X + 1, Away.Y + 1});
  // Take: the pieces stand out from the free cells in one screenshot, once the first frame shows.
  TShot Before;
  std::vector<int32_t> Odd;
  for (int I = 0; I < 100 && Odd.empty(); ++I) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Before = Shot();
    Odd = OddCells(Before, Centres);
  }
  ASSERT_GT(Before.W, 0) << "no screenshot";
  int32_t From = -1;
  for (int32_t C : Odd) {
    ClickAt(Centres[C]);
    TPoint Probe{Centres[C].X + 60, Centres[C].Y + 60};
    MoveTo(Probe);
    TShot S = Shot();
    if (S.Changed(Before, Centres[C].X, Centres[C].Y, 3) > 10 && S.Changed(Before, Probe.X, Probe.Y, 3) > 10) {
      From = C;
      break;
    }
    Mouse("key Escape");
  }
  ASSERT_NE(From, -1) << "no piece could be taken";
  TShot Taken = Shot();

  /* Put: on a free cell (one that looked like most cells) nearest the middle of the board, where every
     port faces a cell, most likely a free one, so the put closes no link and the piece stays to be seen.
     The first should do; a few are tried. */
  TPoint Mid{};
  for (TPoint P : Centres) Mid.X += P.X, Mid.Y += P.Y;
  Mid.X /= static_cast<int32_t>(Centres.size()), Mid.Y /= static_cast<int32_t>(Centres.size());
  std::vector<std::pair<int64_t, int32_t>> Free;
  for (int32_t C = 0; C < static_cast<int32_t>(Centres.size()); ++C)
    if (C != From && std::find(Odd.begin(), Odd.end(), C) == Odd.end())
      Free.push_back({int64_t{Centres[C].X - Mid.X} * (Centres[C].X - Mid.X) +
                          int64_t{Centres[C].Y - Mid.Y} * (Centres[C].Y - Mid.Y), C});
  std::sort(Free.begin(), Free.end());
  bool Put = false;
  for (size_t I = 0; I < Free.size() && I < 4 && !Put; ++I) {
    const int32_t C = Free[I].second;
    ClickAt(Centres[C]);
    MoveTo({Away.X + 1, Away.Y + 1});
    TShot S = Shot();
    Put = S.Changed(Taken, Centres[C].X, Centres[C].Y, 3) > 10 && S.Changed(Before, Centres[From].X, Centres[From].Y, 3) > 10;
  }
  EXPECT_TRUE(Put) << "the piece was not put down";
  // The game keeps running after the move.
  EXPECT_EQ(waitpid(Game, nullptr, WNOHANG), 0);
}

} // namespace
