// Alpha drawing of surfaces and text from bitmap fonts.
#include <algorithm>
#include <vector>

#include "engine/Blitter.h"
#include "engine/SurfEngine.h"

namespace {

// Both surfaces locked for the length of one draw; a failed lock leaves Ok false.
struct TLockPair {
  ddraw::IDirectDrawSurface7* Src = nullptr;
  ddraw::IDirectDrawSurface7* Dst = nullptr;
  ddraw::DDSURFACEDESC2 SrcDesc, DstDesc;
  ddraw::DDPIXELFORMAT Format;  // the source's
  bool SrcLocked = false, DstLocked = false;
  // What the draw wrote, for the engine's log: the whole destination unless Drawn was set.
  TSurfEngine::TDrawLog* Log = nullptr;
  bool Known = false;
  TRect Drawn{0, 0, 0, 0};
  explicit TLockPair(TSurfEngine::TDrawLog& L) : Log(&L) {}
  void Wrote(int64_t L, int64_t T, int64_t R, int64_t B) {  // inclusive, within the destination
    Known = true;
    Drawn = {int32_t(L), int32_t(T), int32_t(R + 1), int32_t(B + 1)};
  }
  ~TLockPair() {
    if (DstLocked && Log->Surface == Dst)
      Log->Rects.push_back(Known ? Drawn : TRect{0, 0, int32_t(DstDesc.dwWidth), int32_t(DstDesc.dwHeight)});
    if (DstLocked) Dst->Unlock(nullptr);
    if (SrcLocked) Src->Unlock(nullptr);
  }
  // Locks the source, then the destination; false when either fails or their depths differ.
  // A surface drawn onto itself cannot be locked twice, and a destination of another depth
  // than the source's would be read with the wrong pixel size: both draw nothing.
  bool Lock(ddraw::IDirectDrawSurface7* Source, ddraw::IDirectDrawSurface7* Dest) {
    Source->GetPixelFormat(&Format);
    Src = Source;
    if (ddraw::Failed(Src->Lock(nullptr, &SrcDesc, ddraw::DDLOCK_WAIT, nullptr))) return false;
    SrcLocked = true;
    if (!Dest) return false;
    Dst = Dest;
    if (ddraw::Failed(Dst->Lock(nullptr, &DstDesc, ddraw::DDLOCK_WAIT, nullptr))) return false;
    DstLocked = true;
    return DstDesc.ddpfPixelFormat.dwRGBBitCount == Format.dwRGBBitCount;
  }
};

// Fills B with the part of source rectangle (L, T, R, B inclusive) placed with its top-left at
// (X, Y) that lies inside the usable source (SW x SH) and the destination; false when empty.
bool ClipBlock(int64_t L, int64_t T, int64_t R, int64_t Bt, int64_t X, int64_t Y, int64_t SW, int64_t SH,
               int64_t DW, int64_t DH, int64_t& C0, int64_t& R0, int64_t& C1, int64_t& R1) {
  const int64_t DX = X - L, DY = Y - T;  // destination of source column c is DX + c
  C0 = std::max({L, int64_t(0), -DX});
  R0 = std::max({T, int64_t(0), -DY});
  C1 = std::min({R, SW - 1, DW - 1 - DX});
  R1 = std::min({Bt, SH - 1, DH - 1 - DY});
  return C0 <= C1 && R0 <= R1;
}

} // namespace

