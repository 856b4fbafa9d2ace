/*
 * Lays the interface out from its script, applies every language file to a copy of that layout,
 * and reports captions that outgrow their button, leave their window or run into a neighbour.
 * ReadScript turns the script into elements, windows and lists, ApplyLanguage replaces captions
 * and moves what depends on their width, and CheckInterface measures the outcome. Both steps share
 * one Measure taken from the first font, so it must be filled before the script is read. The name
 * field and the scroll mark are checked once, on the layout as the script left it.
 */
#include "skinbuilder/InterfaceChecks.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "skinbuilder/SkinText.h"

namespace skin {

namespace {

constexpr int Pad = 4;        // a caption keeps this far from its element's edges
constexpr int WindowRim = 12;  // and this far from its window's, inside the window's frame

// The kind decides how [rect] and a language file place the caption, and which checks apply to the
// element.
enum Kind { KButton, KCheck, KRadio, KEdit, KText, KTab };

// The meaning of R depends on the kind. For a check box or radio button it ends up past the
// caption, and for a text block it holds the distance between lines instead of a right edge.
struct Element {
  std::string Name, Caption, Image1;
  Kind K = KButton;
  // Window is an index into Ui::Windows, or -1 for an element read before any window. Bookmark is
  // a page number, or -1 for an element that counts as sharing every page.
  int Window = -1, Bookmark = -1, MaxLength = 0;
  int L = 0, T = 0, R = 0, B = 0, TextX = 0, TextY = 0, ShiftX = 0, ShiftY = 0;
};
struct Window {
  std::string Name, Surface;
};
// The scroll buttons keep a left, top and bottom edge only, because no check needs their right
// edge.
struct List {
  std::string Name, UpImage, DownImage, TrackImage;
  int Window = -1, LineSpace = 0;
  int L = 0, T = 0, R = 0, B = 0;
  int UpL = 0, UpT = 0, UpB = 0, DownL = 0, DownT = 0, DownB = 0;
};

struct Box {
  int L, T, R, B;
  // Right and bottom edges are exclusive, so boxes that merely touch do not meet: 0 to 10 and 10
  // to 20 share no pixel.
  bool Meets(const Box& O) const { return L < O.R && O.L < R && T < O.B && O.T < B; }
};

// The first font measures every caption, as in the game.
struct Measure {
  // Character c spans Pos[c - 32] to Pos[c - 31], so a space lies between entries 0 and 1.
  std::vector<int> Pos;
  // Stays at this value when the first font's glyph strip is not found.
  int Height = 20;
  int Width(const std::string& S) const {
    int w = 0;
    // The unsigned type matters: where char is signed, Latin-1 letters above 127 would be negative
    // and fail the test against 32, leaving them out of the width.
    for (unsigned char c : S)
      if (c >= 32 && static_cast<size_t>(c - 31) < Pos.size()) w += Pos[c - 31] - Pos[c - 32];
    return w;
  }
  // A width needs two neighbouring columns, so fewer than two positions give 0.
  int Widest() const {
    int w = 0;
    for (size_t i = 1; i < Pos.size(); ++i) w = std::max(w, Pos[i] - Pos[i - 1]);
    return w;
  }
};

// Only a '~' ends a line, and text after the last one is dropped: "One~Two~" gives two lines,
// "One~Two" gives just "One", and a caption without '~' gives none.
std::vector<std::string> CaptionLines(const std::string& Caption) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = Caption.find('~', from)) != std::string::npos; from = at + 1) out.push_back(Caption.substr(from, at - from));
  return out;
}

// From may lie at or past the end of W, which gives an empty string.
std::string TextValue(const std::vector<std::string>& W, size_t From) {
  std::string s;
  for (size_t i = From; i < W.size(); ++i) s += (i > From ? " " : "") + W[i];
  return s;
}

// A missing word reads as 0, while a word that is no number makes std::stoi throw, which ends the
// whole check.
int Int(const std::vector<std::string>& W, size_t I) { return I < W.size() ? std::stoi(W[I]) : 0; }

struct Ui {
  std::vector<Element> Elements;
  std::vector<Window> Windows;
  std::vector<List> Lists;
};

