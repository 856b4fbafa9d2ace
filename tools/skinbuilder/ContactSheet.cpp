// Tiles flow left to right over a checkerboard that shows the alpha; long strips are wrapped.
#include "skinbuilder/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "skinbuilder/Palette.h"

namespace skin {

namespace {
// Lays out the pictures of several packs on one sheet and draws them with their names and sizes.
// ContactSheet works in two passes: the first measures tiles and fixes positions while y runs down
// the page, and the second draws, since the sheet's height is known only once everything is
// placed. Measure decides how a picture is shown, and the drawing pass must follow the same
// numbers, such as the 4 pixels between wrapped rows. Tiles and scenes hold plain pointers into
// the packs, which must stay alive and unchanged until the sheet is finished.
constexpr int SheetWidth = 1600, Gap = 10, LabelHeight = 16, MaxTile = 400, WrapWidth = 760;

struct Tile {
  const PackImage* Img = nullptr;
  int W = 0, H = 0;  // picture area
  double Scale = 1;
  int Rows = 1;      // wrapped strips
};

Tile Measure(const PackImage& P) {
  Tile t{&P};
  int w = P.Img->Width(), h = P.Img->Height();
  // Only low, wide strips are wrapped, at full size. The row count rounds up, so a width of 1600
  // takes 3 rows of 760. It is at least 2 here, which lets the drawing pass recognise a strip by
  // Rows > 1.
  if (w > WrapWidth && h <= 64) {
    t.Rows = (w + WrapWidth - 1) / WrapWidth;
    t.Scale = 1;
    t.W = WrapWidth;
    t.H = t.Rows * (h + 4);
    return t;
  }
  // Tiny pictures are enlarged so their detail shows; big ones shrink to the tile.
  t.Scale = std::max(w, h) <= 40 ? 2.0 : std::min(1.0, static_cast<double>(MaxTile) / std::max(w, h));
  // Rounded up so that a fraction of a pixel still has room. An 800 x 600 picture gets scale 0.5
  // and a 400 x 300 tile.
  t.W = static_cast<int>(std::ceil(w * t.Scale));
  t.H = static_cast<int>(std::ceil(h * t.Scale));
  return t;
}

std::string Label(const PackImage& P) {
  return P.Entry + "  " + std::to_string(P.Img->Width()) + "x" + std::to_string(P.Img->Height());
}

// The clip cuts the last 8-pixel squares to the picture area, and the save and restore keep it
// from limiting what is drawn next.
void Checker(cairo_t* C, double X, double Y, double W, double H) {
  cairo_save(C);
  cairo_rectangle(C, X, Y, W, H);
  cairo_clip(C);
  for (int y = 0; y * 8 < H; ++y)
    for (int x = 0; x * 8 < W; ++x) {
      double v = (x + y) % 2 ? 0.30 : 0.24;
      cairo_set_source_rgb(C, v, v, v * 1.1);
      cairo_rectangle(C, X + x * 8, Y + y * 8, 8, 8);
      cairo_fill(C);
    }
  cairo_restore(C);
}
} // namespace

Image ContactSheet(Faces& F, const std::vector<const Pack*>& Packs) {
  // First pass lays the tiles out, the second draws them.
  struct Placed {
    Tile T;
    int X, Y;
  };
  std::vector<Placed> placed;
  // Text can be measured only on a context, and the sheet does not exist yet, so a one-pixel image
  // lends its own.
  Image probe(1, 1);
  std::vector<std::pair<std::string, int>> headers;
  std::vector<std::pair<const Image*, int>> scenes;
  int y = Gap;
  for (const Pack* p : Packs) {
    headers.push_back({p->FileName, y});
    y += 34;
    int x = Gap, rowH = 0;
    if (p->Scene) {
      scenes.push_back({p->Scene.get(), y});
      y += p->Scene->Height() + Gap;
    }
    for (const PackImage& i : p->Images) {
      Tile t = Measure(i);
      cairo_text_extents_t ext;
      cairo_set_font_face(probe.Cr(), F.Cairo("DejaVuSans.ttf"));
      cairo_set_font_size(probe.Cr(), 10);
      cairo_text_extents(probe.Cr(), Label(i).c_str(), &ext);
      // A tile is as wide as its picture or its label, whichever is wider, so that long names do
      // not run into the next tile.
      int tw = std::max(t.W, static_cast<int>(ext.x_advance) + 4), th = t.H + LabelHeight;
      // The right edge must stay within 1590. Tiles 400 wide start at 10, 420 and 830; a fourth at
      // 1240 would end at 1640, so it opens a new row below the tallest tile of this one.
      if (x + tw > SheetWidth - Gap) {
        x = Gap;
        y += rowH + Gap;
        rowH = 0;
      }
      placed.push_back({t, x, y});
      x += tw + Gap;
      rowH = std::max(rowH, th);
    }
    y += rowH + 2 * Gap;
  }
  Image sheet(SheetWidth, y, true);
  cairo_t* c = sheet.Cr();
  SetColor(c, palette::Night);
  cairo_paint(c);
  for (auto& [name, hy] : headers) {
    TextPath(c, F, "DejaVuSans-Bold.ttf", 20, name, SheetWidth / 2.0, hy + 24);
    SetColor(c, palette::Gold);
    cairo_fill(c);
  }
  for (auto& [scene, sy] : scenes) sheet.Paint(*scene, (SheetWidth - scene->Width()) / 2.0, sy);
  for (const Placed& pl : placed) {
    const Image& img = *pl.T.Img->Img;
    Checker(c, pl.X, pl.Y, pl.T.W, pl.T.H);
    cairo_save(c);
    if (pl.T.Rows > 1) {
      for (int r = 0; r < pl.T.Rows; ++r) {
        cairo_save(c);
        cairo_rectangle(c, pl.X, pl.Y + r * (img.Height() + 4), WrapWidth, img.Height());
        cairo_clip(c);
        // The whole strip is shifted left by r widths and the clip leaves one stretch visible: row
        // 1 shows columns 760 to 1519.
        cairo_set_source_surface(c, img.Surface(), pl.X - r * WrapWidth, pl.Y + r * (img.Height() + 4));
        cairo_paint(c);
        cairo_restore(c);
      }
    } else {
      cairo_translate(c, pl.X, pl.Y);
      cairo_scale(c, pl.T.Scale, pl.T.Scale);
      cairo_set_source_surface(c, img.Surface(), 0, 0);
      // The filter belongs to the current source pattern, so it has to be set after the source.
      // Enlarged pictures keep hard pixel edges, the others are smoothed.
      cairo_pattern_set_filter(cairo_get_source(c), pl.T.Scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BEST);
      cairo_paint(c);
    }
    cairo_restore(c);
    std::string label = Label(*pl.T.Img);
    cairo_set_font_face(c, F.Cairo("DejaVuSans.ttf"));
    cairo_set_font_size(c, 10);
    cairo_move_to(c, pl.X, pl.Y + pl.T.H + 12);
    SetColor(c, palette::Rim, 0.9);
    cairo_show_text(c, label.c_str());
  }
  return sheet;
}

} // namespace skin
