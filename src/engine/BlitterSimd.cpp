// SSE2 and AVX2 row kernels of the blender; AVX2 is used only where the processor has it.
#include <cstring>

#include "engine/BlitterRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace blit {

// Blends one row of already tinted pixels with SSE2 or AVX2, several at a time, giving the same
// bytes as the scalar kernels. Each loop skips groups whose alpha is all zero, blends the others
// without branching per pixel, then uses masks to put back the pixels to be copied or kept. Pixels
// that do not fill a group go to a narrower kernel, ending in the scalar one. On processors other
// than x86 the same names forward to the scalar kernels. The AVX2 functions may run only after
// HaveAvx2 has returned true; it asks the processor once and remembers the answer.
bool HaveAvx2() {
  static const bool Has = __builtin_cpu_supports("avx2");
  return Has;
}

/* The SSE2 blends and the 16-bit ones work in 16-bit lanes: C x S + (255 - C) x D is at most
   255 x 255, so the sum never overflows and a logical shift by 8 is the rule's floor division.
   Pixels that the rule leaves or copies are restored from masks afterwards, or weighed so. */

namespace {

// T + floor((S - T) x a / 256) in 16-bit lanes: one signed high multiply of (S - T) x 128 by 2a.
inline __m128i Tint16Sse2(__m128i s, __m128i Tv, __m128i Av) {
  return _mm_add_epi16(_mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(s, Tv), 7), Av), Tv);
}

/* The SSE2 32-bit blend weighs in 16-bit lanes, where a weight may be 256: a pixel the rule
   leaves gets the weights (0, 256) and a copied pixel (256, 0), so no pixel needs a mask.
   Tinted: the tint T (without a table) is applied in registers first. Returns the pixels done. */
template <bool Copy, bool Op255, bool Tinted = false>
int32_t Row32Sse2T(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, const TTint* T = nullptr) {
  const __m128i Zero = _mm_setzero_si128();
  __m128i Tv = Zero, Av = Zero;
  if (Tinted) {
    Tv = _mm_setr_epi16(T->Byte[0], T->Byte[1], T->Byte[2], 0, T->Byte[0], T->Byte[1], T->Byte[2], 0);
    Av = _mm_set1_epi16(int16_t(2 * T->Amount));
  }
  const __m128i V255 = _mm_set1_epi16(255), One = _mm_set1_epi16(1);
  const __m128i Opv = _mm_set1_epi16(int16_t(Op << 8));
  const __m128i Fourth = _mm_set1_epi32(int32_t(0xFF000000u));
  int32_t c = 0;
  for (; c + 8 <= N; c += 8) {
    uint64_t a8;
    std::memcpy(&a8, A + c, 8);
    if (a8 == 0) continue;  // a run of alpha 0
    const uint8_t* Sp = S + 4 * c;
    uint8_t* Dp = D + 4 * c;
    if (Copy && a8 == ~uint64_t(0)) {  // a run of alpha 255: the colour bytes copied
      for (int i = 0; i < 32; i += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Sp + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dp + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dp + i),
                         _mm_or_si128(_mm_andnot_si128(Fourth, s), _mm_and_si128(Fourth, d)));
      }
      continue;
    }
    const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(a8)), Zero);
    // C = (A x Op) >> 8; at opacity 255 that is A - 1 for every A above 0.
    __m128i C = Op255 ? _mm_subs_epu16(a, One) : _mm_mulhi_epu16(a, Opv);
    const __m128i Z = _mm_cmpeq_epi16(a, Zero);
    __m128i U = _mm_sub_epi16(_mm_sub_epi16(V255, C), Z);
    if (Copy) {
      const __m128i F = _mm_cmpeq_epi16(a, V255);
      C = _mm_sub_epi16(_mm_sub_epi16(C, F), F);
      U = _mm_add_epi16(U, F);
    }
    const __m128i CC[2] = {_mm_unpacklo_epi16(C, C), _mm_unpackhi_epi16(C, C)};
    const __m128i UU[2] = {_mm_unpacklo_epi16(U, U), _mm_unpackhi_epi16(U, U)};
    for (int g = 0; g < 2; ++g) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Sp + 16 * g));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dp + 16 * g));
      __m128i sl = _mm_unpacklo_epi8(s, Zero), sh = _mm_unpackhi_epi8(s, Zero);
      if (Tinted) sl = Tint16Sse2(sl, Tv, Av), sh = Tint16Sse2(sh, Tv, Av);
      const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sl, _mm_unpacklo_epi32(CC[g], CC[g])),
                                                      _mm_mullo_epi16(_mm_unpacklo_epi8(d, Zero), _mm_unpacklo_epi32(UU[g], UU[g]))), 8);
      const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sh, _mm_unpackhi_epi32(CC[g], CC[g])),
                                                      _mm_mullo_epi16(_mm_unpackhi_epi8(d, Zero), _mm_unpackhi_epi32(UU[g], UU[g]))), 8);
      const __m128i r = _mm_packus_epi16(lo, hi);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dp + 16 * g),
                       _mm_or_si128(_mm_andnot_si128(Fourth, r), _mm_and_si128(Fourth, d)));
    }
  }
  return c;
}

} // namespace

void Row32Sse2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy) {
  const int32_t c = Copy        ? Row32Sse2T<true, true>(S, A, D, N, Op)
                    : Op == 255 ? Row32Sse2T<false, true>(S, A, D, N, Op)
                                : Row32Sse2T<false, false>(S, A, D, N, Op);
  Row32Scalar(S + 4 * c, A + c, D + 4 * c, N - c, Op, Copy);
}

namespace {

// Out := 16 pixels of S tinted by the per-channel table results.
inline void TintLut16(const uint32_t* __restrict Lut, const uint8_t* S, uint32_t* __restrict Out) {
  const uint32_t* G = Lut + 256;
  __asm__("" : "+r"(G));  // a base register of its own, or GCC adds 256 to every index
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) {
    uint32_t p;
    std::memcpy(&p, S + 4 * i, 4);
    __asm__("" : "+r"(p));  // kept in a general register: the vectoriser would move it to the vector ports
    // The third byte loaded alone costs a load instead of two shifts.
    Out[i] = Lut[p & 255] | G[(p >> 8) & 255] | G[256 + S[4 * i + 2]];
  }
}

/* With a table the lookups are scalar: they run on the integer ports while the vector blend of
   earlier pixels runs on the vector ones. Blocks of 16 are tinted two ahead into a ring of
   buffers, so that the blend's wide loads find the narrow stores already written (a load over
   stores still in flight waits for them). Returns the pixels done. */