void TSurfEngine::DrawAlpha(const std::string& Source, const std::string& Dest, int32_t X, int32_t Y,
                            uint8_t Opacity, const TRect* SrcRect, TColor TintColor, uint8_t TintAmount,
                            const uint8_t* Table) {
  const int32_t s = IndexOfSurface(Source);
  if (s < 0) return;
  if (Surfaces[s].AlphaPitch == -1) {
    DrawOpaque(Source, Dest, X, Y, SrcRect, ddraw::DDBLTFAST_WAIT);
    return;
  }
  const TSurface& Src = Surfaces[s];
  if (!Src.Surface || Src.AlphaPitch <= 0) return;
  const int32_t d = IndexOfSurface(Dest);
  TLockPair L(DrawLog);
  if (!L.Lock(Src.Surface.get(), d < 0 ? nullptr : Surfaces[d].Surface.get())) return;

  const int64_t W = L.SrcDesc.dwWidth, H = L.SrcDesc.dwHeight;
  const TRect R = SrcRect ? *SrcRect : TRect{0, 0, int32_t(W - 1), int32_t(H - 1)};
  // Rectangles reaching outside the source, its alpha buffer or the destination are clipped.
  const int64_t SW = std::min<int64_t>(W, Src.AlphaPitch);
  const int64_t SH = std::min<int64_t>(H, int64_t(Src.Alpha.size()) / Src.AlphaPitch);
  int64_t C0, R0, C1, R1;
  if (!ClipBlock(R.Left, R.Top, R.Right, R.Bottom, X, Y, SW, SH, L.DstDesc.dwWidth, L.DstDesc.dwHeight, C0, R0,
                 C1, R1)) {
    L.Wrote(0, 0, -1, -1);
    return;
  }
  const int32_t Bytes = L.Format.dwRGBBitCount / 8;
  blit::TBlend B;
  B.Src = static_cast<const uint8_t*>(L.SrcDesc.lpSurface) + R0 * L.SrcDesc.lPitch + C0 * Bytes;
  B.SrcPitch = L.SrcDesc.lPitch;
  B.Alpha = Src.Alpha.data() + R0 * Src.AlphaPitch + C0;
  B.AlphaPitch = Src.AlphaPitch;
  B.Dst = static_cast<uint8_t*>(L.DstDesc.lpSurface) + (int64_t(Y) - R.Top + R0) * L.DstDesc.lPitch +
          (int64_t(X) - R.Left + C0) * Bytes;
  B.DstPitch = L.DstDesc.lPitch;
  B.Width = int32_t(C1 - C0 + 1);
  B.Height = int32_t(R1 - R0 + 1);
  B.Bpp = L.Format.dwRGBBitCount;
  B.MaskR = L.Format.dwRBitMask;
  B.MaskG = L.Format.dwGBitMask;
  B.MaskB = L.Format.dwBBitMask;
  B.Opacity = Opacity;
  B.Tint = TintColor;
  B.Amount = TintAmount;
  B.Table = Table;
  L.Wrote(int64_t(X) - R.Left + C0, int64_t(Y) - R.Top + R0, int64_t(X) - R.Left + C1, int64_t(Y) - R.Top + R1);
  blit::Blend(B);
}

namespace {

const TSurfFont* FindFont(const std::vector<TSurfFont>& Fonts, const std::string& Name) {
  for (size_t i = Fonts.size(); i-- > 0;)
    if (Fonts[i].SurfName == Name) return &Fonts[i];
  return nullptr;
}

// Glyph of character Ch, or false when the font does not cover it.
bool GlyphSpan(const TSurfFont& F, uint8_t Ch, int32_t& Left, int32_t& Width) {
  const int32_t g = int32_t(Ch) - 32;
  if (g < 0 || size_t(g) + 1 >= F.Positions.size()) return false;
  Left = F.Positions[g];
  Width = F.Positions[g + 1] - F.Positions[g];
  return true;
}

} // namespace

int32_t TSurfEngine::TextWidth(const std::string& FontName, const std::string& Text) const {
  const TSurfFont* F = FindFont(Fonts, FontName);
  if (!F) return 0;
  int32_t Sum = 0, Left, W;
  // Characters the font does not cover measure 0.
  for (char Ch : Text)
    if (GlyphSpan(*F, uint8_t(Ch), Left, W)) Sum += W;
  return Sum;
}

