// Read-only packs of named entries, loaded one entry at a time into memory streams.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/MemoryStream.h"

struct TDirEntry {
  uint8_t NameLength = 0;
  char NameBytes[35] = {};
  uint32_t Offset = 0;
  uint32_t Size = 0;
  uint8_t Reserved[4] = {};
  std::string Name() const;
};

struct TMemFile {
  std::unique_ptr<vcl::TMemoryStream> Stream;
  uint8_t State = 1;
};

class TFileFolder {
public:
  // Opens the pack and reads its directory. A damaged header or directory leaves an
  // empty pack; only a file that cannot be opened raises (vcl::EInOutError).
  explicit TFileFolder(const std::string& FileName);
  ~TFileFolder();
  TFileFolder(const TFileFolder&) = delete;
  TFileFolder& operator=(const TFileFolder&) = delete;

  // First entry whose name equals Name byte for byte; -1 when none.
  int32_t IndexOfFile(const std::string& Name) const;
  // Loads the entry's bytes into its stream (position 0); raises on an absent name or a cut entry,
  // with OpenError and the pack's file name when the pack did not open cleanly.
  void LoadFile(const std::string& Name);
  // The readers' access pattern: look up, load unless State is 2, rewind; returns the stream.
  vcl::TMemoryStream& Load(const std::string& Name);

  std::string FileName;
  int32_t DataStart = 0;
  uint16_t Label = 0, Version = 0, Count = 0, CountCheck = 0;
  std::vector<TDirEntry> Dir;
  std::vector<TMemFile> Files;
  // The header or directory error the constructor caught; empty when the pack opened cleanly.
  std::string OpenError;
};
