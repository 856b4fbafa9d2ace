// Operating-system services: registry values, clocks, the shell action, folders and files.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/vcl/Exception.h"
#include "platform/win/Win.h"
#include "support/TempDir.h"

namespace {

const char* const Key = "Software\\Kelvarion\\Morvadine";

// Puts back every setting a test may change, also when it fails half way.
struct Restore {
  // The folder is noted when the object is built, so a test declares it before changing anything.
  // Environment variables are not covered; the tests that set them put them back or remove them
  // themselves.
  std::string Cwd = win::GetCurrentDir();
  // Runs on every way out of the test, the early return of a failed ASSERT included. Empty
  // arguments mean the default here, so later tests do not inherit a root, hook or folder.
  ~Restore() {
    win::UseRealClock();
    win::SetRegistryRoot("");
    win::SetShellOpenHook({});
    win::SetProgramDir("");
    win::SetCurrentDir(Cwd);
  }
};

// Builds the fixed 24-byte value: "deu" followed by 21 zero bytes. A longer code is cut to three
// characters.
std::string LangBytes(const std::string& Code) {
  std::string v = Code.substr(0, 3);
  v.resize(24, '\0');
  return v;
}

// Polls every 10 ms for about five seconds at most, and returns as soon as the condition holds, so
// a quick result costs no fixed delay.
bool WaitFor(const std::function<bool()>& Done) {
  for (int i = 0; i < 500; ++i) {
    if (Done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Processes (zombies included) whose parent is this test program. Plain reads: a process may
// end between the listing and the read, which is no error here.
int ChildProcesses() {
  int n = 0;
  DIR* proc = ::opendir("/proc");
  // -1 differs from every real count, so an unreadable /proc makes AllReaped false and does not
  // pass for no children.
  if (!proc) return -1;
  while (const dirent* e = ::readdir(proc)) {
    const std::string name = e->d_name;
    // Only the entries of /proc with purely numeric names are processes.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    int fd = ::open(("/proc/" + name + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char buf[512];
    // One byte of the buffer is held back for the terminator set below, which strrchr and sscanf
    // need.
    ssize_t len = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (len <= 0) continue;
    buf[len] = '\0';
    // The command name stands in brackets and may itself contain blanks or brackets, so the fields
    // are counted from the last one. In "12 (a) b) S 7" the state is S and the parent 7.
    const char* close = std::strrchr(buf, ')');
    char state = 0;
    long ppid = 0;
    if (close && std::sscanf(close + 1, " %c %ld", &state, &ppid) == 2 && ppid == ::getpid()) ++n;
  }
  ::closedir(proc);
  return n;
}

// Every child of ShellOpen has ended and been reaped: no zombie is left.
bool AllReaped() { return win::ReapShellChildren() == 0 && ChildProcesses() == 0; }

} // namespace

TEST(Registry, LangStrRoundTrip) {
  Restore restore;
  TempDir dir;
  win::SetRegistryRoot(dir.Path.string());
  EXPECT_EQ(win::RegistryRoot(), dir.Path.string());
  EXPECT_FALSE(win::RegOpenKeyRead(Key));
  char buf[24];
  uint32_t size = 0;
  EXPECT_FALSE(win::RegQueryValue(Key, "LangStr", buf, sizeof buf, size));
  EXPECT_FALSE(win::RegSetValue(Key, "LangStr", "x", 1));  // the key must be created first

  ASSERT_TRUE(win::RegCreateKey(Key));
  EXPECT_TRUE(win::RegOpenKeyRead(Key));
  EXPECT_FALSE(win::RegQueryValue(Key, "LangStr", buf, sizeof buf, size));  // key without the value
  const std::string deu = LangBytes("deu");
  ASSERT_TRUE(win::RegSetValue(Key, "LangStr", deu.data(), 24));
  // The key path is a folder path under the root; the value a 24-byte file.
  const std::string file = dir.File("Software/Kelvarion/Morvadine/LangStr");
  EXPECT_EQ(TempDir::Read(file), deu);
  EXPECT_EQ(win::RegistryKeyFolder(Key), dir.File("Software/Kelvarion/Morvadine"));

  // Filling with z proves that the zero padding read back comes from the stored value and was not
  // in the buffer before.
  std::memset(buf, 'z', sizeof buf);
  ASSERT_TRUE(win::RegQueryValue(Key, "LangStr", buf, sizeof buf, size));
  EXPECT_EQ(size, 24u);
  EXPECT_EQ(std::string(buf, 24), deu);

  // A shorter value reads as its own bytes; a longer one than the buffer fails with its length.
  dir.Write("Software/Kelvarion/Morvadine/LangStr", "DE");
  ASSERT_TRUE(win::RegQueryValue(Key, "LangStr", buf, sizeof buf, size));
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(std::string(buf, 2), "DE");
  // One byte more than the buffer holds. The reported size tells the caller how much room is
  // needed, and the D of the previous read is still there.
  dir.Write("Software/Kelvarion/Morvadine/LangStr", std::string(25, 'a'));
  EXPECT_FALSE(win::RegQueryValue(Key, "LangStr", buf, sizeof buf, size));
  EXPECT_EQ(size, 25u);
  EXPECT_EQ(buf[0], 'D');  // nothing read into the buffer
  // Writing replaces it whole.
  const std::string fra = LangBytes("fra");
  ASSERT_TRUE(win::RegSetValue(Key, "LangStr", fra.data(), 24));
  ASSERT_TRUE(win::RegQueryValue(Key, "LangStr", buf, sizeof buf, size));
  EXPECT_EQ(std::string(buf, size), fra);
  // The value is the folder's only entry, so replacing it left no temporary behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("Software/Kelvarion/Morvadine")), {}), 1);
}

TEST(Registry, MalformedNamesAndFailures) {
  Restore restore;
  TempDir dir;
  win::SetRegistryRoot(dir.Path.string());
  // Key names become folder paths, so a part that is empty, a dot or two dots, or that contains a
  // slash, is refused: it could lead elsewhere or name the same folder twice.
  for (const char* bad : {"", "Software\\..\\x", "Software\\\\x", "a/b", ".", "Software\\"}) {
    EXPECT_EQ(win::RegistryKeyFolder(bad), "") << bad;
    EXPECT_FALSE(win::RegCreateKey(bad)) << bad;
  }
  ASSERT_TRUE(win::RegCreateKey("K"));
  char buf[4];
  uint32_t size;
  // Value names become file names and are held to the same rule, even under a key that exists.
  EXPECT_FALSE(win::RegSetValue("K", "../escape", "x", 1));
  EXPECT_FALSE(win::RegSetValue("K", "", "x", 1));
  EXPECT_FALSE(win::RegQueryValue("K", "..", buf, sizeof buf, size));
  // A root below a regular file: every operation fails, none raises.
  win::SetRegistryRoot(dir.Write("file", "x"));
  // A folder cannot be made below a regular file, so the failure comes from the system, not from
  // the name.
  EXPECT_FALSE(win::RegCreateKey(Key));
  EXPECT_FALSE(win::RegOpenKeyRead(Key));
  EXPECT_FALSE(win::RegSetValue(Key, "LangStr", "abc", 3));
}

TEST(Registry, DefaultRootFollowsXdg) {
  Restore restore;
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied at once, because the setenv calls below may invalidate the text that getenv returned.
  // The old pointers are used afterwards only to tell set from unset.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  ::setenv("XDG_CONFIG_HOME", "/some/config", 1);
  EXPECT_EQ(win::RegistryRoot(), "/some/config");
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  // A relative XDG_CONFIG_HOME counts as unset, and the root falls back to .config in the home
  // folder.
  EXPECT_EQ(win::RegistryRoot(), "/home/player/.config");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(win::RegistryRoot(), "/home/player/.config");
  EXPECT_EQ(win::RegistryKeyFolder(Key), "/home/player/.config/Software/Kelvarion/Morvadine");
  // A root set explicitly wins over the environment.
  win::SetRegistryRoot("/tests");
  EXPECT_EQ(win::RegistryRoot(), "/tests");
  // A variable that was unset is removed again; setting it to an empty string would not be the
  // same state.
  oldXdg ? (void)::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : (void)::unsetenv("XDG_CONFIG_HOME");
  oldHome ? (void)::setenv("HOME", savedHome.c_str(), 1) : (void)::unsetenv("HOME");
}

TEST(Clock, TickCountWrapsWithTheTestClock) {
  Restore restore;
  win::SetTestTickCount(0xFFFFFF00u);
  const uint32_t start = win::GetTickCount();
  EXPECT_EQ(start, 0xFFFFFF00u);
  // 0xFFFFFF00 + 0x1FF is 0x1000000FF, of which 32 bits keep 0xFF.
  win::AdvanceTestClock(0x1FF);
  EXPECT_EQ(win::GetTickCount(), 0xFFu);
  // Unsigned differences measure across the wrap, as the frame loop's tests do.
  EXPECT_EQ(static_cast<uint32_t>(win::GetTickCount() - start), 0x1FFu);
  EXPECT_TRUE(static_cast<uint32_t>(win::GetTickCount() - start) > 10);
  EXPECT_FALSE(static_cast<uint32_t>(win::GetTickCount() - start) > 1000);
  // Adding 2^32 - 1 is the same as going back by one, from 0xFF to 0xFE.
  win::AdvanceTestClock(0xFFFFFFFFu);
  EXPECT_EQ(win::GetTickCount(), 0xFEu);
}

TEST(Clock, RealTickCountRunsInMilliseconds) {
  Restore restore;
  const uint32_t a = win::GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const uint32_t d = win::GetTickCount() - a;
  // One millisecond of slack, since both readings are whole milliseconds. The wide upper bound
  // allows for a busy machine.
  EXPECT_GE(d, 29u);
  EXPECT_LT(d, 5000u);
  win::SetTestTickCount(5);
  win::UseRealClock();
  EXPECT_NE(win::GetTickCount(), 5u);
}

TEST(Clock, TimeOfDayAndDate) {
  Restore restore;
  // The real readings agree with the C library's.
  const time_t before = std::time(nullptr);
  const uint32_t ms = win::UtcMillisecondsOfDay();
  const time_t after = std::time(nullptr);
  EXPECT_LT(ms, 86400000u);
  // The reading is taken between two calls of time, so its second must lie between theirs. Unix
  // time has no leap seconds, so the remainder by 86400 is the UTC second of the day.
  const uint32_t secs = ms / 1000, lo = static_cast<uint32_t>(before % 86400), hi = static_cast<uint32_t>(after % 86400);
  EXPECT_TRUE(lo <= hi ? secs >= lo && secs <= hi : secs >= lo || secs <= hi) << secs;  // hi < lo: midnight passed
  tm local;
  time_t now = std::time(nullptr);
  ::localtime_r(&now, &local);
  // The offset from UTC is added before dividing, so the day changes at local midnight. Day 25569
  // is 1 January 1970, in the same count where 1 January 2000, 10957 days later, is 36526.
  const double expected = std::floor(static_cast<double>(now + local.tm_gmtoff) / 86400.0) + 25569;
  EXPECT_EQ(win::CurrentDate(), expected);

  win::SetTestUtcMillisecondsOfDay(86399990);
  win::SetTestDate(36526);  // 1 January 2000
  EXPECT_EQ(win::UtcMillisecondsOfDay(), 86399990u);
  // 86399990 + 25 passes the end of the day by 15, so the date has to move on with the time: one
  // test clock drives both.
  win::AdvanceTestClock(25);
  EXPECT_EQ(win::UtcMillisecondsOfDay(), 15u);
  EXPECT_EQ(win::CurrentDate(), 36527);
  win::SetTestUtcMillisecondsOfDay(86400000 + 7);  // kept within a day
  EXPECT_EQ(win::UtcMillisecondsOfDay(), 7u);
}

TEST(Shell, TheTestHookRecordsTheCall) {
  Restore restore;
  std::vector<std::string> calls;
  // While a hook is set, it gets the path and the call still reports success.
  win::SetShellOpenHook([&](const std::string& Path) { calls.push_back(Path); });
  EXPECT_TRUE(win::ShellOpen("/games/morvadine/Kelvarion.url"));
  EXPECT_EQ(calls, std::vector<std::string>{"/games/morvadine/Kelvarion.url"});
}

TEST(Shell, StartsXdgOpenWithoutAShellAndReapsIt) {
  Restore restore;
  TempDir dir;
  // A stand-in xdg-open on PATH that records its arguments, one a line.
  const std::string bin = dir.File("bin");
  std::filesystem::create_directory(bin);
  const std::string script = bin + "/xdg-open";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OPEN_LOG.part\"\n"
                           "mv \"$OPEN_LOG.part\" \"$OPEN_LOG\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  std::string savedPath = oldPath ? oldPath : "";
  ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  const std::string log = dir.File("log");
  ::setenv("OPEN_LOG", log.c_str(), 1);

  // Blanks, quotes and shell syntax reach the program as one argument, unchanged.
  const std::string path = dir.File("Kelvarion's \"site\" $(touch pwned) ;x.url");
  ASSERT_TRUE(win::ShellOpen(path));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(log); }));
  EXPECT_EQ(TempDir::Read(log), path + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_TRUE(WaitFor(AllReaped));

  // An argument that looks like an option is passed as a path.
  std::filesystem::remove(log);
  ASSERT_TRUE(win::ShellOpen("-v.url"));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(log); }));
  EXPECT_EQ(TempDir::Read(log), "./-v.url\n");
  EXPECT_TRUE(WaitFor(AllReaped));

  // An internet shortcut opens the page it names, as the Windows shell does; a file that only
  // bears the ending is opened itself.
  const struct {
    std::string Text, Opened;
  } Shortcuts[] = {
      {"[InternetShortcut]\r\nURL=file:///games/morvadine/help.html\r\n", "file:///games/morvadine/help.html"},
      {"[{000214A0-0000-0000-C000-000000000046}]\nURL=elsewhere\n[InternetShortcut]\nIconIndex=0\nurl=https://example.org/\n",
       "https://example.org/"},
      {"[Other]\nURL=https://example.org/\n", ""},
      {"no shortcut at all", ""},
  };
  for (const auto& S : Shortcuts) {
    std::filesystem::remove(log);
    const std::string file = dir.Write("Kelvarion.url", S.Text);
    ASSERT_TRUE(win::ShellOpen(file));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(log); }));
    EXPECT_EQ(TempDir::Read(log), (S.Opened.empty() ? file : S.Opened) + "\n") << S.Text;
    EXPECT_TRUE(WaitFor(AllReaped));
  }

  // Without xdg-open the call reports failure and leaves nothing running.
  ::setenv("PATH", dir.File("empty").c_str(), 1);
  EXPECT_FALSE(win::ShellOpen(path));
  EXPECT_EQ(win::ReapShellChildren(), 0);
  ::setenv("PATH", savedPath.c_str(), 1);
  ::unsetenv("OPEN_LOG");
}

