// The last frame a screen shows, kept to tell which rows of the next frame changed.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ddraw/DDraw.h"

namespace ddraw {

class TShownFrame {
public:
  struct TRows {
    int32_t First = 0, Count = 0;  // Count 0: the frame is the one shown
  };
  // Takes in the frame and gives the band of rows that differ from the frame last taken:
  // every row after Invalidate or when the size or depth changed.
  // Only the Areas are compared when given: the frame is known to keep every pixel outside them.
  TRows Update(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Pitch, uint32_t BitsPerPixel,
               const std::vector<RECT>* Areas = nullptr);
  // The screen lost what it showed (expose, resize, mode change, a new texture).
  void Invalidate() { Valid = false; }

private:
  std::vector<uint8_t> Rows;
  int32_t W = 0, H = 0;
  uint32_t Bpp = 0;
  bool Valid = false;
};

} // namespace ddraw
