// Pack writer: 8-byte header, 48-byte directory entries, then the entries' bytes in order.
#include "packtool/PackWriter.h"

#include <algorithm>

#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"

namespace packwriter {

namespace {
// Serialises packs as little-endian fields appended to one string. BuildPack checks names, count
// and total size, computes running offsets and hands the records to BuildRawPack, which lays out
// the bytes without checks. WritePack passes the result on to be written atomically.
void PutU16(std::string& Out, uint32_t V) {
  Out.push_back(static_cast<char>(V & 0xFF));
  Out.push_back(static_cast<char>((V >> 8) & 0xFF));
}
void PutU32(std::string& Out, uint32_t V) {
  PutU16(Out, V & 0xFFFF);
  PutU16(Out, V >> 16);
}
} // namespace

std::string BuildRawPack(const RawHeader& Header, const std::vector<RawRecord>& Records, const std::string& Data) {
  uint32_t count = Header.Count < 0 ? static_cast<uint32_t>(Records.size()) : static_cast<uint32_t>(Header.Count);
  // Both values are cut to 16 bits when stored: 3 records give 0x0003 and 0xFFFC.
  uint32_t check = Header.CountCheck < 0 ? ~count : static_cast<uint32_t>(Header.CountCheck);
  std::string out;
  out.reserve(8 + 48 * Records.size() + Data.size());
  PutU16(out, Header.Label);
  PutU16(out, Header.Version);
  PutU16(out, count & 0xFFFF);
  PutU16(out, check & 0xFFFF);
  for (const RawRecord& r : Records) {
    size_t len = r.NameLength < 0 ? std::min<size_t>(r.Name.size(), 35) : static_cast<size_t>(r.NameLength);
    out.push_back(static_cast<char>(len & 0xFF));
    std::string name = r.Name.substr(0, 35);
    // Zero padding keeps each directory entry at 48 bytes: 1 + 35 + 3 * 4.
    name.resize(35, '\0');
    out += name;
    PutU32(out, r.Offset);
    PutU32(out, r.Size);
    PutU32(out, 0);
  }
  out += Data;
  return out;
}

std::string BuildPack(const std::vector<Entry>& Entries) {
  if (Entries.size() > 65535) throw vcl::Exception("Too many entries for one pack (at most 65535)");
  std::vector<RawRecord> records;
  records.reserve(Entries.size());
  // Offsets count from the start of the data area, so sizes 10 and 5 give offsets 0 and 10.
  uint64_t offset = 0;
  for (const Entry& e : Entries) {
    if (e.Name.size() > 35)
      throw vcl::Exception("Entry name longer than 35 bytes (" + std::to_string(e.Name.size()) + "): " + e.Name);
    // The sum is tested in 64 bits before the casts below, so neither offset nor size can wrap.
    if (offset + e.Data.size() > 0xFFFFFFFFull) throw vcl::Exception("Pack data larger than 4 GiB");
    records.push_back({e.Name, -1, static_cast<uint32_t>(offset), static_cast<uint32_t>(e.Data.size())});
    offset += e.Data.size();
  }
  std::string data;
  data.reserve(static_cast<size_t>(offset));
  for (const Entry& e : Entries) data += e.Data;
  return BuildRawPack({}, records, data);
}

void WritePack(const std::string& Path, const std::vector<Entry>& Entries) {
  vcl::WriteFileAtomic(Path, BuildPack(Entries));
}

} // namespace packwriter
