// PNG reader over libpng: every colour type and depth becomes 8-bit B, G, R rows (plus alpha).
#include "platform/image/PngImage.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/image/ImageLimits.h"
#include "platform/vcl/AtomicFile.h"

namespace image {

namespace {

/* libpng reports errors through a callback that must not return. Ours longjmps back to a
 * setjmp in one of the two plain functions below; the only frames the jump crosses are
 * libpng's own and the callbacks', none of which owns anything with a destructor. All C++
 * objects (buffers, the guard that frees libpng's structures) live in the caller's frame,
 * which the jump never leaves. */
struct PngDecoder {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  size_t Pos = 0;
  std::jmp_buf Jump;
  char Message[256] = {};
};

[[noreturn]] void OnPngError(png_structp Png, png_const_charp Msg) {
  auto* d = static_cast<PngDecoder*>(png_get_error_ptr(Png));
  std::snprintf(d->Message, sizeof d->Message, "%s", Msg ? Msg : "unknown error");
  std::longjmp(d->Jump, 1);
}

// Warnings (ignored ancillary chunks, trailing data) do not stop the load and are not printed.
void OnPngWarning(png_structp, png_const_charp) {}

void OnPngRead(png_structp Png, png_bytep Out, size_t Count) {
  auto* d = static_cast<PngDecoder*>(png_get_io_ptr(Png));
  if (Count > d->Size - d->Pos) png_error(Png, "the data ends too early");
  std::memcpy(Out, d->Data + d->Pos, Count);
  d->Pos += Count;
}

// Signature, IHDR and every chunk up to the image data.
bool ReadPngInfo(PngDecoder* D) {
  if (setjmp(D->Jump)) return false;
  png_set_read_fn(D->Png, D, OnPngRead);
  // Only IHDR, PLTE, tRNS, IDAT and IEND are processed; text, colour profiles and the like
  // are skipped unread, and an unknown critical chunk is an error.
  png_set_keep_unknown_chunks(D->Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  // The size limits are ours (checked by the caller with a clear message), not libpng's.
  png_set_user_limits(D->Png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(D->Png, D->Info);
  return true;
}

// Decodes every row (all passes of an interlaced image) and reads on to IEND, so that
// truncated data is an error even when the image data itself is complete.
bool ReadPngRows(PngDecoder* D, png_bytepp Rows, size_t RowBytes) {
  if (setjmp(D->Jump)) return false;
  if (png_get_bit_depth(D->Png, D->Info) == 16) png_set_strip_16(D->Png);
  if (png_get_bit_depth(D->Png, D->Info) < 8) png_set_packing(D->Png);
  png_set_interlace_handling(D->Png);
  png_read_update_info(D->Png, D->Info);
  if (png_get_rowbytes(D->Png, D->Info) != RowBytes) png_error(D->Png, "unexpected row layout");
  png_read_image(D->Png, Rows);
  png_read_end(D->Png, nullptr);
  return true;
}

struct PngGuard {
  PngDecoder& D;
  ~PngGuard() { png_destroy_read_struct(&D.Png, D.Info ? &D.Info : nullptr, nullptr); }
};

[[noreturn]] void Fail(const std::string& Why) { throw vcl::Exception("Invalid PNG image: " + Why); }

int ChannelsOf(int ColorType) {
  switch (ColorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 0;
  }
}

} // namespace

void TPngImage::LoadFromFile(const std::string& Path) {
  // As the original reader: a folder of that name is not the file either.
  struct stat st;
  bool missing = false;
  if (::stat(Path.c_str(), &st) != 0) missing = errno == ENOENT || errno == ENOTDIR;
  else missing = S_ISDIR(st.st_mode);
  if (missing) throw EPngFileNotFound("PNG file not found: " + Path);
  std::string bytes;
  if (!vcl::ReadWholeFile(Path, bytes)) throw vcl::EInOutError("Cannot read PNG file " + Path);
  LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void TPngImage::LoadFromMemory(const uint8_t* Data, size_t Size) {
  PngDecoder d;
  d.Data = Data;
  d.Size = Data ? Size : 0;
  // Created with libpng's default handlers; ours take over before anything is read.
  d.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!d.Png) Fail("libpng could not start");
  PngGuard guard{d};
  d.Info = png_create_info_struct(d.Png);
  if (!d.Info) Fail("libpng could not start");
  png_set_error_fn(d.Png, &d, OnPngError, OnPngWarning);

  if (!ReadPngInfo(&d)) Fail(d.Message);
  const uint32_t w = png_get_image_width(d.Png, d.Info);
  const uint32_t h = png_get_image_height(d.Png, d.Info);
  const int type = png_get_color_type(d.Png, d.Info);
  const int depth = png_get_bit_depth(d.Png, d.Info);
  const int channels = ChannelsOf(type);
  if (channels == 0) Fail("unknown colour type");
  CheckImageSize("PNG", w, h);

  // One byte per sample once 16-bit samples are cut to their high byte and samples below
  // 8 bits are unpacked. Left uninitialised: pages are only touched as rows decode, so a
  // small file that claims a huge image fails before it costs memory.
  const size_t rowBytes = static_cast<size_t>(w) * channels;
  std::unique_ptr<uint8_t[]> raw(new uint8_t[rowBytes * h]);
  std::unique_ptr<png_bytep[]> rows(new png_bytep[h]);
  for (uint32_t y = 0; y < h; ++y) rows[y] = raw.get() + y * rowBytes;
  if (!ReadPngRows(&d, rows.get(), rowBytes)) Fail(d.Message);

  // The palette has 256 entries, unused ones black, so that no index reads out of bounds.
  uint8_t palette[256][3] = {};
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp plte = nullptr;
    int count = 0;
    if (png_get_PLTE(d.Png, d.Info, &plte, &count) && plte) {
      for (int i = 0; i < count && i < 256; ++i) {
        palette[i][0] = plte[i].blue;
        palette[i][1] = plte[i].green;
        palette[i][2] = plte[i].red;
      }
    }
  }
  // Greyscale below 8 bits spans 0..255 as the full scale does (1 bit: 0 and 255).
  const int greyScale = (type == PNG_COLOR_TYPE_GRAY && depth < 8) ? 255 / ((1 << depth) - 1) : 1;

  const size_t count = static_cast<size_t>(w) * h;
  std::vector<uint8_t> pixels(count * 3);
  std::vector<uint8_t> alpha;
  const bool hasAlpha = type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB_ALPHA;
  if (hasAlpha) alpha.resize(count);
  const uint8_t* s = raw.get();
  uint8_t* p = pixels.data();
  uint8_t* a = alpha.data();
  for (size_t i = 0; i < count; ++i, p += 3) {
    switch (type) {
      case PNG_COLOR_TYPE_GRAY:
        p[0] = p[1] = p[2] = static_cast<uint8_t>(s[0] * greyScale);
        s += 1;
        break;
      case PNG_COLOR_TYPE_PALETTE:
        std::memcpy(p, palette[s[0]], 3);
        s += 1;
        break;
      case PNG_COLOR_TYPE_GRAY_ALPHA:
        p[0] = p[1] = p[2] = s[0];
        *a++ = s[1];
        s += 2;
        break;
      case PNG_COLOR_TYPE_RGB:
        p[0] = s[2], p[1] = s[1], p[2] = s[0];
        s += 3;
        break;
      default: // RGB_ALPHA
        p[0] = s[2], p[1] = s[1], p[2] = s[0];
        *a++ = s[3];
        s += 4;
        break;
    }
  }

  W = static_cast<int32_t>(w);
  H = static_cast<int32_t>(h);
  Type = static_cast<uint8_t>(type);
  Pixels = std::move(pixels);
  Alpha = std::move(alpha);
}

} // namespace image