template <bool Op255>
int32_t TintedLutRow32Sse2(const uint32_t* Lut, const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N,
                           uint8_t Op) {
  constexpr int32_t Ahead = 2;
  alignas(16) uint32_t Ring[4][16];
  const int32_t Blocks = N / 16;
  for (int32_t b = 0; b < Ahead && b < Blocks; ++b) TintLut16(Lut, S + 64 * b, Ring[b]);
  for (int32_t b = 0; b < Blocks; ++b) {
    if (b + Ahead < Blocks) TintLut16(Lut, S + 64 * (b + Ahead), Ring[(b + Ahead) & 3]);
    Row32Sse2T<false, Op255>(reinterpret_cast<const uint8_t*>(Ring[b & 3]), A + 16 * b, D + 64 * b, 16, Op);
  }
  return 16 * Blocks;
}

} // namespace

void TintedRow32Sse2(const TTint& T, const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op) {
  int32_t c;
  if (T.Lut)
    c = Op == 255 ? TintedLutRow32Sse2<true>(T.Lut, S, A, D, N, Op) : TintedLutRow32Sse2<false>(T.Lut, S, A, D, N, Op);
  else
    c = Op == 255 ? Row32Sse2T<false, true, true>(S, A, D, N, Op, &T) : Row32Sse2T<false, false, true>(S, A, D, N, Op, &T);
  uint8_t Tail[16 * 4];
  TintRowScalar(T, 4, S + 4 * c, Tail, N - c);
  Row32Sse2(Tail, A + c, D + 4 * c, N - c, Op, false);
}

namespace {

// The 5-6-5 fields of s and d weighed C and 255 - C as small numbers.
inline __m128i Fields565Sse2(__m128i s, __m128i d, __m128i C) {
  const __m128i M6 = _mm_set1_epi16(63), M5 = _mm_set1_epi16(31);
  const __m128i iC = _mm_sub_epi16(_mm_set1_epi16(255), C);
  const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(s, 11), C),
                                                 _mm_mullo_epi16(_mm_srli_epi16(d, 11), iC)), 8);
  const __m128i g = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(s, 5), M6), C),
                                                 _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(d, 5), M6), iC)), 8);
  const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, M5), C),
                                                 _mm_mullo_epi16(_mm_and_si128(d, M5), iC)), 8);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

__attribute__((target("avx2"))) inline __m256i Fields565Avx2(__m256i s, __m256i d, __m256i C) {
  const __m256i M6 = _mm256_set1_epi16(63), M5 = _mm256_set1_epi16(31);
  const __m256i iC = _mm256_sub_epi16(_mm256_set1_epi16(255), C);
  const __m256i r = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(s, 11), C),
                                                       _mm256_mullo_epi16(_mm256_srli_epi16(d, 11), iC)), 8);
  const __m256i g =
      _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(s, 5), M6), C),
                                         _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(d, 5), M6), iC)), 8);
  const __m256i b = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, M5), C),
                                                       _mm256_mullo_epi16(_mm256_and_si256(d, M5), iC)), 8);
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
}

} // namespace

void Row16Sse2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy, bool KeepAtC0) {
  const __m128i Zero = _mm_setzero_si128();
  const __m128i Opv = _mm_set1_epi16(Op);
  const __m128i V255 = _mm_set1_epi16(255);
  const __m128i CopyOn = Copy ? _mm_set1_epi16(-1) : Zero;
  int32_t c = 0;
  for (; c + 8 <= N; c += 8) {
    uint64_t a8;
    std::memcpy(&a8, A + c, 8);
    if (a8 == 0) continue;
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + 2 * c));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + 2 * c));
    const __m128i a16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(A + c)), Zero);
    const __m128i C = _mm_srli_epi16(_mm_mullo_epi16(a16, Opv), 8);
    __m128i v = Fields565Sse2(s, d, C);
    const __m128i Cp = _mm_and_si128(_mm_cmpeq_epi16(a16, V255), CopyOn);
    const __m128i Keep = _mm_cmpeq_epi16(KeepAtC0 ? C : a16, Zero);
    v = _mm_or_si128(_mm_and_si128(Cp, s), _mm_andnot_si128(Cp, v));
    v = _mm_or_si128(_mm_and_si128(Keep, d), _mm_andnot_si128(Keep, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D + 2 * c), v);
  }
  Row16Scalar(S + 2 * c, A + c, D + 2 * c, N - c, Op, Copy, KeepAtC0);
}

