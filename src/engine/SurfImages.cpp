// Loading PNG and JPEG pack entries into surfaces of the display's pixel format.
#include <algorithm>
#include <cstring>

#include "engine/PixelConvert.h"
#include "engine/SurfEngine.h"
#include "platform/image/JpegImage.h"
#include "platform/image/PngImage.h"
#include "support/FileFolder.h"

namespace {

// Turns PNG and JPEG pack entries into named surfaces and can rebuild the whole list from the
// names it recorded. Each loader decodes first, fills a record, creates its pixel surface, copies
// the rows and appends the record last, so a decoding error or a refused surface adds nothing.
// ReloadSurfaces runs the same loaders again, choosing by the ending of FileName. The display has
// to be bound through Init beforehand, since CreateSurface refuses an empty one.
bool EndsWith(const std::string& S, const char* Tail) {
  const size_t N = std::strlen(Tail);
  return S.size() >= N && S.compare(S.size() - N, N, Tail) == 0;
}

} // namespace

bool TSurfEngine::CopyPngToSurface(ddraw::PSurface& Surface, const image::TPngImage& Png) {
  if (!DDraw || !Surface) return false;
  return WriteImageRows(*Surface, TImageKind::Png, Png.Width(), Png.Height(),
                        [&](int32_t y) { return Png.Scanline(y); });
}

bool TSurfEngine::CopyBitmapToSurface(ddraw::PSurface& Surface, const image::TJpegImage& Bitmap) {
  if (!Surface) return false;
  return WriteImageRows(*Surface, TImageKind::Jpeg, Bitmap.Width(), Bitmap.Height(),
                        [&](int32_t y) { return Bitmap.Scanline(y); });
}

void TSurfEngine::LoadPngSurface(TFileFolder& Pack, const std::string& Name, const std::string& FileName) {
  const vcl::TMemoryStream& Entry = Pack.Load(FileName);
  image::TPngImage Png;
  // An entry the decoder cannot read raises its error to the caller; no surface is added.
  Png.LoadFromMemory(Entry.Memory(), static_cast<size_t>(Entry.Size()));
  TSurface S;
  S.Name = Name;
  S.FileName = FileName;
  S.Width = Png.Width();
  S.Height = Png.Height();
  // PNG colour types 4 and 6 are grey and RGB with an alpha channel. Any other image keeps
  // AlphaPitch at -1, which makes DrawAlpha copy it opaquely.
  if ((Png.ColorType() == 4 || Png.ColorType() == 6) && Png.HasAlpha()) {
    S.AlphaPitch = S.Width;
    // Rows are packed without padding: at width 40, row 3 starts at byte 120. The cast widens the
    // product before it is multiplied.
    S.Alpha.resize(size_t(S.Width) * S.Height);
    for (int32_t y = 0; y < S.Height; ++y)
      std::memcpy(S.Alpha.data() + size_t(y) * S.Width, Png.AlphaScanline(y), S.Width);
  }
  if (!CreateSurface(DDraw, S.Surface, S.Width, S.Height)) return;
  CopyPngToSurface(S.Surface, Png);
  AddSurface(std::move(S));
}

void TSurfEngine::LoadJpegSurface(TFileFolder& Pack, const std::string& Name, const std::string& FileName) {
  image::TJpegImage Jpeg;
  // An entry the decoder cannot read raises its error to the caller; no surface is added.
  Jpeg.LoadFromStream(Pack.Load(FileName));
  TSurface S;
  S.Name = Name;
  S.FileName = FileName;
  S.Width = Jpeg.Width();
  S.Height = Jpeg.Height();
  if (!CreateSurface(DDraw, S.Surface, S.Width, S.Height)) return;
  CopyBitmapToSurface(S.Surface, Jpeg);
  AddSurface(std::move(S));
}

void TSurfEngine::ReloadSurfaces(TFileFolder& BoardPack, TFileFolder& GenericPack, int32_t W, int32_t H) {
  // Counted once, because a pass can drop a record. With three surfaces and the first not found in
  // either pack, a live size of 2 would end the loop before the third was rebuilt.
  const size_t N = Surfaces.size();
  for (size_t i = 0; i < N && !Surfaces.empty(); ++i) {
    // Both strings are copied because the front record is erased before the loaders use them.
    const std::string Name = Surfaces.front().Name;
    const std::string FileName = Surfaces.front().FileName;
    if (FileName.empty()) {
      TSurface S;
      // A refused work surface stops the rebuild; the surfaces not yet rebuilt stay as they are.
      if (!CreateSurface(DDraw, S.Surface, W, H)) return;
      S.Name = Name;
      S.Width = W;
      S.Height = H;
      AddSurface(std::move(S));
    }
    // Removes the old record at the front, as the search finds the first match; a work surface
    // just appended under the same name stays. Taking from the front and adding at the back turns
    // A, B, C into B, C, A and, after all passes, back into A, B, C.
    DeleteSurface(Name);
    const bool Png = EndsWith(FileName, "png"), Jpg = EndsWith(FileName, "jpg");
    // A work surface has an empty FileName and is finished here.
    if (!Png && !Jpg) continue;
    // The board's pack wins when both hold the entry.
    TFileFolder* From = BoardPack.IndexOfFile(FileName) >= 0     ? &BoardPack
                        : GenericPack.IndexOfFile(FileName) >= 0 ? &GenericPack
                                                                 : nullptr;
    if (!From) continue;
    if (Png)
      LoadPngSurface(*From, Name, FileName);
    else
      LoadJpegSurface(*From, Name, FileName);
  }
}
