// Pack reader: header check, directory in memory, entries read from the file on every load.
#include "support/FileFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/vcl/Exception.h"

namespace {

constexpr uint16_t PackLabel = 12345;
constexpr size_t HeaderSize = 8;
constexpr size_t EntrySize = 48;

struct FileCloser {
  void operator()(std::FILE* F) const { std::fclose(F); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle OpenPack(const std::string& FileName) {
  FileHandle f(std::fopen(FileName.c_str(), "rb"));
  if (!f) throw vcl::EInOutError("Cannot open file \"" + FileName + "\"");
  return f;
}

uint16_t GetU16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | P[1] << 8); }
uint32_t GetU32(const uint8_t* P) {
  return static_cast<uint32_t>(P[0]) | static_cast<uint32_t>(P[1]) << 8 | static_cast<uint32_t>(P[2]) << 16 |
         static_cast<uint32_t>(P[3]) << 24;
}

// Reads up to Count bytes; returns how many arrived.
size_t ReadBytes(std::FILE* F, void* Buffer, size_t Count) {
  if (Count == 0) return 0;
  return std::fread(Buffer, 1, Count, F);
}

} // namespace

std::string TDirEntry::Name() const {
  // A length byte above 35 is taken as 35: the name never reaches past its own field.
  return std::string(NameBytes, std::min<size_t>(NameLength, sizeof NameBytes));
}

TFileFolder::TFileFolder(const std::string& FileName) : FileName(FileName) {
  FileHandle f = OpenPack(FileName);
  try {
    uint8_t header[HeaderSize];
    if (ReadBytes(f.get(), header, HeaderSize) < HeaderSize)
      throw vcl::Exception("Cannot open FileFolder (wrong file size)");
    Label = GetU16(header);
    Version = GetU16(header + 2);
    Count = GetU16(header + 4);
    CountCheck = GetU16(header + 6);
    if (Label != PackLabel) throw vcl::Exception("Cannot open FileFolder (broked label)");
    if (Version > 0) throw vcl::Exception("Cannot open FileFolder (wrong version)");
    if (Count != static_cast<uint16_t>(~CountCheck)) throw vcl::Exception("Cannot open FileFolder (wrong sizing)");

    // A directory the file cannot hold is refused before its entries are made.
    struct stat st {};
    if (::fstat(::fileno(f.get()), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_size) < HeaderSize + EntrySize * Count)
      throw vcl::Exception("Cannot open Dir (wrong size)");
    std::vector<uint8_t> raw(EntrySize * Count);
    if (ReadBytes(f.get(), raw.data(), raw.size()) < raw.size())
      throw vcl::Exception("Cannot open Dir (wrong size)");

    Dir.resize(Count);
    Files.resize(Count);
    for (TMemFile& m : Files) {
      m.Stream = std::make_unique<vcl::TMemoryStream>();
      m.State = 1;
    }
    for (size_t i = 0; i < Count; ++i) {
      const uint8_t* p = raw.data() + i * EntrySize;
      TDirEntry& e = Dir[i];
      e.NameLength = p[0];
      std::memcpy(e.NameBytes, p + 1, sizeof e.NameBytes);
      e.Offset = GetU32(p + 36);
      e.Size = GetU32(p + 40);
      std::memcpy(e.Reserved, p + 44, sizeof e.Reserved);
    }
    DataStart = static_cast<int32_t>(EntrySize * Count + HeaderSize);
  } catch (const vcl::Exception& E) {
    // A damaged pack looks like an empty one.
    OpenError = E.Message();
    Dir.clear();
    Files.clear();
  }
}

TFileFolder::~TFileFolder() {
  Files.clear();
  Dir.clear();
}

int32_t TFileFolder::IndexOfFile(const std::string& Name) const {
  for (size_t i = 0; i < Dir.size(); ++i)
    if (Dir[i].Name() == Name) return static_cast<int32_t>(i);
  return -1;
}

void TFileFolder::LoadFile(const std::string& Name) {
  int32_t i = IndexOfFile(Name);
  // A pack whose header or directory failed says so, and which file it is.
  if (i < 0 && !OpenError.empty()) throw vcl::Exception(OpenError + ": " + FileName);
  if (i < 0) throw vcl::Exception("Cannot load file (wrong file name)");
  FileHandle f = OpenPack(FileName);
  const TDirEntry& e = Dir[static_cast<size_t>(i)];
  vcl::TMemoryStream& s = *Files[static_cast<size_t>(i)].Stream;
  s.Clear();

  // The entry's extent is checked against the file before anything is allocated or read,
  // so a damaged directory can neither overflow the seek nor ask for gigabytes.
  struct stat st {};
  uint64_t start = static_cast<uint64_t>(DataStart) + e.Offset;
  uint64_t end = start + e.Size;
  bool fits = ::fstat(::fileno(f.get()), &st) == 0 && S_ISREG(st.st_mode) &&
              end <= static_cast<uint64_t>(st.st_size);
  bool ok = false;
  if (fits) {
    s.SetSize(e.Size);
    ok = ::fseeko(f.get(), static_cast<off_t>(start), SEEK_SET) == 0 &&
         ReadBytes(f.get(), s.Memory(), e.Size) == e.Size;
  }
  if (!ok) {
    s.Clear();
    throw vcl::Exception("Cannot load file (wrong file size)");
  }
  s.SetPosition(0);
  Files[static_cast<size_t>(i)].State = 0;
}

vcl::TMemoryStream& TFileFolder::Load(const std::string& Name) {
  int32_t i = IndexOfFile(Name);
  // No operation sets State 2, so every access reads the entry again.
  if (i < 0 || Files[static_cast<size_t>(i)].State != 2) LoadFile(Name);
  vcl::TMemoryStream& s = *Files[static_cast<size_t>(i)].Stream;
  s.SetPosition(0);
  return s;
}
