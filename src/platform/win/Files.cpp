// Folder and file services: existence tests, deletion, current directory, search, program folder.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/vcl/Exception.h"
#include "platform/win/Win.h"

namespace win {

namespace {

// Either empty or ending in '/', which SetProgramDir sees to, so ProgramDir can return it as it
// is.
std::string ProgramDirOverride;

} // namespace

bool DirectoryExists(const std::string& Path) {
  struct stat st;
  // stat follows symbolic links: a link to a folder counts as a folder, and a link whose target is
  // gone passes neither this test nor FileExists.
  return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& Path) {
  struct stat st;
  return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& Path) { return !Path.empty() && ::unlink(Path.c_str()) == 0; }

bool SetCurrentDir(const std::string& Path) { return !Path.empty() && ::chdir(Path.c_str()) == 0; }

void ChDir(const std::string& Path) {
  if (!SetCurrentDir(Path)) {
    // For an empty path SetCurrentDir returns before calling chdir, so errno would still hold the
    // result of some earlier call.
    int err = Path.empty() ? ENOENT : errno;
    throw vcl::EInOutError("Cannot change the current folder to " + Path + ": " + std::strerror(err));
  }
}

std::string GetCurrentDir() {
  std::string buf(256, '\0');
  // The buffer doubles (256, 512, 1024, ...) as long as getcwd reports it too small; another
  // error, such as a removed folder, gives "".
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) return std::string(buf.c_str());
    if (errno != ERANGE) return {};
    buf.resize(buf.size() * 2);
  }
}

std::vector<std::string> FindFiles(const std::string& Folder, const std::string& Suffix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(Folder.empty() ? "." : Folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // The length test must come first: for a name shorter than Suffix the unsigned subtraction
    // would wrap around.
    if (name.size() >= Suffix.size() && name.compare(name.size() - Suffix.size(), Suffix.size(), Suffix) == 0)
      names.push_back(std::move(name));
  }
  ::closedir(dir);
  // The directory's own order depends on the file system; byte order is the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ProgramDir() {
  if (!ProgramDirOverride.empty()) return ProgramDirOverride;
  std::string buf(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink cuts a long path without an error, so a completely filled buffer may hold only part
  // of it and is treated as a failure.
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return "./";
  buf.resize(static_cast<size_t>(n));
  return buf.substr(0, buf.rfind('/') + 1);
}

void SetProgramDir(const std::string& Folder) {
  ProgramDirOverride = Folder;
  if (!Folder.empty() && Folder.back() != '/') ProgramDirOverride += '/';
}

} // namespace win
