// The blend rule at 16, 24 and 32 bits per pixel, the tint of a blend and the choice of kernel.
#include "engine/Blitter.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/BlitterRows.h"

namespace blit {

namespace {

// The row kernels have the 5-6-5 field positions built in. Any other 16-bit layout, such as 5-5-5
// with a red mask of 0x7C00, makes BlendWith return false and is drawn by Reference16, which works
// from the masks.
bool Is565(const TBlend& B) { return B.MaskR == 0xF800 && B.MaskG == 0x07E0 && B.MaskB == 0x001F; }

uint8_t TintOf(TColor T, int Byte) {
  // Byte 0 is blue (third byte of the colour), byte 2 red (low byte).
  return static_cast<uint8_t>(T >> (8 * (2 - Byte)));
}

// A 16-bit sprite with Amount 255 keeps its source colours, yet it is not a plain copy: Copy asks
// for Amount 0, so its opaque pixels still go through the blend with C = (255 * 255) >> 8 = 254.
bool TintOn16(const TBlend& B) { return B.Text ? B.Amount != 0 : (B.Amount != 0 && B.Amount != 255); }

void Reference3or4(const TBlend& B) {
  const int Bytes = B.Bpp / 8;
  // Only this case reproduces the source exactly. Through the blend, an opaque source value of 200
  // over 0 would come out as (254 * 200) >> 8 = 198.
  const bool Copy = B.Opacity == 255 && B.Amount == 0;
  const uint8_t* Table = (B.Bpp == 32 && !B.Text) ? B.Table : nullptr;
  for (int32_t r = 0; r < B.Height; ++r) {
    const uint8_t* S = B.Src + intptr_t(r) * B.SrcPitch;
    const uint8_t* A = B.Alpha + intptr_t(r) * B.AlphaPitch;
    uint8_t* D = B.Dst + intptr_t(r) * B.DstPitch;
    for (int32_t c = 0; c < B.Width; ++c) {
      const int a = A[c];
      if (a == 0) continue;
      const uint8_t* s = S + c * Bytes;
      uint8_t* d = D + c * Bytes;
      if (a == 255 && Copy) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
        continue;
      }
      // C can be 0 although a is not, for example a = 1 at opacity 128. The pixel is still written
      // here, and since the weights add up to 255 but the sum is divided by 256, a destination
      // value of 200 becomes 199. The kernels have to give the same results.
      const int C = (a * B.Opacity) >> 8;
      for (int i = 0; i < 3; ++i) {
        int Sv = s[i];
        const int T = TintOf(B.Tint, i);
        if (B.Amount != 0) {
          if (Table) {
            // With a table a larger Amount means more tint: an entry of 255 at Amount 255 gives k
            // = 1, almost pure tint, and an entry of 0 gives k = 255, almost pure source.
            const int k = 255 - ((Table[Sv] * B.Amount) >> 8);
            Sv = T + (((Sv - T) * k) >> 8);
          } else {
            // Without a table Amount is the share of the source that stays, so the tint gets
            // stronger as Amount falls towards 1, while 0 means no tint at all. Source 200, tint
            // 100 and Amount 128 give 100 + ((100 * 128) >> 8) = 150.
            Sv = T + (((Sv - T) * B.Amount) >> 8);
          }
        }
        d[i] = static_cast<uint8_t>((C * Sv + (255 - C) * d[i]) >> 8);
      }
    }
  }
}

void Reference16(const TBlend& B) {
  const int32_t M[3] = {int32_t(B.MaskR), int32_t(B.MaskG), int32_t(B.MaskB)};
  const int32_t Red = B.Tint & 0xFF, Green = (B.Tint >> 8) & 0xFF, Blue = (B.Tint >> 16) & 0xFF;
  int32_t T[3] = {(Red >> 3) << 11, (Green >> 2) << 5, Blue >> 3};
  if (!B.Text)
    for (int i = 0; i < 3; ++i) T[i] &= M[i];
  const bool Tint = TintOn16(B);
  const bool Copy = B.Opacity == 255 && B.Amount == 0;
  for (int32_t r = 0; r < B.Height; ++r) {
    const uint8_t* S = B.Src + intptr_t(r) * B.SrcPitch;
    const uint8_t* A = B.Alpha + intptr_t(r) * B.AlphaPitch;
    uint8_t* D = B.Dst + intptr_t(r) * B.DstPitch;
    for (int32_t c = 0; c < B.Width; ++c) {
      const int a = A[c];
      if (a == 0) continue;
      uint16_t s, d;
      std::memcpy(&s, S + 2 * c, 2);
      std::memcpy(&d, D + 2 * c, 2);
      if (a == 255 && Copy) {
        std::memcpy(D + 2 * c, &s, 2);
        continue;
      }
      const int32_t C = (a * B.Opacity) >> 8;
      int32_t Sv = s;
      if (Tint) {
        Sv = 0;
        // The fields are tinted in place, without shifting them down; the final mask cuts off the
        // fraction bits that fall below each field.
        for (int i = 0; i < 3; ++i) Sv |= (T[i] + ((((s & M[i]) - T[i]) * B.Amount) >> 8)) & M[i];
      }
      // Sprites leave the pixel alone here, but glyphs write it, which lowers a full 5-bit field
      // from 31 to (255 * 31) >> 8 = 30.
      if (C == 0 && !B.Text) continue;
      int32_t Dv = 0;
      for (int i = 0; i < 3; ++i) Dv += ((((255 - C) * (d & M[i]) + C * (Sv & M[i])) >> 8) & M[i]);
      const uint16_t Out = static_cast<uint16_t>(Dv);
      std::memcpy(D + 2 * c, &Out, 2);
    }
  }
}

// The tint of B; Lut and Rows receive the table's per-channel results when B has a table.
TTint MakeTint(const TBlend& B, uint32_t (&Lut)[3][256], uint8_t (&Rows)[3][16][32]) {
  TTint T;
  T.Amount = B.Amount;
  for (int i = 0; i < 3; ++i) T.Byte[i] = TintOf(B.Tint, i);
  const int32_t Red = B.Tint & 0xFF, Green = (B.Tint >> 8) & 0xFF, Blue = (B.Tint >> 16) & 0xFF;
  // On 5-6-5 the masked and the unmasked tint fields are the same.
  T.Field[0] = uint16_t((Red >> 3) << 11), T.Field[1] = uint16_t((Green >> 2) << 5), T.Field[2] = uint16_t(Blue >> 3);
  // Only this case fills Lut and Rows; otherwise they stay uninitialised and the pointers in T
  // stay null. T points into the caller's arrays, so they must outlive it.
  if (B.Bpp == 32 && B.Table && !B.Text) {
    uint8_t K[256], V[256];
    for (int S = 0; S < 256; ++S) K[S] = uint8_t(255 - ((B.Table[S] * B.Amount) >> 8));
    // Simple loops, which the compiler vectorises: small tinted sprites pay this once per draw.
    for (int i = 0; i < 3; ++i) {
      for (int S = 0; S < 256; ++S) V[S] = uint8_t(T.Byte[i] + (((S - T.Byte[i]) * K[S]) >> 8));
      // Each value is already shifted to its channel's place, so that a pixel is the OR of three
      // lookups.
      for (int S = 0; S < 256; ++S) Lut[i][S] = uint32_t(V[S]) << (8 * i);
      for (int h = 0; h < 16; ++h) {
        // The high four bits of the source value choose the row and the low four the column, so
        // 0x5A is found in row 5, column 10. The XOR subtracts 128 in signed terms: 200 is stored
        // as 72.
        for (int l = 0; l < 16; ++l) Rows[i][h][l] = V[16 * h + l] ^ 0x80;
        // The AVX2 byte shuffle looks up within each 128-bit half separately, so both halves need
        // the same 16 values.
        std::memcpy(&Rows[i][h][16], &Rows[i][h][0], 16);
      }
    }
    T.Lut = &Lut[0][0];
    T.Rows = &Rows[0][0][0];
  }
  return T;
}

using TRow = void (*)(const uint8_t*, const uint8_t*, uint8_t*, int32_t, uint8_t, bool);
using TRow16 = void (*)(const uint8_t*, const uint8_t*, uint8_t*, int32_t, uint8_t, bool, bool);
using TTintRow = void (*)(const TTint&, const uint8_t*, uint8_t*, int32_t);
using TTintedRow = void (*)(const TTint&, const uint8_t*, const uint8_t*, uint8_t*, int32_t, uint8_t);

// The row kernels of one kind.
struct TRows {
  TRow Row;
  TRow16 Row16;
  TTintRow Tint32, Tint16;  // null: the scalar tint
  TTintedRow Tinted32 = nullptr;  // tints and blends a 32-bit row in one pass
};

// Tints each row into a scratch row (when a tint applies), then blends it untinted; a kernel
// that tints in registers takes tinted 32-bit rows whole.
void RunRows(const TBlend& B, const TRows& K) {
  const bool Tint = B.Bpp == 16 ? TintOn16(B) : B.Amount != 0;
  const bool Copy = B.Opacity == 255 && B.Amount == 0;
  const bool KeepAtC0 = !B.Text;
  const int Bytes = B.Bpp / 8;
  uint32_t Lut[3][256];
  alignas(32) uint8_t Rows[3][16][32];
  TTint T;
  if (Tint) T = MakeTint(B, Lut, Rows);
  const TTintRow TintRow = B.Bpp == 16 ? K.Tint16 : B.Bpp == 32 ? K.Tint32 : nullptr;
  // Bounds the scratch row on the stack whatever the width: 2500 pixels go in pieces of 1024, 1024
  // and 452. Pixels do not depend on each other, so the cuts do not show.
  constexpr int32_t Chunk = 1024;
  alignas(32) uint8_t Scratch[Chunk * 4];
  for (int32_t r = 0; r < B.Height; ++r) {
    const uint8_t* S = B.Src + intptr_t(r) * B.SrcPitch;
    const uint8_t* A = B.Alpha + intptr_t(r) * B.AlphaPitch;
    uint8_t* D = B.Dst + intptr_t(r) * B.DstPitch;
    // Such a kernel needs no scratch row and therefore gets the full width in one call.
    if (Tint && B.Bpp == 32 && K.Tinted32) {
      K.Tinted32(T, S, A, D, B.Width, B.Opacity);
      continue;
    }
    for (int32_t c = 0; c < B.Width; c += Chunk) {
      const int32_t N = B.Width - c < Chunk ? B.Width - c : Chunk;
      const uint8_t* Sc = S + c * Bytes;
      if (Tint) {
        if (TintRow)
          TintRow(T, Sc, Scratch, N);
        else
          TintRowScalar(T, Bytes, Sc, Scratch, N);
        // The fourth byte of a tinted 32-bit pixel may be garbage here, so a 32-bit Row kernel
        // must not carry it into the destination; RowScalar writes three bytes only.
        Sc = Scratch;
      }
      if (B.Bpp == 16)
        K.Row16(Sc, A + c, D + c * Bytes, N, B.Opacity, Copy, KeepAtC0);
      else
        K.Row(Sc, A + c, D + c * Bytes, N, B.Opacity, Copy);
    }
  }
}

} // namespace

