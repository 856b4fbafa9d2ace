// JPEG graphic: decodes a stream at full scale into rows of blue, green, red bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/vcl/MemoryStream.h"

namespace image {

class TJpegImage {
public:
  // Reads from the stream's position to its end (the position ends there); raises
  // vcl::Exception on bad, damaged or truncated data and for pictures wider or higher than
  // 65535 pixels or above 64 Mpixel. Greyscale and CMYK pictures are converted to B, G, R.
  // A failed load leaves the previous picture in place.
  void LoadFromStream(vcl::TMemoryStream& Stream);
  void LoadFromMemory(const uint8_t* Data, size_t Size);
  int32_t Width() const { return W; }
  int32_t Height() const { return H; }
  // Row y: 3 bytes per pixel, blue, green, red.
  const uint8_t* Scanline(int32_t Y) const { return Pixels.data() + static_cast<size_t>(Y) * W * 3; }

private:
  int32_t W = 0, H = 0;
  std::vector<uint8_t> Pixels;
};

} // namespace image