// The script read as the game reads it, for the keys that place things.
Ui ReadScript(const std::string& Script, const Measure& M) {
  Ui ui;
  // Counts on through the whole script and does not restart with a window, so no two pages share a
  // number.
  int page = -1;
  bool inPage = false;
  // e and l point into vectors that move their contents when they grow, so each is taken again
  // right after the push that adds its element.
  Element* e = nullptr;
  List* l = nullptr;
  const std::map<std::string, Kind> creating = {{"[button]", KButton}, {"[checkbox]", KCheck}, {"[radiobutton]", KRadio},
                                                {"[edit]", KEdit},     {"[textblock]", KText}, {"[bookmark]", KTab}};
  for (const std::string& line : TextLines(Script)) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string key = Lower(w[0]);
    if (auto c = creating.find(key); c != creating.end()) {
      // The page is advanced before the tab itself is stored, so the tab carries the same number
      // as the elements that follow it up to [/bookmark].
      if (c->second == KTab) {
        inPage = true;
        ++page;
      }
      ui.Elements.push_back({});
      e = &ui.Elements.back();
      e->Name = w.size() > 1 ? w[1] : "%&";
      e->K = c->second;
      // The window opened last owns the element; before the first [window] this gives -1.
      e->Window = static_cast<int>(ui.Windows.size()) - 1;
      e->Bookmark = inPage ? page : -1;
    } else if (key == "[/bookmark]") {
      inPage = false;
    } else if (key == "[window]") {
      ui.Windows.push_back({w.size() > 1 ? w[1] : "%&", ""});
    } else if (key == "[windowsurfname]" && !ui.Windows.empty() && w.size() > 1) {
      ui.Windows.back().Surface = w[1];
    } else if (key == "[list]") {
      ui.Lists.push_back({});
      l = &ui.Lists.back();
      l->Name = w.size() > 1 ? w[1] : "%&";
      l->Window = static_cast<int>(ui.Windows.size()) - 1;
    } else if (e && key == "[text]") {
      e->Caption = TextValue(w, 1);
    } else if (e && key == "[line]") {
      // Every [line] adds one line closed by '~', the form CaptionLines splits.
      e->Caption += TextValue(w, 1) + "~";
    } else if (e && key == "[images]" && w.size() > 1) {
      e->Image1 = w[1];
    } else if (e && key == "[length]") {
      // Only the low byte is kept: 300 becomes 44.
      e->MaxLength = Int(w, 1) & 0xFF;
    } else if (e && key == "[textshift]") {
      // [rect] assigns TextX and TextY afresh, so a shift moves the text only when it is read
      // after the rectangle. The stored pair is kept for ApplyLanguage.
      e->ShiftX = Int(w, 1);
      e->ShiftY = Int(w, 2);
      e->TextX += e->ShiftX;
      e->TextY += e->ShiftY;
    } else if (e && key == "[rect]") {
      e->L = Int(w, 1);
      e->T = Int(w, 2);
      e->R = e->L + Int(w, 3);
      e->B = e->T + Int(w, 4);
      // Measures the caption read so far, so a caption set after [rect] does not change the
      // position worked out here.
      const int W = M.Width(e->Caption);
      // A top of 100, a height of 30 and glyphs 20 high put the text at 105.
      e->TextY = e->T + (e->B - e->T - M.Height) / 2;
      switch (e->K) {
        case KButton:
        // A left edge of 100, a width of 80 and a caption of 50 pixels start the text at 115.
        case KTab: e->TextX = e->L + (e->R - e->L - W) / 2; break;
        case KCheck:
        case KRadio:
          // The text position is taken from the picture's right edge, so it has to be set before R
          // is widened by the caption.
          e->TextX = e->R + 5;
          e->R += W;
          break;
        case KEdit: e->TextX = e->L + 5; break;
        case KText:
          e->TextX = e->L;
          e->TextY = e->T;
          // Turns R back into the third number of [rect]: with a left edge of 40 and a value of
          // 18, R was 58 and is 18 again. CheckInterface uses it as the line step.
          e->R -= e->L;
          break;
      }
    } else if (l && key == "[listrect]") {
      l->L = Int(w, 1);
      l->T = Int(w, 2);
      l->R = l->L + Int(w, 3);
      l->B = l->T + Int(w, 4);
    } else if (l && (key == "[listuprect]" || key == "[listdownrect]")) {
      // The game's arithmetic: the list's left edge counts twice, and again for the bottom.
      const int left = Int(w, 1) + l->L, top = Int(w, 2) + l->T, bottom = Int(w, 4) + l->L + top;
      // With a list at (100, 50), the values 200 10 20 30 give a left of 300, a top of 60 and a
      // bottom of 30 + 100 + 60 = 190.
      if (key == "[listuprect]") {
        l->UpL = left;
        l->UpT = top;
        l->UpB = bottom;
      } else {
        l->DownL = left;
        l->DownT = top;
        l->DownB = bottom;
      }
    } else if (l && key == "[listupbutton]" && w.size() > 1) {
      l->UpImage = w[1];
    } else if (l && key == "[listdownbutton]" && w.size() > 1) {
      l->DownImage = w[1];
    } else if (l && key == "[listtrackimage]" && w.size() > 1) {
      l->TrackImage = w[1];
    } else if (l && key == "[listlinespace]") {
      l->LineSpace = Int(w, 1);
    }
  }
  return ui;
}