namespace {

// One row of B, G, R pixels Bytes apart; the fourth byte of 32-bit pixels is kept.
template <int Bytes>
void RowScalar(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy) {
  for (int32_t c = 0; c < N; ++c, S += Bytes, D += Bytes) {
    const int a = A[c];
    if (a == 0) continue;
    if (a == 255 && Copy) {
      D[0] = S[0], D[1] = S[1], D[2] = S[2];
      continue;
    }
    const int C = (a * Op) >> 8;
    for (int i = 0; i < 3; ++i) D[i] = static_cast<uint8_t>((C * S[i] + (255 - C) * D[i]) >> 8);
  }
}

} // namespace

void Row32Scalar(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy) {
  RowScalar<4>(S, A, D, N, Op, Copy);
}

void Row24Scalar(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy) {
  RowScalar<3>(S, A, D, N, Op, Copy);
}

void Row16Scalar(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy, bool KeepAtC0) {
  for (int32_t c = 0; c < N; ++c) {
    const int a = A[c];
    if (a == 0) continue;
    uint16_t s, d;
    std::memcpy(&s, S + 2 * c, 2);
    if (a == 255 && Copy) {
      std::memcpy(D + 2 * c, &s, 2);
      continue;
    }
    const int C = (a * Op) >> 8;
    // This test comes after the copy case and before the destination is read. Glyphs pass KeepAtC0
    // as false and go on to the blend.
    if (C == 0 && KeepAtC0) continue;
    std::memcpy(&d, D + 2 * c, 2);
    // 5-6-5 fields blended as small numbers: the sum stays below 2^14, so the field's
    // result is exactly the high byte of the sum.
    const int iC = 255 - C;
    const int r = ((s >> 11) * C + (d >> 11) * iC) >> 8;
    const int g = (((s >> 5) & 63) * C + ((d >> 5) & 63) * iC) >> 8;
    const int b = ((s & 31) * C + (d & 31) * iC) >> 8;
    const uint16_t v = static_cast<uint16_t>((r << 11) | (g << 5) | b);
    std::memcpy(D + 2 * c, &v, 2);
  }
}

