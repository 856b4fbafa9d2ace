// Cairo image surfaces with the helpers the skin's art needs: soft shadows, glows, encoders.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>

namespace skin {

struct Rgb {
  double R = 0, G = 0, B = 0;
};
// 0xRRGGBB as written in the palette.
constexpr Rgb Hex(uint32_t V) {
  return Rgb{((V >> 16) & 0xFF) / 255.0, ((V >> 8) & 0xFF) / 255.0, (V & 0xFF) / 255.0};
}
Rgb Mix(Rgb A, Rgb B, double T);

// An ARGB32 (premultiplied) surface with its drawing context; opaque images use RGB24.
class Image {
public:
  Image(int Width, int Height, bool Opaque = false);
  ~Image();
  Image(Image&& Other) noexcept;
  Image& operator=(Image&& Other) noexcept;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int Width() const { return W; }
  int Height() const { return H; }
  bool Opaque() const { return IsOpaque; }
  cairo_t* Cr() const { return Ctx; }
  cairo_surface_t* Surface() const { return Surf; }

  // Premultiplied pixel access (0xAARRGGBB), after Flush.
  uint32_t* Row(int Y);
  void Flush();
  void MarkDirty();

  // Blurs the whole image in place (three box passes, close to a Gaussian of that radius).
  void Blur(double Radius);
  // Multiplies every pixel's alpha by Factor (0..1).
  void Fade(double Factor);
  // Draws Other onto this image at (X, Y) with the given opacity.
  void Paint(const Image& Other, double X, double Y, double Opacity = 1.0);

  std::string EncodePng();            // RGBA for alpha images, RGB for opaque ones
  std::string EncodeJpeg(int Quality);  // opaque images only

private:
  int W = 0, H = 0;
  bool IsOpaque = false;
  cairo_surface_t* Surf = nullptr;
  cairo_t* Ctx = nullptr;
};

// Path helpers on a context.
void RoundedRect(cairo_t* Cr, double X, double Y, double W, double H, double R);
void SetColor(cairo_t* Cr, Rgb C, double A = 1.0);

} // namespace skin
