// Alpha and text drawing measured against two outside anchors, pixman's OVER compositing and
// memcpy of the same bytes. On a shared machine only a ratio of sides that ran at the same
// moment holds, so every repetition runs ours, pixman and memcpy in turn for one short slice
// each; the counters are the medians of the per-repetition ratios.
//
// Flags besides Google Benchmark's: --ratios prints the ratios alone, one line;
// --kernel=sse2|avx2|scalar forces the blender's kernel (as MORVA_BLITTER does);
// --reps=N repetitions (at least 9), --slice_ms=N the length of one slice.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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
const std::string Line = "The quick brown fox jumps over the lazy dog. 0123456789 ABCD";
constexpr int32_t GlyphW = 9, GlyphH = 18;

int Reps = 11;
double SliceMs = 10;
bool RatiosOnly = false;
std::string RatioLine;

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
    Add("Font", 95 * GlyphW, GlyphH, true);
    TSurface& F = E.Surfaces.back();
    std::fill(F.Surface->Pixels.begin(), F.Surface->Pixels.end(), 0xFF);
    for (int32_t y = 0; y < GlyphH; ++y)
      for (int32_t x = 0; x < 95 * GlyphW; ++x)
        F.Alpha[size_t(y) * F.AlphaPitch + x] = uint8_t((x % GlyphW) * 28 + y);
    TSurfFont Font;
    Font.SurfName = "Font";
    Font.Height = GlyphH;
    for (int32_t g = 0; g <= 95; ++g) Font.Positions.push_back(g * GlyphW);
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

// pixman OVER of a W x H block of a surface with alpha (premultiplied a8r8g8b8) onto
// x8r8g8b8 or r5g6b5; opacity below 255 goes in as a solid mask.
struct TPixmanOver {
  TPixmanOver(TSurface& From, int32_t W, int32_t H, bool To16, uint8_t Opacity) : W(W), H(H) {
    Src.resize(size_t(W) * H);
    const uint8_t* Bits = From.Surface->Bits();
    const int32_t Bytes = int32_t(From.Surface->BitsPerPixel() / 8);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        // At 16 bits the colour bytes are only filler: pixman's speed does not depend on them.
        const uint8_t* P = Bits + size_t(y) * From.Surface->Pitch() + size_t(x) * Bytes;
        const uint32_t A = From.Alpha[size_t(y) * From.AlphaPitch + x];
        Src[size_t(y) * W + x] = (A << 24) | ((P[0] * A / 255) << 16) | ((P[1] * A / 255) << 8) | (P[2] * A / 255);
      }
    Dst.resize(size_t(W) * H);
    std::mt19937 Rng(2);
    for (auto& V : Dst) V = Rng();
    Si = pixman_image_create_bits(PIXMAN_a8r8g8b8, W, H, Src.data(), W * 4);
    Di = pixman_image_create_bits(To16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, W, H, Dst.data(), To16 ? W * 2 : W * 4);
    if (Opacity != 255) {
      const uint16_t M = uint16_t(Opacity * 257);
      pixman_color_t C{M, M, M, M};
      Mi = pixman_image_create_solid_fill(&C);
    }
  }
  ~TPixmanOver() {
    if (Mi) pixman_image_unref(Mi);
    pixman_image_unref(Di);
    pixman_image_unref(Si);
  }
  void operator()() { pixman_image_composite32(PIXMAN_OP_OVER, Si, Mi, Di, 0, 0, 0, 0, 0, 0, W, H); }
  int32_t W, H;
  std::vector<uint32_t> Src, Dst;
  pixman_image_t *Si = nullptr, *Di = nullptr, *Mi = nullptr;
};

