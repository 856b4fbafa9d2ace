// Window regions built from pixel runs: the visible part of a shaped window.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/vcl/Types.h"

namespace app {

// One run of row Y: pixels X1 to X2 - 1.
struct TRegionSpan {
  int32_t Y = 0;
  int32_t X1 = 0;
  int32_t X2 = 0;
};

// The union of the runs as rectangles, one per non-empty run, in the order given;
// runs wholly outside 0..32767 are dropped and the rest clipped to it.
std::vector<TRect> RegionRectangles(const std::vector<TRegionSpan>& Spans);
// Whether the pixel (X, Y) lies in the union of the runs.
bool RegionContains(const std::vector<TRegionSpan>& Spans, int32_t X, int32_t Y);

} // namespace app
