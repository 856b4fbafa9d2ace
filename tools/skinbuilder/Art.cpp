// Drawing of every picture: soft shadows come from blurred silhouettes, glows from radial gradients.
#include "skinbuilder/Art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "skinbuilder/Palette.h"
#include "skinbuilder/Shading.h"

namespace skin {

using namespace palette;
using namespace shading;

namespace {

// Paints the skin's pictures with cairo and returns each as an Image. Many functions wrap their
// outline in a lambda and replay it for the shadow, the body and the rim, because cairo's plain
// fill and stroke use up the path. Pictures of one cell are drawn at ImageSize and later placed at
// BoardOrigin plus the cell's Anchor. DrawScene combines tiles, lights and pieces over the board
// art into a sample position, while the cursors, effects and banners stand alone. Random choices
// start from fixed seeds, so a repeated run gives the same pictures.
void PolygonPath(cairo_t* Cr, const std::vector<Pt>& Poly, double Inset, double Cx, double Cy) {
  // Inset moves each vertex towards the centre so that neighbouring cells keep a gap.
  cairo_new_path(Cr);
  for (const Pt& p : Poly) {
    double dx = p.X - Cx, dy = p.Y - Cy, len = std::hypot(dx, dy);
    // A vertex 20 from the centre with Inset 1.2 is scaled by 18.8 / 20 = 0.94. One lying on the
    // centre stays put, which avoids dividing by zero.
    double k = len > 0 ? (len - Inset) / len : 1;
    cairo_line_to(Cr, Cx + dx * k, Cy + dy * k);
  }
  cairo_close_path(Cr);
}

Pt Centre(const Board& B) { return Pt{B.ImageSize.X / 2, B.ImageSize.Y / 2}; }

// Deterministic scatter for the backdrop's specks of light.
uint32_t NextRand(uint32_t& S) {
  // One step of a linear congruential generator, wrapping at 32 bits. The caller owns the state.
  // The low 8 bits are dropped because they repeat with short periods in such a generator.
  S = S * 1664525u + 1013904223u;
  return S >> 8;
}

// Only appends outlines to the current path; DrawBoard clears the path beforehand and strokes it
// afterwards. Both loops start at -1 so that cut-off cells cover the left and top edges.
void HexPattern(cairo_t* Cr, double W, double H, double R) {
  double dx = R * 1.5, dy = R * std::sqrt(3.0);
  for (int c = -1; c * dx < W + R; ++c)
    for (int r = -1; r * dy < H + R; ++r) {
      // Columns lie 1.5 R apart and odd ones drop by half a row, so the hexagons interlock. With R
      // = 16 the steps are 24 across and about 27.7 down. In column -1, c % 2 is -1, which still
      // counts as odd.
      double cx = c * dx, cy = r * dy + (c % 2 ? dy / 2 : 0);
      cairo_new_sub_path(Cr);
      for (int k = 0; k < 6; ++k) cairo_line_to(Cr, cx + R * std::cos(k * M_PI / 3), cy + R * std::sin(k * M_PI / 3));
      cairo_close_path(Cr);
    }
}

void SquarePattern(cairo_t* Cr, double W, double H, double S) {
  for (double x = 0; x < W; x += S) {
    // The half-pixel shift makes a line of width 1 cover one pixel column instead of smearing over
    // two.
    cairo_move_to(Cr, x + 0.5, 0);
    cairo_line_to(Cr, x + 0.5, H);
  }
  for (double y = 0; y < H; y += S) {
    cairo_move_to(Cr, 0, y + 0.5);
    cairo_line_to(Cr, W, y + 0.5);
  }
}

void Engraved(Image& Img, Faces& F, const std::string& Text, double Size, double Cx, double Baseline) {
  cairo_t* c = Img.Cr();
  DropShadow(Img, 0, 1.5, 2, 0.8, [&](cairo_t* s) { TextPath(s, F, "DejaVuSans-Bold.ttf", Size, Text, Cx, Baseline); });
  TextPath(c, F, "DejaVuSans-Bold.ttf", Size, Text, Cx, Baseline);
  // The gradient runs from one font size above the baseline down to it, so the letters go from
  // light to darker gold.
  LinearV(c, Baseline - Size, Baseline, GoldLight, 1, Gold, 1);
  cairo_fill(c);
}

} // namespace

// Leaves the outline as the current path for the caller to clip, fill or stroke, and replaces
// whatever path was there.
void WindowPath(cairo_t* Cr, const Layout& L) {
  double x = L.ShiftInWindowMode.X, y = L.ShiftInWindowMode.Y;
  cairo_new_path(Cr);
  RoundedRect(Cr, x, y, L.WindowSize.X, L.WindowSize.Y, L.Radius);
  for (const Rect& n : L.Notches) {
    // Each notch is a rounded slot open at the top; drawn the other way round it is subtracted.
    double nx = x + n.X, ny = y + n.Y - 12, nw = n.W, nh = n.H + 12, r = 8;
    cairo_new_sub_path(Cr);
    cairo_arc_negative(Cr, nx + r, ny + nh - r, r, M_PI, M_PI / 2);
    cairo_arc_negative(Cr, nx + nw - r, ny + nh - r, r, M_PI / 2, 0);
    cairo_line_to(Cr, nx + nw, ny);
    cairo_line_to(Cr, nx, ny);
    cairo_close_path(Cr);
  }
  // Winding is what makes the direction count: where a slot overlaps the window, the two turns
  // cancel to 0 and the area is left out. The rule stays set in the context after the return.
  cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_WINDING);
}

