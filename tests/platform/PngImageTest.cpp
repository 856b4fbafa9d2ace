// PNG reader: every colour type and depth to B, G, R (+ alpha), and errors for bad data.
#include <gtest/gtest.h>

#include <filesystem>

#include "ImageFixtures.h"
#include "platform/image/PngImage.h"
#include "platform/vcl/Exception.h"
#include "support/TempDir.h"

using fixtures::PngSpec;

namespace {

// Lends the string's own storage, so the pointer is valid only while S lives unchanged.
const uint8_t* Bytes(const std::string& S) { return reinterpret_cast<const uint8_t*>(S.data()); }

void Load(image::TPngImage& Png, const std::string& File) { Png.LoadFromMemory(Bytes(File), File.size()); }

// Counts samples for each pixel, not bytes: grey with alpha has 2, truecolour 3, truecolour with
// alpha 4. Grey and palette images have 1, the latter being an index.
int Channels(int Type) { return Type == 4 ? 2 : Type == 2 ? 3 : Type == 6 ? 4 : 1; }

// Deterministic samples below 2^Depth that also reach the extremes 0 and the maximum.
std::vector<uint16_t> Samples(size_t Count, int Depth, uint32_t Seed) {
  // Depth 1 gives 1 and depth 16 gives 65535, so the shift stays well inside 32 bits.
  const uint32_t max = (1u << Depth) - 1;
  std::vector<uint16_t> s(Count);
  for (size_t i = 0; i < Count; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same samples on every run and
    // platform.
    Seed = Seed * 1103515245u + 12345u;
    // Sample 0 is always 0 and sample 1 the maximum, then again every seven samples. The others
    // drop the generator's low 8 bits, which vary least.
    s[i] = static_cast<uint16_t>(i % 7 == 0 ? 0 : i % 7 == 1 ? max : (Seed >> 8) & max);
  }
  return s;
}

// The expected 8-bit value of a sample, computed independently of the reader.
uint8_t To8(uint16_t V, int Depth) {
  // Multiplying repeats the bit pattern, so that the maximum becomes 255: 2 at depth 2 gives 0xAA,
  // 9 at depth 4 gives 0x99. Depth 16 truncates and does not round: 0x12FF becomes 0x12.
  switch (Depth) {
    case 1: return V ? 255 : 0;
    case 2: return static_cast<uint8_t>(V * 0x55);
    case 4: return static_cast<uint8_t>(V * 0x11);
    case 8: return static_cast<uint8_t>(V);
    default: return static_cast<uint8_t>(V >> 8);  // 16: the high byte
  }
}

struct Case {
  int Type, Depth;
  bool Interlaced;
};

// Encodes known samples, decodes them and compares each pixel with a value worked out from the
// samples alone. A failed ASSERT leaves only this function, so the caller goes on with its next
// case; the trace names the case that failed.
void CheckDecoded(const Case& C, uint32_t W, uint32_t H) {
  SCOPED_TRACE("colour type " + std::to_string(C.Type) + ", depth " + std::to_string(C.Depth) +
               (C.Interlaced ? ", interlaced" : ""));
  PngSpec spec;
  spec.W = W, spec.H = H, spec.ColorType = C.Type, spec.BitDepth = C.Depth, spec.Interlaced = C.Interlaced;
  const size_t n = size_t{W} * H;
  if (C.Type == 3) {
    // The palette has an entry for every index the depth can hold, 16 at depth 4, so no sample
    // here points past it. The three formulas differ so that swapped channels show up; values
    // above 255 wrap in the cast.
    const int entries = 1 << std::min(C.Depth, 8);
    for (int i = 0; i < entries; ++i) {
      spec.Palette.push_back(static_cast<uint8_t>(i * 7 + 1));
      spec.Palette.push_back(static_cast<uint8_t>(255 - i));
      spec.Palette.push_back(static_cast<uint8_t>(i * 31 + 5));
    }
  }
  // The seed depends on type and depth only, 608 for type 6 at depth 8, so the interlaced case of
  // the same kind encodes the same samples.
  spec.Samples = Samples(n * Channels(C.Type), C.Depth, static_cast<uint32_t>(C.Type * 100 + C.Depth));
  image::TPngImage png;
  Load(png, fixtures::MakePng(spec));
  ASSERT_EQ(png.Width(), static_cast<int32_t>(W));
  ASSERT_EQ(png.Height(), static_cast<int32_t>(H));
  EXPECT_EQ(png.ColorType(), C.Type);
  const bool alpha = C.Type == 4 || C.Type == 6;
  ASSERT_EQ(png.HasAlpha(), alpha);
  for (uint32_t y = 0; y < H; ++y) {
    const uint8_t* row = png.Scanline(static_cast<int32_t>(y));
    // Alpha rows are asked for only when the image has them; the null pointer is not read, because
    // the comparison below is under the same condition.
    const uint8_t* arow = alpha ? png.AlphaScanline(static_cast<int32_t>(y)) : nullptr;
    for (uint32_t x = 0; x < W; ++x) {
      // Samples are packed without row padding. In a 13-wide image of type 6, x = 2 and y = 1
      // start at (13 + 2) * 4 = 60.
      const uint16_t* s = spec.Samples.data() + (size_t{y} * W + x) * Channels(C.Type);
      uint8_t r, g, b, a = 255;
      switch (C.Type) {
        case 0: r = g = b = To8(s[0], C.Depth); break;
        // Palette entries are 8-bit whatever the depth of the index, so they are not scaled.
        case 3: r = spec.Palette[s[0] * 3], g = spec.Palette[s[0] * 3 + 1], b = spec.Palette[s[0] * 3 + 2]; break;
        case 4: r = g = b = To8(s[0], C.Depth), a = To8(s[1], C.Depth); break;
        default:
          r = To8(s[0], C.Depth), g = To8(s[1], C.Depth), b = To8(s[2], C.Depth);
          if (C.Type == 6) a = To8(s[3], C.Depth);
      }
      ASSERT_EQ(row[3 * x], b) << "x " << x << " y " << y;
      ASSERT_EQ(row[3 * x + 1], g) << "x " << x << " y " << y;
      ASSERT_EQ(row[3 * x + 2], r) << "x " << x << " y " << y;
      if (alpha) {
        ASSERT_EQ(arow[x], a) << "x " << x << " y " << y;
      }
    }
  }
}

// The first fifteen entries are all the pairs of colour type and depth that PNG allows. The
// interlaced ones after them are a selection covering each colour type, with depths below, at and
// above one byte.
const Case AllCases[] = {
    {0, 1, false}, {0, 2, false}, {0, 4, false}, {0, 8, false}, {0, 16, false},
    {2, 8, false}, {2, 16, false},
    {3, 1, false}, {3, 2, false}, {3, 4, false}, {3, 8, false},
    {4, 8, false}, {4, 16, false},
    {6, 8, false}, {6, 16, false},
    {0, 1, true}, {2, 16, true}, {3, 4, true}, {4, 8, true}, {6, 8, true}, {6, 16, true},
};

} // namespace