void TSurfEngine::DrawText(const std::string& Text, const std::string& FontName, const std::string& Dest,
                           int32_t X, int32_t Y, uint8_t Opacity, TColor TintColor, uint8_t TintAmount) {
  const int32_t s = IndexOfSurface(FontName);
  if (s < 0 || Surfaces[s].AlphaPitch == -1 || Surfaces[s].AlphaPitch <= 0 || !Surfaces[s].Surface) return;
  const TSurface& Strip = Surfaces[s];
  const int32_t d = IndexOfSurface(Dest);
  TLockPair L(DrawLog);
  if (!L.Lock(Strip.Surface.get(), d < 0 ? nullptr : Surfaces[d].Surface.get())) return;
  // A glyph surface that no font names draws nothing.
  const TSurfFont* F = FindFont(Fonts, FontName);
  if (!F) {
    L.Wrote(0, 0, -1, -1);
    return;
  }

  const int64_t DW = L.DstDesc.dwWidth, DH = L.DstDesc.dwHeight;
  const int64_t SW = std::min<int64_t>(L.SrcDesc.dwWidth, Strip.AlphaPitch);
  const int64_t SH = std::min<int64_t>(L.SrcDesc.dwHeight, int64_t(Strip.Alpha.size()) / Strip.AlphaPitch);
  blit::TBlend B;
  B.DstPitch = L.DstDesc.lPitch;
  B.Bpp = L.Format.dwRGBBitCount;
  B.MaskR = L.Format.dwRBitMask;
  B.MaskG = L.Format.dwGBitMask;
  B.MaskB = L.Format.dwBBitMask;
  B.Opacity = Opacity;
  B.Tint = TintColor;
  B.Amount = TintAmount;
  B.Text = true;
  // The line's glyphs are blended glyph after glyph, each over the ones before it. Parts of a
  // glyph at a negative position, or below the strip's last row, are clipped; every glyph keeps
  // the same rows.
  thread_local std::vector<blit::TGlyph> Spans;
  Spans.clear();
  const int64_t R0 = std::max<int64_t>(0, -int64_t(Y));
  const int64_t R1 = std::min({int64_t(F->Height) - 1, SH - 1, DH - 1 - Y});
  int64_t x = X;
  for (char Ch : Text) {
    int32_t Left, W;
    // A character the font does not cover draws nothing and takes no room.
    if (!GlyphSpan(*F, uint8_t(Ch), Left, W)) continue;
    if (x + W > DW) break;
    const int64_t DX = x - Left;  // destination of strip column c is DX + c
    const int64_t C0 = std::max({int64_t(Left), int64_t(0), -DX});
    const int64_t C1 = std::min({int64_t(Left) + W - 1, SW - 1, DW - 1 - DX});
    if (C0 <= C1 && R0 <= R1) Spans.push_back({int32_t(C0), int32_t(DX + C0), int32_t(C1 - C0 + 1)});
    x += W;
  }
  if (Spans.empty()) {
    L.Wrote(0, 0, -1, -1);
    return;
  }
  int64_t Left = Spans.front().Dst, Right = Left;
  for (const blit::TGlyph& G : Spans) {
    Left = std::min<int64_t>(Left, G.Dst);
    Right = std::max<int64_t>(Right, int64_t(G.Dst) + G.W);
  }
  L.Wrote(Left, int64_t(Y) + R0, Right - 1, int64_t(Y) + R1);
  B.Src = static_cast<const uint8_t*>(L.SrcDesc.lpSurface) + R0 * L.SrcDesc.lPitch;
  B.SrcPitch = L.SrcDesc.lPitch;
  B.Alpha = Strip.Alpha.data() + R0 * Strip.AlphaPitch;
  B.AlphaPitch = Strip.AlphaPitch;
  B.Dst = static_cast<uint8_t*>(L.DstDesc.lpSurface) + (int64_t(Y) + R0) * L.DstDesc.lPitch;
  B.Height = int32_t(R1 - R0 + 1);
  blit::BlendGlyphs(B, Spans.data(), Spans.size());
}
