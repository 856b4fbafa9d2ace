// Measures the real program under Xvfb with the default skin: CPU of the whole process idle
// and during the demonstration, passes and frames shown per second, and the take glow's length.
// Run through scripts/measure-frame-loop, which builds the probe that is preloaded into the game.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/Skin.h"
#include "game/State.h"
#include "support/FileFolder.h"

// Handed to posix_spawnp, so a child sees the variables that main sets with setenv before the
// call.
extern char** environ;
namespace fs = std::filesystem;

namespace {

void Sleep(double S) { std::this_thread::sleep_for(std::chrono::duration<double>(S)); }

// The same monotonic clock as the probe's, so times taken here compare directly with those in its
// log.
double NowS() {
  timespec T;
  clock_gettime(CLOCK_MONOTONIC, &T);
  return T.tv_sec + T.tv_nsec / 1e9;
}

// Argv borrows the strings of Args, which outlive the call. Returns -1 when the program could not
// be started; with Quiet its output and errors go to /dev/null.
pid_t Spawn(const std::vector<std::string>& Args, bool Quiet) {
  std::vector<char*> Argv;
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  posix_spawn_file_actions_t Files;
  posix_spawn_file_actions_init(&Files);
  if (Quiet) {
    posix_spawn_file_actions_addopen(&Files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Files, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t Pid = -1;
  if (posix_spawnp(&Pid, Argv[0], &Files, nullptr, Argv.data(), environ) != 0) Pid = -1;
  posix_spawn_file_actions_destroy(&Files);
  return Pid;
}

// Asks with SIGTERM, waits up to 100 x 0.02 = 2 seconds, then kills, and reaps the process either
// way. The test for Pid <= 0 matters: kill would take 0 or -1 as a whole group of processes.
void Stop(pid_t Pid) {
  if (Pid <= 0) return;
  kill(Pid, SIGTERM);
  for (int I = 0; I < 100; ++I) {
    if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
    Sleep(0.02);
  }
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
}

// Xvfb on a display number it picks itself.
pid_t StartXvfb(std::string& Display) {
  // Xvfb inherits the write end and reports its display number there.
  int Pipe[2];
  if (pipe(Pipe) != 0) return -1;
  pid_t Pid = fork();
  if (Pid == 0) {
    close(Pipe[0]);
    int Null = open("/dev/null", O_WRONLY);
    dup2(Null, 1);
    dup2(Null, 2);
    std::string Fd = std::to_string(Pipe[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    // _exit rather than exit, so that the forked copy does not flush the parent's buffers or run
    // its exit handlers.
    _exit(127);
  }
  // The parent must drop its own write end, or the read below would not see the end of the pipe
  // when Xvfb dies.
  close(Pipe[1]);
  std::string Number;
  // Collects digits up to the newline. The 20 seconds apply to each character; a timeout or closed
  // pipe ends the loop too, and an empty Number then means failure.
  pollfd P{Pipe[0], POLLIN, 0};
  char C;
  while (poll(&P, 1, 20000) > 0 && read(Pipe[0], &C, 1) == 1 && C != '\n') Number += C;
  close(Pipe[0]);
  if (Number.empty()) {
    Stop(Pid);
    return -1;
  }
  Display = ":" + Number;
  return Pid;
}

// User and system time of every thread of the process, in seconds.
double CpuSeconds(pid_t Pid) {
  std::ifstream In("/proc/" + std::to_string(Pid) + "/stat");
  std::string Line;
  std::getline(In, Line);
  // The second field is the program's name in brackets and may itself hold spaces or brackets, so
  // counting starts after the last ')'. The first field read is then number 3; 14 and 15 are user
  // and system time in clock ticks. With 100 ticks a second, 150 + 50 ticks give 2 seconds.
  std::istringstream Rest(Line.substr(Line.rfind(')') + 2));
  std::string Field;
  unsigned long long UTime = 0, STime = 0;
  for (int I = 3; I <= 15 && Rest >> Field; ++I) {
    if (I == 14) UTime = std::stoull(Field);
    if (I == 15) STime = std::stoull(Field);
  }
  return double(UTime + STime) / sysconf(_SC_CLK_TCK);
}

// The program's count of idle passes, read from its memory; -1 where it keeps none.
struct TPassCounter {
  uint64_t Offset = 0;
  bool Found = false;
  void Find(const fs::path& Program) {
    FILE* F = popen(("nm " + Program.string() + " 2>/dev/null").c_str(), "r");
    if (!F) return;
    char Line[512];
    while (std::fgets(Line, sizeof Line, F)) {
      std::string L(Line);
      // The mangled name of app::IdlePassesRun. A stripped program has no such line, and Found
      // stays false.
      if (L.find(" _ZN3app13IdlePassesRunE") != std::string::npos) {
        Offset = std::stoull(L.substr(0, L.find(' ')), nullptr, 16);
        Found = true;
      }
    }
    pclose(F);
  }
  long long Read(pid_t Pid, const fs::path& Program) const {
    if (!Found) return -1;
    std::ifstream Maps("/proc/" + std::to_string(Pid) + "/maps");
    std::string Line;
    // The first mapping of the file is its lowest, where a position-independent program was
    // loaded; the address from nm counts from there. Base 0x555555554000 and offset 0x8f010 give
    // 0x5555555e3010.
    uint64_t Base = 0;
    while (std::getline(Maps, Line))
      if (Line.find(Program.filename().string()) != std::string::npos) {
        Base = std::stoull(Line.substr(0, Line.find('-')), nullptr, 16);
        break;
      }
    int Fd = open(("/proc/" + std::to_string(Pid) + "/mem").c_str(), O_RDONLY);
    uint64_t V = 0;
    bool Ok = Fd >= 0 && pread(Fd, &V, sizeof V, static_cast<off_t>(Base + Offset)) == sizeof V;
    if (Fd >= 0) close(Fd);
    return Ok ? static_cast<long long>(V) : -1;
  }
};

// The probe's log: uploads (with a hash while hashing is on) and presents.
struct TEvent {
  // 'U' is an upload of Rows rows from Y into a texture Height rows high; 'P' is a present, which
  // leaves the other fields at zero. T is in seconds.
  char Kind;
  double T;
  int Y, Rows, Height;
  std::string Hash;
};

// Reads the whole log anew on each call, while the game still writes it. A line that does not
// parse in full is dropped, and a log not yet there gives an empty list.
std::vector<TEvent> ReadLog(const fs::path& Path) {
  std::vector<TEvent> Events;
  std::ifstream In(Path);
  std::string Line;
  while (std::getline(In, Line)) {
    std::istringstream L(Line);
    TEvent E{};
    unsigned long long Us = 0;
    L >> E.Kind >> Us;
    E.T = Us / 1e6;
    if (E.Kind == 'U') L >> E.Y >> E.Rows >> E.Height >> E.Hash;
    if (L) Events.push_back(E);
  }
  return Events;
}

// From is included and To is not, so adjoining spans never count an event twice.
int CountIn(const std::vector<TEvent>& Events, char Kind, double From, double To) {
  int N = 0;
  for (const TEvent& E : Events) N += E.Kind == Kind && E.T >= From && E.T < To;
  return N;
}

// Times of the uploads that changed the picture, from From on.
std::vector<double> ChangedFrames(const std::vector<TEvent>& Events, double From) {
  std::vector<double> Times;
  std::string Last;
  for (const TEvent& E : Events) {
    if (E.Kind != 'U') continue;
    // Only hashes of whole pictures compare with each other, so an upload of part of the texture
    // always counts as a change. Hashing must be on: without it every hash is 0 and repeated whole
    // uploads look alike.
    const bool Whole = E.Y == 0 && E.Rows == E.Height;
    if (E.T >= From && (!Whole || E.Hash != Last)) Times.push_back(E.T);
    // Also updated before From, so that the first upload after it is compared with the picture
    // already shown.
    if (Whole) Last = E.Hash;
  }
  return Times;
}

void Xdotool(const std::string& Args) { std::system(("xdotool " + Args + " >/dev/null 2>&1").c_str()); }

// Cpu is in percent of one core, the other two are rates per second; Passes stays -1 when the
// counter could not be read.
struct TPhase {
  double Cpu = 0, Passes = -1, Shown = 0;
};

TPhase Measure(pid_t Game, const fs::path& Program, const TPassCounter& Counter, const fs::path& Log,
               double Seconds) {
  const double C0 = CpuSeconds(Game), T0 = NowS();
  const long long P0 = Counter.Read(Game, Program);
  Sleep(Seconds);
  const double C1 = CpuSeconds(Game), T1 = NowS();
  const long long P1 = Counter.Read(Game, Program);
  std::vector<TEvent> Events = ReadLog(Log);
  TPhase R;
  // Divided by the time that really passed, not by Seconds, as Sleep may overrun: 0.5 s of CPU
  // over 20 s is 2.5 %. Several busy threads can bring it above 100.
  R.Cpu = 100 * (C1 - C0) / (T1 - T0);
  if (P0 >= 0 && P1 >= 0) R.Passes = (P1 - P0) / (T1 - T0);
  R.Shown = CountIn(Events, 'P', T0, T1) / (T1 - T0);
  return R;
}

} // namespace

int main(int Argc, char** Argv) {
  if (Argc < 3) {
    std::fprintf(stderr, "usage: %s GAME_DIR PROBE.so [SECONDS]\n", Argv[0]);
    return 2;
  }
  const fs::path GameDir = fs::absolute(Argv[1]), Probe = fs::absolute(Argv[2]);
  const double Seconds = Argc > 3 ? std::atof(Argv[3]) : 20;
  char Tmpl[] = "/tmp/morva-measure-XXXXXX";
  const fs::path Dir = mkdtemp(Tmpl);
  fs::copy(GameDir, Dir / "game", fs::copy_options::recursive);
  // Removed from the copy alone, so that the game starts without saved options or scores and the
  // given folder stays untouched.
  fs::remove(Dir / "game" / "options.cfg");
  fs::remove(Dir / "game" / "HighScore.dat");
  const fs::path Program = Dir / "game" / "morvadine", Log = Dir / "probe.log";
  std::string Display;
  pid_t Xvfb = StartXvfb(Display);
  if (Xvfb <= 0) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  setenv("DISPLAY", Display.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("HOME", Dir.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
  setenv("MORVA_PROBE_LOG", Log.c_str(), 1);
  setenv("LD_PRELOAD", Probe.c_str(), 1);
  fs::current_path(Dir / "game");
  // Taken before the spawn, so the time to the first frame includes loading the program.
  const double Started = NowS();
  pid_t Game = Spawn({Program.string()}, true);
  // Cleared at once, so that nm and xdotool, started later, do not load the probe as well.
  unsetenv("LD_PRELOAD");
  double FirstFrame = -1;
  while (FirstFrame < 0 && NowS() - Started < 30) {
    Sleep(0.05);
    for (const TEvent& E : ReadLog(Log))
      if (E.Kind == 'P') {
        // Uses the time the probe logged, so the 0.05 s polling step does not blur the result.
        FirstFrame = E.T - Started;
        break;
      }
  }
  if (FirstFrame < 0) {
    std::fprintf(stderr, "the game showed no frame within 30 s\n");
    Stop(Game);
    Stop(Xvfb);
    return 1;
  }
  TPassCounter Counter;
  Counter.Find(Program);

  // Cells of the default skin, where the pieces may be; the window opens at (0, 0).
  TFileFolder Pack((Dir / "game" / "boards" / "generic.brd").string());
  // Loads the skin's description into this process too, which fills Frags and lets the cells be
  // found without asking the game.
  LoadInfoCard(Pack);
  std::vector<std::pair<int, int>> Centres;
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C) {
    TBoardPoint V = FirstVertex(C);
    Centres.push_back({V.X + BoardShift.X + 10, V.Y + BoardShift.Y + 10});
  }
  // The pointer rests in the window, on the board, away from the interface.
  Xdotool("mousemove " + std::to_string(Centres[0].first) + " " + std::to_string(Centres[0].second));
  Sleep(2);
  const TPhase Idle = Measure(Game, Program, Counter, Log, Seconds);

  // The take glow: click cells until one gives a piece, then time the frames that change.
  kill(Game, SIGUSR1);
  double Glow = -1;
  int GlowFrames = 0;
  for (size_t C = 0; C < Centres.size() && Glow < 0; ++C) {
    Xdotool("mousemove " + std::to_string(Centres[C].first) + " " + std::to_string(Centres[C].second));
    Sleep(0.3);
    const double Click = NowS();
    Xdotool("click 1");
    Sleep(1.5);
    std::vector<double> Changed = ChangedFrames(ReadLog(Log), Click);
    // Fewer than 10 changed frames are taken as an ordinary redraw, not a glow, and the next cell
    // is tried.
    if (Changed.size() >= 10) {
      Glow = Changed.back() - Changed.front();
      GlowFrames = static_cast<int>(Changed.size());
      Xdotool("key Escape");
    }
  }
  // The signal toggles hashing, so the calls must stay in pairs: on for the glow, off here, on for
  // the check of the demonstration, off again before its CPU is measured.
  kill(Game, SIGUSR1);
  Sleep(1);

  // The demonstration: Ctrl+F5 with the pointer over the window; that it plays shows in the
  // frames that change during its first seconds.
  kill(Game, SIGUSR1);
  const double DemoStart = NowS();
  Xdotool("key ctrl+F5");
  Sleep(2);
  // The first half second after the key is left out of both the count and the time: 45 changes in
  // the remaining 1.5 s give 30 a second.
  const double DemoChanges = ChangedFrames(ReadLog(Log), DemoStart + 0.5).size() / (NowS() - DemoStart - 0.5);
  kill(Game, SIGUSR1);
  Sleep(0.5);
  const TPhase Demo = Measure(Game, Program, Counter, Log, Seconds);
  // Asked before Stop, which would end the game itself; waitpid gives 0 only while the process
  // still runs.
  const bool Alive = waitpid(Game, nullptr, WNOHANG) == 0;
  Stop(Game);
  Stop(Xvfb);
  std::error_code Ec;
  fs::remove_all(Dir, Ec);

  // Cuts the text to five characters without rounding, so 59.987654 prints as 59.98.
  auto Passes = [](const TPhase& P) {
    return P.Passes >= 0 ? std::to_string(P.Passes).substr(0, 5) : std::string("n/a (not counted by this program; where every pass shows a frame, see frames shown/s)");
  };
  std::printf("program                     %s\n", GameDir.c_str());
  std::printf("first frame after           %.2f s\n", FirstFrame);
  std::printf("idle, window mode (%g s):   CPU %.1f %% of one core, passes/s %s, frames shown/s %.1f\n", Seconds,
              Idle.Cpu, Passes(Idle).c_str(), Idle.Shown);
  std::printf("demonstration (%g s):      CPU %.1f %% of one core, passes/s %s, frames shown/s %.1f\n", Seconds,
              Demo.Cpu, Passes(Demo).c_str(), Demo.Shown);
  std::printf("demonstration plays         %.1f changed frames/s in its first seconds\n", DemoChanges);
  if (Glow >= 0)
    std::printf("take glow                   %.0f ms (%d changed frames)\n", Glow * 1000, GlowFrames);
  else
    std::printf("take glow                   not seen (no piece was taken)\n");
  std::printf("still running at the end    %s\n", Alive ? "yes" : "no");
  return 0;
}
