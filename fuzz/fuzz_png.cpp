// Fuzzes the PNG reader from memory: as given, and with every chunk CRC made right, so that
// mutations get past the checksums into the decoder and the pixel conversion.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/image/PngImage.h"
#include "platform/vcl/Exception.h"

namespace {

void Check(bool Ok, const char* What) {
  if (!Ok) {
    std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
  }
}

uint32_t Get32(const std::string& S, size_t At) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(S[At + i]);
  return v;
}

std::string FixCrcs(std::string Png) {
  size_t at = 8;
  while (at + 12 <= Png.size()) {
    uint32_t len = Get32(Png, at);
    if (len > Png.size() - at - 12) break;
    uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(Png.data() + at + 4), len + 4));
    for (int i = 0; i < 4; ++i) Png[at + 8 + len + i] = static_cast<char>(crc >> (8 * (3 - i)));
    at += 12 + size_t{len};
  }
  return Png;
}

void LoadAndTouch(const uint8_t* Data, size_t Size) {
  image::TPngImage png;
  try {
    png.LoadFromMemory(Data, Size);
  } catch (const vcl::Exception&) {
    Check(png.Width() == 0 && png.Height() == 0, "a failed load changed the image");
    return;
  }
  Check(png.Width() >= 1 && png.Width() <= 65535 && png.Height() >= 1 && png.Height() <= 65535, "size");
  const uint8_t type = png.ColorType();
  Check(type == 0 || type == 2 || type == 3 || type == 4 || type == 6, "colour type");
  Check(png.HasAlpha() == (type == 4 || type == 6), "alpha rows for exactly types 4 and 6");
  // Read every byte of every row, so that the sanitizer sees any short buffer.
  unsigned sum = 0;
  for (int32_t y = 0; y < png.Height(); ++y) {
    const uint8_t* row = png.Scanline(y);
    for (int32_t i = 0; i < png.Width() * 3; ++i) sum += row[i];
    if (png.HasAlpha()) {
      const uint8_t* a = png.AlphaScanline(y);
      for (int32_t x = 0; x < png.Width(); ++x) sum += a[x];
    }
  }
  volatile unsigned sink = sum;
  (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  LoadAndTouch(Data, Size);
  if (Size >= 8) {
    std::string fixed = FixCrcs(std::string(reinterpret_cast<const char*>(Data), Size));
    LoadAndTouch(reinterpret_cast<const uint8_t*>(fixed.data()), fixed.size());
  }
  return 0;
}
