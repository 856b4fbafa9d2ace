// Every fast kernel of the blender gives exactly the reference rule's pixels.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/Blitter.h"

namespace {

// Owns the buffers that a blend points into. It must outlive the blend, and its vectors must not
// be resized while the blend is in use.
struct TImages {
  std::vector<uint8_t> Src, Alpha, Dst, Table;
};

// A random blend: sizes that exercise the vector bodies and their tails (and now and then
// rows longer than the blender's scratch row), padded pitches, alpha runs of 0 and 255 of
// every length among random values, and the special opacities and tint amounts.
blit::TBlend RandomBlend(std::mt19937& Rng, uint32_t Bpp, TImages& I) {
  blit::TBlend B;
  B.Bpp = Bpp;
  if (Bpp == 16) B.MaskR = 0xF800, B.MaskG = 0x07E0, B.MaskB = 0x1F;
  const int Bytes = Bpp / 8;
  const uint32_t Long = Rng() % 100;
  B.Width = Long < 2 ? 1000 + Rng() % 100 : Long < 25 ? 1 + Rng() % 300 : 1 + Rng() % 75;
  B.Height = 1 + Rng() % 4;
  B.SrcPitch = B.Width * Bytes + Rng() % 9;
  B.DstPitch = B.Width * Bytes + Rng() % 9;
  B.AlphaPitch = B.Width + Rng() % 5;
  I.Src.resize(size_t(B.SrcPitch) * B.Height);
  I.Dst.resize(size_t(B.DstPitch) * B.Height);
  I.Alpha.resize(size_t(B.AlphaPitch) * B.Height);
  for (auto& V : I.Src) V = uint8_t(Rng());
  for (auto& V : I.Dst) V = uint8_t(Rng());
  const int Mix = Rng() % 4;  // 0: per pixel mixed, 1: runs, 2: all 255, 3: all in between
  uint8_t Run = 0;
  for (size_t i = 0, RunLeft = 0; i < I.Alpha.size(); ++i) {
    if (Mix == 0 || RunLeft == 0) {
      const uint32_t K = Rng() % 3;
      Run = K == 0 ? 0 : K == 1 ? 255 : uint8_t(Rng());
      RunLeft = 1 + Rng() % 48;
    }
    --RunLeft;
    I.Alpha[i] = Mix == 2 ? 255 : Mix == 3 ? uint8_t(1 + Rng() % 254) : Run;
  }
  const uint8_t Ops[] = {255, 128, 0, 1, uint8_t(Rng())};
  B.Opacity = Ops[Rng() % 5];
  const uint8_t Amounts[] = {0, 0, 1, 255, uint8_t(Rng())};
  B.Amount = Amounts[Rng() % 5];
  B.Tint = Rng();
  B.Text = Rng() % 4 == 0;
  I.Table.resize(256);
  for (auto& V : I.Table) V = uint8_t(Rng());
  B.Table = (Rng() % 2 && !B.Text) ? I.Table.data() : nullptr;
  B.Src = I.Src.data();
  B.Alpha = I.Alpha.data();
  return B;
}

} // namespace

TEST(BlitterEquivalence, EveryKernelMatchesTheReference) {
  std::mt19937 Rng(2024);
  for (blit::TKernel K : {blit::TKernel::Scalar, blit::TKernel::SSE2, blit::TKernel::AVX2}) {
    for (uint32_t Bpp : {16u, 24u, 32u}) {
      SCOPED_TRACE(std::string(blit::KernelName(K)) + " at " + std::to_string(Bpp) + " bits");
      int Ran = 0;
      for (int Round = 0; Round < 4000; ++Round) {
        TImages I;
        blit::TBlend B = RandomBlend(Rng, Bpp, I);
        // The copy is made before either blend, so both start from the same pixels. Whole buffers
        // are compared, which also catches writes into the row padding.
        std::vector<uint8_t> Expected = I.Dst;
        B.Dst = Expected.data();
        blit::BlendReference(B);
        B.Dst = I.Dst.data();
        // A kernel that does not serve this depth or machine returns false, and the round is
        // skipped.
        if (!blit::BlendWith(K, B)) continue;
        ++Ran;
        ASSERT_EQ(I.Dst, Expected) << "round " << Round << ": " << B.Width << "x" << B.Height << " opacity "
                                   << int(B.Opacity) << " amount " << int(B.Amount) << " table "
                                   << (B.Table != nullptr) << " text " << B.Text;
      }
      // A combination that never ran is reported but does not fail, since the processor may lack
      // the instructions.
      if (Ran == 0) std::printf("%s does not serve %u bits on this machine\n", blit::KernelName(K), Bpp);
    }
  }
}

TEST(BlitterEquivalence, OtherSixteenBitMasksFallBackToTheReference) {
  blit::TBlend B;
  B.Bpp = 16;
  B.MaskR = 0x7C00, B.MaskG = 0x03E0, B.MaskB = 0x001F;  // 5-5-5
  uint16_t S = 0x7FFF, D = 0, Expected = 0;
  uint8_t A = 128;
  B.Src = reinterpret_cast<uint8_t*>(&S);
  B.Alpha = &A;
  B.Width = B.Height = 1;
  B.Dst = reinterpret_cast<uint8_t*>(&Expected);
  blit::BlendReference(B);
  // The vector kernel has to refuse these masks; the general entry point below must then give the
  // reference result.
  EXPECT_FALSE(blit::BlendWith(blit::TKernel::SSE2, B));
  B.Dst = reinterpret_cast<uint8_t*>(&D);
  blit::Blend(B);
  EXPECT_EQ(D, Expected);
  EXPECT_EQ(D, 0x3DEF);  // each 5-bit field (31 x 127) >> 8 = 15
}