// Paints from back to front: backdrop, window shadow, frame face, bevel, recess, side panels,
// title. Each layer covers parts of the earlier ones, so the order matters.
Image DrawBoard(Faces& F, const Layout& L, const Board& B) {
  Image img(800, 600, true);
  cairo_t* c = img.Cr();
  // Backdrop: seen around the window in full screen only.
  Radial(c, 400, 300, 40, 520, Dusk, 1, Night, 1);
  cairo_paint(c);
  // A separate seed for each cell shape gives the two kinds of board different backdrops.
  uint32_t seed = L.SquareCells ? 77 : 13;
  for (int i = 0; i < 140; ++i) {
    // Declarators are evaluated left to right, so the order of the draws is fixed. r runs from 0.6
    // to 2.25, and the glow painted from it is three times as wide.
    double x = NextRand(seed) % 800, y = NextRand(seed) % 600, r = 0.6 + (NextRand(seed) % 100) / 60.0;
    Radial(c, x, y, 0, r * 3, Ice, 0.10 + (NextRand(seed) % 100) / 700.0, Ice, 0);
    cairo_arc(c, x, y, r * 3, 0, 2 * M_PI);
    cairo_fill(c);
  }
  auto window = [&](cairo_t* s) { WindowPath(s, L); };
  DropShadow(img, 0, 6, 12, 0.85, window);

  // Frame face with a faint pattern of the board's own cells.
  cairo_save(c);
  // The clip confines the gradient, the pattern and the highlight to the window. cairo_restore
  // lifts it again for the bevel, whose stroke also reaches outside the outline.
  window(c);
  cairo_clip(c);
  LinearV(c, L.ShiftInWindowMode.Y, L.ShiftInWindowMode.Y + L.WindowSize.Y, FrameLight, 1, FrameDark, 1);
  cairo_paint(c);
  cairo_new_path(c);
  if (L.SquareCells)
    SquarePattern(c, 800, 600, 24);
  else
    HexPattern(c, 800, 600, 16);
  SetColor(c, Rim, 0.06);
  cairo_set_line_width(c, 1);
  cairo_stroke(c);
  Radial(c, 400, 40, 0, 420, White, 0.10, White, 0);
  cairo_paint(c);
  cairo_restore(c);
  // Bevel: a lit upper rim and a gold hairline inside it.
  cairo_save(c);
  window(c);
  // A stroke is centred on its path, so 1.5 of these 3 pixels fall on either side of the window's
  // edge.
  cairo_set_line_width(c, 3);
  LinearV(c, L.ShiftInWindowMode.Y, L.ShiftInWindowMode.Y + L.WindowSize.Y, Rim, 0.75, Rim, 0.12);
  cairo_stroke(c);
  cairo_restore(c);
  {
    // Insetting by 7.5 and shrinking by 15 puts the hairline on pixel centres when the window's
    // position and size are whole numbers. The clip below cuts the line where a notch crosses it.
    double x = L.ShiftInWindowMode.X + 7.5, y = L.ShiftInWindowMode.Y + 7.5;
    cairo_save(c);
    window(c);
    cairo_clip(c);
    RoundedRect(c, x, y, L.WindowSize.X - 15, L.WindowSize.Y - 15, L.Radius - 6);
    SetColor(c, Gold, 0.35);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
    cairo_restore(c);
  }

  // The recess the cells sit in, with a glow behind it.
  Pt o = L.BoardOrigin(), e = B.Extent();
  // The bed reaches 10 beyond the cells on each side, so an extent of 400 gives a width of 420.
  // The halo's shape is 4 larger again on each side.
  double bx = o.X - 10, by = o.Y - 10, bw = e.X + 20, bh = e.Y + 20;
  auto bed = [&](cairo_t* s) { RoundedRect(s, bx, by, bw, bh, 14); };
  Halo(img, Ice, 14, 0.22, [&](cairo_t* s) { RoundedRect(s, bx - 4, by - 4, bw + 8, bh + 8, 18); });
  bed(c);
  LinearV(c, by, by + bh, Bed, 1, Mix(Bed, FrameDark, 0.5), 1);
  cairo_fill(c);
  // The inner shadow follows the fill, which would otherwise cover it, and comes before the gold
  // rim so the rim stays bright.
  InnerShadow(img, 4, 6, 0.9, bed);
  bed(c);
  cairo_set_line_width(c, 1.2);
  LinearV(c, by, by + bh, Gold, 0.15, Gold, 0.55);
  cairo_stroke(c);

  // Side panels for the score and the buttons.
  double top = by, height = bh;
  // Each panel takes the room between frame and bed, less 16 at the frame and 12 at the bed. A
  // window at x = 100 with bx = 250 gives lx = 116 and lw = 122.
  double lx = L.ShiftInWindowMode.X + 16, lw = bx - 12 - lx;
  double rx = bx + bw + 12, rw = L.ShiftInWindowMode.X + L.WindowSize.X - 16 - rx;
  for (auto [px, pw] : {std::pair{lx, lw}, std::pair{rx, rw}}) {
    // On a wide board little room is left and the width can even be negative; such a panel is
    // dropped.
    if (pw < 30) continue;
    auto panel = [&](cairo_t* s) { RoundedRect(s, px, top, pw, height, 12); };
    panel(c);
    SetColor(c, Bed, 0.55);
    cairo_fill(c);
    InnerShadow(img, 3, 4, 0.6, panel);
    panel(c);
    SetColor(c, Rim, 0.18);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  }

  // Title in the window's move bar, centred over the board.
  double tby = L.MoveRect.Y + L.MoveRect.H / 2.0 + 8;
  // The baseline sits 8 below the middle of the bar, about half the height of capitals at size 22,
  // so the title looks vertically centred.
  Engraved(img, F, L.Title, 22, o.X + e.X / 2.0, tby);
  return img;
}

