// Font descriptions, text measuring and text drawing.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "EngineFixture.h"
#include "engine/Blitter.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"
#include "support/TempDir.h"
#include "packtool/PackWriter.h"

namespace {

// Checks how the engine reads font descriptions, measures text and draws it from a glyph strip. A
// font lists column positions in the strip: character 32 + g spans position g to position g + 1,
// so n glyphs need n + 1 positions. The Fonts tests load descriptions from a pack in a temporary
// folder and compare with fixed values. The TextDrawing tests draw random glyphs and compare the
// destination's bytes with a model that blends one pixel at a time through BlendReference.
const char* Description =
    "[FONT]\r\n"
    "[fontsurf] Glyphs\r\n"
    "[sp] 0 1 2 3 4\r\n"
    "ignored line\r\n"
    "[Font]\r\n"
    "[FontSurf] Glyphs\r\n"
    "[SP] 0 3\r\n"
    "[sp] 5 9 12\r\n"
    "[font]\r\n"
    "[fontsurf] NotLoadedYet\r\n";

class Fonts : public ::testing::Test {
protected:
  void SetUp() override {
    packwriter::WritePack(Dir.File("f.brd"), {{"Fonts.txt", Description},
                                              {"Early.txt", "[sp] 1 2\r\n[fontsurf] Early\r\n[font]\r\n"},
                                              {"Bad.txt", "[font]\r\n[fontsurf] Bad\r\n[sp] 1 2 zz 4\r\n"},
                                              {"Far.txt", "[font]\r\n[fontsurf] Far\r\n[sp] 0 2147483647 -96 "
                                                          "-2147483648 65535 65536\r\n"}});
    Pack = std::make_unique<TFileFolder>(Dir.File("f.brd"));
  }
  // A white glyph strip of 12 x 4 pixels, fully opaque, then the fonts.
  void LoadInto(TEngineAt& T, uint8_t StripAlpha = 255) {
    // The strip goes in first because LoadFonts takes a font's height from its glyph surface, 4
    // here; without one the height is 20.
    T.Add("Glyphs", 12, 4, true, StripAlpha);
    T.Fill("Glyphs", 0xFFFFFFFF);
    T.E.LoadFonts(*Pack, "Fonts.txt");
  }
  TempDir Dir;
  std::unique_ptr<TFileFolder> Pack;
};

} // namespace

TEST_F(Fonts, ReadingAppendsFontsWithKeywordsInAnyCase) {
  TSurfEngine E;
  E.LoadFonts(*Pack, "Fonts.txt");
  ASSERT_EQ(E.Fonts.size(), 3u);
  EXPECT_EQ(E.Fonts[1].SurfName, "Glyphs");
  // The second [sp] line adds to the first: 0 3 and 5 9 12 make five positions, which is four
  // glyphs.
  EXPECT_EQ(E.Fonts[1].Positions, (TIntegers{0, 3, 5, 9, 12}));
  EXPECT_EQ(E.Fonts[1].Height, 20) << "no glyph surface exists yet";
  EXPECT_EQ(E.Fonts[2].SurfName, "NotLoadedYet");
  EXPECT_TRUE(E.Fonts[2].Positions.empty());
  E.LoadFonts(*Pack, "Fonts.txt");
  EXPECT_EQ(E.Fonts.size(), 6u);
  // Lines before the first "[font]" have no font and are ignored.
  E.LoadFonts(*Pack, "Early.txt");
  ASSERT_EQ(E.Fonts.size(), 7u);
  EXPECT_EQ(E.Fonts[6].SurfName, "");
  EXPECT_TRUE(E.Fonts[6].Positions.empty());
  // The early [sp] and [fontsurf] lines must not reach the last font of the load before, either.
  EXPECT_EQ(E.Fonts[5].SurfName, "NotLoadedYet");
}

