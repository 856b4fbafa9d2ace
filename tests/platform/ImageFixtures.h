// Test images made with libpng's and libjpeg's writers, plus raw PNG chunk surgery.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct PngSpec {
  uint32_t W = 1, H = 1;
  int ColorType = 2;  // 0, 2, 3, 4 or 6
  int BitDepth = 8;   // 1, 2, 4, 8 or 16, as the colour type allows
  bool Interlaced = false;
  // Palette entries as R, G, B triples (colour type 3).
  std::vector<uint8_t> Palette;
  // tRNS bytes: palette alphas (type 3), or one grey / three RGB 16-bit values (types 0, 2).
  std::vector<uint16_t> Trns;
  // W x H x channels samples in file order (R, G, B, A / grey, alpha / index), each below 2^BitDepth.
  std::vector<uint16_t> Samples;
};

// A complete PNG file.
std::string MakePng(const PngSpec& Spec);

// One PNG chunk: length, type, data, CRC.
std::string PngChunk(const std::string& Type, const std::string& Data);
// The signature and an IHDR only.
std::string PngHeaderOnly(uint32_t W, uint32_t H, int BitDepth, int ColorType);
// Byte offset and length of the first chunk of that type (offset of its length field); -1 if absent.
long FindChunk(const std::string& Png, const std::string& Type, uint32_t* Length = nullptr);
// Recomputes the CRC of every chunk (after a test has altered chunk data on purpose).
std::string FixPngCrcs(std::string Png);

enum class JpegKind { Rgb, Grey, Cmyk };

// A baseline (or progressive) JPEG of W x H pixels. Pixels: W x H x (3 R,G,B | 1 grey |
// 4 C,M,Y,K as stored, Adobe-inverted) bytes.
std::string MakeJpeg(uint32_t W, uint32_t H, JpegKind Kind, const std::vector<uint8_t>& Pixels,
                     bool Progressive = false, int Quality = 100);

} // namespace fixtures
