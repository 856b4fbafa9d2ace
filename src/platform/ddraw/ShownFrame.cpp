// Row-by-row comparison of a frame with the one shown before it.
#include "platform/ddraw/ShownFrame.h"

#include <algorithm>
#include <cstring>

namespace ddraw {

// Folds each new frame into a packed copy of the last one and returns a single band of rows
// covering the differences. Without a valid copy of the same size and depth, it takes the whole
// frame and ignores Areas. An empty Areas list compares nothing and gives Count 0, while a null
// one compares everything.
TShownFrame::TRows TShownFrame::Update(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Pitch,
                                       uint32_t BitsPerPixel, const std::vector<RECT>* Areas) {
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
  const size_t Bytes = BitsPerPixel / 8;
  auto Compare = [&](int32_t L, int32_t T, int32_t R, int32_t B) {
    // Clamping keeps areas that overhang the frame from reading outside either buffer.
    L = std::max(L, 0);
    T = std::max(T, 0);
    R = std::min(R, Width);
    B = std::min(B, Height);
    for (int32_t y = T; y < B && L < R; ++y) {
      const uint8_t* Src = Pixels + size_t(y) * Pitch + L * Bytes;
      uint8_t* Kept = &Rows[Row * y + L * Bytes];
      if (std::memcmp(Kept, Src, (R - L) * Bytes) == 0) continue;
      std::memcpy(Kept, Src, (R - L) * Bytes);
      First = First < 0 ? y : std::min(First, y);
      Last = std::max(Last, y);
    }
  };
  if (Areas)
    for (const RECT& A : *Areas) Compare(A.left, A.top, A.right, A.bottom);
  else
    Compare(0, 0, Width, Height);
  if (First < 0) return {};
  // Unchanged rows in between are included: changes in rows 2 and 7 give First 2, Count 6.
  return {First, Last - First + 1};
}

} // namespace ddraw
