// Shading helpers shared by the skin's pictures: gradients, soft shadows, halos and recesses.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "skinbuilder/Art.h"
#include "skinbuilder/Raster.h"

namespace skin::shading {

inline void LinearV(cairo_t* Cr, double Y0, double Y1, Rgb A, double AA, Rgb Bc, double BA) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, Y0, 0, Y1);
  cairo_pattern_add_color_stop_rgba(g, 0, A.R, A.G, A.B, AA);
  cairo_pattern_add_color_stop_rgba(g, 1, Bc.R, Bc.G, Bc.B, BA);
  cairo_set_source(Cr, g);
  cairo_pattern_destroy(g);
}

inline void Radial(cairo_t* Cr, double X, double Y, double R0, double R1, Rgb A, double AA, Rgb Bc, double BA) {
  cairo_pattern_t* g = cairo_pattern_create_radial(X, Y, R0, X, Y, R1);
  cairo_pattern_add_color_stop_rgba(g, 0, A.R, A.G, A.B, AA);
  cairo_pattern_add_color_stop_rgba(g, 1, Bc.R, Bc.G, Bc.B, BA);
  cairo_set_source(Cr, g);
  cairo_pattern_destroy(g);
}

// The box a shape covers, grown by Pad, in whole pixels.
// A shape that paints itself instead of leaving a path gets the whole picture.
template <class F>
Rect ShapeBox(const Image& Img, F&& Shape, double Pad) {
  Image probe(1, 1);
  Shape(probe.Cr());
  double x1, y1, x2, y2;
  cairo_fill_extents(probe.Cr(), &x1, &y1, &x2, &y2);
  if (x2 <= x1 || y2 <= y1) return Rect{0, 0, Img.Width(), Img.Height()};
  int x = static_cast<int>(std::floor(x1 - Pad)), y = static_cast<int>(std::floor(y1 - Pad));
  return Rect{x, y, static_cast<int>(std::ceil(x2 + Pad)) - x, static_cast<int>(std::ceil(y2 + Pad)) - y};
}

// A shadow cast by whatever Shape fills, offset and blurred, painted under the art to come.
// Only the shape's own box is blurred, so big pictures stay cheap.
template <class F>
void DropShadow(Image& Img, double Dx, double Dy, double Blur, double Opacity, F&& Shape) {
  Rect box = ShapeBox(Img, Shape, 3 * Blur + 2 + std::max(std::abs(Dx), std::abs(Dy)));
  Image sh(box.W, box.H);
  cairo_t* c = sh.Cr();
  cairo_translate(c, Dx - box.X, Dy - box.Y);
  Shape(c);
  cairo_set_source_rgb(c, 0, 0, 0);
  cairo_fill(c);
  sh.Blur(Blur);
  Img.Paint(sh, box.X, box.Y, Opacity);
}

// A soft halo of the shape in one colour.
template <class F>
void Halo(Image& Img, Rgb Colour, double Blur, double Opacity, F&& Shape) {
  Rect box = ShapeBox(Img, Shape, 3 * Blur + 2);
  Image glow(box.W, box.H);
  cairo_t* c = glow.Cr();
  cairo_translate(c, -box.X, -box.Y);
  Shape(c);
  SetColor(c, Colour, 1);
  cairo_fill(c);
  glow.Blur(Blur);
  Img.Paint(glow, box.X, box.Y, Opacity);
}

// The inner shadow of a recess: darkness along the top inside edge of the filled shape.
template <class F>
void InnerShadow(Image& Img, double Dy, double Blur, double Opacity, F&& Shape) {
  Rect box = ShapeBox(Img, Shape, 3 * Blur + 2 + std::abs(Dy));
  Image sh(box.W, box.H);
  cairo_t* c = sh.Cr();
  cairo_set_source_rgb(c, 0, 0, 0);
  cairo_paint(c);
  cairo_translate(c, -box.X, Dy - box.Y);
  Shape(c);
  cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
  cairo_fill(c);
  sh.Blur(Blur);
  cairo_t* d = Img.Cr();
  cairo_save(d);
  Shape(d);
  cairo_clip(d);
  Img.Paint(sh, box.X, box.Y, Opacity);
  cairo_restore(d);
}

} // namespace skin::shading