// A 13-pixel row takes 13 bits at depth 1, 26 at depth 2 and 52 at depth 4, so its last byte is
// partly unused each time.
TEST(TPngImage, EveryColourTypeAndDepth) {
  // 13 x 5 crosses byte boundaries at every depth below 8 and leaves Adam7 passes partial.
  for (const Case& c : AllCases) CheckDecoded(c, 13, 5);
}

// With so few pixels some Adam7 passes are empty and take no bytes in the data. A 9 x 1 image has
// pixels only in passes 1, 2, 4 and 6; a reader expecting rows from the others would lose its
// place.
TEST(TPngImage, SinglePixelAndSingleRow) {
  for (const Case& c : AllCases) {
    CheckDecoded(c, 1, 1);
    CheckDecoded(c, 9, 1);
  }
}

TEST(TPngImage, PureRedTruecolourRow) {
  PngSpec spec;
  spec.W = 2, spec.ColorType = 2, spec.Samples = {255, 0, 0, 0, 0, 255};
  image::TPngImage png;
  Load(png, fixtures::MakePng(spec));
  const uint8_t* row = png.Scanline(0);
  // A red pixel and a blue one: each triple comes back reversed, while the pixels keep their
  // order.
  EXPECT_EQ(std::vector<uint8_t>(row, row + 6), (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
}

// Decided: tRNS is ignored, as the original reader gave no alpha rows for it; the colour type
// stays the header's and the image is opaque.
TEST(TPngImage, TransparencyChunkIsIgnored) {
  PngSpec pal;
  // Entry 0 is marked fully transparent and entry 1 half so, yet both keep their palette colours
  // below.
  pal.W = 2, pal.ColorType = 3, pal.Palette = {10, 20, 30, 40, 50, 60}, pal.Trns = {0, 128}, pal.Samples = {0, 1};
  image::TPngImage png;
  Load(png, fixtures::MakePng(pal));
  EXPECT_EQ(png.ColorType(), 3);
  EXPECT_FALSE(png.HasAlpha());
  EXPECT_EQ(png.Scanline(0)[0], 30);
  EXPECT_EQ(png.Scanline(0)[5], 40);

  PngSpec rgb;
  rgb.W = 1, rgb.ColorType = 2, rgb.Trns = {1, 2, 3}, rgb.Samples = {1, 2, 3};
  // Loading into the same object replaces the palette image entirely, its colour type included.
  // The chunk names the very colour of the only pixel, so a reader that honoured it would produce
  // alpha.
  Load(png, fixtures::MakePng(rgb));
  EXPECT_EQ(png.ColorType(), 2);
  EXPECT_FALSE(png.HasAlpha());
  EXPECT_EQ(png.Scanline(0)[0], 3);
}

TEST(TPngImage, PaletteIndexPastThePaletteIsBlack) {
  PngSpec spec;
  // The palette has two entries, so index 200 is valid for the depth but has no colour. It becomes
  // 0, 0, 0 and the pixels beside it are unaffected.
  spec.W = 3, spec.ColorType = 3, spec.Palette = {9, 8, 7, 6, 5, 4}, spec.Samples = {1, 200, 0};
  image::TPngImage png;
  Load(png, fixtures::MakePng(spec));
  const uint8_t* row = png.Scanline(0);
  EXPECT_EQ(std::vector<uint8_t>(row, row + 9), (std::vector<uint8_t>{4, 5, 6, 0, 0, 0, 7, 8, 9}));
}

TEST(TPngImage, LoadFromFileAndMissingFile) {
  TempDir dir;
  PngSpec spec;
  spec.W = 2, spec.H = 2, spec.ColorType = 6, spec.Samples = Samples(16, 8, 3);
  // The file's extension plays no part in the load.
  std::string path = dir.Write("Connect.tmp", fixtures::MakePng(spec));
  image::TPngImage png;
  png.LoadFromFile(path);
  EXPECT_EQ(png.Width(), 2);
  EXPECT_TRUE(png.HasAlpha());

  EXPECT_THROW(png.LoadFromFile(dir.File("absent.png")), image::EPngFileNotFound);
  EXPECT_THROW(png.LoadFromFile(dir.File("absent/x.png")), image::EPngFileNotFound);
  EXPECT_THROW(png.LoadFromFile(dir.Path.string()), image::EPngFileNotFound);  // a folder
  // A missing file is the only case of the distinct error.
  std::string junk = dir.Write("junk.png", "not a png");
  try {
    png.LoadFromFile(junk);
    FAIL() << "junk loaded";
  } catch (const image::EPngFileNotFound&) {
    // Caught ahead of the general handler, so that junk taken for a missing file fails the test
    // and does not pass as an ordinary error.
    FAIL() << "junk reported as missing";
  } catch (const vcl::Exception& e) {
    EXPECT_NE(e.Message().find("PNG"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(png.Width(), 2);  // the failed loads kept the image
}

TEST(TPngImage, DamagedDataRaises) {
  PngSpec spec;
  spec.W = 8, spec.H = 8, spec.ColorType = 2, spec.Samples = Samples(8 * 8 * 3, 8, 5);
  const std::string good = fixtures::MakePng(spec);
  image::TPngImage png;
  Load(png, good);

  std::vector<std::pair<const char*, std::string>> bad;
  bad.push_back({"empty", ""});
  bad.push_back({"not a PNG", "GIF89a and then some more bytes"});
  std::string sig = good;
  sig[1] = 'Q';
  bad.push_back({"signature", sig});
  std::string crc = good;
  // 8 bytes of signature, 8 of chunk length and type, then the width's lowest byte: 8 becomes 9, a
  // legal width, so only the checksum gives the change away.
  crc[8 + 8 + 3] ^= 1;  // inside IHDR's data, CRC left as it was
  bad.push_back({"IHDR CRC", crc});
  uint32_t idatLen = 0;
  long idat = fixtures::FindChunk(good, "IDAT", &idatLen);
  ASSERT_GT(idat, 0);
  std::string zlib = good;
  // FindChunk gives the offset of the chunk's length field, so the data starts 8 bytes on. Its
  // first two bytes, the zlib header, are kept so that the failure comes from the compressed data.
  for (uint32_t i = 2; i < idatLen; ++i) zlib[idat + 8 + i] = static_cast<char>(0xFF);  // invalid deflate data
  // With the CRCs recomputed, the reader gets past the checksum and has to reject the contents
  // themselves.
  bad.push_back({"deflate data, CRC fixed", fixtures::FixPngCrcs(zlib)});
  std::string depth = good;
  // The depth follows the two 4-byte sides in IHDR, and the colour type follows the depth.
  depth[8 + 8 + 8] = 3;  // bit depth 3 does not exist
  bad.push_back({"bit depth, CRC fixed", fixtures::FixPngCrcs(depth)});
  std::string type = good;
  type[8 + 8 + 9] = 5;  // colour type 5 does not exist
  bad.push_back({"colour type, CRC fixed", fixtures::FixPngCrcs(type)});
  std::string critical = good;
  // The upper-case first letter is what makes a chunk critical; a reader may skip only chunks it
  // does not know that start in lower case.
  critical.insert(static_cast<size_t>(idat), fixtures::PngChunk("CRIT", "x"));  // unknown critical chunk
  bad.push_back({"unknown critical chunk", critical});
  // A chunk is its data plus 12 bytes: length, type and CRC, 4 each. The palette case below
  // removes 12 + 3 for its single entry.
  std::string noIdat = good.substr(0, static_cast<size_t>(idat)) + good.substr(static_cast<size_t>(idat) + 12 + idatLen);
  bad.push_back({"no image data", noIdat});
  PngSpec pal;
  pal.W = 1, pal.ColorType = 3, pal.Palette = {1, 2, 3}, pal.Samples = {0};
  std::string palette = fixtures::MakePng(pal);
  long plte = fixtures::FindChunk(palette, "PLTE");
  ASSERT_GT(plte, 0);
  bad.push_back({"palette image without PLTE", palette.substr(0, plte) + palette.substr(plte + 12 + 3)});

  for (const auto& [what, bytes] : bad) {
    EXPECT_THROW(Load(png, bytes), vcl::Exception) << what;
  }
  EXPECT_THROW(png.LoadFromMemory(nullptr, 10), vcl::Exception);
  // Every failure left the first image in place.
  EXPECT_EQ(png.Width(), 8);
  EXPECT_EQ(png.ColorType(), 2);
  // Byte 23 of the row is the red of its eighth pixel, 7 * 3 + 2, and in R, G, B samples that red
  // is at 7 * 24 + 21.
  EXPECT_EQ(png.Scanline(7)[23], spec.Samples[7 * 24 + 21]);
}

TEST(TPngImage, EveryTruncationRaises) {
  for (bool interlaced : {false, true}) {
    PngSpec spec;
    spec.W = 16, spec.H = 16, spec.ColorType = 6, spec.Interlaced = interlaced;
    spec.Samples = Samples(16 * 16 * 4, 8, 11);
    const std::string good = fixtures::MakePng(spec);
    image::TPngImage png;
    Load(png, good);
    // Cuts inside IEND count too: an image whose pixels are all there is still refused if the file
    // does not end properly.
    for (size_t len = 0; len < good.size(); ++len) {
      EXPECT_THROW(Load(png, good.substr(0, len)), vcl::Exception) << "cut at " << len << " of " << good.size();
    }
  }
}

TEST(TPngImage, ImageDataCutShortInsideIdatRaises) {
  // A well-formed file (CRCs right, IEND present) whose deflate stream holds too few rows.
  PngSpec spec;
  spec.W = 64, spec.H = 64, spec.ColorType = 2, spec.Samples = Samples(64 * 64 * 3, 8, 13);
  const std::string good = fixtures::MakePng(spec);
  uint32_t len = 0;
  long idat = fixtures::FindChunk(good, "IDAT", &len);
  ASSERT_GT(idat, 0);
  // Half the compressed bytes go into a new chunk with its own length and CRC, so the chunk layer
  // finds nothing amiss and only the row count can.
  std::string data = good.substr(static_cast<size_t>(idat) + 8, len / 2);
  std::string cut = good.substr(0, static_cast<size_t>(idat)) + fixtures::PngChunk("IDAT", data) +
                    good.substr(static_cast<size_t>(idat) + 12 + len);
  image::TPngImage png;
  EXPECT_THROW(Load(png, cut), vcl::Exception);
}

TEST(TPngImage, OversizedImagesAreRefusedWithAClearError) {
  struct Size {
    uint32_t W, H;
  };
  // Both limits are probed: 65536 is one above the longest side, while 9000 x 9000 has legal sides
  // but 81,000,000 pixels against 67,108,864 for 8192 x 8192. 0x7FFFFFFF is the largest side PNG
  // can express.
  for (Size s : {Size{65536, 1}, Size{1, 65536}, Size{65535, 65535}, Size{9000, 9000}, Size{0x7FFFFFFF, 1}}) {
    image::TPngImage png;
    try {
      Load(png, fixtures::PngHeaderOnly(s.W, s.H, 8, 2) + fixtures::PngChunk("IDAT", "") + fixtures::PngChunk("IEND", ""));
      FAIL() << s.W << " x " << s.H << " loaded";
    } catch (const vcl::Exception& e) {
      EXPECT_NE(e.Message().find("not supported"), std::string::npos) << e.Message();
    }
  }
  // At the limits the header is accepted and only the missing data fails.
  for (Size s : {Size{65535, 1}, Size{8192, 8192}}) {
    image::TPngImage png;
    try {
      // No IDAT is given, so the load must still fail; the check below makes sure that size is not
      // the reason.
      Load(png, fixtures::PngHeaderOnly(s.W, s.H, 8, 2) + fixtures::PngChunk("IEND", ""));
      FAIL() << s.W << " x " << s.H << " loaded";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.Message().find("not supported"), std::string::npos) << e.Message();
    }
  }
}
