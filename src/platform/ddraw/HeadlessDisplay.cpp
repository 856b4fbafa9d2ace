// Headless display back end: frames kept in memory, saved as PNG on request.
#include "platform/ddraw/HeadlessDisplay.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/vcl/Exception.h"

namespace ddraw {

// Stands in for a screen by recording what it is told: mode and exclusive calls set plain fields,
// and Present copies each frame into Frame with its size, depth, position and history. PixelRGB
// decodes that copy at any of the depths, and SavePng reads through PixelRGB, so both see only the
// latest frame. Before the first Present the frame size is zero, so PixelRGB gives 0 and SavePng
// raises.
HRESULT THeadlessDisplay::SetExclusive(HWND Window, bool FullScreen) {
  Exclusive = FullScreen;
  ExclusiveWindow = FullScreen ? Window : nullptr;
  return DD_OK;
}

HRESULT THeadlessDisplay::SetDisplayMode(uint32_t Width, uint32_t Height, uint32_t BitsPerPixel) {
  // A refused depth returns before any field is written, so the earlier mode stays recorded.
  if (!AcceptedDepths.count(BitsPerPixel)) return DDERR_UNSUPPORTEDMODE;
  ModeWidth = Width;
  ModeHeight = Height;
  ModeBpp = BitsPerPixel;
  return DD_OK;
}

void THeadlessDisplay::RestoreDisplayMode() { ModeWidth = ModeHeight = ModeBpp = 0; }

void THeadlessDisplay::Present(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Pitch,
                               uint32_t BitsPerPixel, int32_t DestX, int32_t DestY,
                               const TFrameHistory& History) {
  FrameHistory = History;
  const size_t Row = size_t(Width) * (BitsPerPixel / 8);
  Frame.resize(Row * Height);
  // Pitch may exceed Row, and the padding is dropped: a 10-pixel 24-bit row with pitch 32 copies
  // 30 bytes, and row 1 starts at byte 30 of Frame.
  for (int32_t y = 0; y < Height; ++y) std::memcpy(Frame.data() + y * Row, Pixels + size_t(y) * Pitch, Row);
  FrameWidth = Width;
  FrameHeight = Height;
  FrameBpp = BitsPerPixel;
  FrameX = DestX;
  FrameY = DestY;
  ++PresentCount;
}

bool THeadlessDisplay::ClientRect(HWND, RECT* Rect) {
  if (!HasClientRect) return false;
  *Rect = Client;
  return true;
}

uint32_t THeadlessDisplay::PixelRGB(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= FrameWidth || Y >= FrameHeight) return 0;
  const uint8_t* P = Frame.data() + (size_t(Y) * FrameWidth + X) * (FrameBpp / 8);
  if (FrameBpp == 16) {
    const uint32_t V = P[0] | (P[1] << 8);
    const uint32_t R = V >> 11, G = (V >> 5) & 63, B = V & 31;
    // Repeating the high bits maps the full field to 255 and zero to 0: red 31 gives 248 | 7 =
    // 255, red 16 gives 128 | 4 = 132.
    return ((R << 3 | R >> 2) << 16) | ((G << 2 | G >> 4) << 8) | (B << 3 | B >> 2);
  }
  return (uint32_t(P[2]) << 16) | (uint32_t(P[1]) << 8) | P[0];
}

void THeadlessDisplay::SavePng(const std::string& Path) const {
  if (FrameWidth <= 0 || FrameHeight <= 0) throw vcl::Exception("No frame has been presented");
  std::unique_ptr<FILE, int (*)(FILE*)> F(std::fopen(Path.c_str(), "wb"), &std::fclose);
  if (!F) throw vcl::Exception("Unable to write to " + Path);
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
  if (!Info) {
    // Png may be null here, which libpng accepts; F closes itself when the exception unwinds.
    png_destroy_write_struct(&Png, nullptr);
    throw vcl::Exception("Unable to write to " + Path);
  }
  // Rows are prepared before the jump point, so no C++ object lives across a longjmp.
  std::vector<uint8_t> Rgb(size_t(FrameWidth) * FrameHeight * 3);
  for (int32_t y = 0; y < FrameHeight; ++y)
    for (int32_t x = 0; x < FrameWidth; ++x) {
      const uint32_t C = PixelRGB(x, y);
      uint8_t* D = &Rgb[(size_t(y) * FrameWidth + x) * 3];
      D[0] = uint8_t(C >> 16);
      D[1] = uint8_t(C >> 8);
      D[2] = uint8_t(C);
    }
  std::vector<png_bytep> Rows(FrameHeight);
  for (int32_t y = 0; y < FrameHeight; ++y) Rows[y] = &Rgb[size_t(y) * FrameWidth * 3];
  // Volatile because it changes after setjmp; a plain local would have an indeterminate value
  // after libpng's longjmp.
  volatile bool Ok = false;
  if (setjmp(png_jmpbuf(Png)) == 0) {
    png_init_io(Png, F.get());
    png_set_IHDR(Png, Info, FrameWidth, FrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    png_write_image(Png, Rows.data());
    png_write_end(Png, nullptr);
    Ok = true;
  }
  png_destroy_write_struct(&Png, &Info);
  // Flushing here turns a late write error, such as a full disk, into an exception; the fclose in
  // the deleter has its result ignored.
  if (!Ok || std::fflush(F.get()) != 0) throw vcl::Exception("Unable to write to " + Path);
}

} // namespace ddraw
