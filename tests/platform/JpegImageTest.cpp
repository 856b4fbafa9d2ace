// JPEG graphic: full-scale decode to B, G, R, and errors (never an exit) for bad data.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ImageFixtures.h"
#include "platform/image/JpegImage.h"
#include "platform/vcl/Exception.h"

using fixtures::JpegKind;

namespace {

// The length goes along with the pointer because JPEG bytes contain zeros, so the string must not
// be treated as NUL-terminated. The bytes are only lent for the call: several tests pass a
// temporary string.
void Load(image::TJpegImage& Jpeg, const std::string& File) {
  Jpeg.LoadFromMemory(reinterpret_cast<const uint8_t*>(File.data()), File.size());
}

// Four flat 16 x 16 quadrants, so that quality 100 reproduces them almost exactly.
struct Rgb {
  uint8_t R, G, B;
};
const Rgb Quadrants[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {250, 240, 20}};

std::vector<uint8_t> QuadrantPixels(uint32_t W, uint32_t H) {
  std::vector<uint8_t> p;
  for (uint32_t y = 0; y < H; ++y)
    for (uint32_t x = 0; x < W; ++x) {
      // Each comparison counts as 0 or 1, so the index is 2 for the lower half plus 1 for the
      // right half. In a 32 x 32 picture, x = 20 and y = 5 give 0 * 2 + 1, the green entry.
      const Rgb& c = Quadrants[(y >= H / 2) * 2 + (x >= W / 2)];
      p.insert(p.end(), {c.R, c.G, c.B});
    }
  return p;
}

// Bgr points at the blue byte of one decoded pixel while C is written R, G, B, so the crossed
// indices check the channel order. The tolerance absorbs JPEG's rounding loss.
void ExpectNear(const uint8_t* Bgr, Rgb C, int Tolerance, const std::string& Where) {
  EXPECT_NEAR(Bgr[0], C.B, Tolerance) << Where;
  EXPECT_NEAR(Bgr[1], C.G, Tolerance) << Where;
  EXPECT_NEAR(Bgr[2], C.R, Tolerance) << Where;
}

std::string Quadrant(uint32_t W = 32, uint32_t H = 32, bool Progressive = false) {
  return fixtures::MakeJpeg(W, H, JpegKind::Rgb, QuadrantPixels(W, H), Progressive);
}

} // namespace

TEST(TJpegImage, DecodesColourAtFullScaleAsBlueGreenRed) {
  for (bool progressive : {false, true}) {
    image::TJpegImage jpeg;
    Load(jpeg, Quadrant(32, 32, progressive));
    ASSERT_EQ(jpeg.Width(), 32);
    ASSERT_EQ(jpeg.Height(), 32);
    // Away from the quadrant edges, where chroma subsampling blurs.
    for (int q = 0; q < 4; ++q) {
      // q = 3 samples (21, 21), five pixels inside its quadrant on both axes. The 16 fits only the
      // 32 x 32 size loaded above.
      int x = (q % 2) * 16 + 5, y = (q / 2) * 16 + 5;
      ExpectNear(jpeg.Scanline(y) + 3 * x, Quadrants[q], 6, "quadrant " + std::to_string(q));
    }
  }
}

TEST(TJpegImage, OddSizesKeepEveryRowAndColumn) {
  // Flat colour, so that every pixel, the last partial blocks included, has a known value.
  const Rgb c{30, 200, 90};
  std::vector<uint8_t> p;
  // 37 columns are four blocks of 8 plus 5, and 3 rows do not fill one block, so padding must be
  // dropped on the right and at the bottom.
  for (int i = 0; i < 37 * 3; ++i) p.insert(p.end(), {c.R, c.G, c.B});
  image::TJpegImage jpeg;
  Load(jpeg, fixtures::MakeJpeg(37, 3, JpegKind::Rgb, p));
  ASSERT_EQ(jpeg.Width(), 37);
  ASSERT_EQ(jpeg.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 37; ++x) ExpectNear(jpeg.Scanline(y) + 3 * x, c, 3, std::to_string(x) + "," + std::to_string(y));
}

TEST(TJpegImage, GreyscaleBecomesThreeEqualChannels) {
  std::vector<uint8_t> grey(24 * 8);
  // The step from 40 to 200 falls at column 12, inside the second block of 8. Columns 2 and 20,
  // probed below, lie in the first and third blocks, which are flat.
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = (i % 24) < 12 ? 40 : 200;
  image::TJpegImage jpeg;
  Load(jpeg, fixtures::MakeJpeg(24, 8, JpegKind::Grey, grey));
  for (int x : {2, 20}) {
    const uint8_t* p = jpeg.Scanline(4) + 3 * x;
    // The channels must match exactly although the level is only near its source: one grey value
    // fills all three bytes, so compression error cannot separate them.
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_NEAR(p[0], x < 12 ? 40 : 200, 3);
  }
}

TEST(TJpegImage, AdobeCmykIsConvertedToRgb) {
  // Stored inverted, as Adobe writes it: C, M, Y, K = 255 - ink.
  std::vector<uint8_t> cmyk;
  for (int i = 0; i < 16 * 16; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});  // magenta + yellow: red
  image::TJpegImage jpeg;
  Load(jpeg, fixtures::MakeJpeg(16, 16, JpegKind::Cmyk, cmyk));
  // A reader that missed the inversion would take 255 as full cyan and full black, and this pixel
  // would come out black.
  ExpectNear(jpeg.Scanline(8) + 3 * 8, Rgb{255, 0, 0}, 4, "red");
}