void TintRowScalar(const TTint& T, int Bytes, const uint8_t* S, uint8_t* Out, int32_t N) {
  if (Bytes == 2) {
    for (int32_t c = 0; c < N; ++c) {
      uint16_t s;
      std::memcpy(&s, S + 2 * c, 2);
      const int32_t f[3] = {s & 0xF800, s & 0x07E0, s & 0x001F};
      static constexpr int32_t M[3] = {0xF800, 0x07E0, 0x001F};
      int32_t v = 0;
      for (int i = 0; i < 3; ++i) v |= (T.Field[i] + (((f[i] - T.Field[i]) * T.Amount) >> 8)) & M[i];
      const uint16_t Out16 = uint16_t(v);
      std::memcpy(Out + 2 * c, &Out16, 2);
    }
    return;
  }
  if (T.Lut) {  // 32 bits only
    for (int32_t c = 0; c < N; ++c, S += 4, Out += 4) {
      // The three tables lie one after another, blue, green, red. Their entries do not overlap,
      // and the top byte of v is 0.
      const uint32_t v = T.Lut[S[0]] | T.Lut[256 + S[1]] | T.Lut[512 + S[2]];
      std::memcpy(Out, &v, 4);
    }
    return;
  }
  for (int32_t c = 0; c < N; ++c, S += Bytes, Out += Bytes)
    for (int i = 0; i < 3; ++i) Out[i] = uint8_t(T.Byte[i] + (((S[i] - T.Byte[i]) * T.Amount) >> 8));
}

