// Fuzzes the JPEG graphic: any bytes decoded from memory and from a stream position.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/image/JpegImage.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/MemoryStream.h"

namespace {

void Check(bool Ok, const char* What) {
  if (!Ok) {
    std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
  }
}

void Touch(const image::TJpegImage& Jpeg) {
  Check(Jpeg.Width() >= 1 && Jpeg.Width() <= 65535 && Jpeg.Height() >= 1 && Jpeg.Height() <= 65535, "size");
  // Read every byte of every row, so that the sanitizer sees any short buffer.
  unsigned sum = 0;
  for (int32_t y = 0; y < Jpeg.Height(); ++y) {
    const uint8_t* row = Jpeg.Scanline(y);
    for (int32_t i = 0; i < Jpeg.Width() * 3; ++i) sum += row[i];
  }
  volatile unsigned sink = sum;
  (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  bool loaded = false;
  int32_t width = 0, height = 0;
  {
    // Released before the second load: two pictures of the largest size would pass the memory limit.
    image::TJpegImage jpeg;
    try {
      jpeg.LoadFromMemory(Data, Size);
      loaded = true;
      Touch(jpeg);
    } catch (const vcl::Exception&) {
      Check(jpeg.Width() == 0, "a failed load changed the picture");
    }
    width = jpeg.Width();
    height = jpeg.Height();
  }
  // The same bytes behind a prefix, read from the stream's position: the same outcome.
  vcl::TMemoryStream s;
  s.Write("xy", 2);
  s.Write(Data, static_cast<int64_t>(Size));
  s.SetPosition(2);
  image::TJpegImage again;
  try {
    again.LoadFromStream(s);
    Check(loaded && again.Width() == width && again.Height() == height, "stream load differs");
  } catch (const vcl::Exception&) {
    Check(!loaded, "stream load failed where the memory load did not");
  }
  Check(s.Position() == s.Size(), "stream position");
  return 0;
}
