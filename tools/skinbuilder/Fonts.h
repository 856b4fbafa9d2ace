// Glyph strips of the bitmap fonts: characters 32 to 255 (Latin-1), 20 pixels high, white with
// the shapes in the alpha channel, and the description entry with their start columns.
#pragma once
#include <string>
#include <vector>

#include "skinbuilder/Raster.h"
#include "skinbuilder/Text.h"

namespace skin {

inline constexpr int GlyphStripHeight = 20;
inline constexpr int FirstChar = 32, LastChar = 255;

// One line of the font list: surface name, entry name, font file, pixel size.
struct FontSpec {
  std::string Surface, Entry, File;
  int Size = 13;
};
std::vector<FontSpec> ReadFontList(const std::string& Text);

struct GlyphStrip {
  FontSpec Spec;
  Image Strip;
  std::vector<int> Positions;  // LastChar - FirstChar + 2 start columns
};

// Every font gets the same columns (the widest advance of each character among them), since
// captions are measured with the first font whatever font draws them.
std::vector<GlyphStrip> RenderFonts(Faces& F, const std::vector<FontSpec>& Specs);
// "[font]", "[fontsurf]" and "[sp]" lines, at most 254 characters each.
std::string FontDescription(const std::vector<GlyphStrip>& Strips);

} // namespace skin