TEST(Files, ExistenceAndDeletion) {
  TempDir dir;
  const std::string file = dir.Write("Connect.tmp", "x");
  EXPECT_TRUE(win::FileExists(file));
  EXPECT_FALSE(win::DirectoryExists(file));
  EXPECT_TRUE(win::DirectoryExists(dir.Path.string()));
  EXPECT_FALSE(win::FileExists(dir.Path.string()));  // a folder is not a file
  EXPECT_TRUE(win::DeleteFile(file));
  EXPECT_FALSE(win::FileExists(file));
  // The second call returns false, so the result tells whether a file was actually removed.
  EXPECT_FALSE(win::DeleteFile(file));  // already gone: no error
  EXPECT_FALSE(win::FileExists(""));
  EXPECT_FALSE(win::DirectoryExists(dir.File("lng")));
}

TEST(Files, CurrentDirectory) {
  Restore restore;
  TempDir dir;
  std::filesystem::create_directory(dir.File("lng"));
  // The system reports the current folder with symbolic links resolved, and the temporary folder
  // may be reached through one, so the expected path is resolved too.
  const std::string real = std::filesystem::canonical(dir.File("lng")).string();
  EXPECT_TRUE(win::SetCurrentDir(dir.File("lng")));
  EXPECT_EQ(win::GetCurrentDir(), real);
  dir.Write("lng/enu.lng", "");
  EXPECT_TRUE(win::FileExists("enu.lng"));  // bare names are relative to it
  EXPECT_FALSE(win::SetCurrentDir(dir.File("absent")));
  EXPECT_EQ(win::GetCurrentDir(), real);
  // ChDir raises where SetCurrentDir returns false, and its message names the folder.
  try {
    win::ChDir(dir.File("absent"));
    FAIL() << "no error";
  } catch (const vcl::EInOutError& e) {
    EXPECT_NE(e.Message().find(dir.File("absent")), std::string::npos) << e.Message();
  }
  win::ChDir(dir.Path.string());
  EXPECT_EQ(win::GetCurrentDir(), std::filesystem::canonical(dir.Path).string());
}

