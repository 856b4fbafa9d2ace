// Row-by-row comparison of a frame with the one shown before it.
#include "platform/ddraw/ShownFrame.h"

#include <algorithm>
#include <cstring>

namespace ddraw {

TShownFrame::TRows TShownFrame::Update(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Pitch,
                                       uint32_t BitsPerPixel, int32_t From, int32_t To) {
  if (!Pixels || Width <= 0 || Height <= 0) return {};
  const size_t Row = size_t(Width) * (BitsPerPixel / 8);
  if (!Valid || Width != W || Height != H || BitsPerPixel != Bpp) {
    W = Width;
    H = Height;
    Bpp = BitsPerPixel;
    Rows.resize(Row * Height);
    for (int32_t y = 0; y < Height; ++y) std::memcpy(&Rows[Row * y], Pixels + size_t(y) * Pitch, Row);
    Valid = true;
    return {0, Height};
  }
  int32_t First = -1, Last = -1;
  for (int32_t y = std::max(From, 0), End = std::min(To, Height); y < End; ++y) {
    const uint8_t* Src = Pixels + size_t(y) * Pitch;
    uint8_t* Kept = &Rows[Row * y];
    if (std::memcmp(Kept, Src, Row) == 0) continue;
    std::memcpy(Kept, Src, Row);
    if (First < 0) First = y;
    Last = y;
  }
  if (First < 0) return {};
  return {First, Last - First + 1};
}

} // namespace ddraw
