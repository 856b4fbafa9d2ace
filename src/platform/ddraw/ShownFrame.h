// The last frame a screen shows, kept to tell which rows of the next frame changed.
#pragma once
#include <cstdint>
#include <vector>

namespace ddraw {

class TShownFrame {
public:
  struct TRows {
    int32_t First = 0, Count = 0;  // Count 0: the frame is the one shown
  };
  // Takes in the frame and gives the band of rows that differ from the frame last taken:
  // every row after Invalidate or when the size or depth changed.
  // Rows outside From..To (exclusive) are taken as unchanged when the frame is known to keep them.
  TRows Update(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Pitch, uint32_t BitsPerPixel,
               int32_t From = 0, int32_t To = INT32_MAX);
  // The screen lost what it showed (expose, resize, mode change, a new texture).
  void Invalidate() { Valid = false; }

private:
  std::vector<uint8_t> Rows;
  int32_t W = 0, H = 0;
  uint32_t Bpp = 0;
  bool Valid = false;
};

} // namespace ddraw
