// Row kernels of the blender: untinted blends of one row, source already tinted.
#pragma once
#include <cstdint>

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

} // namespace blit