namespace {

// The tint of a blend in AVX2 registers: T - 128 in each colour byte and the byte pairs (a, 256 - a).
struct TTintAvx2 {
  __m256i Tx, Wa;
  __attribute__((target("avx2"))) explicit TTintAvx2(const TTint& T) {
    const int32_t Px = (T.Byte[0] | T.Byte[1] << 8 | T.Byte[2] << 16) ^ 0x808080;
    Tx = _mm256_set1_epi32(Px);
    Wa = _mm256_set1_epi16(int16_t(T.Amount | (256 - T.Amount) << 8));
  }
};

enum TTintKind { NoTint, ByAmount };

/* T + floor((S - T) x a / 256) = floor((a x S + (256 - a) x T) / 256), a from 1 to 255: one
   multiply of byte pairs, with S and T moved to signed bytes and 128 x 256 added back. */
// Returns the tinted bytes moved to signed bytes (x - 128), as the blend takes them.
template <TTintKind Kind>
__attribute__((target("avx2"))) inline __m256i Tint8Avx2(const TTintAvx2* V, __m256i s) {
  const __m256i Flipped = _mm256_xor_si256(s, _mm256_set1_epi8(char(0x80)));
  if (Kind == NoTint) return Flipped;
  // The high byte of the sum is the tinted value - 128 (the 128 x 256 not added back).
  const __m256i lo = _mm256_maddubs_epi16(V->Wa, _mm256_unpacklo_epi8(Flipped, V->Tx));
  const __m256i hi = _mm256_maddubs_epi16(V->Wa, _mm256_unpackhi_epi8(Flipped, V->Tx));
  return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
}

/* The AVX2 32-bit blend multiplies bytes: with S and D moved to signed bytes (x - 128),
   C x (S - 128) + (255 - C) x (D - 128) lies within a signed 16-bit lane, and adding
   128 x 255 back gives C x S + (255 - C) x D. */

/* The blend's constants, read from memory where they are used: as set1 values GCC rebuilds
   them inside the loops from general registers, two instructions each, one of them on the
   shuffle ports that the blend and the lookups keep busy. */
struct alignas(32) TBlendConsts {
  uint8_t Flip[32], One[32], Spread0[32], Spread1[32];
  int16_t Bias[16];
  constexpr TBlendConsts() : Flip{}, One{}, Spread0{}, Spread1{}, Bias{} {
    for (int i = 0; i < 32; ++i) {
      Flip[i] = 0x80, One[i] = 1;
      // Spread0 and Spread1: pixel i / 4 of the first and of the second 8, none in the fourth byte.
      Spread0[i] = (i & 3) == 3 ? 0xFF : uint8_t(i / 4);
      Spread1[i] = (i & 3) == 3 ? 0xFF : uint8_t(8 + i / 4);
    }
    for (int i = 0; i < 16; ++i) Bias[i] = 128 * 255;
  }
};
constexpr TBlendConsts BlendConsts;

__attribute__((target("avx2"), always_inline)) inline __m256i Const256(const void* P) {
  return _mm256_load_si256(static_cast<const __m256i*>(P));
}

// Blends 8 pixels of source sx (moved to signed bytes); Alpha holds their alpha bytes and Cb
// their C bytes (from Op255 on, A - 1), in both halves at the positions Spread picks: each
// pixel's value in its three colour bytes and 0 in the fourth.
template <bool Copy, bool Op255>
__attribute__((target("avx2"))) inline void Blend8Avx2(__m256i sx, uint8_t* D, __m256i Alpha, __m256i Cb,
                                                       __m256i Spread) {
  const __m256i Flip = Const256(BlendConsts.Flip);
  const __m256i Bias = Const256(BlendConsts.Bias);
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(D));
  const __m256i A3 = _mm256_shuffle_epi8(Alpha, Spread);
  // C = (A x Op) >> 8; at opacity 255 that is A - 1 for every A above 0.
  const __m256i C = Op255 ? _mm256_subs_epu8(A3, Const256(BlendConsts.One)) : _mm256_shuffle_epi8(Cb, Spread);
  const __m256i U = _mm256_xor_si256(C, _mm256_set1_epi8(-1));
  const __m256i dx = _mm256_xor_si256(d, Flip);
  __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(C, U), _mm256_unpacklo_epi8(sx, dx));
  __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(C, U), _mm256_unpackhi_epi8(sx, dx));
  lo = _mm256_srli_epi16(_mm256_add_epi16(lo, Bias), 8);
  hi = _mm256_srli_epi16(_mm256_add_epi16(hi, Bias), 8);
  __m256i r = _mm256_packus_epi16(lo, hi);
  // Alpha 255 copies the colour bytes; alpha 0 and the fourth byte keep the destination.
  if (Copy) r = _mm256_blendv_epi8(r, _mm256_xor_si256(sx, Flip), _mm256_cmpeq_epi8(A3, _mm256_set1_epi8(-1)));
  r = _mm256_blendv_epi8(r, d, _mm256_cmpeq_epi8(A3, _mm256_setzero_si256()));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(D), r);
}

// Blends 16 pixels of sources sx (moved to signed bytes) with their 16 alpha bytes at A, at D.
template <bool Copy, bool Op255>
__attribute__((target("avx2"), always_inline)) inline void Blend16Avx2(const __m256i* sx, uint8_t* D, const uint8_t* A,
                                                                      uint8_t Op) {
  // Read into both halves at once: a load, where a register would take a shuffle.
  const __m256i Alpha = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(A)));
  __m256i Cb = Alpha;
  if (!Op255) {
    const __m128i a = _mm256_castsi256_si128(Alpha);
    const __m128i Zero = _mm_setzero_si128(), Opv = _mm_set1_epi16(int16_t(Op << 8));
    Cb = _mm256_broadcastsi128_si256(_mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(a, Zero), Opv),
                                                      _mm_mulhi_epu16(_mm_unpackhi_epi8(a, Zero), Opv)));
  }
  Blend8Avx2<Copy, Op255>(sx[0], D, Alpha, Cb, Const256(BlendConsts.Spread0));
  Blend8Avx2<Copy, Op255>(sx[1], D + 32, Alpha, Cb, Const256(BlendConsts.Spread1));
}

// Copy: no tint, opacity 255 (see Row32Scalar).
template <bool Copy, bool Op255, TTintKind Kind>
__attribute__((target("avx2"))) int32_t Row32Avx2T(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N,
                                                   uint8_t Op, const TTintAvx2* V) {
  const __m256i Fourth = _mm256_set1_epi32(int32_t(0xFF000000u));
  int32_t c = 0;
  for (; c + 16 <= N; c += 16) {
    // The runs are found in integer registers, leaving the vector units to the blend.
    uint64_t a0, a1;
    std::memcpy(&a0, A + c, 8);
    std::memcpy(&a1, A + c + 8, 8);
    if ((a0 | a1) == 0) continue;  // a run of alpha 0
    const uint8_t* s = S + 4 * c;
    uint8_t* d = D + 4 * c;
    // The rows are read from far behind the cache's own prefetching.
    _mm_prefetch(reinterpret_cast<const char*>(s + 2048), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(d + 2048), _MM_HINT_T0);
    if (Copy && (a0 & a1) == ~uint64_t(0)) {  // a run of alpha 255: the colour bytes copied
      for (int i = 0; i < 64; i += 32) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(sv, dv, Fourth));
      }
      continue;
    }
    const __m256i sv[2] = {Tint8Avx2<Kind>(V, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s))),
                           Tint8Avx2<Kind>(V, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32)))};
    Blend16Avx2<Copy, Op255>(sv, d, A + c, Op);
  }
  return c;
}

/* With a table every channel has its own 256-entry map (TTint::Rows), looked up 32 bytes at a
   time: sixteen rows of 16, the low nibble picking within a row. A shuffle gives 0 where its
   index has bit 7 set, so rows h and h + 8 merge by OR; bits 4 to 6, each moved in turn to
   bit 7, choose among the eight merged rows. */
__attribute__((target("avx2"), always_inline)) inline __m256i LookupRowAvx2(const __m256i* Rows, int h, __m256i s,
                                                                           __m256i Flipped) {
  return _mm256_or_si256(_mm256_shuffle_epi8(Rows[h], s), _mm256_shuffle_epi8(Rows[h + 8], Flipped));
}

// a where m's byte is below 0x80, b elsewhere. Written out: GCC would first compare each mask
// with zero to find its sign (one more instruction each).
__attribute__((target("avx2"), always_inline)) inline __m256i BlendBySignAvx2(__m256i a, __m256i b, __m256i m) {
  __m256i r;
  __asm__("vpblendvb %3, %2, %1, %0" : "=x"(r) : "x"(a), "x"(b), "x"(m));
  return r;
}

