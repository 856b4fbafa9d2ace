// Size limits of the image readers, against corrupt headers and decompression bombs.
#pragma once
#include <cstdint>
#include <string>

#include "platform/vcl/Exception.h"

namespace image {

// The engine copies rows with 16-bit counters.
constexpr uint32_t MaxImageSide = 65535;
// 64 Mpixel: far beyond any skin image, small enough that a load stays below ~0.5 GB.
constexpr uint64_t MaxImagePixels = uint64_t{64} << 20;

// Raises vcl::Exception naming the format when an image of W x H pixels is refused.
inline void CheckImageSize(const char* Format, uint64_t W, uint64_t H) {
  if (W == 0 || H == 0 || W > MaxImageSide || H > MaxImageSide || W * H > MaxImagePixels)
    throw vcl::Exception(std::string(Format) + " image size " + std::to_string(W) + " x " +
                         std::to_string(H) + " is not supported (at most " +
                         std::to_string(MaxImageSide) + " pixels a side and " +
                         std::to_string(MaxImagePixels) + " pixels in all)");
}

} // namespace image
