// JPEG graphic over libjpeg: full-scale decode to B, G, R rows; bad data raises, never exits.
#include "platform/image/JpegImage.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <memory>

#include "platform/image/ImageLimits.h"
#include "platform/vcl/Exception.h"

namespace image {

namespace {

// A progressive file with thousands of tiny scans costs a full pass over the image each.
constexpr int MaxScans = 256;
// libjpeg's own working memory (coefficient buffers of progressive files); beyond it the
// load fails (there is no backing store) instead of growing without bound.
constexpr long MaxLibjpegMemory = 1L << 30;

/* libjpeg's default error_exit ends the process. Ours longjmps back to the setjmp of one of
 * the two plain functions below; the jump crosses only libjpeg's frames and the callbacks',
 * none of which owns anything with a destructor. Every C++ object (buffers, the guard that
 * frees the decompressor) lives in the caller's frame, which the jump never leaves. */
struct JpegDecoder {
  jpeg_decompress_struct Info;
  jpeg_error_mgr Err;
  jpeg_progress_mgr Progress;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
  bool Created;
};

JpegDecoder* DecoderOf(j_common_ptr C) { return static_cast<JpegDecoder*>(C->client_data); }

[[noreturn]] void OnJpegError(j_common_ptr C) {
  JpegDecoder* d = DecoderOf(C);
  (*C->err->format_message)(C, d->Message);
  std::longjmp(d->Jump, 1);
}

/* Warnings that mean the picture is damaged or cut short are errors here (libjpeg would
 * fill the rest with grey and carry on); harmless ones (stray bytes between markers, an
 * unknown JFIF version) are ignored, and nothing is printed. */
void OnJpegMessage(j_common_ptr C, int Level) {
  if (Level >= 0) return;
  switch (C->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      OnJpegError(C);
    default:
      C->err->num_warnings++;
  }
}

void OnJpegProgress(j_common_ptr C) {
  if (!C->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(C)->input_scan_number > MaxScans) {
    JpegDecoder* d = DecoderOf(C);
    std::snprintf(d->Message, sizeof d->Message, "more than %d scans", MaxScans);
    std::longjmp(d->Jump, 1);
  }
}

// Creates the decompressor over the bytes and reads the header.
bool ReadJpegHeader(JpegDecoder* D, const uint8_t* Data, size_t Size) {
  if (setjmp(D->Jump)) return false;
  D->Info.err = jpeg_std_error(&D->Err);
  D->Err.error_exit = OnJpegError;
  D->Err.emit_message = OnJpegMessage;
  jpeg_create_decompress(&D->Info);
  D->Created = true;
  D->Info.client_data = D;
  D->Info.mem->max_memory_to_use = MaxLibjpegMemory;
  D->Progress.progress_monitor = OnJpegProgress;
  D->Info.progress = &D->Progress;
  jpeg_mem_src(&D->Info, Data, static_cast<unsigned long>(Size));
  jpeg_read_header(&D->Info, TRUE);
  return true;
}

// Decodes every row into Out (Stride bytes a row) and reads on to the end marker.
bool ReadJpegRows(JpegDecoder* D, uint8_t* Out, size_t Stride, int Components) {
  if (setjmp(D->Jump)) return false;
  jpeg_start_decompress(&D->Info);
  if (D->Info.output_width != D->Info.image_width || D->Info.output_height != D->Info.image_height ||
      D->Info.output_components != Components) {
    std::snprintf(D->Message, sizeof D->Message, "unexpected output layout");
    return false;
  }
  while (D->Info.output_scanline < D->Info.output_height) {
    JSAMPROW row = Out + static_cast<size_t>(D->Info.output_scanline) * Stride;
    jpeg_read_scanlines(&D->Info, &row, 1);
  }
  jpeg_finish_decompress(&D->Info);
  return true;
}

struct JpegGuard {
  JpegDecoder& D;
  ~JpegGuard() {
    if (D.Created) jpeg_destroy_decompress(&D.Info);
  }
};

[[noreturn]] void Fail(const char* Why) { throw vcl::Exception(std::string("Invalid JPEG image: ") + Why); }

uint8_t Mul255(unsigned A, unsigned B) { return static_cast<uint8_t>((A * B + 127) / 255); }

} // namespace

void TJpegImage::LoadFromStream(vcl::TMemoryStream& Stream) {
  const int64_t pos = Stream.Position();
  const int64_t size = Stream.Size();
  Stream.SetPosition(size);
  LoadFromMemory(Stream.Memory() + pos, static_cast<size_t>(size - pos));
}

void TJpegImage::LoadFromMemory(const uint8_t* Data, size_t Size) {
  if (!Data || Size == 0) Fail("no data");
  // Zeroed, so that a failure inside jpeg_create_decompress leaves nothing to free.
  std::unique_ptr<JpegDecoder> d(new JpegDecoder());
  JpegGuard guard{*d};
  if (!ReadJpegHeader(d.get(), Data, Size)) Fail(d->Message);

  const uint32_t w = d->Info.image_width;
  const uint32_t h = d->Info.image_height;
  CheckImageSize("JPEG", w, h);
  const bool cmyk = d->Info.jpeg_color_space == JCS_CMYK || d->Info.jpeg_color_space == JCS_YCCK;
  // libjpeg-turbo converts greyscale, YCbCr and RGB straight to B, G, R.
  d->Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  const int components = cmyk ? 4 : 3;
  const size_t stride = static_cast<size_t>(w) * components;
  // Uninitialised: pages are only touched as rows decode (see the PNG reader).
  std::unique_ptr<uint8_t[]> raw(new uint8_t[stride * h]);
  if (!ReadJpegRows(d.get(), raw.get(), stride, components)) Fail(d->Message);

  const size_t count = static_cast<size_t>(w) * h;
  std::vector<uint8_t> pixels(count * 3);
  if (!cmyk) {
    std::memcpy(pixels.data(), raw.get(), count * 3);
  } else {
    // Adobe's files (the usual kind) store CMYK inverted; others store it plain.
    const bool inverted = d->Info.saw_Adobe_marker;
    const uint8_t* s = raw.get();
    uint8_t* p = pixels.data();
    for (size_t i = 0; i < count; ++i, s += 4, p += 3) {
      unsigned c = s[0], m = s[1], y = s[2], k = s[3];
      if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      p[0] = Mul255(y, k);
      p[1] = Mul255(m, k);
      p[2] = Mul255(c, k);
    }
  }
  W = static_cast<int32_t>(w);
  H = static_cast<int32_t>(h);
  Pixels = std::move(pixels);
}

} // namespace image