__attribute__((target("avx2"), always_inline)) inline __m256i Lookup4Avx2(const __m256i* Rows, int h, __m256i s,
                                                                         __m256i Flipped, __m256i B4, __m256i B5) {
  const __m256i Lo = BlendBySignAvx2(LookupRowAvx2(Rows, h, s, Flipped), LookupRowAvx2(Rows, h + 1, s, Flipped), B4);
  const __m256i Hi =
      BlendBySignAvx2(LookupRowAvx2(Rows, h + 2, s, Flipped), LookupRowAvx2(Rows, h + 3, s, Flipped), B4);
  return BlendBySignAvx2(Lo, Hi, B5);
}

// Depth first, so that few values are live at once (the sixteen registers are scarce here).
__attribute__((target("avx2"), always_inline)) inline __m256i Lookup256Avx2(const __m256i* Rows, __m256i s) {
  const __m256i Flipped = _mm256_xor_si256(s, _mm256_set1_epi8(char(0x80)));
  // Byte additions shift without taking the shuffle ports.
  const __m256i B6 = _mm256_add_epi8(s, s), B5 = _mm256_add_epi8(B6, B6), B4 = _mm256_add_epi8(B5, B5);
  const __m256i Q0 = Lookup4Avx2(Rows, 0, s, Flipped, B4, B5);
  return BlendBySignAvx2(Q0, Lookup4Avx2(Rows, 4, s, Flipped, B4, B5), B6);
}

/* Four vectors of 8 pixels are regrouped into one vector per channel for the lookups: each
   128-bit lane shuffled so that channel c of vector j lands in dword (j + c) mod 4, then dwords
   blended; and put back the same way. */
constexpr int DwordsAt(int q) { return (1 << q) | (1 << (q + 4)); }

struct TPlaneShuffles {
  alignas(32) uint8_t To[4][32];    // vector j: channel c of its 4 pixels into dword (j + c) mod 4
  alignas(32) uint8_t From[4][32];  // the inverse
  constexpr TPlaneShuffles() : To{}, From{} {
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 32; ++i) {
        const int q = (i & 15) / 4, r = i & 3;  // dword and byte within the lane
        To[j][i] = uint8_t(4 * r + ((q - j) & 3));
        From[j][i] = uint8_t(4 * ((r + j) & 3) + q);
      }
  }
};
constexpr TPlaneShuffles PlaneShuffles;

// Channel c of the four regrouped vectors: vector j holds it in dword (j + c) mod 4.
template <int c>
__attribute__((target("avx2"), always_inline)) inline __m256i ChannelAvx2(const __m256i* v) {
  const __m256i t01 = _mm256_blend_epi32(v[0], v[1], DwordsAt((1 + c) & 3));
  const __m256i t23 = _mm256_blend_epi32(v[2], v[3], DwordsAt((3 + c) & 3));
  return _mm256_blend_epi32(t01, t23, DwordsAt((2 + c) & 3) | DwordsAt((3 + c) & 3));
}

// Vector j of pixels back from the three channels (its fourth bytes undefined).
template <int j>
__attribute__((target("avx2"), always_inline)) inline __m256i PixelsAvx2(const __m256i* f) {
  const __m256i t = _mm256_blend_epi32(f[0], f[1], DwordsAt((j + 1) & 3));
  return _mm256_shuffle_epi8(_mm256_blend_epi32(t, f[2], DwordsAt((j + 2) & 3)),
                             _mm256_load_si256(reinterpret_cast<const __m256i*>(PlaneShuffles.From[j])));
}

// sx := the four vectors v of 8 pixels tinted by the channels' maps, moved to signed bytes.
__attribute__((target("avx2"), always_inline)) inline void TintMapAvx2(const __m256i* Rows, const __m256i* v,
                                                                      __m256i* sx) {
  __m256i w[4];
  for (int j = 0; j < 4; ++j)
    w[j] = _mm256_shuffle_epi8(v[j], _mm256_load_si256(reinterpret_cast<const __m256i*>(PlaneShuffles.To[j])));
  const __m256i f[3] = {Lookup256Avx2(Rows, ChannelAvx2<0>(w)), Lookup256Avx2(Rows + 16, ChannelAvx2<1>(w)),
                        Lookup256Avx2(Rows + 32, ChannelAvx2<2>(w))};
  sx[0] = PixelsAvx2<0>(f), sx[1] = PixelsAvx2<1>(f), sx[2] = PixelsAvx2<2>(f), sx[3] = PixelsAvx2<3>(f);
}

// Tints by the channels' maps and blends 32 pixels at a time, and 16 more when at least 16 are
// left; returns the pixels done.
template <bool Op255>
__attribute__((target("avx2"))) int32_t Row32Avx2Map(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N,
                                                     uint8_t Op, const __m256i* Rows) {
  int32_t c = 0;
  for (; c + 32 <= N; c += 32) {
    const __m256i a32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(A + c));
    if (_mm256_testz_si256(a32, a32)) continue;  // a run of alpha 0
    const uint8_t* s = S + 4 * c;
    uint8_t* d = D + 4 * c;
    for (int i = 0; i < 128; i += 64) {
      _mm_prefetch(reinterpret_cast<const char*>(s + 2048 + i), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(d + 2048 + i), _MM_HINT_T0);
    }
    __m256i v[4], sx[4];
    for (int j = 0; j < 4; ++j) v[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * j));
    TintMapAvx2(Rows, v, sx);
    for (int h = 0; h < 2; ++h) {
      const __m128i a = h ? _mm256_extracti128_si256(a32, 1) : _mm256_castsi256_si128(a32);
      if (!_mm_testz_si128(a, a)) Blend16Avx2<false, Op255>(sx + 2 * h, d + 64 * h, A + c + 16 * h, Op);
    }
  }
  if (c + 16 <= N) {  // half a block, the other half looked up as zeros
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A + c));
    if (!_mm_testz_si128(a, a)) {
      __m256i v[4] = {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + 4 * c)),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + 4 * c + 32)), _mm256_setzero_si256(),
                      _mm256_setzero_si256()};
      __m256i sx[4];
      TintMapAvx2(Rows, v, sx);
      Blend16Avx2<false, Op255>(sx, D + 4 * c, A + c, Op);
    }
    c += 16;
  }
  return c;
}

template <TTintKind Kind>
int32_t Row32Avx2Op(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy,
                    const TTintAvx2* V) {
  if (Copy) return Row32Avx2T<true, true, NoTint>(S, A, D, N, Op, V);
  if (Op == 255) return Row32Avx2T<false, true, Kind>(S, A, D, N, Op, V);
  return Row32Avx2T<false, false, Kind>(S, A, D, N, Op, V);
}

} // namespace

void Row32Avx2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy) {
  const int32_t c = Row32Avx2Op<NoTint>(S, A, D, N, Op, Copy, nullptr);
  Row32Sse2(S + 4 * c, A + c, D + 4 * c, N - c, Op, Copy);
}

