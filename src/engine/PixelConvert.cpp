// Pixel conversion of decoded images into the 16-, 24- and 32-bit surface formats.
#include "engine/PixelConvert.h"

#include <algorithm>

// Packs blue, green and red bytes into a surface's own pixel values. The depth picks the rule, and
// at 16 bits the image kind does too. The row writer locks the surface, fetches each row that fits
// through the callback, converts it pixel by pixel and unlocks.
uint32_t ConvertPixel(const ddraw::DDPIXELFORMAT& F, TImageKind Kind, uint32_t B, uint32_t G, uint32_t R) {
  switch (F.dwRGBBitCount) {
    case 24:
    case 32:
      // The multiplier repeats the byte in three byte positions, so a mask finds it in whichever
      // one its channel uses.
      return ((R * 0x10101) & F.dwRBitMask) + ((G * 0x10101) & F.dwGBitMask) + ((B * 0x10101) & F.dwBBitMask);
    case 16:
      if (Kind == TImageKind::Jpeg) return (B >> 3) + ((G >> 3) << 6) + ((R >> 3) << 11);
      // With 5-6-5 masks, black gives 0x800 + 0x40 + 1 = 0x841, not 0.
      return ((std::max(R >> 3, 1u) * 0x842) & F.dwRBitMask) + ((std::max(G >> 3, 1u) * 0x841) & F.dwGBitMask) +
             ((std::max(B >> 3, 1u) * 0x841) & F.dwBBitMask);
    default:
      return 0;
  }
}

bool WriteImageRows(ddraw::IDirectDrawSurface7& Surface, TImageKind Kind, int32_t W, int32_t H,
                    const std::function<const uint8_t*(int32_t)>& RowAt) {
  ddraw::DDPIXELFORMAT F;
  Surface.GetPixelFormat(&F);
  ddraw::DDSURFACEDESC2 Desc;
  if (ddraw::Failed(Surface.Lock(nullptr, &Desc, ddraw::DDLOCK_WAIT, nullptr))) return false;
  const uint32_t Bpp = F.dwRGBBitCount;
  if (Bpp == 16 || Bpp == 24 || Bpp == 32) {
    const int32_t Rows = std::min<int32_t>(H, int32_t(Desc.dwHeight));
    const int32_t Cols = std::min<int32_t>(W, int32_t(Desc.dwWidth));
    const int32_t Bytes = Bpp / 8;
    for (int32_t y = 0; y < Rows; ++y) {
      const uint8_t* S = RowAt(y);
      uint8_t* D = static_cast<uint8_t*>(Desc.lpSurface) + int64_t(y) * Desc.lPitch;
      for (int32_t x = 0; x < Cols; ++x, S += 3, D += Bytes) {
        const uint32_t V = ConvertPixel(F, Kind, S[0], S[1], S[2]);
        // Low byte first; at 24 bits only three bytes are written, leaving the next pixel
        // untouched.
        for (int32_t i = 0; i < Bytes; ++i) D[i] = uint8_t(V >> (8 * i));
      }
    }
  }
  Surface.Unlock(nullptr);
  return true;
}
