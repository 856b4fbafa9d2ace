// Memory stream of the class library.
#include "platform/vcl/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"

namespace vcl {

void TMemoryStream::SetSize(int64_t NewSize) {
  // A negative NewSize counts as 0, since the cast to size_t would otherwise turn it into a huge
  // request.
  Data.resize(static_cast<size_t>(std::max<int64_t>(0, NewSize)));
  Pos = std::min(Pos, Size());
}

void TMemoryStream::Clear() {
  Data.clear();
  // clear() alone keeps the capacity; this asks the vector to give the memory back as well.
  Data.shrink_to_fit();
  Pos = 0;
}

void TMemoryStream::SetPosition(int64_t P) { Pos = std::clamp<int64_t>(P, 0, Size()); }

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  // Data is public and can be shortened behind Pos; the difference is then negative and the clamp
  // gives 0. With 10 bytes, position 8 and Count 5, n is 2.
  int64_t n = std::clamp<int64_t>(Size() - Pos, 0, std::max<int64_t>(0, Count));
  if (n > 0) std::memcpy(Buffer, Data.data() + Pos, static_cast<size_t>(n));
  Pos += n;
  return n;
}

void TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return;
  // The buffer only grows here, so a write in the middle keeps the bytes after it.
  if (Pos + Count > Size()) Data.resize(static_cast<size_t>(Pos + Count));
  std::memcpy(Data.data() + Pos, Buffer, static_cast<size_t>(Count));
  Pos += Count;
}

void TMemoryStream::Assign(const std::string& Bytes) {
  Data.assign(Bytes.begin(), Bytes.end());
  Pos = 0;
}

void TMemoryStream::LoadFromFile(const std::string& Path) {
  std::string bytes;
  if (!ReadWholeFile(Path, bytes)) throw EInOutError("Cannot open file \"" + Path + "\"");
  Assign(bytes);
}

void TMemoryStream::SaveToFile(const std::string& Path) const { WriteFileAtomic(Path, AsString()); }

} // namespace vcl
