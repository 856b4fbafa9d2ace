// The surface list: binding to the display, adding, finding, removing, creating and opaque copies.
#include "engine/SurfEngine.h"

#include <algorithm>

// Keeps the surfaces in one list searched by name from the front, so when several records share a
// name, lookup, deletion and copying act on the first. Loaders get their pixel surface from
// CreateSurface and hand the finished record to AddSurface; drawing then refers to it by name. An
// index holds only until the list changes, because erasing a record moves the later ones down.
TSurfEngine Engine;

void TSurfEngine::Init(ddraw::PDirectDraw NewDDraw, ddraw::PSurface NewTarget, int32_t NewWidth, int32_t NewHeight) {
  DDraw = std::move(NewDDraw);
  Target = std::move(NewTarget);
  Width = NewWidth;
  Height = NewHeight;
}

void TSurfEngine::Destroy() {
  Surfaces.clear();
  Fonts.clear();
  DDraw.reset();
  Target.reset();
}

void TSurfEngine::AddSurface(TSurface Surface) { Surfaces.push_back(std::move(Surface)); }

int32_t TSurfEngine::IndexOfSurface(const std::string& Name) const {
  for (size_t i = 0; i < Surfaces.size(); ++i)
    if (Surfaces[i].Name == Name) return static_cast<int32_t>(i);
  return -1;
}

void TSurfEngine::DeleteSurface(const std::string& Name) {
  const int32_t i = IndexOfSurface(Name);
  if (i >= 0) Surfaces.erase(Surfaces.begin() + i);
}

bool TSurfEngine::CreateSurface(const ddraw::PDirectDraw& OnDDraw, ddraw::PSurface& Surface, int32_t W, int32_t H) {
  // Cleared before the checks, so a false return leaves the caller an empty reference instead of
  // the old surface.
  Surface.reset();
  if (!OnDDraw || W <= 0 || H <= 0) return false;
  ddraw::DDSURFACEDESC2 Desc;
  Desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_HEIGHT | ddraw::DDSD_WIDTH;
  Desc.ddsCaps.dwCaps = ddraw::DDSCAPS_SYSTEMMEMORY;
  Desc.dwWidth = static_cast<uint32_t>(W);
  Desc.dwHeight = static_cast<uint32_t>(H);
  ddraw::PSurface New;
  if (ddraw::Failed(OnDDraw->CreateSurface(&Desc, &New, nullptr)) || !New) return false;
  Surface = std::move(New);
  return true;
}

void TSurfEngine::DrawOpaque(const std::string& Source, const std::string& Dest, int32_t X, int32_t Y,
                             const TRect* SrcRect, uint32_t Flags) {
  const int32_t s = IndexOfSurface(Source);
  if (s < 0) return;
  const int32_t d = IndexOfSurface(Dest);
  if (d < 0) return;
  if (!Surfaces[s].Surface || !Surfaces[d].Surface) return;
  ddraw::RECT R;
  if (SrcRect) R = ddraw::RECT{SrcRect->Left, SrcRect->Top, SrcRect->Right, SrcRect->Bottom};
  ddraw::IDirectDrawSurface7& D = *Surfaces[d].Surface;
  // BltFast does not clip, but the log must stay within the surface, so the edges are clamped: X =
  // -10 with W = 50 logs 0 to 40. A copy wholly outside logs an empty rectangle rather than none,
  // because DrawFrame compares the number of rectangles with the writes the frame counted.
  if (DrawLog.Surface == &D) {
    const ddraw::IDirectDrawSurface7& S = *Surfaces[s].Surface;
    const int64_t W = SrcRect ? int64_t(R.right) - R.left : S.W, H = SrcRect ? int64_t(R.bottom) - R.top : S.H;
    const int64_t L = std::clamp<int64_t>(X, 0, D.W), T = std::clamp<int64_t>(Y, 0, D.H);
    const int64_t Rt = std::clamp<int64_t>(X + W, L, D.W), B = std::clamp<int64_t>(Y + H, T, D.H);
    DrawLog.Rects.push_back({int32_t(L), int32_t(T), int32_t(Rt), int32_t(B)});
  }
  Surfaces[d].Surface->BltFast(X, Y, Surfaces[s].Surface.get(), SrcRect ? &R : nullptr, Flags);
}
