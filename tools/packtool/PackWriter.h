// Writes packs of named entries (used by packtool, the skin builder and the tests).
#pragma once
#include <string>
#include <vector>

namespace packwriter {

struct Entry {
  std::string Name;  // at most 35 bytes
  std::string Data;
};

// The whole pack file as bytes; raises vcl::Exception for a name over 35 bytes.
std::string BuildPack(const std::vector<Entry>& Entries);
// BuildPack written to Path.
void WritePack(const std::string& Path, const std::vector<Entry>& Entries);

} // namespace packwriter
