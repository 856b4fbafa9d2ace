// PNG reader: loads a file into rows of blue, green, red bytes and rows of alpha bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/Exception.h"

namespace image {

// Raised by LoadFromFile when the file does not exist (other failures raise vcl::Exception).
class EPngFileNotFound : public vcl::Exception {
public:
  using vcl::Exception::Exception;
};

class TPngImage {
public:
  // Palette, greyscale and 16-bit images are expanded to 8-bit B, G, R rows (16-bit samples
  // keep their high byte; greyscale below 8 bits is scaled to 0..255). Alpha rows exist for
  // colour types 4 and 6 only: a tRNS chunk is ignored and such an image loads opaque, as
  // with the original reader, so that HasAlpha() always agrees with ColorType().
  // Images wider or higher than 65535 pixels, or above 64 Mpixel, are refused. A failed load
  // raises and leaves the previous image in place.
  void LoadFromFile(const std::string& Path);
  // Raises vcl::Exception for anything that is not a complete, valid PNG.
  void LoadFromMemory(const uint8_t* Data, size_t Size);
  int32_t Width() const { return W; }
  int32_t Height() const { return H; }
  // The colour type byte of the header (0, 2, 3, 4 or 6).
  uint8_t ColorType() const { return Type; }
  bool HasAlpha() const { return !Alpha.empty(); }
  // Row y: 3 bytes per pixel, blue, green, red.
  const uint8_t* Scanline(int32_t Y) const { return Pixels.data() + static_cast<size_t>(Y) * W * 3; }
  // Row y: 1 byte per pixel; only when HasAlpha().
  const uint8_t* AlphaScanline(int32_t Y) const { return Alpha.data() + static_cast<size_t>(Y) * W; }

private:
  int32_t W = 0, H = 0;
  uint8_t Type = 0;
  std::vector<uint8_t> Pixels;
  std::vector<uint8_t> Alpha;
};

} // namespace image