// Seconds per call of F, run for one slice.
double TimeSlice(const std::function<void()>& F) {
  using Clock = std::chrono::steady_clock;
  const auto Start = Clock::now();
  const auto End = Start + std::chrono::duration<double, std::milli>(SliceMs);
  int64_t Calls = 0;
  auto Now = Start;
  do {
    F();
    benchmark::ClobberMemory();
    ++Calls;
    Now = Clock::now();
  } while (Now < End);
  return std::chrono::duration<double>(Now - Start).count() / double(Calls);
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  const size_t n = V.size();
  return n % 2 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

// Runs ours, pixman and memcpy in turn Reps times and reports the median ratios of speeds
// (above 1: ours is faster) and ours in megapixels per second.
void Interleave(benchmark::State& State, const std::string& Name, int64_t Px, const std::function<void()>& Ours,
                TPixmanOver& Pixman, size_t CopyBytes) {
  std::vector<uint8_t> From(CopyBytes, 1), To(CopyBytes, 2);
  const std::function<void()> Memcpy = [&] { std::memcpy(To.data(), From.data(), CopyBytes); };
  const std::function<void()> Px2 = [&] { Pixman(); };
  std::vector<double> VsPixman, VsMemcpy, Rate;
  for (auto _ : State) {
    for (int r = 0; r < Reps; ++r) {
      const double T = TimeSlice(Ours), P = TimeSlice(Px2), M = TimeSlice(Memcpy);
      VsPixman.push_back(P / T);
      VsMemcpy.push_back(M / T);
      Rate.push_back(double(Px) / T / 1e6);
    }
  }
  const double VP = Median(VsPixman), VM = Median(VsMemcpy);
  State.counters["x_pixman"] = VP;
  State.counters["x_memcpy"] = VM;
  State.counters["Mpix_s"] = Median(Rate);
  State.counters["x_pixman_min"] = *std::min_element(VsPixman.begin(), VsPixman.end());
  State.counters["x_pixman_max"] = *std::max_element(VsPixman.begin(), VsPixman.end());
  State.SetLabel(blit::KernelName(blit::BestKernel()));
  char Buf[96];
  std::snprintf(Buf, sizeof Buf, "%s %.2f/%.2f ", Name.c_str(), VP, VM);
  RatioLine += Buf;
}

// DrawAlpha(Img -> Dst); args: depth, opacity, tint (0 none; 1 a link's: blue at amount 128
// with the brightness table, which 16 bits ignore; 2 blue at amount 128 without a table, as
// effects tint). Tinted draws are held against pixman's untinted OVER.
void BM_DrawAlpha(benchmark::State& State) {
  const uint32_t Bpp = uint32_t(State.range(0));
  TScene S(Bpp);
  const uint8_t Op = uint8_t(State.range(1));
  const int64_t Tint = State.range(2);
  TPixmanOver P(S.E.Surfaces[0], Side, Side, Bpp == 16, Op);
  const char* Kind[] = {"", "t", "a"};
  Interleave(State, std::to_string(Bpp) + Kind[Tint] + "/" + std::to_string(Op), Pixels, [&] {
        S.E.DrawAlpha("Img", "Dst", 10, 10, Op, nullptr, Tint ? 0xFF0000 : 0, Tint ? 128 : 0,
                      Tint == 1 ? S.Brightness : nullptr);
      }, P, size_t(Pixels) * (Bpp / 8));
}
BENCHMARK(BM_DrawAlpha)
    ->ArgNames({"bpp", "opacity", "tint"})
    ->Args({32, 255, 0})->Args({32, 128, 0})->Args({16, 255, 0})->Args({16, 128, 0})
    ->Args({32, 255, 1})->Args({32, 128, 1})->Args({16, 255, 1})->Args({16, 128, 1})
    ->Args({32, 255, 2})->Args({32, 128, 2})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

// DrawText of a 60-character line in white (tint amount 1), as the interface draws captions,
// against pixman OVER of the same 540 x 18 block of the strip in one call.
void BM_DrawText(benchmark::State& State) {
  const uint32_t Bpp = uint32_t(State.range(0));
  TScene S(Bpp);
  const int32_t W = int32_t(Line.size()) * GlyphW;
  TPixmanOver P(S.E.Surfaces[2], W, GlyphH, Bpp == 16, 255);
  Interleave(State, "text" + std::to_string(Bpp), int64_t(W) * GlyphH,
             [&] { S.E.DrawText(Line, "Font", "Dst", 5, 100, 255, 0xFFFFFF, 1); }, P,
             size_t(W) * GlyphH * (Bpp / 8));
}
BENCHMARK(BM_DrawText)->ArgNames({"bpp"})->Arg(32)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  std::vector<char*> Rest;
  for (int i = 0; i < argc; ++i) {
    const std::string A = argv[i];
    if (A == "--ratios")
      RatiosOnly = true;
    else if (A.rfind("--kernel=", 0) == 0)
      setenv("MORVA_BLITTER", A.c_str() + 9, 1);
    else if (A.rfind("--reps=", 0) == 0)
      Reps = std::max(9, std::atoi(A.c_str() + 7));
    else if (A.rfind("--slice_ms=", 0) == 0)
      SliceMs = std::max(1.0, std::atof(A.c_str() + 11));
    else
      Rest.push_back(argv[i]);
  }
  int n = int(Rest.size());
  benchmark::Initialize(&n, Rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, Rest.data())) return 1;
  if (RatiosOnly) {
    struct TQuiet : benchmark::ConsoleReporter {
      bool ReportContext(const Context&) override { return true; }
      void ReportRuns(const std::vector<Run>&) override {}
    } Quiet;
    benchmark::RunSpecifiedBenchmarks(&Quiet);
    std::printf("%s(%s; ours vs pixman / vs memcpy)\n", RatioLine.c_str(), blit::KernelName(blit::BestKernel()));
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
