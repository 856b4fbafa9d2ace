// Conversion of decoded images (rows of blue, green, red bytes) into a surface's pixel format.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/ddraw/DDraw.h"

// The 16-bit rules differ: PNG pixels apply the masks and raise zero channels to 1, JPEG ones do neither.
enum class TImageKind { Png, Jpeg };

// The surface value of one pixel in format F; 0 for depths other than 16, 24 and 32.
uint32_t ConvertPixel(const ddraw::DDPIXELFORMAT& F, TImageKind Kind, uint32_t B, uint32_t G, uint32_t R);
// Writes W x H pixels, row y from RowAt(y), into the surface; false when it cannot be locked.
// Only the part that fits the surface is written; other depths are left unwritten.
bool WriteImageRows(ddraw::IDirectDrawSurface7& Surface, TImageKind Kind, int32_t W, int32_t H,
                    const std::function<const uint8_t*(int32_t)>& RowAt);