void BlendReference(const TBlend& B) {
  if (B.Width <= 0 || B.Height <= 0) return;
  if (B.Bpp == 16)
    Reference16(B);
  else if (B.Bpp == 24 || B.Bpp == 32)
    Reference3or4(B);
}

bool BlendWith(TKernel K, const TBlend& B) {
  if (K == TKernel::Reference) {
    BlendReference(B);
    return true;
  }
  // The format checks come before the size check, so an unsupported format gives false even for an
  // empty block, and an empty block in a supported format counts as drawn.
  if (B.Bpp == 16 && !Is565(B)) return false;
  if (B.Bpp != 16 && B.Bpp != 24 && B.Bpp != 32) return false;
  if (B.Width <= 0 || B.Height <= 0) return true;
  switch (K) {
    case TKernel::Scalar:
      RunRows(B, {B.Bpp == 24 ? Row24Scalar : Row32Scalar, Row16Scalar, nullptr, nullptr});
      return true;
    case TKernel::SSE2:
      if (B.Bpp == 24) return false;
      RunRows(B, {Row32Sse2, Row16Sse2, nullptr, TintRow16Sse2, TintedRow32Sse2});
      return true;
    case TKernel::AVX2:
      // The CPU is asked before any AVX2 kernel runs, since its instructions would fault on a
      // machine without them. Neither vector kernel takes 24 bits, which is why Blend sends that
      // depth straight to the scalar one.
      if (B.Bpp == 24 || !HaveAvx2()) return false;
      RunRows(B, {Row32Avx2, Row16Avx2, nullptr, TintRow16Avx2, TintedRow32Avx2});
      return true;
    default:
      return false;
  }
}

