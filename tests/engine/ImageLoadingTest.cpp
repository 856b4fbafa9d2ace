// Loading PNG and JPEG entries into surfaces, and rebuilding the surface list on a new display.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "packtool/PackWriter.h"
#include "platform/ImageFixtures.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"
#include "support/TempDir.h"

namespace {

// A W x H PNG of one colour; with alpha, pixel i has alpha 40 * i.
std::string SolidPng(uint32_t W, uint32_t H, uint8_t R, uint8_t G, uint8_t B, bool Alpha) {
  fixtures::PngSpec S;
  S.W = W;
  S.H = H;
  // In the PNG format colour type 6 is RGB with alpha and 2 is plain RGB, so the samples pushed
  // below must come in groups of four or three to match.
  S.ColorType = Alpha ? 6 : 2;
  for (uint32_t i = 0; i < W * H; ++i) {
    S.Samples.insert(S.Samples.end(), {R, G, B});
    // The modulus keeps the value within 8 bits: a 2 x 2 picture gets 0, 40, 80 and 120, while
    // pixel 7 of a 4 x 4 one wraps from 280 to 24.
    if (Alpha) S.Samples.push_back(uint16_t(40 * i % 256));
  }
  return fixtures::MakePng(S);
}

std::string SolidJpeg(uint32_t W, uint32_t H, uint8_t R, uint8_t G, uint8_t B) {
  std::vector<uint8_t> P;
  for (uint32_t i = 0; i < W * H; ++i) P.insert(P.end(), {R, G, B});
  return fixtures::MakeJpeg(W, H, fixtures::JpegKind::Rgb, P);
}

class ImageLoading : public ::testing::Test {
protected:
  void SetUp() override {
    // Both packs hold an a.png, 2 x 2 here and 4 x 4 in the generic pack, so the width of a loaded
    // surface tells which pack it came from. The two bad entries exist but cannot be decoded,
    // which is a different failure from a missing name.
    packwriter::WritePack(Dir.File("board.brd"), {{"a.png", SolidPng(2, 2, 255, 0, 0, true)},
                                                  {"c.PNG", SolidPng(2, 2, 0, 0, 255, false)},
                                                  {"bad.png", "not a picture"},
                                                  {"bad.jpg", "not a picture"}});
    packwriter::WritePack(Dir.File("generic.brd"), {{"a.png", SolidPng(4, 4, 0, 255, 0, true)},
                                                    {"plain.png", SolidPng(3, 2, 255, 0, 0, false)},
                                                    {"b.jpg", SolidJpeg(8, 8, 255, 0, 0)}});
    Board = std::make_unique<TFileFolder>(Dir.File("board.brd"));
    Generic = std::make_unique<TFileFolder>(Dir.File("generic.brd"));
  }
  // Members are destroyed in reverse order, so the pack objects go before the folder that holds
  // their files. Keep Dir declared first.
  TempDir Dir;
  std::unique_ptr<TFileFolder> Board, Generic;
};

} // namespace

TEST_F(ImageLoading, PngWithAndWithoutAlpha) {
  TEngineAt T(32, 6);
  T.E.LoadPngSurface(*Board, "Pic", "a.png");
  T.E.LoadPngSurface(*Generic, "Plain", "plain.png");
  ASSERT_EQ(T.E.Surfaces.size(), 2u);
  const TSurface& Pic = T.E.Surfaces[0];
  EXPECT_EQ(Pic.FileName, "a.png");
  EXPECT_EQ(Pic.Width, 2);
  EXPECT_EQ(Pic.AlphaPitch, 2);
  EXPECT_EQ(Pic.Alpha, (std::vector<uint8_t>{0, 40, 80, 120}));
  // Pixel (1, 1) has alpha 120, yet its colour is still full red: alpha is kept apart in Alpha and
  // is not multiplied into the colour.
  EXPECT_EQ(T.Get("Pic", 1, 1), 0x00FF0000u);
  const TSurface& Plain = T.E.Surfaces[1];
  // A pitch of -1 together with an empty Alpha marks a surface without alpha.
  EXPECT_EQ(Plain.AlphaPitch, -1);
  EXPECT_TRUE(Plain.Alpha.empty());
  EXPECT_EQ(Plain.Height, 2);
  // Decoded from the pack's bytes: no scratch file beside the packs.
  EXPECT_FALSE(std::filesystem::exists(Dir.File("Connect.tmp")));
}