// Names are compared exactly and the first of several equal names wins. The pointer must not be
// kept while Elements grows.
Element* Find(Ui& U, const std::string& Name) {
  for (Element& e : U.Elements)
    if (e.Name == Name) return &e;
  return nullptr;
}

// A language file applied as the game applies it; ImageWidth gives the width of a check box's picture.
template <typename WidthOf>
void ApplyLanguage(Ui& U, const std::string& Text, const Measure& M, WidthOf ImageWidth) {
  bool names = false;
  std::string last;
  for (std::string line : TextLines(Text)) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    std::string key = Lower(w[0]);
    // Tested before the section's own handling, or the closing line would be looked up as an
    // element name.
    if (key == "[/languagenames]") names = false;
    if (names) {
      // Entries of this section are found by language file name, which works because
      // CheckInterface adds radio buttons named after the files.
      if (Element* e = Find(U, w[0])) {
        e->Caption = w.size() > 1 ? w[1] : "%&";
        e->R = e->L + ImageWidth(e->Image1);
        e->TextX = e->R + 5;
        e->TextY = e->T + (e->B - e->T - M.Height) / 2;
        e->R += M.Width(e->Caption) + 5;
      }
      continue;
    }
    if (key == "[languagenames]") names = true;
    bool append = false;
    // A line starting with '~' continues the element named last and is rewritten as a [B] line for
    // it. For a text block T, "[b] T First" followed by "~ Second" leaves the caption
    // "First~Second~", as append keeps the earlier text.
    if (!key.empty() && key[0] == '~') {
      size_t s = 0;
      while (s < line.size() && static_cast<unsigned char>(line[s]) <= 32) ++s;
      line = "[B] " + last + " " + line.substr(std::min(line.size(), s + 1));
      w = Words(line);
      key = "[b]";
      append = true;
    }
    if (key == "[h]" && w.size() > 1) last = w[1];
    if (key != "[b]" || w.size() < 2) continue;
    last = w[1];
    Element* e = Find(U, w[1]);
    if (!e) continue;
    if (!append) e->Caption.clear();
    // The last word is added without a space, which would otherwise count in the width and push a
    // centred caption off its middle.
    for (size_t i = 2; i + 1 < w.size(); ++i) e->Caption += w[i] + " ";
    e->Caption += w.back();
    const int W = M.Width(e->Caption);
    switch (e->K) {
      case KButton:
      case KTab:
        e->TextX = e->L + (e->R - e->L - W) / 2;
        e->TextY = e->T + (e->B - e->T - M.Height) / 2;
        break;
      case KCheck:
      case KRadio:
        // R is rebuilt from the picture before it is widened, since it still includes the width of
        // the previous caption.
        e->R = e->L + ImageWidth(e->Image1);
        e->TextX = e->R + 5;
        e->TextY = e->T + (e->B - e->T - M.Height) / 2;
        e->R += W + 5;
        break;
      case KEdit: break;
      // Without the closing '~' CaptionLines would find no line here, and the block would be
      // passed over as empty.
      case KText: e->Caption += "~"; break;
    }
    e->TextX += e->ShiftX;
    e->TextY += e->ShiftY;
  }
}