TEST_F(Fonts, ABadPositionRaisesAndKeepsWhatWasRead) {
  TSurfEngine E;
  try {
    E.LoadFonts(*Pack, "Bad.txt");
    FAIL() << "expected an integer error";
  } catch (const vcl::Exception& Ex) {
    EXPECT_EQ(Ex.Message(), "'zz' is not a valid integer value");
  }
  ASSERT_EQ(E.Fonts.size(), 1u);
  // Reading stops at zz: the font and the positions before it stay, and the 4 after it is not
  // taken.
  EXPECT_EQ(E.Fonts[0].Positions, (TIntegers{1, 2}));
}

TEST_F(Fonts, PositionsBeyondAStripsWidthAreTakenAsItsEdge) {
  TSurfEngine E;
  E.LoadFonts(*Pack, "Far.txt");
  ASSERT_EQ(E.Fonts.size(), 1u);
  // Positions are held to -65535..65535: 2147483647 and 65536 become 65535, -2147483648 becomes
  // -65535, and -96 stays.
  EXPECT_EQ(E.Fonts[0].Positions, (TIntegers{0, 65535, -96, -65535, 65535, 65535}));
  // Glyph widths are differences of positions: none overflows.
  EXPECT_EQ(E.TextWidth("Far", " !"), 65535 - 96 - 65535);
  // Character '"' spans -96 to -65535 and '#' spans -65535 to 65535, so the widths are -65439 and
  // 131070, together 65631.
  EXPECT_EQ(E.TextWidth("Far", "\"#"), -65535 + 96 + 65535 + 65535);
}

TEST_F(Fonts, TextWidthUsesTheLastFontOfTheName) {
  TEngineAt T(32);
  LoadInto(T);
  EXPECT_EQ(T.E.Fonts[1].Height, 4) << "the glyph surface's height";
  EXPECT_EQ(T.E.TextWidth("Glyphs", ""), 0);
  // The last font has positions 0 3 5 9 12, so ' ', '!', '"' and '#' are 3, 2, 4 and 3 wide; the
  // first font of this name would give 1 for '!'.
  EXPECT_EQ(T.E.TextWidth("Glyphs", "!"), 2);
  EXPECT_EQ(T.E.TextWidth("Glyphs", " !\"#"), 12);
  // Outside the font's range, and fonts no font list entry names, measure 0.
  EXPECT_EQ(T.E.TextWidth("Glyphs", "\x1f$~\xff!"), 2);
  // Unlike the keywords, the font name is matched with its case.
  EXPECT_EQ(T.E.TextWidth("glyphs", "!"), 0);
}

TEST_F(Fonts, TextStopsAtTheRightEdgeAndIsCutAtTheBottom) {
  // The destination is 10 x 3 and '!' is 2 wide. From x = 1 four of them fill columns 1 to 8; a
  // fifth would end at 11 and stops the text. From x = 5 the '"' would also end at 11, and the '!'
  // after it is left out although it would fit.
  struct TCase {
    const char* What;
    int32_t X, Y;
    const char* Text;
    const char* Row;  // destination row 1 after the draw, '#' drawn
  } Cases[] = {
      {"the last glyph ends on the last column", 0, 0, "!!!!!", "##########"},
      {"a glyph one column past the edge stops the text", 1, 0, "!!!!!", ".########."},
      {"a wider glyph after it is not drawn either", 5, 0, "!\"!", ".....##..."},
      {"characters outside the font take no room", 0, 0, "~!\x1f!", "####......"},
      {"a negative x is clipped", -1, 0, "!!", "###......."},
      {"cut at the bottom", 2, 1, "#", "..###....."},
      {"a negative y is clipped", 0, -2, "#", "###......."},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TEngineAt T(32);
    LoadInto(T);
    T.Add("d", 10, 3, false);
    T.E.DrawText(C.Text, "Glyphs", "d", C.X, C.Y, 255, 0x0000FF, 1);
    std::string Row;
    for (int x = 0; x < 10; ++x) {
      const uint32_t V = T.Get("d", x, 1);
      // Pixels are untouched or fully tinted: at amount 1 nothing of the glyph's white is left,
      // and the tint's low byte 0xFF shows as 0xFD in bits 16 to 23.
      EXPECT_TRUE(V == 0 || V == 0x00FD0000u) << std::hex << V;
      Row += V ? '#' : '.';
    }
    EXPECT_EQ(Row, C.Row);
  }
}

