// The real program where it cannot start: no display, a display that cannot be opened, a
// missing generic pack under Xvfb. Each ends soon with status 1 and says why on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "XServer.h"

// Copies the built game into a fresh temporary folder, starts it there with a chosen environment,
// and checks its exit status and what it wrote to standard error. The fixture makes and removes
// the folder; RunProgram spawns the copy, gathers its errors through a pipe and reaps it. The
// display cases must override the variables that the shared X server's setup may have put into
// this process before the first test, since the child inherits them.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The defaults describe a run that could not be spawned or was killed at the deadline: Ended is
// false and Status is -1, which no ended program yields.
struct TOutcome {
  bool Ended = false;
  int Status = -1;
  std::string Errors;
};

// Runs Program in Dir with the environment changed by Env (an empty value removes the
// variable); gives up after 20 s.
TOutcome RunProgram(const fs::path& Program, const fs::path& Dir, const std::map<std::string, std::string>& Env) {
  std::vector<std::string> Vars;
  for (char** E = environ; *E; ++E) {
    std::string V(*E);
    // An inherited variable named in Env is dropped whatever its new value, so {"DISPLAY", ""}
    // leaves DISPLAY unset, not set to nothing.
    if (!Env.count(V.substr(0, V.find('=')))) Vars.push_back(V);
  }
  for (const auto& [Name, Value] : Env)
    if (!Value.empty()) Vars.push_back(Name + "=" + Value);
  std::vector<char*> Envp;
  // These pointers reach into Vars, which must not change from here until the spawn.
  for (std::string& V : Vars) Envp.push_back(V.data());
  Envp.push_back(nullptr);
  int Pipe[2];
  if (pipe(Pipe) != 0) return {};
  posix_spawn_file_actions_t Files;
  posix_spawn_file_actions_init(&Files);
  posix_spawn_file_actions_adddup2(&Files, Pipe[1], 2);
  posix_spawn_file_actions_addclose(&Files, Pipe[0]);
  posix_spawn_file_actions_addopen(&Files, 1, "/dev/null", O_WRONLY, 0);
  const fs::path Old = fs::current_path();
  // The child takes its working directory from this process, so it is switched just around the
  // spawn and put back after.
  fs::current_path(Dir);
  std::string Path = Program.string();
  char* Argv[] = {Path.data(), nullptr};
  pid_t Pid = -1;
  const bool Spawned = posix_spawn(&Pid, Path.c_str(), &Files, nullptr, Argv, Envp.data()) == 0;
  fs::current_path(Old);
  posix_spawn_file_actions_destroy(&Files);
  // With the parent's write end closed, the pipe reports its end once the child's copies are gone.
  close(Pipe[1]);
  TOutcome R;
  if (!Spawned) {
    close(Pipe[0]);
    return R;
  }
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pollfd P{Pipe[0], POLLIN, 0};
  char Buf[512];
  while (std::chrono::steady_clock::now() < Deadline) {
    if (poll(&P, 1, 100) > 0) {
      const ssize_t N = read(Pipe[0], Buf, sizeof Buf);
      if (N > 0) R.Errors.append(Buf, size_t(N));
    }
    int Status = 0;
    if (waitpid(Pid, &Status, WNOHANG) == Pid) {
      R.Ended = true;
      // A death by signal gives 128 plus its number, such as 134 for SIGABRT (6), so a crash
      // cannot pass for status 1.
      R.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
      break;
    }
  }
  // The child may have written more than the one 512-byte read per round took; what is still in
  // the pipe is taken without waiting.
  while (poll(&P, 1, 0) > 0) {
    const ssize_t N = read(Pipe[0], Buf, sizeof Buf);
    if (N <= 0) break;
    R.Errors.append(Buf, size_t(N));
  }
  close(Pipe[0]);
  if (!R.Ended) {
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
  }
  return R;
}

class StartFailure : public ::testing::Test {
protected:
  void SetUp() override {
    const fs::path Game = fs::path(MORVA_GAME_DIR) / "morvadine";
    if (!fs::exists(Game)) GTEST_SKIP() << "the game program has not been built";
    char Tmpl[] = "/tmp/morva-start-XXXXXX";
    Dir = mkdtemp(Tmpl);
    Program = Dir / "morvadine";
    // Just the executable is copied, so no boards folder stands beside it, which the missing pack
    // test relies on.
    fs::copy_file(Game, Program);
  }
  void TearDown() override {
    std::error_code Ec;
    // Dir is empty when SetUp skipped, as TearDown runs then too; the error code keeps a failed
    // removal from throwing.
    if (!Dir.empty()) fs::remove_all(Dir, Ec);
  }
  fs::path Dir, Program;
};

TEST_F(StartFailure, WithoutADisplayTheProgramSaysSoAndEndsWithStatus1) {
  struct TCase {
    const char* What;
    std::map<std::string, std::string> Env;
    const char* Said;
  };
  const TCase Cases[] = {
      {"no display at all", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
       "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"X11 asked for, no display", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}},
       "Cannot open the display (SDL_VIDEODRIVER=x11, DISPLAY not set, WAYLAND_DISPLAY not set)"},
      // No X server answers there: no invisible window instead.
      {"a display that does not answer", {{"DISPLAY", ":5999"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
       "Cannot open the display (SDL_VIDEODRIVER not set, DISPLAY=:5999, WAYLAND_DISPLAY not set)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    std::map<std::string, std::string> Env = C.Env;
    Env["SDL_AUDIODRIVER"] = "dummy";
    const TOutcome R = RunProgram(Program, Dir, Env);
    ASSERT_TRUE(R.Ended) << "still running";
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Errors.find(C.Said), std::string::npos) << R.Errors;
  }
}

TEST_F(StartFailure, AMissingGenericPackEndsWithItsMessageAndStatus1) {
  if (!XServer().Ok) GTEST_SKIP() << "Xvfb cannot start here: " << XServer().Why;
  const TOutcome R =
      RunProgram(Program, Dir, {{"DISPLAY", XServer().Display}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "x11"},
                                {"XDG_CONFIG_HOME", (Dir / "config").string()}});
  ASSERT_TRUE(R.Ended) << "still running";
  EXPECT_EQ(R.Status, 1);
  // Under Xvfb no message box can open, so the error box's text is on standard error.
  EXPECT_NE(R.Errors.find("Error: Cannot open file \"" + (Dir / "boards" / "generic.brd").string() + "\""),
            std::string::npos)
      << R.Errors;
}

} // namespace