TEST(TJpegImage, LoadFromStreamReadsFromThePositionToTheEnd) {
  std::string file = Quadrant(16, 16);
  vcl::TMemoryStream s;
  s.Assign("prefix" + file);
  s.SetPosition(6);
  image::TJpegImage jpeg;
  jpeg.LoadFromStream(s);
  EXPECT_EQ(jpeg.Width(), 16);
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(TJpegImage, EveryTruncationRaises) {
  for (bool progressive : {false, true}) {
    const std::string good = Quadrant(32, 24, progressive);
    image::TJpegImage jpeg;
    // The lengths end one byte short of the whole file, so a file lacking just the last byte of
    // its end marker must raise too, not pass as a finished picture.
    for (size_t len = 0; len < good.size(); ++len) {
      EXPECT_THROW(Load(jpeg, good.substr(0, len)), vcl::Exception)
          << (progressive ? "progressive" : "baseline") << " cut at " << len << " of " << good.size();
    }
  }
}

TEST(TJpegImage, DamagedDataRaises) {
  const std::string good = Quadrant(32, 32);
  image::TJpegImage jpeg;
  Load(jpeg, good);
  // The offsets below count from a marker's 0xFF byte: two bytes of marker, two of segment length,
  // then the contents. Searching for FF C0 relies on Quadrant producing a baseline file by
  // default.
  const size_t sos = good.find("\xFF\xDA");
  ASSERT_NE(sos, std::string::npos);
  const size_t sof = good.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  const size_t dqt = good.find("\xFF\xDB");
  ASSERT_NE(dqt, std::string::npos);

  std::vector<std::pair<const char*, std::string>> bad;
  bad.push_back({"empty", ""});
  bad.push_back({"not a JPEG", "\x89PNG\r\n\x1a\n and more"});
  std::string eoiInScan = good;
  // The scan header of a three-component picture takes 14 bytes, so offset 40 lies 26 bytes into
  // the coded data.
  eoiInScan.insert(sos + 40, "\xFF\xD9");  // the scan stops half way
  bad.push_back({"end marker inside the scan", eoiInScan});
  std::string zeroHeight = good;
  // The frame header's contents start with the precision at +4; the height follows at +5 and +6,
  // the width at +7 and +8, high byte first, and the component count at +9.
  zeroHeight[sof + 5] = 0, zeroHeight[sof + 6] = 0;
  bad.push_back({"height 0", zeroHeight});
  std::string table = good;
  table[dqt + 4] = 0x07;  // quantisation table number 7 does not exist
  bad.push_back({"quantisation table index", table});
  std::string components = good;
  components[sof + 9] = 0;  // no components
  bad.push_back({"component count", components});
  std::string garbage = good;
  // A remainder by 255 is at most 254, so no 0xFF byte, and with it no marker, turns up by chance.
  // The last two bytes, the end marker, stay as they were.
  for (size_t i = sos + 20; i < garbage.size() - 2; ++i) garbage[i] = static_cast<char>(i * 37 % 255 == 0xFF ? 0 : i * 37 % 255);
  bad.push_back({"garbage scan data", garbage});

  for (const auto& [what, bytes] : bad) {
    // The loads reuse the object that already holds the good picture, so the checks after the loop
    // can tell whether a failure disturbed it.
    EXPECT_THROW(Load(jpeg, bytes), vcl::Exception) << what;
  }
  EXPECT_THROW(jpeg.LoadFromMemory(nullptr, 0), vcl::Exception);
  EXPECT_EQ(jpeg.Width(), 32);  // the failed loads kept the picture
  ExpectNear(jpeg.Scanline(5) + 15, Quadrants[0], 6, "kept picture");
}

TEST(TJpegImage, OversizedPicturesAreRefusedWithAClearError) {
  // Patch the frame header of a small file; the refusal comes before any decoding.
  const std::string good = Quadrant(16, 16);
  const size_t sof = good.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  struct Size {
    unsigned W, H;
  };
  // The second size has modest sides but 70,000,000 pixels, more than the 67,108,864 of 8192 x
  // 8192, so it shows that the area is limited as well.
  for (Size s : {Size{65500, 65500}, Size{10000, 7000}}) {
    std::string big = good;
    // 7000 is 0x1B58 and is stored as 0x1B, 0x58; the cast keeps just the low byte.
    big[sof + 5] = static_cast<char>(s.H >> 8), big[sof + 6] = static_cast<char>(s.H);
    big[sof + 7] = static_cast<char>(s.W >> 8), big[sof + 8] = static_cast<char>(s.W);
    image::TJpegImage jpeg;
    try {
      Load(jpeg, big);
      FAIL() << s.W << " x " << s.H << " loaded";
    } catch (const vcl::Exception& e) {
      EXPECT_NE(e.Message().find("not supported"), std::string::npos) << e.Message();
    }
  }
  // 8192 x 8192 is within the limit: the header passes and the short data fails.
  std::string edge = good;
  edge[sof + 5] = 0x20, edge[sof + 6] = 0, edge[sof + 7] = 0x20, edge[sof + 8] = 0;
  image::TJpegImage jpeg;
  try {
    Load(jpeg, edge);
    FAIL() << "loaded";
  } catch (const vcl::Exception& e) {
    // The load has to fail here, but for another reason: the size message would mean that the
    // limit was set too low.
    EXPECT_EQ(e.Message().find("not supported"), std::string::npos) << e.Message();
  }
}
