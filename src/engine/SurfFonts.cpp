// Reading font descriptions into the engine's font list.
#include <algorithm>

#include "engine/SurfEngine.h"
#include "platform/vcl/StringList.h"
#include "support/FileFolder.h"

namespace {

// No strip is wider than an image side: a position beyond it either way is taken as the edge, so that
// glyph widths (differences of positions) and text widths stay far from the integer range.
constexpr int32_t MaxGlyphPosition = 65535;

} // namespace

void TSurfEngine::LoadFonts(TFileFolder& Pack, const std::string& FileName) {
  const std::vector<std::string> Lines = vcl::SplitLines(Pack.Load(FileName).AsString());
  int32_t Current = -1;  // the font appended last by this description
  for (const std::string& Line : Lines) {
    const std::string Key = LowerCase(GetWord(Line, 1));
    if (Key == "[font]") {
      Fonts.emplace_back();
      Current = int32_t(Fonts.size()) - 1;
    } else if (Key == "[fontsurf]") {
      // Lines before the description's first "[font]" have no font to apply to and are ignored.
      if (Current < 0) continue;
      const std::string Name = GetWord(Line, 2);
      Fonts[Current].SurfName = Name;
      const int32_t i = IndexOfSurface(Name);
      Fonts[Current].Height = i >= 0 ? Surfaces[i].Height : 20;
    } else if (Key == "[sp]") {
      if (Current < 0) continue;
      const int32_t N = WordCount(Line);
      for (int32_t w = 2; w <= N && w <= 255; ++w)
        Fonts[Current].Positions.push_back(std::clamp(StrToInt(GetWord(Line, uint8_t(w))), -MaxGlyphPosition,
                                                      MaxGlyphPosition));
    }
  }
}
