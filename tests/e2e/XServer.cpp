// One X server for the whole end-to-end test program, on a display number that Xvfb picks free.
#include "XServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// An X server of our own on a display number that Xvfb picks free.
class TXvfb {
public:
  bool Start(std::string& Why) {
    int Pipe[2];
    if (pipe(Pipe) != 0) {
      Why = "no pipe";
      return false;
    }
    Pid = fork();
    if (Pid == 0) {
      close(Pipe[0]);
      int Null = open("/dev/null", O_WRONLY);
      if (Null >= 0) {
        dup2(Null, 1);
        dup2(Null, 2);
      }
      std::string Fd = std::to_string(Pipe[1]);
      std::string Screen = std::to_string(XServerWidth) + "x" + std::to_string(XServerHeight) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", Screen.c_str(), "-br", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(Pipe[1]);
    if (Pid < 0) {
      close(Pipe[0]);
      Why = "cannot fork";
      return false;
    }
    std::string Number;
    pollfd P{Pipe[0], POLLIN, 0};
    while (poll(&P, 1, 15000) > 0) {
      char C;
      if (read(Pipe[0], &C, 1) != 1 || C == '\n') break;
      Number.push_back(C);
    }
    close(Pipe[0]);
    if (Number.empty()) {
      Stop();
      Why = "Xvfb did not report a display (is it installed?)";
      return false;
    }
    Display = ":" + Number;
    return true;
  }
  void Stop() {
    if (Pid > 0) {
      kill(Pid, SIGTERM);
      waitpid(Pid, nullptr, 0);
    }
    Pid = -1;
  }
  ~TXvfb() { Stop(); }
  std::string Display;

private:
  pid_t Pid = -1;
};

// The server lives from before the first test to after the last: SDL's video, once started, stays
// connected to it.
class TServerEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    State.Ok = Server.Start(State.Why);
    if (!State.Ok) return;
    State.Display = Server.Display;
    setenv("DISPLAY", State.Display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  void TearDown() override { Server.Stop(); }
  TXvfb Server;
  TXServer State;
};

TServerEnvironment* const Env =
    static_cast<TServerEnvironment*>(::testing::AddGlobalTestEnvironment(new TServerEnvironment));

} // namespace

const TXServer& XServer() { return Env->State; }
