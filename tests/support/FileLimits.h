// Failures of the file system that hold for root too, for tests of the game's error paths.
#pragma once
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

// Files may grow to Bytes while it lives: writes beyond fail with EFBIG, as on a full disk.
// Root is not exempt from this limit, unlike from file permissions.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t Bytes) {
    ::getrlimit(RLIMIT_FSIZE, &Old);
    OldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit l = Old;
    l.rlim_cur = Bytes;
    Ok = ::setrlimit(RLIMIT_FSIZE, &l) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &Old);
    ::signal(SIGXFSZ, OldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Ok = false;

private:
  rlimit Old{};
  sighandler_t OldHandler;
};

// Puts at Path a file that exists and opens but whose every read fails (EIO), even for root:
// a link to this process's memory, whose first page is never mapped.
inline void MakeUnreadable(const std::string& Path) {
  std::filesystem::remove(Path);
  std::filesystem::create_symlink("/proc/self/mem", Path);
}
