// Fuzzes the pack reader: any bytes opened as a pack, every entry looked up and loaded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"

namespace {

// Aborts at the first broken rule, so that the fuzzer keeps the input. Each directory entry is
// looked up by name and loaded: either its stream equals the matching bytes of the input, or the
// load fails with one known message and leaves the stream empty. A lookup of an impossible name
// then tests the error path.
void Check(bool Ok, const char* What) {
  if (!Ok) {
    std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static fuzz::MemFile File("pack.brd");
  File.Write(std::string(reinterpret_cast<const char*>(Data), Size));

  TFileFolder pack(File.Path());
  Check(pack.Dir.size() == pack.Files.size(), "directory and streams differ in length");
  Check(pack.Dir.empty() || pack.OpenError.empty(), "entries survive an open error");
  for (size_t i = 0; i < pack.Dir.size(); ++i) {
    const TDirEntry& e = pack.Dir[i];
    std::string name = e.Name();
    int32_t found = pack.IndexOfFile(name);
    // Names may repeat: if entries 0 and 2 share one, the lookup for 2 may give 0. The checks
    // below therefore use found, not i.
    Check(found >= 0 && static_cast<size_t>(found) <= i, "lookup misses an entry");
    try {
      vcl::TMemoryStream& s = pack.Load(name);
      const TDirEntry& got = pack.Dir[static_cast<size_t>(found)];
      Check(s.Size() == got.Size, "stream size is not the entry size");
      Check(s.Position() == 0, "stream not rewound");
      // Widened before adding, so a total above 32 bits is not cut short.
      uint64_t end = static_cast<uint64_t>(pack.DataStart) + got.Offset + got.Size;
      Check(end <= Size, "entry loaded from past the end of the file");
      // With DataStart 56, Offset 4 and Size 10, end is 70 and the comparison starts at byte 60.
      if (got.Size > 0)
        Check(std::string(reinterpret_cast<const char*>(s.Memory()), got.Size) ==
                  std::string(reinterpret_cast<const char*>(Data) + (end - got.Size), got.Size),
              "stream bytes differ from the file");
    } catch (const vcl::Exception& ex) {
      Check(ex.Message() == "Cannot load file (wrong file size)", "unexpected load error");
      Check(pack.Files[static_cast<size_t>(found)].Stream->Size() == 0, "stream not emptied");
    }
  }
  try {
    pack.LoadFile(std::string(36, 'x'));  // no entry name is this long
    // Reached only if nothing was thrown; Check aborts, so the handler below cannot catch it.
    Check(false, "an impossible name was found");
  } catch (const vcl::Exception& ex) {
    const std::string expected =
        pack.OpenError.empty() ? "Cannot load file (wrong file name)" : pack.OpenError + ": " + pack.FileName;
    Check(ex.Message() == expected, "unexpected lookup error");
  }
  return 0;
}
