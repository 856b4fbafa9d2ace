// Throughput of alpha drawing and text drawing in megapixels per second, beside memcpy of the
// same bytes and pixman's OVER compositing of the same image as outside anchors.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Blitter.h"
#include "engine/SurfEngine.h"
#include "platform/ddraw/HeadlessDisplay.h"

namespace {

constexpr int32_t Side = 480;
constexpr int64_t Pixels = int64_t(Side) * Side;

// An engine on a headless display of one depth holding the test image "Img" (random colours,
// alpha a third 0, a third 255, a third in between, mixed per pixel), "Dst" and a glyph strip.
struct TScene {
  explicit TScene(uint32_t Bpp) {
    Display = std::make_shared<ddraw::THeadlessDisplay>();
    ddraw::SetDisplayBackend(Display);
    ddraw::DirectDrawCreateEx(nullptr, &DD, nullptr);
    DD->SetCooperativeLevel(nullptr, 0x13);
    DD->SetDisplayMode(800, 600, Bpp, 0, 0);
    E.Init(DD, nullptr, 800, 600);
    std::mt19937 Rng(1);
    Add("Img", Side, Side, true);
    for (auto& B : E.Surfaces.back().Surface->Pixels) B = uint8_t(Rng());
    for (auto& A : E.Surfaces.back().Alpha) {
      const uint32_t K = Rng() % 3;
      A = K == 0 ? 0 : K == 1 ? 255 : uint8_t(1 + Rng() % 254);
    }
    Add("Dst", 800, 600, false);
    for (auto& B : E.Surfaces.back().Surface->Pixels) B = uint8_t(Rng());
    // 95 glyphs of 9 columns and 18 rows with anti-aliased edges.
    Add("Font", 95 * 9, 18, true);
    TSurface& F = E.Surfaces.back();
    std::fill(F.Surface->Pixels.begin(), F.Surface->Pixels.end(), 0xFF);
    for (int32_t y = 0; y < 18; ++y)
      for (int32_t x = 0; x < 95 * 9; ++x) F.Alpha[size_t(y) * F.AlphaPitch + x] = uint8_t((x % 9) * 28 + y);
    TSurfFont Font;
    Font.SurfName = "Font";
    Font.Height = 18;
    for (int32_t g = 0; g <= 95; ++g) Font.Positions.push_back(g * 9);
    E.Fonts.push_back(Font);
    for (int i = 0; i < 256; ++i) Brightness[i] = uint8_t(std::sqrt(i / 255.0) * 255 + 1e-9);
  }
  ~TScene() { ddraw::SetDisplayBackend(nullptr); }
  void Add(const std::string& Name, int32_t W, int32_t H, bool Alpha) {
    TSurface S;
    S.Name = Name;
    S.Width = W;
    S.Height = H;
    if (Alpha) S.AlphaPitch = W, S.Alpha.assign(size_t(W) * H, 255);
    E.CreateSurface(DD, S.Surface, W, H);
    E.AddSurface(std::move(S));
  }
  std::shared_ptr<ddraw::THeadlessDisplay> Display;
  ddraw::PDirectDraw DD;
  TSurfEngine E;
  uint8_t Brightness[256];
};

// DrawAlpha(Img -> Dst); args: depth, opacity, tinted (link colour blue at amount 128 with the
// brightness table).
void BM_DrawAlpha(benchmark::State& State) {
  TScene S(uint32_t(State.range(0)));
  const uint8_t Op = uint8_t(State.range(1));
  const bool Tint = State.range(2) != 0;
  for (auto _ : State) {
    S.E.DrawAlpha("Img", "Dst", 10, 10, Op, nullptr, Tint ? 0xFF0000 : 0, Tint ? 128 : 0, Tint ? S.Brightness : nullptr);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * Pixels);
  State.SetLabel(blit::KernelName(S.E.Surfaces[0].Surface->BitsPerPixel() == 24 ? blit::TKernel::Scalar
                                                                                : blit::BestKernel()));
}
BENCHMARK(BM_DrawAlpha)
    ->ArgNames({"bpp", "opacity", "tint"})
    ->Args({32, 255, 0})->Args({32, 128, 0})->Args({16, 255, 0})->Args({16, 128, 0})
    ->Args({32, 255, 1})->Args({32, 128, 1})->Args({16, 255, 1})->Args({16, 128, 1})
    ->Args({24, 255, 0});

// One kernel on the same blend; args: depth, opacity, kernel (0 reference, 1 scalar, 2 SSE2, 3 AVX2).
void BM_Kernel(benchmark::State& State) {
  TScene S(uint32_t(State.range(0)));
  const blit::TKernel K = blit::TKernel(State.range(2));
  TSurface& Img = S.E.Surfaces[0];
  ddraw::IDirectDrawSurface7& D = *S.E.Surfaces[1].Surface;
  blit::TBlend B;
  B.Bpp = D.BitsPerPixel();
  if (B.Bpp == 16) B.MaskR = 0xF800, B.MaskG = 0x07E0, B.MaskB = 0x1F;
  B.Src = Img.Surface->Bits();
  B.SrcPitch = Img.Surface->Pitch();
  B.Alpha = Img.Alpha.data();
  B.AlphaPitch = Img.AlphaPitch;
  B.Dst = D.Bits();
  B.DstPitch = D.Pitch();
  B.Width = B.Height = Side;
  B.Opacity = uint8_t(State.range(1));
  if (K == blit::TKernel::AVX2 && !blit::BlendWith(K, B)) {
    State.SkipWithError("no AVX2 on this machine");
    return;
  }
  for (auto _ : State) {
    blit::BlendWith(K, B);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * Pixels);
  State.SetLabel(blit::KernelName(K));
}
BENCHMARK(BM_Kernel)
    ->ArgNames({"bpp", "opacity", "kernel"})
    ->ArgsProduct({{32, 16}, {255, 128}, {0, 1, 2, 3}});

// DrawText of a 60-character line in white (tint amount 1), as the interface draws captions.
void BM_DrawText(benchmark::State& State) {
  TScene S(uint32_t(State.range(0)));
  const std::string Line = "The quick brown fox jumps over the lazy dog. 0123456789 ABCD";
  for (auto _ : State) {
    S.E.DrawText(Line, "Font", "Dst", 5, 100, 255, 0xFFFFFF, 1);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * int64_t(Line.size()) * 9 * 18);
}
BENCHMARK(BM_DrawText)->ArgNames({"bpp"})->Arg(32)->Arg(16);

// memcpy of the image's bytes.
void BM_Memcpy(benchmark::State& State) {
  const size_t Bytes = size_t(Pixels) * (State.range(0) / 8);
  std::vector<uint8_t> A(Bytes, 1), B(Bytes, 2);
  for (auto _ : State) {
    std::memcpy(B.data(), A.data(), Bytes);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * Pixels);
}
BENCHMARK(BM_Memcpy)->ArgNames({"bpp"})->Arg(32)->Arg(16);

// pixman OVER of the same image (premultiplied a8r8g8b8) onto x8r8g8b8 or r5g6b5; opacity
// below 255 goes in as a solid mask.
void BM_PixmanOver(benchmark::State& State) {
  TScene S(32);
  TSurface& Img = S.E.Surfaces[0];
  std::vector<uint32_t> Src(Pixels);
  for (int64_t i = 0; i < Pixels; ++i) {
    const uint8_t* P = Img.Surface->Bits() + i * 4;
    const uint32_t A = Img.Alpha[i];
    Src[i] = (A << 24) | ((P[2] * A / 255) << 16) | ((P[1] * A / 255) << 8) | (P[0] * A / 255);
  }
  const bool To16 = State.range(0) == 16;
  std::vector<uint32_t> Dst(Pixels);
  std::mt19937 Rng(2);
  for (auto& V : Dst) V = Rng();
  pixman_image_t* Si = pixman_image_create_bits(PIXMAN_a8r8g8b8, Side, Side, Src.data(), Side * 4);
  pixman_image_t* Di = pixman_image_create_bits(To16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, Side, Side, Dst.data(),
                                                To16 ? Side * 2 : Side * 4);
  pixman_image_t* Mi = nullptr;
  if (State.range(1) != 255) {
    const uint16_t M = uint16_t(State.range(1) * 257);
    pixman_color_t C{M, M, M, M};
    Mi = pixman_image_create_solid_fill(&C);
  }
  for (auto _ : State) {
    pixman_image_composite32(PIXMAN_OP_OVER, Si, Mi, Di, 0, 0, 0, 0, 0, 0, Side, Side);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * Pixels);
  if (Mi) pixman_image_unref(Mi);
  pixman_image_unref(Di);
  pixman_image_unref(Si);
}
BENCHMARK(BM_PixmanOver)->ArgNames({"bpp", "opacity"})->Args({32, 255})->Args({32, 128})->Args({16, 255})->Args({16, 128});

} // namespace

BENCHMARK_MAIN();