namespace {

// Each glyph a block of its own, in order.
bool GlyphByGlyph(TKernel K, const TBlend& B, const TGlyph* G, size_t N) {
  const int Bytes = B.Bpp / 8;
  for (size_t i = 0; i < N; ++i) {
    TBlend One = B;
    One.Src += intptr_t(G[i].Src) * Bytes;
    // Alpha has one byte per pixel, so its column is not multiplied by Bytes as those of Src and
    // Dst are. At 32 bits, Src 10 moves Alpha by 10 bytes and Src by 40.
    One.Alpha += G[i].Src;
    One.Dst += intptr_t(G[i].Dst) * Bytes;
    One.Width = G[i].W;
    // A refusal depends only on the kernel and the pixel format, which all glyphs share, so it
    // comes at the first glyph with nothing drawn. That lets BlendGlyphs start again with the
    // reference rule without blending a glyph twice.
    if (!BlendWith(K, One)) return false;
  }
  return true;
}

} // namespace

bool BlendGlyphsWith(TKernel K, const TBlend& B, const TGlyph* G, size_t N) {
  using TLine = void (*)(const TTint&, const TBlend&, const TGlyph*, size_t);
  TLine Line = nullptr;
  if (B.Text && (B.Bpp == 32 || (B.Bpp == 16 && Is565(B)))) {
    if (K == TKernel::SSE2) Line = B.Bpp == 32 ? GlyphRows32Sse2 : GlyphRows16Sse2;
    if (K == TKernel::AVX2 && HaveAvx2()) Line = B.Bpp == 32 ? GlyphRows32Avx2 : GlyphRows16Avx2;
  }
  // Reaches the scalar and reference kernels, 24 bits, and blends without the glyph rules, for
  // which there are no line kernels.
  if (!Line) return GlyphByGlyph(K, B, G, N);
  if (B.Height <= 0) return true;
  uint32_t Lut[3][256];
  alignas(32) uint8_t Rows[3][16][32];
  TTint T;
  // Text is set whenever a line kernel was chosen, so MakeTint fills neither Lut nor Rows here;
  // the arrays only satisfy its signature.
  if (B.Amount != 0) T = MakeTint(B, Lut, Rows);
  Line(T, B, G, N);
  return true;
}

void BlendGlyphs(const TBlend& B, const TGlyph* G, size_t N) {
  if (!BlendGlyphsWith(B.Bpp == 24 ? TKernel::Scalar : BestKernel(), B, G, N))
    GlyphByGlyph(TKernel::Reference, B, G, N);
}

TKernel BestKernel() {
  // MORVA_BLITTER=sse2 or scalar holds the blender to a slower kernel, for measuring.
  static const TKernel K = [] {
    // Read once, at the first call; changing the variable later has no effect. A value other than
    // the two names counts as unset, so the variable cannot force AVX2 onto a machine that lacks
    // it.
    const char* Env = std::getenv("MORVA_BLITTER");
    const std::string Want = Env ? Env : "";
#if defined(__x86_64__) || defined(__i386__)
    if (Want == "scalar") return TKernel::Scalar;
    if (Want == "sse2" || !HaveAvx2()) return TKernel::SSE2;
    return TKernel::AVX2;
#else
    return TKernel::Scalar;
#endif
  }();
  return K;
}

void Blend(const TBlend& B) {
  if (B.Bpp == 24) {
    if (!BlendWith(TKernel::Scalar, B)) BlendReference(B);
    return;
  }
  // The reference takes over 16-bit layouts other than 5-6-5. A depth other than 16, 24 or 32 also
  // ends up there and draws nothing.
  if (!BlendWith(BestKernel(), B)) BlendReference(B);
}

const char* KernelName(TKernel K) {
  switch (K) {
    case TKernel::Reference: return "reference";
    case TKernel::Scalar: return "scalar";
    case TKernel::SSE2: return "sse2";
    case TKernel::AVX2: return "avx2";
  }
  return "?";
}

} // namespace blit