TEST_F(Fonts, TextAtSixteenBitsTintsAt255AndWritesAtCZero) {
  // In the second case a white pixel meets a black tint at amount 255: text gives 0xEFBD, fields
  // 29, 61, 29, while DrawAlpha gives 0xF7DE, fields 30, 62, 30. Text loses one more level in each
  // field because it goes through the tint step that DrawAlpha leaves out at 255.
  struct TCase {
    const char* What;
    uint8_t Alpha;
    uint8_t Amount;
    uint32_t Dst;
    uint32_t Text, Alpha16;  // text result, DrawAlpha result
  } Cases[] = {
      {"C 0 still moves every field down", 1, 1, 0xFFFF, 0xF7DE, 0xFFFF},
      {"tint amount 255 tints", 255, 255, 0x0000, 0xEFBD, 0xF7DE},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TEngineAt T(16);
    LoadInto(T, C.Alpha);
    T.Add("d", 10, 4, false);
    T.Fill("d", C.Dst);
    T.E.DrawText("!", "Glyphs", "d", 0, 0, 255, 0x000000, C.Amount);
    T.E.DrawAlpha("Glyphs", "d", 5, 0, 255, nullptr, 0x000000, C.Amount);
    EXPECT_EQ(T.Get("d", 0, 0), C.Text);
    EXPECT_EQ(T.Get("d", 2, 0), C.Dst) << "beyond the glyph";
    EXPECT_EQ(T.Get("d", 5, 0), C.Alpha16);
  }
}

TEST_F(Fonts, NothingWithoutAStripWithAlphaOrADestination) {
  TEngineAt T(32);
  T.E.LoadFonts(*Pack, "Fonts.txt");
  T.Add("d", 10, 3, false);
  T.E.DrawText("!", "Glyphs", "d", 0, 0, 255, 0xFF, 1);  // no strip
  T.Add("Glyphs", 12, 4, false);
  T.Fill("Glyphs", 0xFFFFFFFF);
  T.E.DrawText("!", "Glyphs", "d", 0, 0, 255, 0xFF, 1);  // strip without alpha
  T.E.DrawText("!", "Glyphs", "none", 0, 0, 255, 0xFF, 1);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(T.Get("d", x, 0), 0u);
}