__attribute__((target("avx2"))) void TintedRow32Avx2(const TTint& T, const uint8_t* S, const uint8_t* A, uint8_t* D,
                                                     int32_t N, uint8_t Op) {
  int32_t c;
  if (T.Rows) {
    const __m256i* Rows = reinterpret_cast<const __m256i*>(T.Rows);
    c = Op == 255 ? Row32Avx2Map<true>(S, A, D, N, Op, Rows) : Row32Avx2Map<false>(S, A, D, N, Op, Rows);
  } else {
    const TTintAvx2 V(T);
    c = Row32Avx2Op<ByAmount>(S, A, D, N, Op, false, &V);
  }
  uint8_t Tail[16 * 4];
  TintRowScalar(T, 4, S + 4 * c, Tail, N - c);
  Row32Sse2(Tail, A + c, D + 4 * c, N - c, Op, false);
}

__attribute__((target("avx2"))) void Row16Avx2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N,
                                               uint8_t Op, bool Copy, bool KeepAtC0) {
  const __m256i Zero = _mm256_setzero_si256();
  const __m256i Opv = _mm256_set1_epi16(Op);
  const __m256i V255 = _mm256_set1_epi16(255);
  const __m256i CopyOn = Copy ? _mm256_set1_epi16(-1) : Zero;
  int32_t c = 0;
  for (; c + 16 <= N; c += 16) {
    const __m128i a8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A + c));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(a8, _mm_setzero_si128())) == 0xFFFF) continue;
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + 2 * c));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(D + 2 * c));
    const __m256i a16 = _mm256_cvtepu8_epi16(a8);
    const __m256i C = _mm256_srli_epi16(_mm256_mullo_epi16(a16, Opv), 8);
    __m256i v = Fields565Avx2(s, d, C);
    const __m256i Cp = _mm256_and_si256(_mm256_cmpeq_epi16(a16, V255), CopyOn);
    const __m256i Keep = _mm256_cmpeq_epi16(KeepAtC0 ? C : a16, Zero);
    v = _mm256_blendv_epi8(v, s, Cp);
    v = _mm256_blendv_epi8(v, d, Keep);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + 2 * c), v);
  }
  Row16Sse2(S + 2 * c, A + c, D + 2 * c, N - c, Op, Copy, KeepAtC0);
}

/* 16-bit tints: each 5-6-5 field is tinted as a small number in a 16-bit lane: the red
   product is a multiple of 256 once in place, green's and blue's fit a lane. */

namespace {

// The 16-bit tint of one blend in SSE2 registers.
struct TTint16Sse2 {
  __m128i A, A8, FR, FG, FB, TR, TG, MR, MG, MB, M6;
  explicit TTint16Sse2(const TTint& T)
      : A(_mm_set1_epi16(T.Amount)), A8(_mm_set1_epi16(int16_t(8 * T.Amount))),
        FR(_mm_set1_epi16(int16_t(T.Field[0]))), FG(_mm_set1_epi16(T.Field[1])), FB(_mm_set1_epi16(T.Field[2])),
        TR(_mm_set1_epi16(T.Field[0] >> 11)), TG(_mm_set1_epi16(T.Field[1] >> 5)),
        MR(_mm_set1_epi16(int16_t(0xF800))), MG(_mm_set1_epi16(0x07E0)), MB(_mm_set1_epi16(0x1F)),
        M6(_mm_set1_epi16(63)) {}
  __m128i operator()(__m128i s) const {
    const __m128i r = _mm_mullo_epi16(_mm_sub_epi16(_mm_srli_epi16(s, 11), TR), A8);
    const __m128i g = _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(_mm_srli_epi16(s, 5), M6), TG), A), 3);
    const __m128i b = _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(s, MB), FB), A), 8);
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_add_epi16(r, FR), MR), _mm_and_si128(_mm_add_epi16(g, FG), MG)),
                        _mm_and_si128(_mm_add_epi16(b, FB), MB));
  }
};

} // namespace

void TintRow16Sse2(const TTint& T, const uint8_t* S, uint8_t* Out, int32_t N) {
  const TTint16Sse2 V(T);
  int32_t c = 0;
  for (; c + 8 <= N; c += 8)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 2 * c),
                     V(_mm_loadu_si128(reinterpret_cast<const __m128i*>(S + 2 * c))));
  TintRowScalar(T, 2, S + 2 * c, Out + 2 * c, N - c);
}

namespace {

// The 16-bit tint of one blend in AVX2 registers.
struct TTint16Avx2 {
  __m256i A, A8, FR, FG, FB, TR, TG, MR, MG, MB, M6;
  __attribute__((target("avx2"))) explicit TTint16Avx2(const TTint& T)
      : A(_mm256_set1_epi16(T.Amount)), A8(_mm256_set1_epi16(int16_t(8 * T.Amount))),
        FR(_mm256_set1_epi16(int16_t(T.Field[0]))), FG(_mm256_set1_epi16(T.Field[1])),
        FB(_mm256_set1_epi16(T.Field[2])), TR(_mm256_set1_epi16(T.Field[0] >> 11)),
        TG(_mm256_set1_epi16(T.Field[1] >> 5)), MR(_mm256_set1_epi16(int16_t(0xF800))),
        MG(_mm256_set1_epi16(0x07E0)), MB(_mm256_set1_epi16(0x1F)), M6(_mm256_set1_epi16(63)) {}
  __attribute__((target("avx2"))) __m256i operator()(__m256i s) const {
    const __m256i r = _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_srli_epi16(s, 11), TR), A8);
    const __m256i g = _mm256_srai_epi16(
        _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(_mm256_srli_epi16(s, 5), M6), TG), A), 3);
    const __m256i b = _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(s, MB), FB), A), 8);
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_add_epi16(r, FR), MR), _mm256_and_si256(_mm256_add_epi16(g, FG), MG)),
        _mm256_and_si256(_mm256_add_epi16(b, FB), MB));
  }
};

} // namespace

__attribute__((target("avx2"))) void TintRow16Avx2(const TTint& T, const uint8_t* S, uint8_t* Out, int32_t N) {
  const TTint16Avx2 V(T);
  int32_t c = 0;
  for (; c + 16 <= N; c += 16)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + 2 * c),
                        V(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + 2 * c))));
  TintRow16Sse2(T, S + 2 * c, Out + 2 * c, N - c);
}

