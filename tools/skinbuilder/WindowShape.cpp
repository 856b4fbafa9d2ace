// Rasterises the window outline without anti-aliasing; a pixel is in the window when its centre is.
#include "skinbuilder/WindowShape.h"

#include <algorithm>

namespace skin {

// Turns the window outline into rows of pixel runs and packs them as bytes. WindowSpans fills the
// path on a mask shifted into window coordinates, then scans the mask's alpha against 128.
// WindowShapeEntry writes the spans in the order it receives them.
std::vector<Span> WindowSpans(const Layout& L) {
  Image mask(L.WindowSize.X, L.WindowSize.Y);
  cairo_t* c = mask.Cr();
  cairo_set_antialias(c, CAIRO_ANTIALIAS_NONE);
  cairo_translate(c, -L.ShiftInWindowMode.X, -L.ShiftInWindowMode.Y);
  WindowPath(c, L);
  cairo_set_source_rgb(c, 1, 1, 1);
  cairo_fill(c);
  mask.Flush();
  std::vector<Span> out;
  for (int y = 0; y < mask.Height(); ++y) {
    const uint32_t* row = mask.Row(y);
    std::vector<Span> runs;
    // Runs are half-open: alpha 0, 255, 255, 0 gives X1 = 1 and X2 = 3.
    for (int x = 0; x < mask.Width();) {
      if ((row[x] >> 24) < 128) {
        ++x;
        continue;
      }
      int x1 = x;
      while (x < mask.Width() && (row[x] >> 24) >= 128) ++x;
      runs.push_back(Span{static_cast<uint16_t>(y), static_cast<uint16_t>(x1), static_cast<uint16_t>(x)});
    }
    std::reverse(runs.begin(), runs.end());
    out.insert(out.end(), runs.begin(), runs.end());
  }
  return out;
}

std::string WindowShapeEntry(const std::vector<Span>& Spans) {
  std::string out = "LBSF1";
  // Low byte first, so 300 is written as 44, 1; a span takes six bytes.
  auto put = [&](uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  for (const Span& s : Spans) {
    put(s.Y);
    put(s.X1);
    put(s.X2);
  }
  return out;
}

} // namespace skin