TEST(Files, FindFilesBySuffixInByteOrder) {
  Restore restore;
  TempDir dir;
  // The suffix is plain text, not an extension: xlng and lng itself match without a dot, while
  // enu.LNG does not because case counts.
  for (const char* name : {"fra.lng", "enu.lng", "deu.lng", "xlng", "enu.LNG", "enu.lng.bak", "Zed.lng", "lng"})
    dir.Write(name, "");
  std::filesystem::create_directory(dir.File("folder.lng"));
  // In byte order the capital Z (0x5A) comes before d (0x64). Folders are listed too, and the
  // names come without their path.
  const std::vector<std::string> expected{"Zed.lng", "deu.lng", "enu.lng", "folder.lng", "fra.lng", "lng", "xlng"};
  EXPECT_EQ(win::FindFiles(dir.Path.string(), "lng"), expected);
  EXPECT_EQ(win::FindFiles(dir.Path.string() + "/", "lng"), expected);
  EXPECT_EQ(win::FindFiles(dir.Path.string(), ".LNG"), std::vector<std::string>{"enu.LNG"});
  // Eight files and one folder.
  EXPECT_EQ(win::FindFiles(dir.Path.string(), "").size(), 9u);  // everything but . and ..
  // A missing folder gives an empty list, not an error.
  EXPECT_TRUE(win::FindFiles(dir.File("absent"), "lng").empty());
  ASSERT_TRUE(win::SetCurrentDir(dir.Path.string()));
  EXPECT_EQ(win::FindFiles("", "lng"), expected);  // the current directory
  EXPECT_EQ(win::FindFiles(".", "lng"), expected);
}

TEST(Files, ProgramDir) {
  Restore restore;
  const std::string dir = win::ProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  // The result ends in a slash, so a file name can be appended directly; with the test program's
  // own name it must give the resolved path of the executable.
  EXPECT_EQ(dir + std::filesystem::path(self).filename().string(), self);
  win::SetProgramDir("/opt/game");
  EXPECT_EQ(win::ProgramDir(), "/opt/game/");
  // An empty folder drops the override, and the real one is reported again.
  win::SetProgramDir("");
  EXPECT_EQ(win::ProgramDir(), dir);
}
