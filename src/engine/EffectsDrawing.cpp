// Drawing of the running effects onto the composed frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/SurfEngine.h"

namespace {

// Nearest integer, halves to the even neighbour. Saturated far beyond any frame so that the
// clipping arithmetic stays exact in 64 bits; NaN gives 0.
int64_t RoundEven(double V) {
  if (std::isnan(V)) return 0;
  constexpr double Limit = 1e15;
  V = std::clamp(V, -Limit, Limit);
  double F = std::floor(V);
  double D = V - F;
  int64_t R = static_cast<int64_t>(F);
  if (D > 0.5 || (D == 0.5 && (R & 1) != 0)) ++R;
  return R;
}

} // namespace

void TSurfEngine::DrawEffects() {
  int32_t Dest = IndexOfSurface("MemorySurface");
  if (Dest == -1) return;
  // Besides the frame, the drawing is kept inside the target surface itself.
  const int64_t FW = std::min<int64_t>(Width, Surfaces[Dest].Width);
  const int64_t FH = std::min<int64_t>(Height, Surfaces[Dest].Height);
  for (size_t N = 0; N < Effects.size(); ++N) {
    const TEffect& E = Effects[N];
    if (E.State != TEffectState::Running || E.Wait > 0) continue;
    int32_t S = IndexOfSurface(E.SurfName);
    if (S == -1) break;
    const int64_t W = Surfaces[S].Width;
    const int64_t H = Surfaces[S].Height;
    double R = E.RotateAngle;
    int64_t X = RoundEven(E.OriginX + std::cos(R) * E.OffsetX - std::sin(R) * E.OffsetY);
    int64_t Y = RoundEven(E.OriginY + std::sin(R) * E.OffsetX + std::cos(R) * E.OffsetY);

    // A frame count of 0 (a template without one) is drawn as a single image.
    const bool Strip = E.FramesNumber > 1;
    const int64_t F = Strip ? E.FramesNumber : 1;
    int64_t Left = 0, Top = 0, Right = W - 1, Bottom = H - 1;
    if (Strip) {
      Left = static_cast<int64_t>(std::trunc(static_cast<double>(W * (E.CurrentFrame - 1)) / F));
      Right = static_cast<int64_t>(std::trunc(static_cast<double>(W * E.CurrentFrame) / F)) - 1;
    }
    if (X < 0) {
      Left += -X;
      X = 0;
    }
    if (Y < 0) {
      Top += -Y;
      Y = 0;
    }
    if (!Strip) {
      if (W + X > FW) Right -= W + X - FW;
    } else if (static_cast<double>(W) / F + X > FW) {
      Right -= static_cast<int64_t>(std::trunc(static_cast<double>(W) / F)) + X - FW;
    }
    if (H + Y > FH) Bottom -= H + Y - FH;
    /* Frames of a strip whose width does not divide evenly differ by a column, and the edge rule
       above measures every frame at the shorter width: keep the wider ones inside the frame too.
       The source bounds guard a frame number beyond the strip. */
    Right = std::min({Right, Left + (FW - 1 - X), W - 1});
    Bottom = std::min({Bottom, Top + (FH - 1 - Y), H - 1});
    if (Left < 0 || Right < Left || Bottom < Top) continue;

    TRect Src;
    Src.Left = static_cast<int32_t>(Left);
    Src.Top = static_cast<int32_t>(Top);
    Src.Right = static_cast<int32_t>(Right);
    Src.Bottom = static_cast<int32_t>(Bottom);
    auto Opacity = static_cast<uint8_t>(RoundEven(E.CurrentTrans) & 0xFF);
    auto Amount = static_cast<uint8_t>(RoundEven(E.CurrentTrack) & 0xFF);
    DrawAlpha(E.SurfName, "MemorySurface", static_cast<int32_t>(X), static_cast<int32_t>(Y), Opacity, &Src,
              E.TintColor, Amount, nullptr);
  }
}
