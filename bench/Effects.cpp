// One tick plus one draw of 200 running effects on an 800 x 600 frame at 32 bits, beside the
// frame's full-frame copy that every pass of the frame loop makes anyway.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/SurfEngine.h"
#include "support/Random.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

void AddSurface(TSurfEngine& E, const std::string& Name, int32_t W, int32_t H, bool Alpha) {
  TSurface S;
  S.Name = Name;
  S.Width = W;
  S.Height = H;
  auto P = std::make_shared<ddraw::IDirectDrawSurface7>();
  P->W = W;
  P->H = H;
  P->Bpp = 32;
  P->PitchBytes = W * 4;
  P->Pixels.assign(static_cast<size_t>(W) * H * 4, 0);
  for (size_t I = 0; I < P->Pixels.size(); ++I) P->Pixels[I] = static_cast<uint8_t>(I * 37 + 11);
  S.Surface = P;
  if (Alpha) {
    S.AlphaPitch = W;
    S.Alpha.resize(static_cast<size_t>(W) * H);
    // A soft disc: transparent corners, opaque centre, a blended rim.
    for (int32_t Y = 0; Y < H; ++Y)
      for (int32_t X = 0; X < W; ++X) {
        double DX = (X + 0.5) / W - 0.5, DY = (Y + 0.5) / H - 0.5;
        double D = 1 - 2 * std::sqrt(DX * DX + DY * DY);
        S.Alpha[static_cast<size_t>(Y) * W + X] = static_cast<uint8_t>(D <= 0 ? 0 : D >= 0.5 ? 255 : D * 510);
      }
  }
  E.AddSurface(std::move(S));
}

// 200 endless effects of every kind, spread over the frame; they stay inside it for the whole run.
void Populate(TSurfEngine& E) {
  E.Width = 800;
  E.Height = 600;
  AddSurface(E, "MemorySurface", 800, 600, false);
  AddSurface(E, "Frame", 800, 600, false);
  AddSurface(E, "Fade", 40, 40, true);
  AddSurface(E, "Ring", 16, 16, true);
  AddSurface(E, "Spark", 8, 8, true);
  AddSurface(E, "Strip", 96, 24, true);
  RandSeed = 1;
  for (int32_t K = 0; K < 5; ++K) {
    E.AddRoundClones("Ring", 10, 100 + 150 * K, 150, 60, 40, K % 2 ? 1 : -1, 0, -1, 90, 1, 0, 40, 255, 60,
                     TFollowMode::None, 0);
    E.AddSparkClones("Spark", 10, 0, 0, Pi, 100 + 150 * K, 450, 1, 0, 255, 255, 0, TFollowMode::None, 0, 0);
  }
  for (int32_t K = 0; K < 50; ++K) {
    int32_t I = -1;
    E.AddEffect("Fade", -1, 0, 255, 100, 0, I);
    E.SetEffectPosition(I, 20 + 15 * K, 300, 0, 0);
    E.SetEffectMotion(I, 0, 0, 0, 0, 1, 0, K * Pi / 50);
    E.SetEffectTrack(I, 50, 40, 255, 0x2080FF);
    E.SetEffectModes(I, TTransChange::Sinusoidal, TMoveType::Still);
  }
  for (int32_t K = 0; K < 50; ++K) {
    int32_t I = -1;
    E.AddEffect("Strip", -1, 200, 200, 0, 0, I);
    E.SetEffectPosition(I, 20 + 15 * K, 520, 0, 0);
    E.SetEffectMotion(I, 1, -1, 0, 0, 1, -1, 0);
    E.Effects[I].VelocityX = 1e-6;  // drifts, never out of the frame during a run
    E.Effects[I].VelocityY = -1e-6;
    E.SetEffectAnimation(I, 4, 3);
    E.SetEffectModes(I, TTransChange::Linear, TMoveType::Line);
  }
}

void BM_EffectsTickAndDraw(benchmark::State& State) {
  TSurfEngine E;
  Populate(E);
  if (E.Effects.size() != 200) State.SkipWithError("not 200 effects");
  for (auto _ : State) {
    E.UpdateEffects();
    E.DrawEffects();
    benchmark::ClobberMemory();
  }
  State.counters["effects"] = static_cast<double>(E.Effects.size());
}
BENCHMARK(BM_EffectsTickAndDraw)->Unit(benchmark::kMicrosecond);

// The tick alone, without the blending.
void BM_EffectsTick(benchmark::State& State) {
  TSurfEngine E;
  Populate(E);
  for (auto _ : State) {
    E.UpdateEffects();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EffectsTick)->Unit(benchmark::kMicrosecond);

// The reference: the whole composed frame copied once, as the frame loop does every pass.
void BM_FullFrameCopy(benchmark::State& State) {
  TSurfEngine E;
  Populate(E);
  for (auto _ : State) {
    E.DrawOpaque("MemorySurface", "Frame", 0, 0, nullptr, ddraw::DDBLTFAST_WAIT);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