Image DrawUnderFrag(const Board& B) {
  Image img(B.ImageSize.X, B.ImageSize.Y);
  cairo_t* c = img.Cr();
  Pt ce = Centre(B);
  // Laid anew before each layer, since every fill and stroke below clears the path.
  auto cell = [&](cairo_t* s) { PolygonPath(s, B.Template, 1.2, ce.X, ce.Y); };
  cell(c);
  LinearV(c, 0, B.ImageSize.Y, CellTop, 1, CellBottom, 1);
  cairo_fill(c);
  cell(c);
  // The faint highlight fades out at radius ce.Y, the distance from the centre to the tile's top
  // and bottom.
  Radial(c, ce.X, ce.Y, 2, ce.Y, White, 0.07, White, 0);
  cairo_fill(c);
  InnerShadow(img, 2.5, 2.5, 0.75, cell);
  cell(c);
  cairo_set_line_width(c, 1);
  LinearV(c, 0, B.ImageSize.Y, Rim, 0.05, Rim, 0.35);
  cairo_stroke(c);
  return img;
}

Image DrawLight(const Board& B, int Port, bool Refused) {
  Image img(B.ImageSize.X, B.ImageSize.Y);
  cairo_t* c = img.Cr();
  Pt ce = Centre(B), m = B.PortMidpoint(Port);
  Rgb hue = Refused ? Ember : Gold;
  Rgb core = Refused ? Hex(0xFFC2C8) : GoldLight;
  PolygonPath(c, B.Template, 1.5, ce.X, ce.Y);
  // The port's midpoint lies on the side of the cell, so the clip keeps just the part of the round
  // glow that falls inside the tile.
  cairo_clip(c);
  Radial(c, m.X, m.Y, 0, 17, hue, 0.85, hue, 0);
  cairo_paint(c);
  // A short bright bar on the side itself.
  const Pt& a = B.Template[(Port - 1) % B.Template.size()];
  // Ports count from 1 and port p lies between corners p - 1 and p. The modulo closes the polygon:
  // with six corners, port 6 joins corners 5 and 0.
  const Pt& b = B.Template[Port % B.Template.size()];
  double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
  // Unit vector along the side; it needs two distinct corners, or len would be 0. The bar covers
  // 0.28 of the side each way, so a side of 20 gives 11.2, plus 2 at each end for the round caps.
  double ux = dx / len, uy = dy / len;
  cairo_move_to(c, m.X - ux * len * 0.28, m.Y - uy * len * 0.28);
  cairo_line_to(c, m.X + ux * len * 0.28, m.Y + uy * len * 0.28);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(c, 4);
  SetColor(c, core, 0.95);
  cairo_stroke(c);
  return img;
}

