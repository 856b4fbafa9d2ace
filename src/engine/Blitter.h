// The alpha blender behind DrawAlpha and DrawText: the plain rule and its fast paths.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/Effects.h"

namespace blit {

// One blend of a Width x Height block; the pointers address the block's top-left pixel.
struct TBlend {
  const uint8_t* Src = nullptr;
  int32_t SrcPitch = 0;
  const uint8_t* Alpha = nullptr;
  int32_t AlphaPitch = 0;
  uint8_t* Dst = nullptr;
  int32_t DstPitch = 0;
  int32_t Width = 0, Height = 0;
  uint32_t Bpp = 32;
  uint32_t MaskR = 0xFF0000, MaskG = 0xFF00, MaskB = 0xFF;
  uint8_t Opacity = 255;
  TColor Tint = 0;  // 0x00BBGGRR
  uint8_t Amount = 0;
  const uint8_t* Table = nullptr;  // 256 bytes, 32 bits only, never with Text
  bool Text = false;  // glyph rules: no table; at 16 bits tint at 255 too, written at C = 0
};

enum class TKernel { Reference, Scalar, SSE2, AVX2 };

// One glyph's columns on a text line: strip column, destination column, width.
struct TGlyph {
  int32_t Src = 0, Dst = 0, W = 0;
};

// The rule as written, pixel by pixel.
void BlendReference(const TBlend& B);
// The fastest kernel that serves the blend on this machine.
void Blend(const TBlend& B);
// Runs one kernel; false (nothing drawn) when the machine lacks it or it does not serve the format.
bool BlendWith(TKernel K, const TBlend& B);
// Blends the rows of a line of glyphs in order: B's Src, Alpha and Dst address column 0 of the
// first row, Height rows; Width is unused. Glyphs may overlap (a later one drawn over).
void BlendGlyphs(const TBlend& B, const TGlyph* G, size_t N);
bool BlendGlyphsWith(TKernel K, const TBlend& B, const TGlyph* G, size_t N);
// The kernel Blend picks for 32- and 16-bit (5-6-5) blends.
TKernel BestKernel();
const char* KernelName(TKernel K);

} // namespace blit
