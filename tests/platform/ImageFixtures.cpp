// Test image writers. Errors of the writers abort the test program (fixtures are always valid).
#include "ImageFixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace fixtures {

namespace {

// Builds PNG and JPEG files in memory and returns their bytes as strings. MakePng and MakeJpeg
// drive the library writers, while PngChunk and PngHeaderOnly put chunks together by hand.
// FindChunk and FixPngCrcs walk the chunk list that follows the 8-byte signature, so a test can
// make a file, find a chunk, alter its data and then have the checksums recomputed. Put32 and
// Get32 keep the big-endian order that PNG uses for these numbers.
void AppendPng(png_structp Png, png_bytep Data, size_t Size) {
  static_cast<std::string*>(png_get_io_ptr(Png))->append(reinterpret_cast<const char*>(Data), Size);
}

// Must exist although there is nothing to flush: given a null flush function, libpng falls back on
// one that treats the io pointer as a FILE.
void FlushPng(png_structp) {}

// Samples per pixel. A palette image stores one index per pixel, whatever its palette holds.
int ChannelsOf(int ColorType) {
  switch (ColorType) {
    case 0: case 3: return 1;
    case 4: return 2;
    case 2: return 3;
    case 6: return 4;
  }
  std::abort();
}

void Put32(std::string& S, uint32_t V) {
  for (int i = 3; i >= 0; --i) S.push_back(static_cast<char>(V >> (8 * i)));
}

// Doesn't check the range; callers make sure that four bytes follow At.
uint32_t Get32(const std::string& S, size_t At) {
  uint32_t v = 0;
  // Without the cast a byte of 0x80 or more could be sign-extended and spoil the higher bytes.
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(S[At + i]);
  return v;
}

} // namespace