namespace {

// Arms from the hub to each port, stopping short of the sides so the port lights stay visible.
void PiecePaths(cairo_t* C, const Board& B, const PieceType& T) {
  // Only appends to the path, so callers start a new one first. A piece without ports adds nothing
  // and is left with its hub alone.
  Pt ce = Centre(B);
  // The arm's end cap stops just short of the side, so linked pieces almost touch.
  constexpr double Band = 8.5;
  for (int p : T.Ports()) {
    Pt m = B.PortMidpoint(p);
    double dx = m.X - ce.X, dy = m.Y - ce.Y, len = std::hypot(dx, dy);
    // For a side 24 away the line ends at 15.5. The round cap of a 12-wide stroke adds 6 and
    // reaches 21.5, which leaves 2.5 free.
    double k = (len - Band) / len;
    cairo_move_to(C, ce.X, ce.Y);
    cairo_line_to(C, ce.X + dx * k, ce.Y + dy * k);
  }
}

// Shared by the silhouette and the hub details in PaintPiece, so the two agree in size.
double HubRadius(const PieceType& T) { return T.Ports().size() <= 1 ? 11.5 : 9.5; }

// Paints with whatever source the caller has set. Grow is added on every side: twice to the arm's
// width, once to the hub's radius.
void DrawPieceShape(cairo_t* C, const Board& B, const PieceType& T, double Grow) {
  Pt ce = Centre(B);
  cairo_set_line_cap(C, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(C);
  PiecePaths(C, B, T);
  cairo_set_line_width(C, 12 + 2 * Grow);
  cairo_stroke(C);
  cairo_arc(C, ce.X, ce.Y, HubRadius(T) + Grow, 0, 2 * M_PI);
  cairo_fill(C);
}

void PaintPiece(Image& Img, const Board& B, const PieceType& T) {
  cairo_t* c = Img.Cr();
  Pt ce = Centre(B);
  DropShadow(Img, 1, 2, 2.2, 0.55, [&](cairo_t* s) {
    cairo_save(s);
    cairo_set_source_rgb(s, 0, 0, 0);
    DrawPieceShape(s, B, T, 0.5);
    cairo_restore(s);
    // The silhouette is already painted here, unlike in the lambdas that hand DropShadow a bare
    // path, so no outline is left behind to be painted again.
    cairo_new_path(s);
  });
  // Dark outline, pearl body, a lit ridge along each arm, then the hub.
  SetColor(c, Ink, 0.8);
  // This pass is 1.2 larger all round than the pearl body painted next, and the uncovered margin
  // remains as the outline.
  DrawPieceShape(c, B, T, 1.2);
  Radial(c, ce.X - 3, ce.Y - 4, 2, 26, Pearl, 1, PearlShade, 1);
  DrawPieceShape(c, B, T, 0);
  cairo_new_path(c);
  PiecePaths(c, B, T);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(c, 3.5);
  cairo_save(c);
  cairo_translate(c, -0.6, -0.9);
  SetColor(c, White, 0.75);
  cairo_stroke(c);
  cairo_restore(c);
  // Port plugs: a darker ring at each arm's end.
  for (int p : T.Ports()) {
    Pt m = B.PortMidpoint(p);
    double dx = m.X - ce.X, dy = m.Y - ce.Y, len = std::hypot(dx, dy);
    // The plug's centre lies 10.5 short of the side and its radius is 2.5, so it spans 8 to 13
    // from the side, well within the arm's end.
    double k = (len - 10.5) / len;
    cairo_arc(c, ce.X + dx * k, ce.Y + dy * k, 2.5, 0, 2 * M_PI);
    SetColor(c, Ink, 0.35);
    cairo_fill(c);
  }
  double r = HubRadius(T);
  cairo_arc(c, ce.X, ce.Y, r, 0, 2 * M_PI);
  // The bright spot sits up and to the left of the hub's centre, in keeping with the body's
  // gradient. The radii follow r, so both hub sizes are shaded alike.
  Radial(c, ce.X - r * 0.35, ce.Y - r * 0.45, 0.5, r * 1.3, White, 1, PearlShade, 1);
  cairo_fill(c);
  cairo_arc(c, ce.X, ce.Y, r - 0.5, 0, 2 * M_PI);
  SetColor(c, Ink, 0.35);
  cairo_set_line_width(c, 1);
  cairo_stroke(c);
  // The number of ports as a ring of dots, so rotation classes read at a glance.
  if (T.Ports().size() <= 1) {
    cairo_arc(c, ce.X, ce.Y, 4.2, 0, 2 * M_PI);
    // A fainter ring tells a piece without ports from one with a single port, as both use the
    // larger hub.
    SetColor(c, Ink, T.Ports().empty() ? 0.15 : 0.45);
    cairo_set_line_width(c, 1.6);
    cairo_stroke(c);
  } else {
    cairo_arc(c, ce.X, ce.Y, 2.6, 0, 2 * M_PI);
    SetColor(c, Ink, 0.4);
    cairo_fill(c);
  }
}

} // namespace

Image DrawPiece(const Board& B, const PieceType& T) {
  Image img(B.ImageSize.X, B.ImageSize.Y);
  PaintPiece(img, B, T);
  return img;
}

// Draws the full piece first. DrawScene calls PiecePreview directly instead, to reuse pictures it
// has already drawn.
Image DrawPiecePreview(const Board& B, const PieceType& T) { return PiecePreview(B, DrawPiece(B, T)); }

Image PiecePreview(const Board& B, const Image& Full) {
  const Image& full = Full;
  Image img(B.PreviewSize.X, B.PreviewSize.Y);
  // The smaller ratio keeps the proportions. A 60 x 52 picture in a 30 x 30 preview is scaled by
  // 0.5 to 30 x 26, leaving 2 rows free above and below.
  double s = std::min(static_cast<double>(B.PreviewSize.X) / B.ImageSize.X,
                      static_cast<double>(B.PreviewSize.Y) / B.ImageSize.Y);
  cairo_t* c = img.Cr();
  // cairo applies these steps to the picture in reverse: its centre moves to the origin, it is
  // scaled there, then it goes to the preview's centre. Another order would put it off centre.
  cairo_translate(c, B.PreviewSize.X / 2.0, B.PreviewSize.Y / 2.0);
  cairo_scale(c, s, s);
  cairo_translate(c, -B.ImageSize.X / 2.0, -B.ImageSize.Y / 2.0);
  cairo_set_source_surface(c, full.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BEST);
  cairo_paint(c);
  return img;
}

namespace {

// The game's blend at 32 bits: the brightness table decides how strongly each channel takes the tint.
void PaintTinted(Image& Dst, const Image& Src, int X, int Y, uint32_t TintRgb, int Amount, double Opacity = 1) {
  // The tint goes into a copy, because Src is a cached piece that DrawScene paints again for other
  // cells.
  Image tinted(Src.Width(), Src.Height());
  tinted.Paint(Src, 0, 0);
  // The pixels are changed behind cairo's back, so pending drawing is flushed first and the
  // surface is marked dirty afterwards; otherwise cairo could work with stale contents.
  tinted.Flush();
  if (Amount > 0) {
    int t[3] = {static_cast<int>(TintRgb & 0xFF), static_cast<int>((TintRgb >> 8) & 0xFF),
                static_cast<int>((TintRgb >> 16) & 0xFF)};
    for (int y = 0; y < tinted.Height(); ++y) {
      uint32_t* row = tinted.Row(y);
      for (int x = 0; x < tinted.Width(); ++x) {
        uint32_t p = row[x], a = p >> 24;
        // Transparent pixels have nothing to tint, and the division by a below needs it to be
        // non-zero.
        if (!a) continue;
        uint32_t out = a << 24;
        for (int ch = 0; ch < 3; ++ch) {
          // cairo stores colours multiplied by alpha. The blend works on the plain value, and the
          // result is multiplied by a again before it is stored.
          int s = static_cast<int>(((p >> (ch * 8)) & 0xFF) * 255 / a);
          int table = static_cast<int>(std::sqrt(255.0 * s));
          // Bright channels take more tint than dark ones. With Amount 60, s = 255 gives k = 255 -
          // 59 = 196, so a tint of 0 lowers it to 195. With s = 0, k stays 255 and even a tint of
          // 255 raises it only to 1.
          int k = 255 - table * Amount / 256;
          int v = t[ch] + (s - t[ch]) * k / 256;
          out |= static_cast<uint32_t>(std::clamp(v, 0, 255) * static_cast<int>(a) / 255) << (ch * 8);
        }
        row[x] = out;
      }
    }
    tinted.MarkDirty();
  }
  Dst.Paint(tinted, X, Y, Opacity);
}

std::string PortsName(std::vector<int> Ports) {
  // Order and repeats must not matter, since the result is compared with the types' names: ports
  // 5, 2, 5 become "25". One character per port works for numbers up to 9.
  std::sort(Ports.begin(), Ports.end());
  Ports.erase(std::unique(Ports.begin(), Ports.end()), Ports.end());
  std::string s;
  for (int p : Ports) s += static_cast<char>('0' + p);
  return s;
}

} // namespace

Image DrawScene(const Image& BoardArt, const Layout& L, const Board& B) {
  Image frame(800, 600, true);
  frame.Paint(BoardArt, 0, 0);
  // Drawn once and pasted at each cell, as the empty tile is the same everywhere.
  Image under = DrawUnderFrag(B);
  Pt o = L.BoardOrigin();
  for (size_t i = 0; i < B.Cells.size(); ++i) {
    Pt a = B.Anchor(static_cast<int>(i));
    frame.Paint(under, o.X + a.X, o.Y + a.Y);
  }
  // Ports of each occupied cell; chains are walked through the connects so their ports match.
  std::vector<std::vector<int>> ports(B.Cells.size());
  // 0 marks a lone piece and 1 to 3 the chain; the value indexes tints and amounts below.
  std::vector<int> colour(B.Cells.size(), 0);
  std::vector<bool> used(B.Cells.size(), false);
  // Reads each connect from both ends and puts the asking cell's port first. If cell 4's port 2
  // meets cell 9's port 5, cell 9 gets the entry (4, (5, 2)).
  auto neighbours = [&](int C) {
    std::vector<std::pair<int, std::pair<int, int>>> out;  // (cell, (my port, its port))
    for (const Connect& k : B.Connects) {
      if (k.Frag1 == C) out.push_back({k.Frag2, {k.Port1, k.Port2}});
      if (k.Frag2 == C) out.push_back({k.Frag1, {k.Port2, k.Port1}});
    }
    return out;
  };
  // All later choices draw from this one state, so adding or removing a draw changes everything
  // picked after it.
  uint32_t seed = L.SquareCells ? 99 : 7;
  int n = static_cast<int>(B.Cells.size());
  // With 40 cells the chains start at 12, 23 and 31. The board needs at least 7 cells for all
  // three to be valid indexes.
  const int starts[3] = {n / 4 + 2, n / 2 + 3, 3 * n / 4 + 1};
  const int lengths[3] = {6, 4, 2};
  for (int chain = 0; chain < 3; ++chain) {
    int c = starts[chain];
    used[c] = true;
    colour[c] = chain + 1;
    for (int step = 1; step < lengths[chain]; ++step) {
      auto nb = neighbours(c);
      std::vector<std::pair<int, std::pair<int, int>>> free;
      for (auto& e : nb)
        if (!used[e.first]) free.push_back(e);
      // A chain that has run into a dead end stays shorter than planned.
      if (free.empty()) break;
      auto pick = free[NextRand(seed) % free.size()];
      // Both ends of the chosen connect get their port, so the arms of the two pieces meet at the
      // shared side.
      ports[c].push_back(pick.second.first);
      ports[pick.first].push_back(pick.second.second);
      c = pick.first;
      used[c] = true;
      colour[c] = chain + 1;
    }
  }
  // Lone pieces with ports facing away from their neighbours' pieces.
  for (int k = 0; k < 9; ++k) {
    int c = static_cast<int>(NextRand(seed) % B.Cells.size());
    // A piece goes down only where the cell and its neighbours are all free, which keeps it apart
    // from the chains and from earlier lone pieces. A rejected try is not repeated, so there are
    // at most nine.
    bool near = used[c];
    for (auto& e : neighbours(c)) near = near || used[e.first];
    if (near) continue;
    used[c] = true;
    ports[c].push_back(1 + static_cast<int>(NextRand(seed) % B.PortCount));
    // The second port may equal the first; PortsName then merges them and the piece has one arm.
    if (k % 2) ports[c].push_back(1 + static_cast<int>(NextRand(seed) % B.PortCount));
  }
  // Lights on free cells facing an offered port.
  std::vector<std::shared_ptr<Image>> lights(B.PortCount + 1);
  for (size_t c = 0; c < B.Cells.size(); ++c) {
    if (used[c]) continue;
    for (auto& e : neighbours(static_cast<int>(c))) {
      if (!used[e.first]) continue;
      const auto& p = ports[e.first];
      // e.second.second is the neighbour's port towards this cell. The light appears only if the
      // neighbour's piece has that port, and it is painted at this cell's own matching side.
      if (std::find(p.begin(), p.end(), e.second.second) == p.end()) continue;
      int port = e.second.first;
      // Each port's light is drawn on first use and then shared. The vector has PortCount + 1
      // slots because ports count from 1.
      if (!lights[port]) lights[port] = std::make_shared<Image>(DrawLight(B, port, false));
      Pt a = B.Anchor(static_cast<int>(c));
      frame.Paint(*lights[port], o.X + a.X, o.Y + a.Y);
    }
  }
  // Link colours of the game's table (lime, aqua, yellow), tint growing with the link's size.
  std::map<std::string, std::shared_ptr<Image>> pieces;
  // Draws each type once and keeps it under its name. slot refers into the map, so assigning to it
  // fills the cache.
  auto piece = [&](const PieceType& T) -> const Image& {
    auto& slot = pieces[T.Name];
    if (!slot) slot = std::make_shared<Image>(DrawPiece(B, T));
    return *slot;
  };
  const uint32_t tints[4] = {0, 0x00FF00, 0xFFFF00, 0x00FFFF};
  const int amounts[4] = {0, 60, 20, 0};
  for (size_t c = 0; c < B.Cells.size(); ++c) {
    if (!used[c]) continue;
    std::string name = PortsName(ports[c]);
    auto t = std::find_if(B.Types.begin(), B.Types.end(), [&](const PieceType& pt) { return pt.Name == name; });
    // A set of ports that matches no type's name leaves its cell without a piece.
    if (t == B.Types.end()) continue;
    Pt a = B.Anchor(static_cast<int>(c));
    PaintTinted(frame, piece(*t), o.X + a.X, o.Y + a.Y, tints[colour[c]], amounts[colour[c]]);
  }
  // Three planned births, half transparent.
  for (int k = 0; k < 3; ++k) {
    int c = static_cast<int>(NextRand(seed) % B.Cells.size());
    if (used[c]) continue;
    // Index 0 is left out of the choice, so Types must hold at least two entries or the modulo
    // would divide by zero.
    const PieceType& t = B.Types[1 + NextRand(seed) % (B.Types.size() - 1)];
    Pt a = B.Anchor(c);
    frame.Paint(PiecePreview(B, piece(t)), o.X + a.X + 10, o.Y + a.Y + 10, 128 / 255.0);
  }
  return frame;
}

// The two axes are scaled separately, so the proportions may change, unlike in PiecePreview: 800 x
// 600 to 400 x 400 halves the width but keeps two thirds of the height.
Image ScaledCopy(const Image& Frame, int W, int H) {
  const Image& frame = Frame;
  Image img(W, H, frame.Opaque());
  cairo_t* c = img.Cr();
  // The scale must be set before the source, because cairo ties a source to the transformation in
  // force when it is set.
  cairo_scale(c, static_cast<double>(W) / frame.Width(), static_cast<double>(H) / frame.Height());
  cairo_set_source_surface(c, frame.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BEST);
  cairo_paint(c);
  return img;
}

namespace {
void ArrowPath(cairo_t* C) {
  cairo_new_path(C);
  cairo_move_to(C, 1, 1);
  cairo_line_to(C, 1, 21);
  cairo_line_to(C, 6, 16.5);
  cairo_line_to(C, 10, 25);
  cairo_line_to(C, 13.5, 23.5);
  cairo_line_to(C, 9.5, 15);
  cairo_line_to(C, 16, 15);
  cairo_close_path(C);
}

void PaintArrow(Image& Img) {
  cairo_t* c = Img.Cr();
  DropShadow(Img, 1.5, 2, 1.8, 0.6, ArrowPath);
  ArrowPath(c);
  LinearV(c, 0, 25, White, 1, Hex(0xD8DDEE), 1);
  // Preserving the path lets the outline below reuse it, with the stroke's inner half lying over
  // the fill.
  cairo_fill_preserve(c);
  SetColor(c, Ink, 1);
  cairo_set_line_width(c, 1.2);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(c);
}
} // namespace

Image DrawMouseCursor() {
  Image img(32, 32);
  PaintArrow(img);
  return img;
}

Image DrawMousePicture(int Pressed) {
  Image img(32, 32);
  cairo_t* c = img.Cr();
  // A little mouse beside the arrow tells the player the demonstration's hand is at work.
  auto body = [](cairo_t* s) { RoundedRect(s, 15.5, 12.5, 14, 18, 7); };
  DropShadow(img, 1, 1.5, 1.5, 0.55, body);
  body(c);
  LinearV(c, 12, 31, Hex(0xE9ECF6), 1, PearlShade, 1);
  cairo_fill_preserve(c);
  SetColor(c, Ink, 1);
  cairo_set_line_width(c, 1);
  cairo_stroke(c);
  // Side 1 is the left button and side 2 the right. Pressed selects which one turns gold; another
  // value, such as 0, leaves both white.
  for (int side = 1; side <= 2; ++side) {
    double x = side == 1 ? 16 : 22.5;
    cairo_save(c);
    body(c);
    // The clip rounds the buttons' outer corners to the body's shape. The two rectangles meet at
    // 22.5, the middle of a body that starts at 15.5 and is 14 wide.
    cairo_clip(c);
    cairo_rectangle(c, x, 13, 6.5, 6.5);
    if (Pressed == side)
      SetColor(c, Gold, 1);
    else
      SetColor(c, White, 0.9);
    cairo_fill(c);
    cairo_restore(c);
  }
  cairo_move_to(c, 22.5, 13);
  cairo_line_to(c, 22.5, 19.5);
  cairo_move_to(c, 15.5, 19.5);
  cairo_line_to(c, 29.5, 19.5);
  SetColor(c, Ink, 0.8);
  cairo_set_line_width(c, 0.9);
  cairo_stroke(c);
  // Painted last so that the arrow lies over the mouse where they overlap.
  PaintArrow(img);
  return img;
}

Image DrawDemoShadow(int W, int H) {
  Image img(W, H);
  cairo_t* c = img.Cr();
  RoundedRect(c, 0, 0, W, H, 16);
  // Both radii follow W. The middle of the left edge, 0.5 W out, is about 55% of the way from 0.2
  // W to 0.75 W, so its opacity is about 0.44.
  Radial(c, W / 2.0, H / 2.0, W * 0.2, W * 0.75, Night, 0.30, Night, 0.55);
  cairo_fill(c);
  return img;
}

Image DrawDemoShadowRect() {
  // Only a left part of it is shown, as wide as the hint, so it is even along its length.
  Image img(500, 24);
  cairo_t* c = img.Cr();
  cairo_rectangle(c, 0, 0, 500, 24);
  LinearV(c, 0, 24, Night, 0.82, FrameDark, 0.82);
  cairo_fill(c);
  cairo_rectangle(c, 0, 0, 500, 1);
  SetColor(c, Gold, 0.7);
  cairo_fill(c);
  cairo_rectangle(c, 0, 20, 500, 1);
  SetColor(c, Gold, 0.35);
  cairo_fill(c);
  return img;
}

Image DrawRadioButton(bool Checked) {
  Image img(20, 20);
  cairo_t* c = img.Cr();
  auto ring = [](cairo_t* s) { cairo_arc(s, 10, 10, 8, 0, 2 * M_PI); };
  DropShadow(img, 0.5, 1, 1.2, 0.6, ring);
  ring(c);
  LinearV(c, 2, 18, Bed, 1, FrameLight, 1);
  cairo_fill_preserve(c);
  SetColor(c, Rim, 0.8);
  cairo_set_line_width(c, 1.2);
  cairo_stroke(c);
  if (Checked) {
    // The glow reaches opacity 0 at radius 8, the ring's own, so painting the whole picture
    // changes nothing outside the ring.
    Radial(c, 10, 10, 0, 8, GoldLight, 0.9, Gold, 0);
    cairo_paint(c);
    cairo_arc(c, 10, 10, 4, 0, 2 * M_PI);
    Radial(c, 9, 8.5, 0.5, 5, White, 1, Gold, 1);
    cairo_fill(c);
  }
  return img;
}

Image DrawNothing() { return Image(1, 1); }

Image DrawGlow(int Size, Rgb Colour) {
  Image img(Size, Size);
  cairo_t* c = img.Cr();
  double h = Size / 2.0;
  // Built by hand because the glow needs four stops: a white core, the colour at 18% of the
  // radius, a weak halo at 55% and nothing at the rim.
  cairo_pattern_t* g = cairo_pattern_create_radial(h, h, 0, h, h, h);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 0.18, Colour.R, Colour.G, Colour.B, 0.8);
  cairo_pattern_add_color_stop_rgba(g, 0.55, Colour.R, Colour.G, Colour.B, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 1, Colour.R, Colour.G, Colour.B, 0);
  cairo_set_source(c, g);
  cairo_paint(c);
  // cairo_set_source holds its own reference, so this releases just the one from the creation;
  // without it the pattern would leak.
  cairo_pattern_destroy(g);
  return img;
}

