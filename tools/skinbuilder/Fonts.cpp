// Renders the glyph strips through FreeType with light hinting, one glyph per column range.
#include "skinbuilder/Fonts.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace skin {

// Turns a list of fonts into glyph strips and into the text that describes them. ReadFontList
// yields one spec per line, skipping blank lines and comments; RenderFonts draws a strip for each,
// in the same order; FontDescription writes out each strip's surface name and column positions.
// The strips share one table of positions, so a character occupies the same columns in each font.
// That is why RenderFonts goes through the fonts twice, first for the widest advance of each
// character and then to draw.
std::vector<FontSpec> ReadFontList(const std::string& Text) {
  std::vector<FontSpec> out;
  std::istringstream in(Text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    FontSpec s;
    if (!(words >> s.Surface)) continue;
    if (!(words >> s.Entry >> s.File >> s.Size)) throw std::runtime_error("bad font list line: " + line);
    out.push_back(s);
  }
  if (out.empty()) throw std::runtime_error("the font list names no font");
  return out;
}

namespace {
// Baseline row: room above for accented capitals, below for descenders.
constexpr int Baseline = 15;

// The rendered bitmap lives in the face's single glyph slot, so the next load overwrites it and
// callers must use it first. The pixel size must already be set. A character the font lacks has
// index 0, which loads the font's missing-glyph picture instead of throwing.
void LoadGlyph(FT_Face Face, int Code) {
  FT_UInt index = FT_Get_Char_Index(Face, static_cast<FT_ULong>(Code));
  if (FT_Load_Glyph(Face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) throw std::runtime_error("cannot render a glyph");
}

// Latin-1 has no printable characters at 127..159; they get a blank of the space's width.
bool Printable(int Code) { return Code < 127 || Code > 159; }
} // namespace

std::vector<GlyphStrip> RenderFonts(Faces& F, const std::vector<FontSpec>& Specs) {
  int count = LastChar - FirstChar + 1;
  std::vector<int> widths(count, 1);
  for (const FontSpec& s : Specs) {
    FT_Face face = F.Face(s.File);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(s.Size));
    for (int g = 0; g < count; ++g) {
      int code = Printable(FirstChar + g) ? FirstChar + g : ' ';
      LoadGlyph(face, code);
      // FreeType gives the advance in 64ths of a pixel: 474 is 7.4 and rounds to 7. Widths start
      // at 1, so no character ends up without a column.
      int adv = static_cast<int>(std::lround(face->glyph->advance.x / 64.0));
      widths[g] = std::max(widths[g], adv);
    }
  }
  // Running sums with one more entry than there are characters: widths 4 and 6 give 0, 4, 10.
  // Glyph g owns the columns from positions[g] up to, but not including, positions[g + 1], and the
  // last entry is the strip's width.
  std::vector<int> positions{0};
  for (int w : widths) positions.push_back(positions.back() + w);

  std::vector<GlyphStrip> out;
  for (const FontSpec& s : Specs) {
    FT_Face face = F.Face(s.File);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(s.Size));
    GlyphStrip strip{s, Image(positions.back(), GlyphStripHeight), positions};
    // The pixels are written directly through Row from here on, so those writes belong between
    // this call and MarkDirty.
    strip.Strip.Flush();
    for (int g = 0; g < count; ++g) {
      int code = FirstChar + g;
      // Nothing is drawn for blanks, but their columns stay reserved, as the first pass has
      // already counted their width.
      if (!Printable(code) || code == ' ' || code == 160) continue;
      LoadGlyph(face, code);
      FT_GlyphSlot slot = face->glyph;
      int adv = static_cast<int>(std::lround(slot->advance.x / 64.0));
      int left = positions[g], right = positions[g + 1];
      // A glyph narrower than the shared column range is centred in it: a range of 10 and an
      // advance of 7 move it 1 pixel right, before the bitmap's own left bearing is added.
      int ox = left + (right - left - adv) / 2 + slot->bitmap_left;
      // bitmap_top counts upwards from the baseline while rows count downwards, so a glyph rising
      // 11 pixels starts at row 4.
      int oy = Baseline - slot->bitmap_top;
      const FT_Bitmap& bm = slot->bitmap;
      for (unsigned r = 0; r < bm.rows; ++r) {
        int y = oy + static_cast<int>(r);
        if (y < 0 || y >= GlyphStripHeight) continue;
        uint32_t* row = strip.Strip.Row(y);
        for (unsigned c = 0; c < bm.width; ++c) {
          // Kept inside the glyph's own columns: a neighbour's range must not show a piece of it.
          int x = ox + static_cast<int>(c);
          if (x < left || x >= right) continue;
          // Rows are stepped by pitch, not width, because FreeType may pad them. Each byte is the
          // coverage of one pixel; 128 ends up as 0x80808080.
          uint32_t a = bm.buffer[r * bm.pitch + c];
          uint32_t old = row[x] >> 24;
          a = std::max(a, old);
          row[x] = (a << 24) | (a << 16) | (a << 8) | a;  // premultiplied white
        }
      }
    }
    strip.Strip.MarkDirty();
    out.push_back(std::move(strip));
  }
  return out;
}

std::string FontDescription(const std::vector<GlyphStrip>& Strips) {
  std::ostringstream out;
  for (const GlyphStrip& s : Strips) {
    out << "[font]\r\n[fontsurf] " << s.Spec.Surface << "\r\n";
    size_t length = 0;
    for (int p : s.Positions) {
      std::string word = std::to_string(p);
      // Starts a new [sp] line before a word that would take the current one past 250 characters,
      // line ending not counted. The zero length forces the first line, and the 4 set below is the
      // length of "[sp]" itself.
      if (length == 0 || length + 1 + word.size() > 250) {
        if (length) out << "\r\n";
        out << "[sp]";
        length = 4;
      }
      out << ' ' << word;
      length += 1 + word.size();
    }
    out << "\r\n";
  }
  return out.str();
}

} // namespace skin
