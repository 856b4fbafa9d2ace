// FreeType faces shared by Cairo drawing and the glyph-strip renderer.
#include "skinbuilder/Text.h"

#include <cairo-ft.h>

#include <stdexcept>

namespace skin {

Faces::Faces(std::string FontDir) : Dir(std::move(FontDir)) {
  if (FT_Init_FreeType(&Lib)) throw std::runtime_error("cannot start FreeType");
}

Faces::~Faces() {
  for (auto& [name, f] : CairoFaces) cairo_font_face_destroy(f);
  // Cairo may still cache the scaled fonts; drop them before the library goes.
  cairo_debug_reset_static_data();
  for (auto& [name, f] : FtFaces) FT_Done_Face(f);
  FT_Done_FreeType(Lib);
}

FT_Face Faces::Face(const std::string& File) {
  auto it = FtFaces.find(File);
  if (it != FtFaces.end()) return it->second;
  FT_Face face = nullptr;
  std::string path = Dir + "/" + File;
  if (FT_New_Face(Lib, path.c_str(), 0, &face)) throw std::runtime_error("cannot open the font " + path);
  FtFaces[File] = face;
  return face;
}

cairo_font_face_t* Faces::Cairo(const std::string& File) {
  auto it = CairoFaces.find(File);
  if (it != CairoFaces.end()) return it->second;
  // Cairo gets a face of its own, freed with the Cairo face, so that the glyph strips'
  // size changes never meet Cairo's.
  FT_Face face = nullptr;
  std::string path = Dir + "/" + File;
  if (FT_New_Face(Lib, path.c_str(), 0, &face)) throw std::runtime_error("cannot open the font " + path);
  cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(face, 0);
  static cairo_user_data_key_t key;
  cairo_font_face_set_user_data(f, &key, face, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
  CairoFaces[File] = f;
  return f;
}

void TextPath(cairo_t* Cr, Faces& F, const std::string& File, double Size, const std::string& Text, double Cx,
              double Baseline) {
  cairo_set_font_face(Cr, F.Cairo(File));
  cairo_set_font_size(Cr, Size);
  cairo_text_extents_t ext;
  cairo_text_extents(Cr, Text.c_str(), &ext);
  cairo_move_to(Cr, Cx - ext.x_advance / 2, Baseline);
  cairo_text_path(Cr, Text.c_str());
}

} // namespace skin