/* Text lines, glyph after glyph, two rows of a glyph at a time. A kernel K blends steps of
   K::Step pixels of one row (Full, with Load and Store) and steps of K::Step / 2 pixels of each
   of two rows side by side (Pair, with Load2 and Store2); both return the blended pixels of the
   step from the destination pixels given. A glyph row is covered by whole steps, then its last
   1 to Step / 2 pixels and the next row's in one pair step, or its last ones in a whole step
   overlapping the one before; rows narrower than a step go in pair steps, the last of them
   overlapping too. Overlapping steps are both blended from the destination as it was before
   either is stored, so every pixel is blended once. Rows narrower than a pair step go pixel by
   pixel. */

namespace {

// At amount 1 the tint is T - 1 where S < T and T elsewhere (white: 254 where S < 255); any
// other amount multiplies.
enum TTextTint { TextPlain, TextByAmount, TextByOne, TextWhiteByOne };

void NarrowGlyph(const TTint& T, int Bytes, const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t W, uint8_t Op) {
  const bool Copy = Op == 255 && T.Amount == 0;
  uint8_t Tinted[8 * 4];
  if (T.Amount != 0) {
    TintRowScalar(T, Bytes, S, Tinted, W);
    S = Tinted;
  }
  if (Bytes == 2)
    Row16Scalar(S, A, D, W, Op, Copy, false);
  else
    Row32Scalar(S, A, D, W, Op, Copy);
}

// The steps of the SSE2 kernels, and of the AVX2 ones compiled for AVX2.
namespace sse2 {
#define GLYPH_TARGET __attribute__((always_inline))
#include "engine/GlyphSteps.inc"
#undef GLYPH_TARGET
} // namespace sse2
namespace avx2 {
#define GLYPH_TARGET __attribute__((target("avx2"), always_inline))
#include "engine/GlyphSteps.inc"
#undef GLYPH_TARGET
} // namespace avx2

// Amount 0 and opacity 255 copy at alpha 255.
template <template <TTextTint, bool, bool> class TK>
void ByTextTint(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) {
  const bool Op255 = B.Opacity == 255;
  if (B.Amount == 0)
    Op255 ? TK<TextPlain, true, true>::Run(T, B, G, N) : TK<TextPlain, false, false>::Run(T, B, G, N);
  else if (B.Amount == 1 && (B.Tint & 0xFFFFFF) == 0xFFFFFF)
    Op255 ? TK<TextWhiteByOne, false, true>::Run(T, B, G, N) : TK<TextWhiteByOne, false, false>::Run(T, B, G, N);
  else if (B.Amount == 1)
    Op255 ? TK<TextByOne, false, true>::Run(T, B, G, N) : TK<TextByOne, false, false>::Run(T, B, G, N);
  else
    Op255 ? TK<TextByAmount, false, true>::Run(T, B, G, N) : TK<TextByAmount, false, false>::Run(T, B, G, N);
}

// 16 bits tint at every amount but 0; amount 0 and opacity 255 copy at alpha 255.
template <template <bool, bool> class TK>
void ByTextTint16(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) {
  if (B.Amount != 0)
    TK<true, false>::Run(T, B, G, N);
  else if (B.Opacity == 255)
    TK<false, true>::Run(T, B, G, N);
  else
    TK<false, false>::Run(T, B, G, N);
}

// SSE2 moves: whole steps of 16 bytes, pair steps of 8 bytes of each of two rows.
struct TSse2Moves {
  static __m128i Load(const uint8_t* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); }
  static void Store(uint8_t* P, __m128i V) { _mm_storeu_si128(reinterpret_cast<__m128i*>(P), V); }
  static __m128i Load2(const uint8_t* P, intptr_t Next) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(P)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(P + Next)));
  }
  static void Store2(uint8_t* P, intptr_t Next, __m128i V) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(P), V);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(P + Next), _mm_srli_si128(V, 8));
  }
};

// AVX2 moves: whole steps of 32 bytes, pair steps of 16 bytes of each of two rows.
struct TAvx2Moves {
  __attribute__((target("avx2"))) static __m256i Load(const uint8_t* P) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
  }
  __attribute__((target("avx2"))) static void Store(uint8_t* P, __m256i V) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P), V);
  }
  // A broadcast load and a blend instead of an insert, which would queue on one pipe.
  __attribute__((target("avx2"))) static __m256i Load2(const uint8_t* P, intptr_t Next) {
    return _mm256_blend_epi32(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P))),
                              _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P + Next))),
                              0xF0);
  }
  __attribute__((target("avx2"))) static void Store2(uint8_t* P, intptr_t Next, __m256i V) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P), _mm256_castsi256_si128(V));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P + Next), _mm256_extracti128_si256(V, 1));
  }
};

// The steps of an SSE2 text kernel TK from its Mix(alpha bytes, s, d).
template <typename TK>
struct TSse2Steps : TSse2Moves {
  __attribute__((always_inline)) __m128i Full(const uint8_t* S, const uint8_t* A, __m128i d) const {
    uint64_t a = 0;
    std::memcpy(&a, A, TK::Step);
    return static_cast<const TK*>(this)->Mix(a, Load(S), d);
  }
  __attribute__((always_inline)) __m128i Pair(const uint8_t* S, intptr_t SN, const uint8_t* A, intptr_t AN,
                                              __m128i d) const {
    uint64_t a0 = 0, a1 = 0;
    std::memcpy(&a0, A, TK::Step / 2);
    std::memcpy(&a1, A + AN, TK::Step / 2);
    return static_cast<const TK*>(this)->Mix(a0 | a1 << (4 * TK::Step), Load2(S, SN), d);
  }
  static void Run(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) {
    sse2::GlyphRows(TK(T, B.Opacity), T, B, G, N);
  }
};

