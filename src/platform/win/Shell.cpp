// The shell's default action on a file through xdg-open, started without a shell.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/win/Win.h"

extern char** environ;

namespace win {

namespace {

std::function<void(const std::string&)> Hook;
// Started and not yet reaped. Only these pids are ever waited for, so that children of other
// parts of the program are left to their owners; a SIGCHLD set to SIG_IGN (which reaps them
// itself) just makes the wait report ECHILD.
std::vector<pid_t> Children;

std::string Lower(std::string S) {
  for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

/* The Windows shell opens the page an internet shortcut names; desktops here mostly have no
   program for the format, so the shortcut's URL is what xdg-open gets. Anything that does not
   read as one (another file, no URL line, a huge file) is opened as it is. */
std::string ShortcutTarget(const std::string& Path) {
  if (Path.size() < 4 || Lower(Path.substr(Path.size() - 4)) != ".url") return Path;
  std::error_code error;
  const auto size = std::filesystem::file_size(Path, error);
  if (error || size > 65536) return Path;
  std::ifstream in(Path, std::ios::binary);
  bool section = false;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!line.empty() && line[0] == '[') section = Lower(line) == "[internetshortcut]";
    else if (section && line.size() > 4 && Lower(line.substr(0, 4)) == "url=") return line.substr(4);
  }
  return Path;
}

} // namespace

int ReapShellChildren() {
  for (size_t i = 0; i < Children.size();) {
    int status = 0;
    pid_t r = ::waitpid(Children[i], &status, WNOHANG);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) ++i;
    else Children.erase(Children.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return static_cast<int>(Children.size());
}

bool ShellOpen(const std::string& Path) {
  if (Hook) {
    Hook(Path);
    return true;
  }
  ReapShellChildren();
  // A path that begins with '-' would read as an option of xdg-open.
  const std::string target = ShortcutTarget(Path);
  std::string arg = !target.empty() && target[0] == '-' ? "./" + target : target;
  char name[] = "xdg-open";
  char* argv[] = {name, arg.data(), nullptr};

  // The child starts with no blocked signals and none ignored, whatever the program set.
  posix_spawnattr_t attr;
  if (::posix_spawnattr_init(&attr) != 0) return false;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  ::posix_spawnattr_setsigmask(&attr, &none);
  ::posix_spawnattr_setsigdefault(&attr, &all);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, name, nullptr, &attr, argv, environ);
  ::posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;
  Children.push_back(pid);
  return true;
}

void SetShellOpenHook(std::function<void(const std::string& Path)> NewHook) { Hook = std::move(NewHook); }

} // namespace win
