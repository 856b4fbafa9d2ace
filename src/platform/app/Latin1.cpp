// Latin-1 and UTF-8 conversions.
#include "platform/app/Latin1.h"

#include <cstdint>

namespace app {

// Converts text between UTF-8 and one byte per character. Decoding reads a lead byte, gathers its
// continuation bytes six bits at a time and keeps the result if it fits in a byte; encoding turns
// each byte into one or two.
std::string Latin1FromUtf8(const std::string& Utf8) {
  std::string Out;
  size_t I = 0, N = Utf8.size();
  while (I < N) {
    uint8_t B = static_cast<uint8_t>(Utf8[I]);
    int Extra;
    uint32_t Code;
    if (B < 0x80) {
      Extra = 0;
      Code = B;
    } else if ((B & 0xE0) == 0xC0) {
      Extra = 1;
      Code = B & 0x1F;
    } else if ((B & 0xF0) == 0xE0) {
      Extra = 2;
      Code = B & 0x0F;
    } else if ((B & 0xF8) == 0xF0) {
      Extra = 3;
      Code = B & 0x07;
    } else {
      ++I;  // a stray continuation or invalid lead byte
      continue;
    }
    size_t J = I + 1;
    bool Ok = true;
    for (int K = 0; K < Extra; ++K, ++J) {
      if (J >= N || (static_cast<uint8_t>(Utf8[J]) & 0xC0) != 0x80) {
        Ok = false;
        break;
      }
      Code = (Code << 6) | (static_cast<uint8_t>(Utf8[J]) & 0x3F);
    }
    // Overlong forms (C0 and C1 leads) are malformed too.
    if (Ok && Extra == 1 && Code < 0x80) Ok = false;
    if (!Ok) {
      // Resumes at the byte that broke the sequence, since it may start a character: C3 41 drops
      // C3 and still yields 'A'.
      I = J > I + 1 ? J : I + 1;
      continue;
    }
    if (Code <= 0xFF) Out.push_back(static_cast<char>(Code));
    I = J;
  }
  return Out;
}

std::string Utf8FromLatin1(const std::string& Latin1) {
  std::string Out;
  Out.reserve(Latin1.size());
  for (char C : Latin1) {
    uint8_t B = static_cast<uint8_t>(C);
    if (B < 0x80) {
      Out.push_back(C);
    } else {
      // Codes 80 to FF need two bytes: E9 becomes C3 A9.
      Out.push_back(static_cast<char>(0xC0 | (B >> 6)));
      Out.push_back(static_cast<char>(0x80 | (B & 0x3F)));
    }
  }
  return Out;
}

} // namespace app
