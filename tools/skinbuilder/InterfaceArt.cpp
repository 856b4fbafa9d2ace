// Interface pictures are drawn by kind and size from one table, so the script's rectangles and the
// pictures behind them are set side by side here and checked against each other by the builder.
#include "skinbuilder/InterfaceArt.h"

#include <cmath>
#include <functional>
#include <map>

#include "skinbuilder/Palette.h"
#include "skinbuilder/Shading.h"

namespace skin {

using namespace palette;
using namespace shading;

namespace {

// A window's body: a rounded night-blue panel, a title band with a gold rule, a gold hairline inside
// the edge and a cool glow along the top.
Image WindowBody(int W, int H) {
  Image img(W, H);
  cairo_t* c = img.Cr();
  auto body = [&](cairo_t* s) { RoundedRect(s, 0.5, 0.5, W - 1, H - 1, 14); };
  body(c);
  LinearV(c, 0, H, Mix(FrameLight, FrameDark, 0.35), 1, Mix(Night, FrameDark, 0.4), 1);
  cairo_fill(c);
  cairo_save(c);
  body(c);
  cairo_clip(c);
  Radial(c, W / 2.0, -H * 0.15, 0, W * 0.7, Ice, 0.16, Ice, 0);
  cairo_paint(c);
  cairo_rectangle(c, 0, 0, W, 44);
  LinearV(c, 0, 44, White, 0.07, White, 0.01);
  cairo_fill(c);
  cairo_restore(c);
  InnerShadow(img, -3, 5, 0.55, body);
  // The title's rule fades out towards both ends.
  cairo_pattern_t* g = cairo_pattern_create_linear(16, 0, W - 16, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, Gold.R, Gold.G, Gold.B, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.2, Gold.R, Gold.G, Gold.B, 0.7);
  cairo_pattern_add_color_stop_rgba(g, 0.8, Gold.R, Gold.G, Gold.B, 0.7);
  cairo_pattern_add_color_stop_rgba(g, 1, Gold.R, Gold.G, Gold.B, 0);
  cairo_rectangle(c, 16, 43, W - 32, 1);
  cairo_set_source(c, g);
  cairo_fill(c);
  cairo_pattern_destroy(g);
  body(c);
  SetColor(c, Rim, 0.55);
  cairo_set_line_width(c, 1.5);
  cairo_stroke(c);
  RoundedRect(c, 5.5, 5.5, W - 11, H - 11, 10);
  SetColor(c, Gold, 0.45);
  cairo_set_line_width(c, 1);
  cairo_stroke(c);
  return img;
}

// State 1 rests, 2 glows under the mouse, 3 sits pressed in.
Image Button(int W, int H, int State, double Radius) {
  Image img(W, H);
  cairo_t* c = img.Cr();
  auto face = [&](cairo_t* s) { RoundedRect(s, 1.5, 1.5, W - 3, H - 3, Radius); };
  if (State == 2) Halo(img, Gold, 2, 0.55, face);
  face(c);
  Rgb top = State == 2 ? Mix(FrameLight, Rim, 0.25) : State == 3 ? FrameDark : FrameLight;
  Rgb bottom = State == 3 ? Bed : FrameDark;
  LinearV(c, 0, H, top, 1, bottom, 1);
  cairo_fill(c);
  if (State == 3) {
    InnerShadow(img, 2, 2, 0.8, face);
  } else {
    // A soft sheen on the upper half.
    cairo_save(c);
    face(c);
    cairo_clip(c);
    cairo_rectangle(c, 0, 0, W, H / 2.0);
    LinearV(c, 0, H / 2.0, White, State == 2 ? 0.22 : 0.14, White, 0.02);
    cairo_fill(c);
    cairo_restore(c);
  }
  face(c);
  SetColor(c, State == 2 ? GoldLight : Gold, State == 1 ? 0.65 : 0.9);
  cairo_set_line_width(c, 1);
  cairo_stroke(c);
  return img;
}

// The small window buttons carry their sign: a cross, a question mark, a frame.
Image IconButton(char Sign, int State) {
  Image img = Button(22, 22, State, 6);
  cairo_t* c = img.Cr();
  double d = State == 3 ? 0.5 : 0;
  SetColor(c, State == 2 ? White : GoldLight, 1);
  cairo_set_line_width(c, 1.8);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  if (Sign == 'x') {
    cairo_move_to(c, 7 + d, 7 + d);
    cairo_line_to(c, 15 + d, 15 + d);
    cairo_move_to(c, 15 + d, 7 + d);
    cairo_line_to(c, 7 + d, 15 + d);
    cairo_stroke(c);
  } else if (Sign == '?') {
    cairo_arc(c, 11 + d, 8.5 + d, 3.2, M_PI, M_PI * 2.3);
    cairo_line_to(c, 11 + d, 13 + d);
    cairo_stroke(c);
    cairo_arc(c, 11 + d, 16 + d, 1.2, 0, 2 * M_PI);
    cairo_fill(c);
  } else {
    cairo_rectangle(c, 6.5 + d, 7.5 + d, 9, 7);
    cairo_stroke(c);
    cairo_rectangle(c, 6.5 + d, 7.5 + d, 9, 2);
    cairo_fill(c);
  }
  return img;
}

Image CheckBox(bool On) {
  Image img(20, 20);
  cairo_t* c = img.Cr();
  auto box = [](cairo_t* s) { RoundedRect(s, 2.5, 2.5, 15, 15, 4); };
  box(c);
  LinearV(c, 2, 18, Bed, 1, FrameLight, 1);
  cairo_fill(c);
  InnerShadow(img, 1.5, 1.5, 0.7, box);
  box(c);
  SetColor(c, Rim, 0.8);
  cairo_set_line_width(c, 1.2);
  cairo_stroke(c);
  if (On) {
    // A lit gold box with a dark tick, like the checked radio button's gold centre.
    Halo(img, Gold, 2, 0.6, box);
    box(c);
    LinearV(c, 2, 18, GoldLight, 1, Gold, 1);
    cairo_fill(c);
    cairo_move_to(c, 6, 10.5);
    cairo_line_to(c, 9, 13.5);
    cairo_line_to(c, 14.5, 6.5);
    SetColor(c, Ink, 1);
    cairo_set_line_width(c, 2.2);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c);
  }
  return img;
}

// A recess: edit fields, the list's bed, the preview's frame.
Image Recess(int W, int H, double Radius, bool Frame) {
  Image img(W, H);
  cairo_t* c = img.Cr();
  auto bed = [&](cairo_t* s) { RoundedRect(s, 0.5, 0.5, W - 1, H - 1, Radius); };
  if (Frame) {
    // Only the rim: the preview picture fills the middle.
    bed(c);
    RoundedRect(c, 4, 4, W - 8, H - 8, 2);
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    LinearV(c, 0, H, FrameLight, 1, Bed, 1);
    cairo_fill(c);
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
  } else {
    bed(c);
    LinearV(c, 0, H, Bed, 0.95, Mix(Bed, FrameDark, 0.6), 0.95);
    cairo_fill(c);
    InnerShadow(img, 2, 3, 0.8, bed);
  }
  bed(c);
  SetColor(c, Gold, 0.45);
  cairo_set_line_width(c, 1);
  cairo_stroke(c);
  return img;
}

Image ScrollButton(bool Up) {
  Image img = Button(18, 18, 1, 5);
  cairo_t* c = img.Cr();
  double y0 = Up ? 11.5 : 6.5, y1 = Up ? 6.5 : 11.5;
  cairo_move_to(c, 5, y0);
  cairo_line_to(c, 9, y1);
  cairo_line_to(c, 13, y0);
  SetColor(c, GoldLight, 1);
  cairo_set_line_width(c, 1.8);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(c);
  return img;
}

// Laid over the open tab by its own page: a bright rim, clear in the middle so that the tab's
// white caption shows through on the tab's own dark face.
Image TabMark(int W, int H) {
  Image img(W, H);
  cairo_t* c = img.Cr();
  RoundedRect(c, 1.5, 1.5, W - 3, H - 3, 8);
  SetColor(c, GoldLight, 1);
  cairo_set_line_width(c, 2);
  cairo_stroke(c);
  return img;
}

constexpr int TrackMarkHeight = 12;

Image TrackMark() {
  Image img(18, TrackMarkHeight);
  cairo_t* c = img.Cr();
  RoundedRect(c, 5, 1, 8, 10, 4);
  Radial(c, 9, 6, 0, 6, GoldLight, 1, Gold, 0.8);
  cairo_fill(c);
  return img;
}

// The selected line's glow, drawn under its text.
Image ListCursor(int W, int H) {
  Image img(W, H);
  cairo_t* c = img.Cr();
  RoundedRect(c, 1, 1, W - 2, H - 2, 5);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, W, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, Gold.R, Gold.G, Gold.B, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, Gold.R, Gold.G, Gold.B, 0.08);
  cairo_set_source(c, g);
  cairo_fill(c);
  cairo_pattern_destroy(g);
  return img;
}

