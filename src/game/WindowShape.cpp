// The shaped window of window mode: the "LBSF1" span entry of the board pack.
#include "game/WindowShape.h"

#include <algorithm>
#include <cstring>

#include "game/MainForm.h"
#include "game/Startup.h"
#include "support/FileFolder.h"

bool ReadWindowShape(const uint8_t* Data, size_t Size, TWindowShape& Shape) {
  Shape = {};
  if (Size < 5 || std::memcmp(Data, "LBSF1", 5) != 0) return false;
  auto U16 = [&](size_t At) { return static_cast<int32_t>(Data[At] | (Data[At + 1] << 8)); };
  for (size_t At = 5; At + 6 <= Size; At += 6) {
    TWindowSpan S{U16(At), U16(At + 2), U16(At + 4)};
    Shape.Width = std::max(Shape.Width, S.X2);
    Shape.Height = std::max(Shape.Height, S.Y + 1);
    Shape.Spans.push_back(S);
  }
  return true;
}

void ApplyWindowShape(TFileFolder& Pack, const std::string& EntryName) {
  PackStream.Clear();
  vcl::TMemoryStream& Entry = Pack.Load(EntryName);
  PackStream.Assign(Entry.AsString());
  TWindowShape Shape;
  bool Ok = ReadWindowShape(PackStream.Memory(), static_cast<size_t>(PackStream.Size()), Shape);
  PackStream.Clear();
  // No complete span leaves no region to set: the window keeps its shape and size. So does a size that
  // would make the frame's surfaces take gigabytes.
  if (!Ok || Shape.Spans.empty() || Shape.Width > MaxWindowShapeSize || Shape.Height > MaxWindowShapeSize) return;
  Form1->SetShape(Shape);
}