// SSE2, 32 bits: 4 pixels weighed in 16-bit lanes as in Row32Sse2T.
template <TTextTint Kind, bool Copy, bool Op255>
struct TText32Sse2 : TSse2Steps<TText32Sse2<Kind, Copy, Op255>> {
  static constexpr int32_t Step = 4, Bytes = 4;
  __m128i Tv, Av, Tb, T1, Opv;
  TText32Sse2(const TTint& T, uint8_t Op)
      : Tv(_mm_setr_epi16(T.Byte[0], T.Byte[1], T.Byte[2], 0, T.Byte[0], T.Byte[1], T.Byte[2], 0)),
        Av(_mm_set1_epi16(int16_t(2 * T.Amount))), Tb(_mm_set1_epi32(T.Byte[0] | T.Byte[1] << 8 | T.Byte[2] << 16)),
        T1(_mm_sub_epi8(Tb, _mm_set1_epi8(1))), Opv(_mm_set1_epi16(int16_t(Op << 8))) {}
  // The weights of 16-bit lanes with alpha a; where a is 0 (and so in the fourth byte of every
  // pixel) they are (0, 256), which keeps the destination.
  __attribute__((always_inline)) void Weigh(__m128i a, __m128i& C, __m128i& U) const {
    const __m128i V255 = _mm_set1_epi16(255);
    if (Op255) {
      C = _mm_subs_epu16(a, _mm_set1_epi16(1));
      U = _mm_sub_epi16(_mm_set1_epi16(256), a);
    } else {
      C = _mm_mulhi_epu16(a, Opv);
      U = _mm_sub_epi16(_mm_sub_epi16(V255, C), _mm_cmpeq_epi16(a, _mm_setzero_si128()));
    }
    if (Copy) {
      const __m128i F = _mm_cmpeq_epi16(a, V255);
      C = _mm_sub_epi16(_mm_sub_epi16(C, F), F);
      U = _mm_add_epi16(U, F);
    }
  }
  // The 4 pixels s over d, a4 their alpha bytes.
  __attribute__((always_inline)) __m128i Mix(uint64_t a4, __m128i s, __m128i d) const {
    const __m128i Zero = _mm_setzero_si128();
    // Each pixel's A in its three colour bytes, 0 in the fourth.
    const __m128i x = _mm_cvtsi32_si128(int32_t(a4)), y = _mm_unpacklo_epi8(x, x);
    const __m128i A3 = _mm_and_si128(_mm_unpacklo_epi16(y, y), _mm_set1_epi32(0x00FFFFFF));
    __m128i Cl, Ul, Ch, Uh;
    Weigh(_mm_unpacklo_epi8(A3, Zero), Cl, Ul);
    Weigh(_mm_unpackhi_epi8(A3, Zero), Ch, Uh);
    if (Kind == TextByOne) s = _mm_sub_epi8(T1, _mm_cmpeq_epi8(_mm_max_epu8(s, Tb), s));
    if (Kind == TextWhiteByOne) s = _mm_sub_epi8(T1, _mm_cmpeq_epi8(s, Tb));
    __m128i sl = _mm_unpacklo_epi8(s, Zero), sh = _mm_unpackhi_epi8(s, Zero);
    if (Kind == TextByAmount) sl = Tint16Sse2(sl, Tv, Av), sh = Tint16Sse2(sh, Tv, Av);
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sl, Cl), _mm_mullo_epi16(_mm_unpacklo_epi8(d, Zero), Ul)), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sh, Ch), _mm_mullo_epi16(_mm_unpackhi_epi8(d, Zero), Uh)), 8);
    return _mm_packus_epi16(lo, hi);
  }
};

// SSE2, 16 bits: 8 pixels, fields weighed as small numbers as in Row16Sse2; C = 0 writes.
template <bool Tinted, bool Copy>
struct TText16Sse2 : TSse2Steps<TText16Sse2<Tinted, Copy>> {
  static constexpr int32_t Step = 8, Bytes = 2;
  TTint16Sse2 Tint;
  __m128i Opv;
  TText16Sse2(const TTint& T, uint8_t Op) : Tint(T), Opv(_mm_set1_epi16(Op)) {}
  // The 8 pixels s0 over d, a8 their alpha bytes.
  __attribute__((always_inline)) __m128i Mix(uint64_t a8, __m128i s0, __m128i d) const {
    const __m128i Zero = _mm_setzero_si128(), V255 = _mm_set1_epi16(255);
      const __m128i s = Tinted ? Tint(s0) : s0;
    const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(a8)), Zero);
    const __m128i C = _mm_srli_epi16(_mm_mullo_epi16(a16, Opv), 8);
    __m128i v = Fields565Sse2(s, d, C);
    if (Copy) {
      const __m128i Cp = _mm_cmpeq_epi16(a16, V255);
      v = _mm_or_si128(_mm_and_si128(Cp, s), _mm_andnot_si128(Cp, v));
    }
    const __m128i Keep = _mm_cmpeq_epi16(a16, Zero);
    return _mm_or_si128(_mm_and_si128(Keep, d), _mm_andnot_si128(Keep, v));
  }
};

// AVX2, 32 bits, on byte pairs as in Blend8Avx2; the even and the odd bytes are weighed apart,
// each byte pair (S, D) in a 16-bit lane, so that both take the same weights (C, 255 - C) of
// their pixel and the results interleave again without a pack.
template <TTextTint Kind, bool Copy, bool Op255>
struct TText32Avx2 : TAvx2Moves {
  static constexpr int32_t Step = 8, Bytes = 4;
  TTintAvx2 V;
  __m256i Tb, T1x, Spread, Flip, Bias, Fourth;
  __m128i Opv;
  __attribute__((target("avx2"))) TText32Avx2(const TTint& T, uint8_t Op) : V(T) {
    Tb = _mm256_set1_epi32(T.Byte[0] | T.Byte[1] << 8 | T.Byte[2] << 16);
    T1x = _mm256_add_epi8(Tb, _mm256_set1_epi8(127));  // T - 1, moved to a signed byte
    Spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                              4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    Flip = _mm256_set1_epi8(char(0x80));
    Bias = _mm256_set1_epi16(128 * 255);
    Fourth = _mm256_set1_epi32(int32_t(0xFF000000u));
    Opv = _mm_set1_epi16(int16_t(Op << 8));
  }
  // The 8 pixels s over d; Alpha holds their alpha bytes 0 to 7 in both halves.
  __attribute__((target("avx2"), always_inline)) __m256i Mix(__m256i Alpha, __m256i s, __m256i d) const {
    const __m256i Hi = _mm256_set1_epi16(int16_t(0xFF00));
    const __m256i A4 = _mm256_shuffle_epi8(Alpha, Spread);  // each pixel's A in its four bytes
    __m256i Wt;
    if (Op255) {
      // (A - 1, 256 - A): C = A - 1 from A = 1 on; at A = 0 only the destination counts.
      Wt = _mm256_add_epi8(_mm256_xor_si256(A4, Hi), _mm256_set1_epi16(0x01FF));
    } else {
      const __m128i Zero = _mm_setzero_si128();
      const __m128i a8 = _mm256_castsi256_si128(Alpha);
      const __m128i c8 = _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(a8, Zero), Opv), Zero);
      Wt = _mm256_xor_si256(_mm256_shuffle_epi8(_mm256_broadcastsi128_si256(c8), Spread), Hi);
    }
    const __m256i sx = Kind == TextByOne        ? _mm256_sub_epi8(T1x, _mm256_cmpeq_epi8(_mm256_max_epu8(s, Tb), s))
                       : Kind == TextWhiteByOne ? _mm256_sub_epi8(T1x, _mm256_cmpeq_epi8(s, Tb))
                       : Kind == TextByAmount   ? Tint8Avx2<ByAmount>(&V, s)
                                                : Tint8Avx2<NoTint>(&V, s);
    const __m256i dx = _mm256_xor_si256(d, Flip);
    const __m256i Even = _mm256_blendv_epi8(sx, _mm256_slli_epi16(dx, 8), Hi);
    const __m256i Odd = _mm256_blendv_epi8(_mm256_srli_epi16(sx, 8), dx, Hi);
    const __m256i e = _mm256_add_epi16(_mm256_maddubs_epi16(Wt, Even), Bias);
    const __m256i o = _mm256_add_epi16(_mm256_maddubs_epi16(Wt, Odd), Bias);
    __m256i r = _mm256_blendv_epi8(_mm256_srli_epi16(e, 8), o, Hi);
    if (Copy) r = _mm256_blendv_epi8(r, _mm256_xor_si256(sx, Flip), _mm256_cmpeq_epi8(A4, _mm256_set1_epi8(-1)));
    // Alpha 0 and the fourth byte keep the destination.
    const __m256i Keep = _mm256_or_si256(_mm256_cmpeq_epi8(A4, _mm256_setzero_si256()), Fourth);
    return _mm256_blendv_epi8(r, d, Keep);
  }
  __attribute__((target("avx2"), always_inline)) __m256i Full(const uint8_t* S, const uint8_t* A, __m256i d) const {
    const __m256i Alpha = _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(A)));
    return Mix(Alpha, Load(S), d);
  }
  __attribute__((target("avx2"), always_inline)) __m256i Pair(const uint8_t* S, intptr_t SN, const uint8_t* A, intptr_t AN,
                                               __m256i d) const {
    int32_t a0, a1;
    std::memcpy(&a0, A, 4);
    std::memcpy(&a1, A + AN, 4);
    const __m256i Alpha = _mm256_blend_epi32(_mm256_set1_epi32(a0), _mm256_set1_epi32(a1), 0xAA);
    return Mix(Alpha, Load2(S, SN), d);
  }
  __attribute__((target("avx2"))) static void Run(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) {
    avx2::GlyphRows(TText32Avx2(T, B.Opacity), T, B, G, N);
  }
};

