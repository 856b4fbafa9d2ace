// The "LBSF1" window-shape entry: the window's pixel runs, row by row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "skinbuilder/Art.h"

namespace skin {

struct Span {
  uint16_t Y = 0, X1 = 0, X2 = 0;  // pixels X1 .. X2 - 1 of row Y
};

// Runs of the window outline in window coordinates, from the same path the frame is drawn with.
std::vector<Span> WindowSpans(const Layout& L);
// Rows with several runs list them right to left, so the reader's union is exercised in any order.
std::string WindowShapeEntry(const std::vector<Span>& Spans);

} // namespace skin