std::string MakePng(const PngSpec& Spec) {
  std::string out;
  // No setjmp: libpng's default error handler aborts when no jump buffer is set.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!png || !info) std::abort();
  png_set_write_fn(png, &out, AppendPng, FlushPng);
  png_set_check_for_invalid_index(png, 0);  // tests may write indices past the palette
  png_set_IHDR(png, info, Spec.W, Spec.H, Spec.BitDepth, Spec.ColorType,
               Spec.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  // An incomplete triple at the end is dropped: 7 bytes give 2 entries.
  for (size_t i = 0; i + 2 < Spec.Palette.size(); i += 3)
    plte.push_back({Spec.Palette[i], Spec.Palette[i + 1], Spec.Palette[i + 2]});
  if (!plte.empty()) png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
  if (!Spec.Trns.empty()) {
    if (Spec.ColorType == 3) {
      std::vector<png_byte> alphas(Spec.Trns.begin(), Spec.Trns.end());
      png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else {
      // Other types name one transparent colour, so Trns must hold one value for grey and three
      // for RGB.
      png_color_16 c{};
      if (Spec.ColorType == 0) c.gray = Spec.Trns[0];
      else c.red = Spec.Trns[0], c.green = Spec.Trns[1], c.blue = Spec.Trns[2];
      png_set_tRNS(png, info, nullptr, 0, &c);
    }
  }
  // Writes the header chunks, so palette and transparency must be set by now.
  png_write_info(png, info);

  // Pack the samples into file rows: big-endian 16-bit, or MSB-first bits below 8.
  const int channels = ChannelsOf(Spec.ColorType);
  const size_t perRow = size_t{Spec.W} * channels;
  // Rounded up to whole bytes: three 1-bit samples take one byte.
  const size_t rowBytes = (perRow * Spec.BitDepth + 7) / 8;
  std::vector<uint8_t> rows(rowBytes * Spec.H, 0);
  for (uint32_t y = 0; y < Spec.H; ++y) {
    uint8_t* r = rows.data() + y * rowBytes;
    for (size_t i = 0; i < perRow; ++i) {
      // at() throws when Samples is shorter than W x H x channels.
      uint16_t v = Spec.Samples.at(y * perRow + i);
      if (Spec.BitDepth == 16) {
        r[2 * i] = static_cast<uint8_t>(v >> 8);
        r[2 * i + 1] = static_cast<uint8_t>(v);
      } else if (Spec.BitDepth == 8) {
        r[i] = static_cast<uint8_t>(v);
      } else {
        size_t bit = i * Spec.BitDepth;
        // With 2-bit samples, sample 1 starts at bit 2 and shifts left by 4, into bits 5 and 4.
        // ORing relies on the zeroed rows, and a sample too large for its depth would spill into
        // its neighbour.
        r[bit / 8] |= static_cast<uint8_t>(v << (8 - Spec.BitDepth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> pointers(Spec.H);
  for (uint32_t y = 0; y < Spec.H; ++y) pointers[y] = rows.data() + y * rowBytes;
  // Takes whole rows and makes the Adam7 passes itself, so the packing above is the same for
  // interlaced files.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string PngChunk(const std::string& Type, const std::string& Data) {
  std::string c;
  Put32(c, static_cast<uint32_t>(Data.size()));
  std::string body = Type + Data;
  c += body;
  // The CRC covers type and data, but the length above counts the data alone.
  Put32(c, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
  return c;
}

std::string PngHeaderOnly(uint32_t W, uint32_t H, int BitDepth, int ColorType) {
  std::string ihdr;
  Put32(ihdr, W);
  Put32(ihdr, H);
  ihdr += static_cast<char>(BitDepth);
  ihdr += static_cast<char>(ColorType);
  // Compression, filter and interlace methods, all zero, complete the 13 bytes of an IHDR.
  ihdr += std::string(3, '\0');
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr);
}

long FindChunk(const std::string& Png, const std::string& Type, uint32_t* Length) {
  size_t at = 8;
  // 12 bytes is the smallest chunk: length, type and CRC without data.
  while (at + 12 <= Png.size()) {
    uint32_t len = Get32(Png, at);
    if (Png.compare(at + 4, 4, Type) == 0) {
      if (Length) *Length = len;
      return static_cast<long>(at);
    }
    at += 12 + size_t{len};
  }
  return -1;
}

std::string FixPngCrcs(std::string Png) {
  size_t at = 8;
  while (at + 12 <= Png.size()) {
    uint32_t len = Get32(Png, at);
    // A chunk that claims more data than the file has ends the walk; the bytes from there on stay
    // as they were.
    if (at + 12 + size_t{len} > Png.size()) break;
    uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(Png.data() + at + 4), len + 4));
    for (int i = 0; i < 4; ++i) Png[at + 8 + len + i] = static_cast<char>(crc >> (8 * (3 - i)));
    at += 12 + size_t{len};
  }
  return Png;
}

std::string MakeJpeg(uint32_t W, uint32_t H, JpegKind Kind, const std::vector<uint8_t>& Pixels, bool Progressive,
                     int Quality) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager must be set before jpeg_create_compress, which may already report through
  // it.
  c.err = jpeg_std_error(&err);  // a writer error exits the test program: fixtures are valid
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates and grows one itself; buf and size are valid after
  // jpeg_finish_compress.
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = W;
  c.image_height = H;
  c.input_components = Kind == JpegKind::Rgb ? 3 : Kind == JpegKind::Grey ? 1 : 4;
  c.in_color_space = Kind == JpegKind::Rgb ? JCS_RGB : Kind == JpegKind::Grey ? JCS_GRAYSCALE : JCS_CMYK;
  // Reads in_color_space, so that must be set first; quality and progression then override the
  // defaults.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, Quality, TRUE);
  if (Progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  const size_t stride = size_t{W} * c.input_components;
  while (c.next_scanline < c.image_height) {
    // Pixels must hold H full rows, which isn't checked. The cast is needed because the library's
    // row type isn't const.
    JSAMPROW row = const_cast<JSAMPROW>(Pixels.data() + c.next_scanline * stride);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::string out(reinterpret_cast<const char*>(buf), size);
  jpeg_destroy_compress(&c);
  // jpeg_destroy_compress leaves the output buffer to the caller, so it is freed here, after the
  // copy into out.
  std::free(buf);
  return out;
}

} // namespace fixtures