// Rows of Img that hold a visible pixel: the first and one past the last; {0, 0} when there is none.
std::pair<int, int> InkRows(const Image& Img) {
  cairo_surface_t* s = Img.Surface();
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Rows lie stride bytes apart, which may be more than four bytes per pixel of width.
  const int stride = cairo_image_surface_get_stride(s);
  int first = -1, last = -1;
  for (int y = 0; y < Img.Height(); ++y)
    for (int x = 0; x < Img.Width(); ++x) {
      uint32_t px;
      std::memcpy(&px, data + y * stride + 4 * x, 4);
      // The top byte is alpha, and 8 or less counts as invisible, so a faint soft edge does not
      // stretch the result. An opaque picture has no alpha to test, so each of its pixels counts.
      if (Img.Opaque() || (px >> 24) > 8) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

} // namespace

// P must hold InfoCard.xml, whose text is dereferenced at once. A missing script or font
// description ends the check with nothing reported.
Problems CheckInterface(const Pack& P, const Pack& Generic, const std::vector<LanguageText>& Languages,
                        const std::vector<std::string>& BoardNames) {
  Problems out;
  auto fail = [&](const std::string& what) { out.push_back(P.FileName + ": " + what); };
  const InfoCard c = ParseInfoCard(*P.FindText("InfoCard.xml"));
  auto text = [&](const std::string& Entry) { return P.FindText(Entry) ? P.FindText(Entry) : Generic.FindText(Entry); };
  auto image = [&](const std::string& Surface) -> const Image* {
    const ImageTag* t = c.FindImage(Surface);
    if (!t) return nullptr;
    // Has decides first: once the board pack holds the entry, the generic picture of that name is
    // not consulted.
    return P.Has(t->FileName) ? P.FindImage(t->FileName) : Generic.FindImage(t->FileName);
  };
  const std::string* script = c.Interface.empty() ? nullptr : text(c.Interface);
  const std::string* fonts = c.Fonts.empty() ? nullptr : text(c.Fonts);
  if (!script || !fonts) return out;  // reported by CheckPack
  std::vector<FontScan> scan = ScanFontDescription(*fonts);
  if (scan.empty()) return out;
  Measure m;
  m.Pos = scan.front().Positions;
  if (const Image* strip = image(scan.front().Surface)) m.Height = strip->Height();
  auto widthOf = [&](const std::string& Surface) {
    const Image* i = image(Surface);
    return i ? i->Width() : 0;
  };

  const Ui base = ReadScript(*script, m);
  int languageDialog = -1;
  for (size_t i = 0; i < base.Windows.size() && languageDialog < 0; ++i)
    if (base.Windows[i].Name == "LanguageChangeDialog") languageDialog = static_cast<int>(i);

  for (const LanguageText& lang : Languages) {
    // Every language starts from an untouched copy, so captions and widths of one do not carry
    // over into the next.
    Ui ui = base;
    // The game's radio buttons of the language files, English first and the others below it.
    int n = 1;
    for (const LanguageText& f : Languages) {
      Element e;
      e.Name = f.File;
      e.K = KRadio;
      e.Image1 = "RadioButton";
      e.Window = languageDialog;
      // enu.lng takes 50 wherever it stands in the list and does not advance n, so deu.lng,
      // enu.lng and fra.lng land at 80, 50 and 110.
      const int top = f.File == "enu.lng" ? 50 : 50 + 30 * n++;
      e.L = 40, e.T = top, e.R = 110, e.B = top + 25;
      ui.Elements.push_back(e);
    }
    ApplyLanguage(ui, lang.Text, m, widthOf);
    auto where = [&](const Element& e) { return lang.File + ": " + e.Name; };

    // The pointers stay valid because ui.Elements no longer grows from here on.
    std::vector<std::pair<const Element*, Box>> boxes;  // what each element covers
    for (const Element& e : ui.Elements) {
      if (e.Name.find("Hint") != std::string::npos) continue;  // placed by the demonstration beside its cursor
      // The area a caption may use: the window's body, or the part of the frame both board windows show.
      Box area{40, 10, 760, 590};
      if (e.Window >= 0) {
        const Image* body = image(ui.Windows[e.Window].Surface);
        // A window whose picture is not found falls back on the frame area.
        area = body ? Box{0, 0, body->Width(), body->Height()} : area;
      }
      Box covers{e.L, e.T, e.R, e.B};
      if (e.K == KText) {
        const std::vector<std::string> lines = CaptionLines(e.Caption);
        int widest = 0;
        for (const std::string& s : lines) widest = std::max(widest, m.Width(s));
        if (lines.empty() || widest == 0) continue;  // filled by the game
        covers = {e.TextX, e.TextY, e.TextX + widest, e.TextY + static_cast<int>(lines.size() - 1) * e.R + m.Height};
      } else if (e.K == KButton || e.K == KTab) {
        // The caption is centred in the rectangle and the picture drawn from its corner: they must agree.
        if (const Image* face = image(e.Image1); face && face->Width() != e.R - e.L)
          fail(where(e) + ": its picture " + e.Image1 + " is " + std::to_string(face->Width()) + " pixels wide, its rectangle " +
               std::to_string(e.R - e.L));
        const int W = m.Width(e.Caption);
        // On an 80-pixel button a caption of 72 pixels just fits and one of 73 fails; an empty
        // caption always passes.
        if (W > 0 && W + 2 * Pad > e.R - e.L)
          fail(where(e) + ": the caption \"" + e.Caption + "\" is " + std::to_string(W) + " pixels wide, more than its " +
               std::to_string(e.R - e.L) + "-pixel element leaves (" + std::to_string(Pad) + " on either side)");
      }
      const int rim = e.Window >= 0 ? WindowRim : Pad;
      if (covers.L < area.L + rim || covers.R > area.R - rim || covers.T < area.T + rim || covers.B > area.B - rim)
        fail(where(e) + ": reaches (" + std::to_string(covers.L) + ", " + std::to_string(covers.T) + ")-(" +
             std::to_string(covers.R) + ", " + std::to_string(covers.B) + "), outside its " +
             (e.Window >= 0 ? "window " + ui.Windows[e.Window].Name : std::string("part of the frame")));
      boxes.push_back({&e, covers});
    }
    // Captions beside a box and text blocks grow with the language: they must not run into a neighbour.
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Element &a = *boxes[i].first, &b = *boxes[j].first;
        // Buttons, tabs and edit fields keep the rectangle the script gave them, so a pair made up
        // of those alone is skipped.
        const bool grows = a.K == KCheck || a.K == KRadio || a.K == KText || b.K == KCheck || b.K == KRadio || b.K == KText;
        const bool samePage = a.Bookmark == -1 || b.Bookmark == -1 || a.Bookmark == b.Bookmark;
        if (grows && samePage && a.Window == b.Window && boxes[i].second.Meets(boxes[j].second))
          fail(where(a) + " runs into " + b.Name);
      }
  }

  // The longest name the name field takes (one more than its length) in the widest character, in the
  // field and in the high-score table's name column.
  if (const Element* edit = [&]() -> const Element* {
        for (const Element& e : base.Elements)
          if (e.Name == "EnterNameDialogEdit") return &e;
        return nullptr;
      }()) {
    // A length of 19 and a widest column of 14 pixels make 20 * 14 = 280, so the field must be at
    // least 5 + 280 + 4 = 289 pixels wide.
    const int longest = (edit->MaxLength + 1) * m.Widest();
    if (5 + longest + Pad > edit->R - edit->L)
      fail("EnterNameDialogEdit: a name of " + std::to_string(edit->MaxLength + 1) + " wide characters (" +
           std::to_string(longest) + " pixels) does not fit the field");
    const Element *name = nullptr, *score = nullptr;
    for (const Element& e : base.Elements) {
      if (e.Name == "HighScoreName") name = &e;
      if (e.Name == "HighScoreScore") score = &e;
    }
    if (name && score && name->TextX + longest + Pad > score->TextX)
      fail("HighScoreName: a name of " + std::to_string(longest) + " pixels runs into HighScoreScore");
  }

  // The scroll mark runs from the up button's bottom to the down button's top plus its own height,
  // since the game reads the script before the mark's picture exists: it must land on neither button.
  for (const List& l : base.Lists) {
    const Image *up = image(l.UpImage), *down = image(l.DownImage), *mark = image(l.TrackImage);
    if (!up || !down || !mark) continue;  // reported by CheckPack
    // The visible rows are measured instead of the picture's height, since the mark may cross
    // transparent rows at a button's edge without showing.
    const auto [upInk0, upInk1] = InkRows(*up);
    const auto [downInk0, downInk1] = InkRows(*down);
    const int markH = mark->Height();
    if (l.UpT + upInk1 > l.UpB)
      fail(l.Name + ": the scroll mark's top (" + std::to_string(l.UpB) + ") covers the scroll-up button, drawn down to " +
           std::to_string(l.UpT + upInk1));
    // DownT cancels out, so the mark may be no taller than the blank rows above the down button's
    // first visible one.
    if (l.DownT + markH > l.DownT + downInk0)
      fail(l.Name + ": the scroll mark at the end of the list (down to " + std::to_string(l.DownT + markH) +
           ") covers the scroll-down button, drawn from " + std::to_string(l.DownT + downInk0));
    if (l.DownB < l.DownT + downInk1)
      fail(l.Name + ": the scroll-down button's picture reaches below its click area");
    if (l.DownT < l.UpB) fail(l.Name + ": the scroll-down button starts above the scroll mark's range");
    // A list without a line step skips this check, which would otherwise divide by zero.
    if (l.LineSpace > 0) {
      // Five pixels stay free above and below. A height of 300 with a step of 42 gives 6, and 7
      // lines end at 299, which fits; a step of 24 gives 12, and 13 lines end at 317, which does
      // not.
      const int visible = (l.B - l.T - 10) / l.LineSpace;
      if (l.T + 5 + (visible + 1) * l.LineSpace > l.B)
        fail(l.Name + ": its " + std::to_string(visible + 1) + " lines do not fit its height");
    }
    for (const std::string& item : BoardNames)
      if (l.L + 5 + m.Width(item) + Pad > l.UpL) fail(l.Name + ": the line \"" + item + "\" runs into the scroll buttons");
  }
  return out;
}

} // namespace skin