// Text is drawn glyph by glyph with the glyph rules: the result equals a pixel-by-pixel model
// of that, for random strips, fonts whose glyphs reach beyond the strip or go left (negative
// widths), placements reaching outside the destination, and every depth.
TEST(TextDrawing, MatchesAGlyphByGlyphModel) {
  std::mt19937 Rng(11);
  for (uint32_t Bpp : {16u, 24u, 32u}) {
    TEngineAt T(Bpp, 3);
    constexpr int32_t SW = 40, SH = 6, DW = 50, DH = 7;
    T.Add("g", SW, SH, true);
    T.Add("d", DW, DH, false);
    const int Bytes = Bpp / 8;
    ddraw::IDirectDrawSurface7& S = *T.Surf("g").Surface;
    ddraw::IDirectDrawSurface7& D = *T.Surf("d").Surface;
    for (int Round = 0; Round < 400; ++Round) {
      for (auto& B : S.Pixels) B = uint8_t(Rng());
      for (auto& A : T.Surf("g").Alpha) A = Rng() % 4 == 0 ? 0 : Rng() % 3 == 0 ? 255 : uint8_t(Rng());
      for (auto& B : D.Pixels) B = uint8_t(Rng());
      TSurfFont F;
      F.SurfName = "g";
      F.Height = 1 + int32_t(Rng() % 8);
      int32_t P = int32_t(Rng() % 5);
      // Twelve positions make eleven glyphs. About one step in eight goes left by 0 to 5, giving
      // zero or negative widths; the others add up to 6, which can run past the strip's 40
      // columns.
      for (int g = 0; g < 12; ++g, P += Rng() % 8 == 0 ? -int32_t(Rng() % 6) : int32_t(Rng() % 7)) F.Positions.push_back(P);
      T.E.Fonts = {F};
      std::string Text;
      // Characters 30 to 44 are glyphs -2 to 12, of which 0 to 10 exist, so texts also hold
      // characters the font skips.
      for (uint32_t n = Rng() % 12; n-- > 0;) Text += char(30 + Rng() % 15);
      const int32_t X = int32_t(Rng() % 50) - 10, Y = int32_t(Rng() % 10) - 4;
      const uint8_t Op = Rng() % 3 == 0 ? 255 : uint8_t(Rng());
      const TColor Tint = Rng();
      const uint8_t Amount = uint8_t(Rng() % 4 == 0 ? 0 : Rng() % 3 == 0 ? 1 : Rng());

      std::vector<uint8_t> Model = D.Pixels;
      int64_t x = X;
      for (char Ch : Text) {
        const int32_t g = uint8_t(Ch) - 32;
        if (g < 0 || size_t(g) + 1 >= F.Positions.size()) continue;
        const int32_t Left = F.Positions[g], W = F.Positions[g + 1] - Left;
        // A glyph past the right edge ends the whole text, not just itself. A negative width
        // passes here, draws no column and moves x left.
        if (x + W > DW) break;
        // Bottom is the last glyph row drawn: with Y = 5 and Height = 8, 13 > 7 gives 1, so
        // destination rows 5 and 6 are written.
        const int32_t Bottom = Y + F.Height > DH ? DH - 1 - Y : F.Height - 1;
        for (int32_t r = 0; r <= Bottom; ++r)
          for (int32_t c = Left; c < Left + W; ++c) {
            const int64_t dx = x + c - Left, dy = Y + r;
            if (c < 0 || c >= SW || r >= SH || dx < 0 || dy < 0 || dx >= DW || dy >= DH) continue;
            blit::TBlend B;
            B.Src = S.Bits() + r * S.Pitch() + c * Bytes;
            B.Alpha = &T.Surf("g").Alpha[r * SW + c];
            B.Dst = Model.data() + dy * D.Pitch() + dx * Bytes;
            B.Width = B.Height = 1;
            B.Bpp = Bpp;
            if (Bpp == 16) B.MaskR = 0xF800, B.MaskG = 0x07E0, B.MaskB = 0x1F;
            B.Opacity = Op;
            B.Tint = Tint;
            B.Amount = Amount;
            B.Text = true;
            blit::BlendReference(B);
          }
        x += W;
      }
      T.E.DrawText(Text, "g", "d", X, Y, Op, Tint, Amount);
      ASSERT_EQ(D.Pixels, Model) << "round " << Round << " at " << Bpp << " bits, text of " << Text.size();
    }
  }
}

