// Fuzzes the window shape: the span reader on any bytes, then the game switched to the square skin
// with that shape, in window mode, its frame drawn.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/WindowShape.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TWindowShape Shape;
  const bool Ok = ReadWindowShape(Data, Size, Shape);
  fuzz::Check(Ok || Shape.Spans.empty(), "spans from a wrong signature");
  fuzz::Check(Shape.Spans.size() <= Size / 6, "more spans than the bytes hold");
  for (const TWindowSpan& S : Shape.Spans)
    fuzz::Check(S.X2 <= Shape.Width && S.Y < Shape.Height, "a span outside the shape's size");

  static const fuzz::Entries Skin = fuzz::SquareSkinEntries();
  fuzz::Entries E = Skin;
  for (auto& [Name, Bytes] : E)
    if (Name == "Shape.dat") Bytes.assign(reinterpret_cast<const char*>(Data), Size);
  fuzz::TryBoard(E);
  return 0;
}
