// FreeType faces for the skin's art and glyph strips.
#pragma once
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

namespace skin {

class Faces {
public:
  explicit Faces(std::string FontDir);
  ~Faces();
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;

  FT_Face Face(const std::string& File);           // e.g. "DejaVuSans.ttf"
  cairo_font_face_t* Cairo(const std::string& File);

private:
  std::string Dir;
  FT_Library Lib = nullptr;
  std::map<std::string, FT_Face> FtFaces;
  std::map<std::string, cairo_font_face_t*> CairoFaces;
};

// Sets Cr's font to File at Size pixels and adds Text's outline to the path, centred on (Cx, Baseline).
void TextPath(cairo_t* Cr, Faces& F, const std::string& File, double Size, const std::string& Text, double Cx,
              double Baseline);

} // namespace skin