// AVX2, 16 bits: as in Row16Avx2.
template <bool Tinted, bool Copy>
struct TText16Avx2 : TAvx2Moves {
  static constexpr int32_t Step = 16, Bytes = 2;
  TTint16Avx2 Tint;
  __m256i Opv;
  __attribute__((target("avx2"))) TText16Avx2(const TTint& T, uint8_t Op) : Tint(T), Opv(_mm256_set1_epi16(Op)) {}
  // The 16 pixels s0 over d, a8 their alpha bytes.
  __attribute__((target("avx2"), always_inline)) __m256i Mix(__m128i a8, __m256i s0, __m256i d) const {
    const __m256i Zero = _mm256_setzero_si256(), V255 = _mm256_set1_epi16(255);
      const __m256i s = Tinted ? Tint(s0) : s0;
    const __m256i a16 = _mm256_cvtepu8_epi16(a8);
    const __m256i C = _mm256_srli_epi16(_mm256_mullo_epi16(a16, Opv), 8);
    __m256i v = Fields565Avx2(s, d, C);
    if (Copy) v = _mm256_blendv_epi8(v, s, _mm256_cmpeq_epi16(a16, V255));
    return _mm256_blendv_epi8(v, d, _mm256_cmpeq_epi16(a16, Zero));
  }
  __attribute__((target("avx2"), always_inline)) __m256i Full(const uint8_t* S, const uint8_t* A, __m256i d) const {
    return Mix(_mm_loadu_si128(reinterpret_cast<const __m128i*>(A)), Load(S), d);
  }
  __attribute__((target("avx2"), always_inline)) __m256i Pair(const uint8_t* S, intptr_t SN, const uint8_t* A, intptr_t AN,
                                               __m256i d) const {
    const __m128i a8 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(A)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(A + AN)));
    return Mix(a8, Load2(S, SN), d);
  }
  __attribute__((target("avx2"))) static void Run(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) {
    avx2::GlyphRows(TText16Avx2(T, B.Opacity), T, B, G, N);
  }
};

} // namespace

void GlyphRows32Sse2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) {
  ByTextTint<TText32Sse2>(T, B, G, N);
}

void GlyphRows32Avx2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) {
  ByTextTint<TText32Avx2>(T, B, G, N);
}

void GlyphRows16Sse2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) {
  ByTextTint16<TText16Sse2>(T, B, G, N);
}

void GlyphRows16Avx2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) {
  ByTextTint16<TText16Avx2>(T, B, G, N);
}

} // namespace blit

#else

namespace blit {
bool HaveAvx2() { return false; }
void Row32Sse2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy) {
  Row32Scalar(S, A, D, N, Op, Copy);
}
void Row16Sse2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy, bool KeepAtC0) {
  Row16Scalar(S, A, D, N, Op, Copy, KeepAtC0);
}
void Row32Avx2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy) {
  Row32Scalar(S, A, D, N, Op, Copy);
}
void Row16Avx2(const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op, bool Copy, bool KeepAtC0) {
  Row16Scalar(S, A, D, N, Op, Copy, KeepAtC0);
}
void TintRow16Sse2(const TTint& T, const uint8_t* S, uint8_t* Out, int32_t N) { TintRowScalar(T, 2, S, Out, N); }
void TintedRow32Avx2(const TTint& T, const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op) {
  uint8_t Tail[1024 * 4];
  for (int32_t c = 0; c < N; c += 1024) {
    const int32_t n = N - c < 1024 ? N - c : 1024;
    TintRowScalar(T, 4, S + 4 * c, Tail, n);
    Row32Scalar(Tail, A + c, D + 4 * c, n, Op, false);
  }
}
void TintRow16Avx2(const TTint& T, const uint8_t* S, uint8_t* Out, int32_t N) { TintRowScalar(T, 2, S, Out, N); }
void TintedRow32Sse2(const TTint& T, const uint8_t* S, const uint8_t* A, uint8_t* D, int32_t N, uint8_t Op) {
  TintedRow32Avx2(T, S, A, D, N, Op);
}
// Text lines glyph by glyph, by the rule.
void GlyphRows32Sse2(const TTint&, const TBlend& B, const TGlyph* G, size_t N) {
  BlendGlyphsWith(TKernel::Reference, B, G, N);
}
void GlyphRows32Avx2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) { GlyphRows32Sse2(T, B, G, N); }
void GlyphRows16Sse2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) { GlyphRows32Sse2(T, B, G, N); }
void GlyphRows16Avx2(const TTint& T, const TBlend& B, const TGlyph* G, size_t N) { GlyphRows32Sse2(T, B, G, N); }
} // namespace blit

#endif
