// Whole-file I/O; writes go through a temporary file and a rename.
#include "platform/vcl/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/vcl/Exception.h"

namespace vcl {

namespace {

// Writes every byte to a new file at Path and flushes it; false on any failure.
bool WriteAll(const std::string& Path, const void* Data, size_t Size) {
  int fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  size_t done = 0;
  while (ok && done < Size) {
    ssize_t n = ::write(fd, static_cast<const char*>(Data) + done, Size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  return ok;
}

} // namespace

void WriteFileAtomic(const std::string& Path, const std::string& Bytes) {
  std::string tmp = Path + ".tmp~";
  // One left by a write that was cut short is removed first, so the new one starts clean
  // (and never writes through a link planted under that name).
  ::unlink(tmp.c_str());
  bool ok = WriteAll(tmp, Bytes.data(), Bytes.size());
  if (ok && std::rename(tmp.c_str(), Path.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(tmp.c_str());
    throw EInOutError("Unable to write to " + Path);
  }
}

bool ReadWholeFile(const std::string& Path, std::string& Bytes) {
  // Plain read() so that a folder or a read error is a failure, not an empty file.
  int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string out;
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (ok) Bytes = std::move(out);
  return ok;
}

} // namespace vcl