// The line kernels blend glyph rows in vector steps, the last step overlapping the one before,
// and AVX2 two rows at once. Every kernel gives the pixels of a glyph-by-glyph, pixel-by-pixel
// blend: widths around the step sizes, glyphs drawn over the ones before them, odd and even
// row counts, and rows that end on the last byte of the strip, its alpha and the destination
// (so that a read or write past a glyph row shows under ASan).
TEST(TextDrawing, EveryKernelMatchesTheGlyphByGlyphRule) {
  std::mt19937 Rng(17);
  const int32_t Widths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 17, 20, 23, 24, 25, 31, 32, 33, 40};
  for (uint32_t Bpp : {16u, 24u, 32u}) {
    const int Bytes = int(Bpp / 8);
    for (int Round = 0; Round < 300; ++Round) {
      blit::TBlend B;
      B.Bpp = Bpp;
      if (Bpp == 16) B.MaskR = 0xF800, B.MaskG = 0x07E0, B.MaskB = 0x1F;
      B.Text = true;
      B.Height = 1 + int32_t(Rng() % 7);
      const uint8_t Ops[] = {255, 128, 0, uint8_t(Rng())};
      B.Opacity = Ops[Rng() % 4];
      const uint8_t Amounts[] = {0, 1, 255, uint8_t(Rng())};
      B.Amount = Amounts[Rng() % 4];
      B.Tint = Rng() % 3 == 0 ? 0xFFFFFF : TColor(Rng());
      constexpr int32_t SW = 48, DW = 64;
      std::vector<blit::TGlyph> G;
      int32_t x = int32_t(Rng() % 8);
      for (int n = 1 + int(Rng() % 4); n-- > 0;) {
        const int32_t W = Widths[Rng() % std::size(Widths)];
        // About a third of the glyphs end on the strip's last column, such as W = 9 at Src = 39 of
        // 48.
        const int32_t Src = Rng() % 3 == 0 ? SW - W : int32_t(Rng() % (SW - W + 1));
        // Keeps the glyph inside the destination row: from x = 60 a width of 9 would end at 69, so
        // x becomes 55 and the glyph ends on column 63.
        if (x + W > DW || Rng() % 5 == 0) x = DW - W;
        G.push_back({Src, x, W});
        // Now and then the next glyph starts left of this one's end and covers it.
        x += Rng() % 3 == 0 ? -int32_t(Rng() % 12) : W;
        x = std::max(0, x);
      }
      // The buffers have no padding, so the last row's end is the end of the allocation, where
      // ASan sees an overrun.
      std::vector<uint8_t> Strip(size_t(SW) * Bytes * B.Height), Alpha(size_t(SW) * B.Height);
      std::vector<uint8_t> Dst(size_t(DW) * Bytes * B.Height);
      for (auto& V : Strip) V = Rng() % 5 == 0 ? 255 : uint8_t(Rng());
      for (auto& A : Alpha) A = Rng() % 4 == 0 ? 0 : Rng() % 3 == 0 ? 255 : uint8_t(Rng());
      for (auto& V : Dst) V = uint8_t(Rng());
      B.Src = Strip.data();
      B.SrcPitch = SW * Bytes;
      B.Alpha = Alpha.data();
      B.AlphaPitch = SW;
      B.DstPitch = DW * Bytes;

      std::vector<uint8_t> Model = Dst;
      // Glyphs go in list order because a later one may blend over the pixels of an earlier one.
      for (const blit::TGlyph& g : G)
        for (int32_t r = 0; r < B.Height; ++r)
          for (int32_t c = 0; c < g.W; ++c) {
            blit::TBlend P = B;
            P.Src = Strip.data() + r * B.SrcPitch + (g.Src + c) * Bytes;
            P.Alpha = Alpha.data() + r * SW + g.Src + c;
            P.Dst = Model.data() + r * B.DstPitch + (g.Dst + c) * Bytes;
            P.Width = P.Height = 1;
            blit::BlendReference(P);
          }
      for (blit::TKernel K : {blit::TKernel::Reference, blit::TKernel::Scalar, blit::TKernel::SSE2, blit::TKernel::AVX2}) {
        std::vector<uint8_t> Out = Dst;
        B.Dst = Out.data();
        // A false result means the kernel did not do this blend, so there is nothing to compare.
        if (!blit::BlendGlyphsWith(K, B, G.data(), G.size())) continue;
        std::ostringstream Glyphs;
        for (const blit::TGlyph& g : G) Glyphs << " " << g.Src << ">" << g.Dst << "x" << g.W;
        ASSERT_EQ(Out, Model) << blit::KernelName(K) << " at " << Bpp << " bits, round " << Round << ", "
                              << B.Height << " rows, opacity " << int(B.Opacity) << ", amount " << int(B.Amount)
                              << ", glyphs" << Glyphs.str();
      }
    }
  }
}
