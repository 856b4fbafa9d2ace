// Pack writer: 8-byte header, 48-byte directory entries, then the entries' bytes in order.
#include "packtool/PackWriter.h"

#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"

namespace packwriter {

namespace {
void PutU16(std::string& Out, uint32_t V) {
  Out.push_back(static_cast<char>(V & 0xFF));
  Out.push_back(static_cast<char>((V >> 8) & 0xFF));
}
void PutU32(std::string& Out, uint32_t V) {
  PutU16(Out, V & 0xFFFF);
  PutU16(Out, V >> 16);
}
} // namespace

std::string BuildPack(const std::vector<Entry>& Entries) {
  if (Entries.size() > 65535) throw vcl::Exception("Too many entries for one pack");
  std::string out;
  uint32_t count = static_cast<uint32_t>(Entries.size());
  PutU16(out, 12345);
  PutU16(out, 0);
  PutU16(out, count);
  PutU16(out, ~count & 0xFFFF);
  uint64_t offset = 0;
  for (const Entry& e : Entries) {
    if (e.Name.size() > 35) throw vcl::Exception("Entry name longer than 35 bytes: " + e.Name);
    if (offset + e.Data.size() > 0xFFFFFFFFull) throw vcl::Exception("Pack larger than 4 GiB");
    out.push_back(static_cast<char>(e.Name.size()));
    std::string name = e.Name;
    name.resize(35, '\0');
    out += name;
    PutU32(out, static_cast<uint32_t>(offset));
    PutU32(out, static_cast<uint32_t>(e.Data.size()));
    PutU32(out, 0);
    offset += e.Data.size();
  }
  for (const Entry& e : Entries) out += e.Data;
  return out;
}

void WritePack(const std::string& Path, const std::vector<Entry>& Entries) {
  vcl::WriteFileAtomic(Path, BuildPack(Entries));
}

} // namespace packwriter
