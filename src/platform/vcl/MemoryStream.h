// A growable byte buffer with a size and a read/write position.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

class TMemoryStream {
public:
  int64_t Size() const { return static_cast<int64_t>(Data.size()); }
  // Grows with zero bytes or truncates; the position is kept but never beyond the end.
  void SetSize(int64_t NewSize);
  void Clear();
  int64_t Position() const { return Pos; }
  void SetPosition(int64_t P);
  // Copies up to Count bytes from the position on; returns how many were copied.
  int64_t Read(void* Buffer, int64_t Count);
  // Writes at the position, growing the stream as needed.
  void Write(const void* Buffer, int64_t Count);
  uint8_t* Memory() { return Data.data(); }
  const uint8_t* Memory() const { return Data.data(); }
  std::string AsString() const { return std::string(Data.begin(), Data.end()); }
  void Assign(const std::string& Bytes);
  // Raise EInOutError when the file cannot be read or written.
  void LoadFromFile(const std::string& Path);
  void SaveToFile(const std::string& Path) const;

  std::vector<uint8_t> Data;

private:
  int64_t Pos = 0;
};

} // namespace vcl