Image DrawSpark() {
  Image img(12, 12);
  cairo_t* c = img.Cr();
  cairo_pattern_t* g = cairo_pattern_create_radial(6, 6, 0, 6, 6, 6);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
  // The white core gives way to gold by 30% of the radius, which is 1.8 pixels here.
  cairo_pattern_add_color_stop_rgba(g, 0.3, GoldLight.R, GoldLight.G, GoldLight.B, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 1, Gold.R, Gold.G, Gold.B, 0);
  cairo_set_source(c, g);
  cairo_paint(c);
  cairo_pattern_destroy(g);
  return img;
}

Image DrawStar(int Size) {
  Image img(Size, Size);
  cairo_t* c = img.Cr();
  double h = Size / 2.0;
  Radial(c, h, h, 0, h, Gold, 0.55, Gold, 0);
  cairo_paint(c);
  // Four long rays and four short ones.
  cairo_new_path(c);
  for (int k = 0; k < 16; ++k) {
    double a = k * M_PI / 8 - M_PI / 2;
    // The 16 corners lie 22.5 degrees apart, starting at the top. Every fourth is a long ray, the
    // other even ones are short rays and the odd ones are the notches between. Size 40 gives radii
    // of 19, 9 and 3.2.
    double r = (k % 4 == 0) ? h * 0.95 : (k % 2 == 0 ? h * 0.45 : h * 0.16);
    cairo_line_to(c, h + r * std::cos(a), h + r * std::sin(a));
  }
  cairo_close_path(c);
  Radial(c, h, h, 0, h, White, 1, GoldLight, 1);
  cairo_fill(c);
  return img;
}

