// Cairo surfaces, a box-blur for shadows and glows, and the PNG and JPEG encoders.
#include "skinbuilder/Raster.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace skin {

// Blends each channel linearly. T = 0 gives A, T = 1 gives B, and 0.2 to 0.6 at T = 0.25 gives
// 0.3. T is not clamped, so values outside 0..1 extrapolate.
Rgb Mix(Rgb A, Rgb B, double T) {
  return Rgb{A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}

Image::Image(int Width, int Height, bool Opaque) : W(Width), H(Height), IsOpaque(Opaque) {
  // Cairo clears a new surface to zero, so an alpha image starts fully transparent and an opaque
  // one starts black.
  Surf = cairo_image_surface_create(Opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, W, H);
  if (cairo_surface_status(Surf) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create a surface");
  Ctx = cairo_create(Surf);
  cairo_set_antialias(Ctx, CAIRO_ANTIALIAS_BEST);
}

Image::~Image() {
  if (Ctx) cairo_destroy(Ctx);
  if (Surf) cairo_surface_destroy(Surf);
}

// The member defaults leave Surf and Ctx null here, so the assignment finds nothing to release
// before it takes over Other's handles.
Image::Image(Image&& Other) noexcept { *this = std::move(Other); }

Image& Image::operator=(Image&& Other) noexcept {
  if (this != &Other) {
    if (Ctx) cairo_destroy(Ctx);
    if (Surf) cairo_surface_destroy(Surf);
    W = Other.W;
    H = Other.H;
    IsOpaque = Other.IsOpaque;
    Surf = Other.Surf;
    Ctx = Other.Ctx;
    // Ownership has moved. The nulls keep Other's destructor from releasing the same surface and
    // context again.
    Other.Surf = nullptr;
    Other.Ctx = nullptr;
  }
  return *this;
}

uint32_t* Image::Row(int Y) {
  // The stride is in bytes, so the row offset is applied before the cast to pixels. After writing
  // through this pointer, call MarkDirty so cairo notices the change.
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(Surf) + Y * cairo_image_surface_get_stride(Surf));
}

void Image::Flush() { cairo_surface_flush(Surf); }
void Image::MarkDirty() { cairo_surface_mark_dirty(Surf); }

namespace {
// One box pass over a line of premultiplied pixels, all four channels at once, in integers.
// Outside the line counts as transparent, so shadows fade out at the image's edges.
void BoxLine(const uint32_t* In, uint32_t* Out, int N, int Stride, int R, std::vector<int32_t>& Pad) {
  // The padding is R transparent pixels on each side plus one leading zero, which gives the first
  // window something to subtract from.
  const int P = N + 2 * R + 1;
  Pad.assign(static_cast<size_t>(P) * 4, 0);
  for (int i = 0; i < N; ++i) {
    uint32_t v = In[i * Stride];
    int32_t* d = &Pad[static_cast<size_t>(i + R + 1) * 4];
    d[0] = v & 0xFF, d[1] = (v >> 8) & 0xFF, d[2] = (v >> 16) & 0xFF, d[3] = v >> 24;
  }
  // Prefix sums turn every window into one subtraction.
  for (int i = 1; i < P; ++i)
    for (int c = 0; c < 4; ++c) Pad[i * 4 + c] += Pad[(i - 1) * 4 + c];
  // The division by the window width becomes a 16.16 multiplication. For R = 1 the scale is 21845,
  // and three full pixels (765) come back as 255.
  const int32_t scale = (1 << 16) / (2 * R + 1);
  for (int i = 0; i < N; ++i) {
    // With pixel i stored at i + R + 1, this difference of prefix sums covers pixels i - R to i +
    // R.
    const int32_t* hi = &Pad[static_cast<size_t>(i + 2 * R + 1) * 4];
    const int32_t* lo = &Pad[static_cast<size_t>(i) * 4];
    uint32_t o = 0;
    for (int c = 0; c < 4; ++c) {
      int64_t v = (static_cast<int64_t>(hi[c] - lo[c]) * scale + (1 << 15)) >> 16;
      o |= static_cast<uint32_t>(std::min<int64_t>(v, 255)) << (8 * c);
    }
    Out[i * Stride] = o;
  }
}
} // namespace

// Each pass blurs rows, then columns. Radius 5 gives r = 4, a window of 9 pixels, so three passes
// spread colour up to 12 pixels. A radius of zero or less leaves the image untouched.
void Image::Blur(double Radius) {
  if (Radius <= 0) return;
  Flush();
  // Three passes of box radius r approximate a Gaussian of sigma ~ r.
  int r = std::max(1, static_cast<int>(std::lround(Radius * 0.8)));
  // Counted in pixels, not bytes, because it is also the step between vertical neighbours in the
  // column pass.
  int stride = cairo_image_surface_get_stride(Surf) / 4;
  uint32_t* data = Row(0);
  std::vector<uint32_t> tmp(static_cast<size_t>(stride) * H);
  std::vector<int32_t> pad;
  for (int pass = 0; pass < 3; ++pass) {
    std::copy(data, data + tmp.size(), tmp.begin());
    for (int y = 0; y < H; ++y) BoxLine(tmp.data() + y * stride, data + y * stride, W, 1, r, pad);
    std::copy(data, data + tmp.size(), tmp.begin());
    for (int x = 0; x < W; ++x) BoxLine(tmp.data() + x, data + x, H, stride, r, pad);
  }
  MarkDirty();
}

void Image::Fade(double Factor) {
  Flush();
  // Fixed point with 256 as one, so a factor of 1 returns every byte unchanged.
  const uint32_t k = static_cast<uint32_t>(std::lround(std::clamp(Factor, 0.0, 1.0) * 256));
  for (int y = 0; y < H; ++y) {
    uint32_t* row = Row(y);
    for (int x = 0; x < W; ++x) {
      uint32_t p = row[x], o = 0;
      if (!p) continue;
      // Colour is premultiplied, so it must shrink along with alpha. At factor 0.5, k is 128 and a
      // byte of 200 becomes 100.
      for (int ch = 0; ch < 32; ch += 8) o |= (((p >> ch) & 0xFF) * k + 128) / 256 << ch;
      row[x] = o;
    }
  }
  MarkDirty();
}

void Image::Paint(const Image& Other, double X, double Y, double Opacity) {
  // The caller's transform and clip still apply to the painting, which InnerShadow relies on. The
  // restore brings back the caller's own source.
  cairo_save(Ctx);
  cairo_set_source_surface(Ctx, Other.Surf, X, Y);
  cairo_paint_with_alpha(Ctx, Opacity);
  cairo_restore(Ctx);
}

namespace {
// Cairo delivers the PNG in pieces, and Closure must point to the string that collects them.
cairo_status_t AppendBytes(void* Closure, const unsigned char* Data, unsigned int Length) {
  static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
  return CAIRO_STATUS_SUCCESS;
}
} // namespace

std::string Image::EncodePng() {
  Flush();
  std::string out;
  if (cairo_surface_write_to_png_stream(Surf, AppendBytes, &out) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot encode a PNG");
  return out;
}

std::string Image::EncodeJpeg(int Quality) {
  if (!IsOpaque) throw std::runtime_error("JPEG images must be opaque");
  Flush();
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates and grows its own, which the caller must free.
  jpeg_mem_dest(&cinfo, &buf, &size);
  cinfo.image_width = static_cast<JDIMENSION>(W);
  cinfo.image_height = static_cast<JDIMENSION>(H);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, Quality, TRUE);
  // Full-resolution chroma keeps the thin coloured lines of the frame clean.
  cinfo.comp_info[0].h_samp_factor = 1;
  // Must come after jpeg_set_defaults, which would set the luma factors back to 2, and before
  // compression starts.
  cinfo.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> line(static_cast<size_t>(W) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* row = Row(static_cast<int>(cinfo.next_scanline));
    for (int x = 0; x < W; ++x) {
      // Picks R, G and B out of the 0xXXRRGGBB word and drops the unused top byte.
      line[x * 3] = (row[x] >> 16) & 0xFF;
      line[x * 3 + 1] = (row[x] >> 8) & 0xFF;
      line[x * 3 + 2] = row[x] & 0xFF;
    }
    JSAMPROW rp = line.data();
    jpeg_write_scanlines(&cinfo, &rp, 1);
  }
  jpeg_finish_compress(&cinfo);
  // buf and size are final only once jpeg_finish_compress has flushed the output, so the copy
  // waits until here.
  std::string out(reinterpret_cast<char*>(buf), size);
  jpeg_destroy_compress(&cinfo);
  free(buf);
  return out;
}

void RoundedRect(cairo_t* Cr, double X, double Y, double W, double H, double R) {
  // Limits the radius to half the shorter side so the corners cannot overlap: a 10 by 4 box with R
  // = 5 gets 2.
  R = std::min({R, W / 2, H / 2});
  // Starts a fresh subpath so no line is drawn from an earlier current point. Cairo joins the four
  // arcs with the straight edges.
  cairo_new_sub_path(Cr);
  cairo_arc(Cr, X + W - R, Y + R, R, -M_PI / 2, 0);
  cairo_arc(Cr, X + W - R, Y + H - R, R, 0, M_PI / 2);
  cairo_arc(Cr, X + R, Y + H - R, R, M_PI / 2, M_PI);
  cairo_arc(Cr, X + R, Y + R, R, M_PI, 3 * M_PI / 2);
  cairo_close_path(Cr);
}

void SetColor(cairo_t* Cr, Rgb C, double A) { cairo_set_source_rgba(Cr, C.R, C.G, C.B, A); }

} // namespace skin
