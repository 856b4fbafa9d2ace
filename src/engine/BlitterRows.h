// Row kernels of the blender: untinted blends of one row, and the tint of a source row.
#pragma once
#include <cstdint>

#include "engine/Blitter.h"

namespace blit {

// Copy: A = 255 copies the source (opacity 255, no tint). KeepAtC0: the 16-bit alpha rule
// leaves the pixel at C = 0; otherwise only A = 0 leaves it.
void Row32Scalar(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy);
void Row24Scalar(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy);
void Row16Scalar(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy, bool KeepAtC0);
void Row32Sse2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy);
void Row16Sse2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy, bool KeepAtC0);
void Row32Avx2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy);
void Row16Avx2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy, bool KeepAtC0);
bool HaveAvx2();

// The tint of one blend, fixed for all its rows.
struct TTint {
  uint8_t Amount = 0;
  uint8_t Byte[3] = {};     // 24 and 32 bits: the tint's blue, green and red
  uint16_t Field[3] = {};   // 16 bits: the tint's red, green and blue fields, in place
  // 32 bits with a table: the tinted value of every channel value, byte i of the pixel in place.
  const uint32_t* Lut = nullptr;  // 3 x 256
  // With Lut: the same values moved to signed bytes (x - 128), each channel as sixteen rows of
  // 16 values, every row twice over: the form the AVX2 lookup takes (3 x 16 x 32 bytes, aligned to 32).
  const uint8_t* Rows = nullptr;
};

// Out := the tinted source pixels (the fourth byte of a 32-bit pixel is left undefined).
void TintRowScalar(const TTint& T, int Bytes, const uint8_t* S, uint8_t* Out, int32_t N);
void TintRow16Sse2(const TTint& T, const uint8_t* S, uint8_t* Out, int32_t N);
// A tinted 32-bit row blended in one pass (SSE2 with a table: scalar lookups, interleaved with the blend).
void TintedRow32Sse2(const TTint& T, const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op);
void TintedRow32Avx2(const TTint& T, const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op);
void TintRow16Avx2(const TTint& T, const uint8_t* S, uint8_t* Out, int32_t N);

// The rows of a line of glyphs (see BlendGlyphs) with the glyph rules; T applies when B.Amount is not 0.
void GlyphRows32Sse2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N);
void GlyphRows32Avx2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N);
void GlyphRows16Sse2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N);
void GlyphRows16Avx2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N);

} // namespace blit
