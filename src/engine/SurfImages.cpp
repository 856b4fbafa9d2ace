// Loading PNG and JPEG pack entries into surfaces of the display's pixel format.
#include <algorithm>
#include <cstring>

#include "engine/SurfEngine.h"
#include "platform/image/JpegImage.h"
#include "platform/image/PngImage.h"
#include "support/FileFolder.h"

namespace {

// Source rows of blue, green, red bytes, written into a locked surface by Convert.
template <typename TRowAt, typename TConvert>
bool WritePixels(ddraw::PSurface& Surface, int32_t W, int32_t H, TRowAt RowAt, TConvert Convert) {
  if (!Surface) return false;
  ddraw::DDPIXELFORMAT F;
  Surface->GetPixelFormat(&F);
  ddraw::DDSURFACEDESC2 Desc;
  // A surface that cannot be locked is left as it is and reported as not written.
  if (ddraw::Failed(Surface->Lock(nullptr, &Desc, ddraw::DDLOCK_WAIT, nullptr))) return false;
  const int32_t Rows = std::min<int32_t>(H, int32_t(Desc.dwHeight));
  const int32_t Cols = std::min<int32_t>(W, int32_t(Desc.dwWidth));
  const uint32_t Bpp = F.dwRGBBitCount;
  for (int32_t y = 0; y < Rows; ++y) {
    const uint8_t* S = RowAt(y);
    uint8_t* D = static_cast<uint8_t*>(Desc.lpSurface) + int64_t(y) * Desc.lPitch;
    for (int32_t x = 0; x < Cols; ++x, S += 3) {
      const uint32_t V = Convert(F, S[0], S[1], S[2]);
      if (Bpp == 32) {
        D[4 * x] = uint8_t(V), D[4 * x + 1] = uint8_t(V >> 8), D[4 * x + 2] = uint8_t(V >> 16),
        D[4 * x + 3] = uint8_t(V >> 24);
      } else if (Bpp == 24) {
        D[3 * x] = uint8_t(V), D[3 * x + 1] = uint8_t(V >> 8), D[3 * x + 2] = uint8_t(V >> 16);
      } else if (Bpp == 16) {
        D[2 * x] = uint8_t(V), D[2 * x + 1] = uint8_t(V >> 8);
      }
    }
  }
  Surface->Unlock(nullptr);
  return true;
}

uint32_t Wide(const ddraw::DDPIXELFORMAT& F, uint32_t B, uint32_t G, uint32_t R) {
  return ((R * 0x10101) & F.dwRBitMask) + ((G * 0x10101) & F.dwGBitMask) + ((B * 0x10101) & F.dwBBitMask);
}

bool EndsWith(const std::string& S, const char* Tail) {
  const size_t N = std::strlen(Tail);
  return S.size() >= N && S.compare(S.size() - N, N, Tail) == 0;
}

} // namespace

bool TSurfEngine::CopyPngToSurface(ddraw::PSurface& Surface, const image::TPngImage& Png) {
  if (!DDraw) return false;
  return WritePixels(
      Surface, Png.Width(), Png.Height(), [&](int32_t y) { return Png.Scanline(y); },
      [](const ddraw::DDPIXELFORMAT& F, uint32_t B, uint32_t G, uint32_t R) -> uint32_t {
        if (F.dwRGBBitCount != 16) return Wide(F, B, G, R);
        uint32_t r = R >> 3, g = G >> 3, b = B >> 3;
        if (r == 0) r = 1;
        if (g == 0) g = 1;
        if (b == 0) b = 1;
        return ((r * 0x842) & F.dwRBitMask) + ((g * 0x841) & F.dwGBitMask) + ((b * 0x841) & F.dwBBitMask);
      });
}

bool TSurfEngine::CopyBitmapToSurface(ddraw::PSurface& Surface, const image::TJpegImage& Bitmap) {
  return WritePixels(
      Surface, Bitmap.Width(), Bitmap.Height(), [&](int32_t y) { return Bitmap.Scanline(y); },
      [](const ddraw::DDPIXELFORMAT& F, uint32_t B, uint32_t G, uint32_t R) -> uint32_t {
        if (F.dwRGBBitCount != 16) return Wide(F, B, G, R);
        return (B >> 3) + ((G >> 3) << 6) + ((R >> 3) << 11);
      });
}

void TSurfEngine::LoadPngSurface(TFileFolder& Pack, const std::string& Name, const std::string& FileName,
                                 const std::string& TempFolder) {
  vcl::TMemoryStream& Entry = Pack.Load(FileName);
  // The folder normally ends in a separator already; a doubled one reads as one.
  const std::string TempPath = TempFolder + "/Connect.tmp";
  Entry.SaveToFile(TempPath);
  image::TPngImage Png;
  try {
    Png.LoadFromFile(TempPath);
  } catch (const image::EPngFileNotFound&) {
    return;
  }
  TSurface S;
  S.Name = Name;
  S.FileName = FileName;
  S.Width = Png.Width();
  S.Height = Png.Height();
  if ((Png.ColorType() == 4 || Png.ColorType() == 6) && Png.HasAlpha()) {
    S.AlphaPitch = S.Width;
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

void TSurfEngine::ReloadSurfaces(TFileFolder& BoardPack, TFileFolder& GenericPack, const std::string& TempFolder,
                                 int32_t W, int32_t H) {
  const size_t N = Surfaces.size();
  for (size_t i = 0; i < N && !Surfaces.empty(); ++i) {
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
    DeleteSurface(Name);
    const bool Png = EndsWith(FileName, "png"), Jpg = EndsWith(FileName, "jpg");
    if (!Png && !Jpg) continue;
    TFileFolder* From = BoardPack.IndexOfFile(FileName) >= 0     ? &BoardPack
                        : GenericPack.IndexOfFile(FileName) >= 0 ? &GenericPack
                                                                 : nullptr;
    if (!From) continue;
    if (Png)
      LoadPngSurface(*From, Name, FileName, TempFolder);
    else
      LoadJpegSurface(*From, Name, FileName);
  }
}