TEST_F(ImageLoading, PureRedAtSixteenBitsFromPngAndJpeg) {
  TEngineAt T(16);
  T.E.LoadPngSurface(*Generic, "Png", "plain.png");
  T.E.LoadJpegSurface(*Generic, "Jpeg", "b.jpg");
  ASSERT_EQ(T.E.Surfaces.size(), 2u);
  // The same red gives different words by loader: 0xF841 has bits 6 and 0 set on top of 0xF800.
  // One expected value cannot serve both.
  EXPECT_EQ(T.Get("Png", 0, 0), 0xF841u) << "r 31, g 1, b 1";
  EXPECT_EQ(T.Get("Jpeg", 0, 0), 0xF800u) << "r 31, g 0, b 0";
  EXPECT_EQ(T.E.Surfaces[1].AlphaPitch, -1);
  EXPECT_EQ(T.E.Surfaces[1].Width, 8);
}

TEST_F(ImageLoading, FailuresAddNoSurface) {
  TEngineAt T(32);
  EXPECT_THROW(T.E.LoadPngSurface(*Board, "X", "missing.png"), vcl::Exception);
  EXPECT_THROW(T.E.LoadPngSurface(*Board, "X", "bad.png"), vcl::Exception);
  EXPECT_THROW(T.E.LoadJpegSurface(*Board, "X", "bad.jpg"), vcl::Exception);
  EXPECT_TRUE(T.E.Surfaces.empty());
  TSurfEngine Unbound;  // no display object: the surface cannot be created
  // The entry is a good picture, so the missing display is the sole cause here. Unlike the
  // failures above, this one returns without an exception.
  Unbound.LoadPngSurface(*Board, "X", "a.png");
  EXPECT_TRUE(Unbound.Surfaces.empty());
}

TEST_F(ImageLoading, ReloadKeepsTheOrderAndPrefersTheBoardPack) {
  TEngineAt T(32);
  T.Add("MemorySurface", 20, 10, false);
  T.E.LoadPngSurface(*Board, "Pic", "a.png");
  T.E.LoadJpegSurface(*Generic, "Photo", "b.jpg");
  T.E.LoadPngSurface(*Board, "Upper", "c.PNG");
  T.E.LoadPngSurface(*Generic, "Gone", "plain.png");
  // Neither pack has this name, so the entry cannot be rebuilt and drops out of the list. Upper is
  // missing from the expected names too, although c.PNG loaded directly just above.
  T.E.Surfaces.back().FileName = "nowhere.png";
  ASSERT_EQ(T.E.Surfaces.size(), 5u);
  // A new display at another depth, as after a display-mode switch.
  for (TSurface& S : T.E.Surfaces) S.Surface.reset();
  ASSERT_EQ(T.DD->SetDisplayMode(800, 600, 16, 0, 0), ddraw::DD_OK);
  T.E.Init(T.DD, nullptr, 50, 40);
  T.E.ReloadSurfaces(*Board, *Generic, 50, 40);
  std::vector<std::string> Names;
  for (const TSurface& S : T.E.Surfaces) Names.push_back(S.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"MemorySurface", "Pic", "Photo"}));
  ASSERT_EQ(T.E.Surfaces.size(), 3u);
  EXPECT_EQ(T.E.Surfaces[0].Width, 50) << "work surfaces take the new frame size";
  EXPECT_EQ(T.E.Surfaces[0].Height, 40);
  EXPECT_EQ(T.E.Surfaces[0].AlphaPitch, -1);
  EXPECT_EQ(T.E.Surfaces[1].Width, 2) << "rebuilt from the board pack";
  EXPECT_EQ(T.E.Surfaces[1].AlphaPitch, 2);
  for (const TSurface& S : T.E.Surfaces) EXPECT_EQ(S.Surface->BitsPerPixel(), 16u);
}

TEST_F(ImageLoading, ReloadStopsAtARefusedWorkSurface) {
  TEngineAt T(32);
  T.E.LoadPngSurface(*Board, "Pic", "a.png");
  T.Add("MemorySurface", 20, 10, false);
  T.E.LoadPngSurface(*Generic, "Plain", "plain.png");
  // A 0 x 0 work surface is refused. Pic, first in the list, has by then been rebuilt and stands
  // at the end, while MemorySurface and the Plain behind it keep their places in front.
  T.E.ReloadSurfaces(*Board, *Generic, 0, 0);
  std::vector<std::string> Names;
  for (const TSurface& S : T.E.Surfaces) Names.push_back(S.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"MemorySurface", "Plain", "Pic"}));
}
