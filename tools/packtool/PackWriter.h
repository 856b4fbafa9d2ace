// Writes packs of named entries (used by packtool, the skin builder and the tests).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace packwriter {

struct Entry {
  std::string Name;  // at most 35 bytes
  std::string Data;
};

// The whole pack file as bytes: the directory in the given order, the data back to back.
// Raises vcl::Exception for a name over 35 bytes, more than 65535 entries or over 4 GiB of data.
std::string BuildPack(const std::vector<Entry>& Entries);
// BuildPack written to Path (atomically).
void WritePack(const std::string& Path, const std::vector<Entry>& Entries);

// Hand-made packs, damaged ones included: every field as stored, nothing checked.
struct RawHeader {
  uint16_t Label = 12345;
  uint16_t Version = 0;
  int32_t Count = -1;       // -1: the number of records
  int32_t CountCheck = -1;  // -1: the complement of Count
};
struct RawRecord {
  std::string Name;         // the first 35 bytes are stored
  int32_t NameLength = -1;  // -1: the length of Name (at most 35); else stored as this byte
  uint32_t Offset = 0;
  uint32_t Size = 0;
};
// Header, records, then Data as the data area.
std::string BuildRawPack(const RawHeader& Header, const std::vector<RawRecord>& Records, const std::string& Data);

} // namespace packwriter
