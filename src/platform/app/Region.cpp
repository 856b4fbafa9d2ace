// Window regions from pixel runs.
#include "platform/app/Region.h"

#include <algorithm>

namespace app {

namespace {
// The X protocol carries 16-bit signed coordinates; larger ones would wrap around.
constexpr int32_t MaxCoord = 32767;
}

std::vector<TRect> RegionRectangles(const std::vector<TRegionSpan>& Spans) {
  std::vector<TRect> Rects;
  Rects.reserve(Spans.size());
  for (const TRegionSpan& S : Spans) {
    int32_t X1 = std::max(S.X1, 0), X2 = std::min(S.X2, MaxCoord);
    if (S.Y < 0 || S.Y >= MaxCoord || X2 <= X1) continue;
    Rects.push_back(TRect{X1, S.Y, X2, S.Y + 1});
  }
  return Rects;
}

bool RegionContains(const std::vector<TRegionSpan>& Spans, int32_t X, int32_t Y) {
  for (const TRect& R : RegionRectangles(Spans))
    if (Y == R.Top && X >= R.Left && X < R.Right) return true;
  return false;
}

} // namespace app