Image DrawRing(int Size) {
  Image img(Size, Size);
  cairo_t* c = img.Cr();
  double h = Size / 2.0;
  {
    // Blur works on a whole picture, so the glow gets its own and the sharp ring is drawn over it
    // afterwards. The radius h - 8 leaves room for the blur at the border and needs Size above 16.
    Image glow(Size, Size);
    cairo_arc(glow.Cr(), h, h, h - 8, 0, 2 * M_PI);
    SetColor(glow.Cr(), Ice, 1);
    cairo_set_line_width(glow.Cr(), 5);
    cairo_stroke(glow.Cr());
    glow.Blur(3);
    img.Paint(glow, 0, 0);
  }
  cairo_arc(c, h, h, h - 8, 0, 2 * M_PI);
  SetColor(c, White, 0.95);
  cairo_set_line_width(c, 1.6);
  cairo_stroke(c);
  return img;
}

Image DrawTurnArrow(bool Reverse) {
  Image img(28, 28);
  cairo_t* c = img.Cr();
  // Paints in the colour the caller has set, so one shape serves for both the gold glow and the
  // white arrow.
  auto shape = [&](cairo_t* s) {
    cairo_save(s);
    if (Reverse) {
      // Together these two steps map x to 28 - x, which mirrors the arrow within the same 28
      // pixels.
      cairo_translate(s, 28, 0);
      cairo_scale(s, -1, 1);
    }
    cairo_new_path(s);
    cairo_arc(s, 14, 14, 9, -M_PI * 0.9, M_PI * 0.35);
    cairo_set_line_width(s, 3.2);
    cairo_set_line_cap(s, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(s);
    // The arrowhead is built around the arc's end at 63 degrees, about (18.1, 22.0), so changing
    // the arc's end angle here means changing it in cairo_arc too.
    double a = M_PI * 0.35, x = 14 + 9 * std::cos(a), y = 14 + 9 * std::sin(a);
    cairo_move_to(s, x + 5.5, y - 3.5);
    cairo_line_to(s, x - 1.5, y + 5.5);
    cairo_line_to(s, x - 5, y - 4);
    cairo_close_path(s);
    cairo_fill(s);
    cairo_restore(s);
  };
  {
    Image glow(28, 28);
    SetColor(glow.Cr(), Gold, 1);
    shape(glow.Cr());
    glow.Blur(2.5);
    img.Paint(glow, 0, 0, 0.9);
  }
  SetColor(c, White, 1);
  shape(c);
  return img;
}

Image DrawFlashStrip(int Frames, int W, int H) {
  Image img(W * Frames, H);
  cairo_t* c = img.Cr();
  for (int f = 0; f < Frames; ++f) {
    // Taking the middle of each frame's time slot avoids both extremes: 8 frames run from 0.0625
    // to 0.9375, so even the last one is still faintly visible.
    double t = (f + 0.5) / Frames;  // 0..1 across the burst
    double cx = f * W + W / 2.0, cy = H / 2.0;
    // The ring grows from 4 towards 1 pixel short of the frame's edge. A 64 x 64 frame at t = 0.5
    // gives 4 + 0.5 * 27 = 17.5.
    double r = 4 + t * (std::min(W, H) / 2.0 - 5);
    cairo_save(c);
    // Frames lie side by side in one picture; the clip keeps a burst from spilling into the next
    // frame and holds the paint to its own.
    cairo_rectangle(c, f * W, 0, W, H);
    cairo_clip(c);
    Radial(c, cx, cy, 0, r, White, 0.9 * (1 - t), Ice, 0);
    cairo_paint(c);
    cairo_arc(c, cx, cy, r, 0, 2 * M_PI);
    SetColor(c, Ice, 0.95 * (1 - t * 0.8));
    cairo_set_line_width(c, 2.5 * (1 - t) + 0.8);
    cairo_stroke(c);
    for (int k = 0; k < 8; ++k) {
      // Eight spokes 45 degrees apart, turning by up to 0.6 radians as the burst goes on. Their
      // ends scale with r, so they move outwards with the ring.
      double a = k * M_PI / 4 + t * 0.6;
      cairo_move_to(c, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55);
      cairo_line_to(c, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9);
    }
    SetColor(c, GoldLight, 0.8 * (1 - t));
    cairo_set_line_width(c, 1.4);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(c);
    cairo_restore(c);
  }
  return img;
}

Image DrawBanner(Faces& F, const std::string& Text, int W, int H, double Size, Rgb Top, Rgb Bottom) {
  Image img(W, H);
  cairo_t* c = img.Cr();
  // The baseline lies below the middle by about half the height of capitals, which centres them: H
  // = 80 and Size = 40 give 54.4.
  double base = H / 2.0 + Size * 0.36;
  auto text = [&](cairo_t* s) { TextPath(s, F, "DejaVuSans-Bold.ttf", Size, Text, W / 2.0, base); };
  {
    Image glow(W, H);
    text(glow.Cr());
    SetColor(glow.Cr(), Bottom, 1);
    cairo_set_line_width(glow.Cr(), 6);
    // Stroke and fill together make a silhouette 3 pixels fatter than the letters, so the blurred
    // glow shows around them.
    cairo_stroke_preserve(glow.Cr());
    cairo_fill(glow.Cr());
    glow.Blur(6);
    img.Paint(glow, 0, 0, 0.55);
  }
  text(c);
  SetColor(c, Ink, 0.9);
  // The fill that follows covers the inner half of this stroke, leaving an outline 1.5 wide and
  // the letters at full weight.
  cairo_set_line_width(c, 3);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(c);
  text(c);
  // The gradient starts 0.75 of the size above the baseline, near the top of the capitals, so they
  // show nearly the whole range from Top to Bottom.
  LinearV(c, base - Size * 0.75, base, Top, 1, Bottom, 1);
  cairo_fill(c);
  return img;
}

} // namespace skin
