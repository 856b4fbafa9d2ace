// Registry values of the current user as small files under the user's configuration folder.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"
#include "platform/win/Win.h"

namespace win {

namespace {

// Looked up again on each call of RegistryRoot, so a change takes effect with the next registry
// call.
std::string RootOverride;

// A key or value name that is one safe path component.
bool IsPlainName(const std::string& Name) {
  // A '/' would lead into another folder, "." and ".." name folders that already exist, and a NUL
  // would cut the path short when it is passed on as a C string.
  return !Name.empty() && Name != "." && Name != ".." && Name.find('/') == std::string::npos &&
         Name.find('\0') == std::string::npos;
}

std::string ValuePath(const std::string& Key, const std::string& Name) {
  std::string folder = RegistryKeyFolder(Key);
  if (folder.empty() || !IsPlainName(Name)) return {};
  return folder + "/" + Name;
}

} // namespace

std::string RegistryRoot() {
  if (!RootOverride.empty()) return RootOverride;
  // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config";
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return std::string(pw->pw_dir) + "/.config";
  // With no root, RegistryKeyFolder gives "" for every key and the registry calls return false,
  // instead of working relative to the current folder.
  return {};
}

void SetRegistryRoot(const std::string& Folder) { RootOverride = Folder; }

std::string RegistryKeyFolder(const std::string& Key) {
  std::string root = RegistryRoot();
  if (root.empty() || Key.empty()) return {};
  std::string folder = root;
  size_t start = 0;
  // Each part between backslashes becomes one folder: "A\B" gives root/A/B. A leading, trailing or
  // doubled backslash makes an empty part, which refuses the whole key.
  for (;;) {
    size_t end = Key.find('\\', start);
    std::string part = Key.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!IsPlainName(part)) return {};
    folder += "/" + part;
    if (end == std::string::npos) return folder;
    start = end + 1;
  }
}

bool RegOpenKeyRead(const std::string& Key) {
  std::string folder = RegistryKeyFolder(Key);
  struct stat st;
  return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RegCreateKey(const std::string& Key) {
  std::string folder = RegistryKeyFolder(Key);
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error code is not examined; what counts is whether the folder exists afterwards, so a key
  // that was already there is a success too.
  return RegOpenKeyRead(Key);
}

bool RegQueryValue(const std::string& Key, const std::string& Name, void* Buffer, uint32_t BufferSize,
                   uint32_t& Size) {
  std::string path = ValuePath(Key, Name);
  if (path.empty()) return false;
  // O_CLOEXEC keeps the descriptor out of programs started meanwhile, such as the one ShellOpen
  // spawns.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // A subkey is a folder beside the value files and can be opened for reading too, so only a
  // regular file is accepted. The size bound keeps the cast to 32 bits exact.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 0xFFFFFFFF;
  if (ok) {
    // Size is set only from here on; when the value is missing it keeps what the caller had in it.
    Size = static_cast<uint32_t>(st.st_size);
    // As the original call: too small a buffer fails and reports the length needed.
    ok = Size <= BufferSize;
  }
  if (ok) {
    uint32_t done = 0;
    // read may deliver less than was asked, so it is repeated until Size bytes are there. A result
    // of 0 means the file has become shorter since fstat; the call still succeeds, and Size then
    // gets the number of bytes really read.
    while (done < Size) {
      ssize_t n = ::read(fd, static_cast<char*>(Buffer) + done, Size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      done += static_cast<uint32_t>(n);
    }
    Size = done;
  }
  ::close(fd);
  return ok;
}

bool RegSetValue(const std::string& Key, const std::string& Name, const void* Data, uint32_t Size) {
  std::string path = ValuePath(Key, Name);
  // The key is not created here: RegCreateKey has to come first, or the write is refused.
  if (path.empty() || !RegOpenKeyRead(Key)) return false;
  try {
    vcl::WriteFileAtomic(path, std::string(static_cast<const char*>(Data), Size));
  } catch (const vcl::Exception&) {
    return false;
  }
  return true;
}

} // namespace win