Image EditCursor() {
  Image img(2, 20);
  cairo_t* c = img.Cr();
  cairo_rectangle(c, 0, 2, 2, 16);
  SetColor(c, GoldLight, 1);
  cairo_fill(c);
  return img;
}

using Art = std::function<Image()>;

// Window bodies and button faces by surface name; the interface script places them by these sizes.
const std::map<std::string, Art>& Table() {
  static const std::map<std::string, Art> table = [] {
    std::map<std::string, Art> t;
    const struct {
      const char* Name;
      int W, H;
    } windows[] = {{"WndGameMenu", 260, 330},  {"WndHelp", 480, 420},     {"WndOptions", 540, 430},
                   {"WndChangeSkin", 440, 290}, {"WndLanguage", 300, 264}, {"WndHighScore", 460, 500},
                   {"WndClearSure", 320, 156},  {"WndGameOver", 320, 162}, {"WndEnterName", 380, 192}};
    for (const auto& w : windows) t[w.Name] = [w] { return WindowBody(w.W, w.H); };
    const struct {
      const char* Prefix;
      int W, H;
      double R;
    } faces[] = {{"WideBtn", 200, 32, 9}, {"Btn", 110, 32, 9}, {"PanelBtn", 80, 30, 8}, {"Tab", 100, 28, 8}};
    const char states[] = {'N', 'H', 'P'};
    for (const auto& f : faces)
      for (int s = 0; s < 3; ++s) t[f.Prefix + std::string(1, states[s])] = [f, s] { return Button(f.W, f.H, s + 1, f.R); };
    for (auto [prefix, sign] : {std::pair{"CloseBtn", 'x'}, std::pair{"HelpBtn", '?'}, std::pair{"ModeBtn", 'm'}})
      for (int s = 0; s < 3; ++s)
        t[prefix + std::string(1, states[s])] = [sign = sign, s] { return IconButton(sign, s + 1); };
    t["CheckOff"] = [] { return CheckBox(false); };
    t["CheckOn"] = [] { return CheckBox(true); };
    t["EditBox"] = [] { return Recess(260, 28, 6, false); };
    t["NameBox"] = [] { return Recess(168, 26, 6, false); };
    t["EditCursor"] = [] { return EditCursor(); };
    t["ListBack"] = [] { return Recess(220, 145, 8, false); };
    t["ListUp"] = [] { return ScrollButton(true); };
    // The scroll mark's range ends at the down button's top plus the mark's height (the game knows
    // no mark height when it reads the script): the mark lands in the clear rows above the arrow.
    t["ListDown"] = [] {
      Image img(18, 18 + TrackMarkHeight);
      img.Paint(ScrollButton(false), 0, TrackMarkHeight);
      return img;
    };
    t["ListTrack"] = [] { return TrackMark(); };
    t["TabMark"] = [] { return TabMark(100, 28); };
    t["ListCursor"] = [] { return ListCursor(196, 20); };
    t["PreviewFrame"] = [] { return Recess(168, 128, 4, true); };
    return t;
  }();
  return table;
}

} // namespace

std::optional<Image> DrawInterfaceArt(const std::string& Surface) {
  auto it = Table().find(Surface);
  if (it == Table().end()) return std::nullopt;
  return it->second();
}

} // namespace skin
