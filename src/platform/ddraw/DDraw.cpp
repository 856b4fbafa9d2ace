// Display objects over plain memory: three pixel formats, clipped copies, frames handed to a back end.
#include "platform/ddraw/DDraw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ddraw {

namespace {

// DirectDrawCreateEx gives this to each new object, which passes it on to its surfaces, so
// replacing it changes nothing for objects that already exist.
std::shared_ptr<IDisplayBackend> CurrentBackend;
// Read once, when a surface is created; a later change leaves the pitch of existing surfaces
// alone.
int32_t ExtraPitch = 0;

// Larger surfaces are refused as out of memory rather than risking an overflowing size.
constexpr int64_t MaxSurfaceBytes = int64_t(1) << 30;

// These depths are whole bytes, so Bpp / 8 is exact wherever a pixel offset is computed.
bool ValidDepth(uint32_t Bpp) { return Bpp == 16 || Bpp == 24 || Bpp == 32; }

// Intersects a copy of Src (in source space) placed at (X, Y) with both surfaces; returns
// false when nothing is left. Src and the destination point are adjusted in place.
bool ClipCopy(RECT& Src, int32_t& X, int32_t& Y, int32_t SrcW, int32_t SrcH, int32_t DstW, int32_t DstH) {
  // Cutting the source on the left moves the destination by the same amount: left -5 placed at X
  // 10 becomes left 0 at X 15, so the remaining pixels land where they would have.
  if (Src.left < 0) { X -= Src.left; Src.left = 0; }
  if (Src.top < 0) { Y -= Src.top; Src.top = 0; }
  Src.right = std::min(Src.right, SrcW);
  Src.bottom = std::min(Src.bottom, SrcH);
  // The reverse case: X -3 skips three source columns and starts at destination column 0.
  if (X < 0) { Src.left -= X; X = 0; }
  if (Y < 0) { Src.top -= Y; Y = 0; }
  // X is no longer negative here, so DstW - X is the room left: 100 columns at X 600 on a width of
  // 640 keep 40. Past the edge the room is negative, right falls below left and the result is
  // false.
  Src.right = std::min<int64_t>(Src.right, int64_t(Src.left) + (DstW - X));
  Src.bottom = std::min<int64_t>(Src.bottom, int64_t(Src.top) + (DstH - Y));
  return Src.right > Src.left && Src.bottom > Src.top;
}

} // namespace

std::string ErrorString(HRESULT R) {
  switch (R) {
    case DD_OK: return "The request completed successfully.";
    case DDERR_GENERIC: return "There is an undefined error condition.";
    case DDERR_INVALIDPARAMS: return "One or more of the parameters passed to the method are incorrect.";
    case DDERR_OUTOFMEMORY: return "DirectDraw does not have enough memory to perform the operation.";
    case DDERR_UNSUPPORTEDMODE: return "The display is currently in an unsupported mode.";
    case DDERR_NOEXCLUSIVEMODE:
      return "The operation requires the application to have exclusive mode, but the application does not have exclusive mode.";
    case DDERR_NODIRECTDRAWHW: return "Hardware-only DirectDraw object creation is not possible; the driver does not support any hardware.";
    case DDERR_SURFACELOST: return "Access to the surface is refused because the surface memory is gone.";
    case DDERR_SURFACEBUSY: return "Access to the surface is refused because the surface is locked by another thread.";
    case DDERR_NOTLOCKED: return "An attempt was made to unlock a surface that was not locked.";
    case DDERR_INVALIDRECT: return "The provided rectangle was invalid.";
    case DDERR_NOCLIPPERATTACHED: return "No DirectDrawClipper object is attached to the surface object.";
  }
  // Reached by codes without a case above; they are shown as eight hex digits.
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "Unknown error (0x%08X).", static_cast<unsigned>(R));
  return Buf;
}

// In the 24 and 32 bit masks blue is the lowest byte, the byte order the SDL presenter picks its
// texture formats for. A depth outside the three gets no masks set here.
DDPIXELFORMAT PixelFormatForDepth(uint32_t BitsPerPixel) {
  DDPIXELFORMAT F;
  F.dwFlags = DDPF_RGB;
  F.dwRGBBitCount = BitsPerPixel;
  if (BitsPerPixel == 16) {
    F.dwRBitMask = 0xF800;
    F.dwGBitMask = 0x07E0;
    F.dwBBitMask = 0x001F;
  } else if (BitsPerPixel == 24 || BitsPerPixel == 32) {
    F.dwRBitMask = 0xFF0000;
    F.dwGBitMask = 0x00FF00;
    F.dwBBitMask = 0x0000FF;
  }
  return F;
}

void SetDisplayBackend(std::shared_ptr<IDisplayBackend> Backend) { CurrentBackend = std::move(Backend); }
std::shared_ptr<IDisplayBackend> GetDisplayBackend() { return CurrentBackend; }

void SetPitchPadding(int32_t ExtraBytes) { ExtraPitch = std::max(0, ExtraBytes); }
int32_t PitchPadding() { return ExtraPitch; }

HRESULT IDirectDrawClipper::SetHWnd(uint32_t, HWND W) {
  Window = W;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetPixelFormat(DDPIXELFORMAT* Format) {
  if (!Format) return DDERR_INVALIDPARAMS;
  *Format = PixelFormatForDepth(Bpp);
  return DD_OK;
}

// Only the whole surface can be locked, so a rectangle is refused.
HRESULT IDirectDrawSurface7::Lock(RECT* Rect, DDSURFACEDESC2* Desc, uint32_t, void*) {
  if (!Desc || Rect) return DDERR_INVALIDPARAMS;
  if (Locked) return DDERR_SURFACEBUSY;
  Locked = true;
  // The caller may write through the pointer at will, so the lock itself counts as a write and a
  // change note made earlier stops matching.
  ++Generation;
  Desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
  Desc->dwWidth = static_cast<uint32_t>(W);
  Desc->dwHeight = static_cast<uint32_t>(H);
  Desc->lPitch = PitchBytes;
  Desc->lpSurface = Pixels.empty() ? nullptr : Pixels.data();
  Desc->ddsCaps.dwCaps = Primary ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_SYSTEMMEMORY;
  Desc->ddpfPixelFormat = PixelFormatForDepth(Bpp);
  return DD_OK;
}

HRESULT IDirectDrawSurface7::Unlock(RECT*) {
  if (!Locked) return DDERR_NOTLOCKED;
  Locked = false;
  return DD_OK;
}

// Ids start at 1 and do not repeat, so a new surface at a freed one's address is not taken for the
// old one, and 0, the SDL presenter's starting value, matches no surface.
uint64_t IDirectDrawSurface7::NextSurfaceId() {
  static uint64_t Last = 0;
  return ++Last;
}

HRESULT IDirectDrawSurface7::BltFast(int32_t X, int32_t Y, IDirectDrawSurface7* Source, RECT* SrcRect, uint32_t) {
  // Raised before the checks, so even a refused or fully clipped copy retires the change note.
  ++Generation;
  if (!Source) return DDERR_INVALIDPARAMS;
  if (Source->Bpp != Bpp) return DDERR_INVALIDPARAMS;
  // A copy, because ClipCopy adjusts the rectangle in place and the caller's must stay as it was.
  RECT R = SrcRect ? *SrcRect : RECT{0, 0, Source->W, Source->H};
  if (R.right < R.left || R.bottom < R.top) return DDERR_INVALIDRECT;
  if (ClipCopy(R, X, Y, Source->W, Source->H, W, H)) {
    const size_t Bytes = size_t(R.right - R.left) * (Bpp / 8);
    const int32_t Rows = R.bottom - R.top;
    // Both offsets lie inside their surfaces only because ClipCopy has run. At 24 bits with a
    // pitch of 1920, row 2 column 5 is byte 3855.
    const uint8_t* S = Source->Pixels.data() + size_t(R.top) * Source->PitchBytes + size_t(R.left) * (Bpp / 8);
    uint8_t* D = Pixels.data() + size_t(Y) * PitchBytes + size_t(X) * (Bpp / 8);
    // A copy within one surface downwards must run from the bottom row up.
    if (Source == this && Y > R.top) {
      for (int32_t i = Rows - 1; i >= 0; --i) std::memmove(D + size_t(i) * PitchBytes, S + size_t(i) * PitchBytes, Bytes);
    } else {
      // Top down also suits an upward move within one surface: each row is read before it is
      // overwritten.
      for (int32_t i = 0; i < Rows; ++i)
        std::memmove(D + size_t(i) * PitchBytes, S + size_t(i) * Source->PitchBytes, Bytes);
    }
  }
  // A full-screen primary is shown whole after each copy, even one clipped to nothing, and with no
  // note of what changed.
  if (Primary && Backend && !Pixels.empty()) Backend->Present(Pixels.data(), W, H, PitchBytes, Bpp, 0, 0, {});
  return DD_OK;
}

HRESULT IDirectDrawSurface7::Blt(RECT* DestRect, IDirectDrawSurface7* Source, RECT* SrcRect, uint32_t, void*) {
  if (!Source) return DDERR_INVALIDPARAMS;
  if (Source->Bpp != Bpp) return DDERR_INVALIDPARAMS;
  RECT S = SrcRect ? *SrcRect : RECT{0, 0, Source->W, Source->H};
  if (S.right < S.left || S.bottom < S.top) return DDERR_INVALIDRECT;
  RECT D = DestRect ? *DestRect : RECT{0, 0, S.right - S.left, S.bottom - S.top};
  if (D.right < D.left || D.bottom < D.top) return DDERR_INVALIDRECT;
  // No stretching: the copy takes the smaller of the two rectangles' sizes.
  S.right = std::min<int64_t>(S.right, int64_t(S.left) + (D.right - D.left));
  // Source 100 x 50 into destination 80 x 60 copies 80 x 50.
  S.bottom = std::min<int64_t>(S.bottom, int64_t(S.top) + (D.bottom - D.top));
  int32_t X = D.left, Y = D.top;
  if (!Primary) {
    // BltFast clips again without effect, as the rectangle already fits. When nothing is left it
    // is not called, and the generation stays.
    if (ClipCopy(S, X, Y, Source->W, Source->H, W, H)) return BltFast(X, Y, Source, &S, 0);
    return DD_OK;
  }
  // Onto the primary surface: clip to the window's client area, when the back end knows it.
  RECT Client;
  const bool HaveClient = Clipper && Backend && Backend->ClientRect(Clipper->Window, &Client);
  if (HaveClient) {
    // Clipping works in client coordinates: with the client area at 200, X 190 gives CX -10, ten
    // source columns are dropped and X returns as 200.
    int32_t CX = X - Client.left, CY = Y - Client.top;
    if (!ClipCopy(S, CX, CY, Source->W, Source->H, Client.right - Client.left, Client.bottom - Client.top))
      return DD_OK;
    X = CX + Client.left;
    Y = CY + Client.top;
  } else {
    // With no client area known, only the source is clipped; the destination may lie partly off
    // screen and goes to the back end as it is.
    if (S.left < 0) { X -= S.left; S.left = 0; }
    if (S.top < 0) { Y -= S.top; S.top = 0; }
    S.right = std::min(S.right, Source->W);
    S.bottom = std::min(S.bottom, Source->H);
    if (S.right <= S.left || S.bottom <= S.top) return DD_OK;
  }
  if (Backend) {
    const uint8_t* P = Source->Pixels.data() + size_t(S.top) * Source->PitchBytes + size_t(S.left) * (Bpp / 8);
    // The composer's note holds for the whole source only, and only while nothing wrote to it since.
    TFrameHistory History;
    const TChange& C = Source->Change;
    // A note made after a lock that raised the generation to 8 carries At 8; one more lock or
    // BltFast makes it 9 and the note is ignored.
    if (C.At == Source->Generation && S.left == 0 && S.top == 0 && S.right == Source->W &&
        S.bottom == Source->H)
      History = {Source->Id, Source->Generation, C.Since, true, C.Areas};
    // X and Y are screen coordinates here; in window mode the SDL presenter subtracts the window's
    // position.
    Backend->Present(P, S.right - S.left, S.bottom - S.top, Source->PitchBytes, Bpp, X, Y, History);
  }
  return DD_OK;
}

HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* C) {
  Clipper = C;
  return DD_OK;
}

// Surfaces live in plain memory and are never lost.
HRESULT IDirectDrawSurface7::Restore() { return DD_OK; }
HRESULT IDirectDrawSurface7::IsLost() { return DD_OK; }

HRESULT IDirectDraw7::SetCooperativeLevel(HWND Window, uint32_t Flags) {
  bool Full;
  // The flags are compared as a whole, so any other combination is refused.
  if (Flags == (DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE) ||
      Flags == (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE))
    Full = true;
  else if (Flags == DDSCL_NORMAL)
    Full = false;
  else
    return DDERR_INVALIDPARAMS;
  if (!Backend) return DDERR_NODIRECTDRAWHW;
  HRESULT R = Backend->SetExclusive(Window, Full);
  if (Failed(R)) return R;
  // Stored only after the back end agreed, so a failed switch keeps the earlier state.
  FullScreen = Full;
  return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(uint32_t W, uint32_t H, uint32_t Bpp, uint32_t, uint32_t) {
  if (!FullScreen) return DDERR_NOEXCLUSIVEMODE;
  if (W == 0 || H == 0 || !ValidDepth(Bpp)) return DDERR_INVALIDPARAMS;
  if (!Backend) return DDERR_NODIRECTDRAWHW;
  HRESULT R = Backend->SetDisplayMode(W, H, Bpp);
  if (Failed(R)) return R;
  ModeWidth = W;
  ModeHeight = H;
  ModeBpp = Bpp;
  return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* Desc, std::shared_ptr<IDirectDrawSurface7>* Surface, void*) {
  if (!Desc || !Surface || Desc->dwSize != 124 || !(Desc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
  if (!Backend) return DDERR_NODIRECTDRAWHW;
  auto S = std::make_shared<IDirectDrawSurface7>();
  S->Backend = Backend;
  // Until a mode is set, even a full-screen object creates surfaces in the desktop's depth.
  const uint32_t DisplayBpp = (FullScreen && ModeBpp) ? ModeBpp : Backend->DesktopBitsPerPixel();
  if (!ValidDepth(DisplayBpp)) return DDERR_UNSUPPORTEDMODE;
  S->Bpp = DisplayBpp;
  if (Desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) {
    S->Primary = true;
    // In window mode the primary surface stands for the desktop: it keeps no pixels and
    // copies onto it are handed straight to the back end.
    if (FullScreen && ModeWidth) {
      // The size is fixed here, so the mode must be set before the primary surface is created.
      S->W = static_cast<int32_t>(ModeWidth);
      S->H = static_cast<int32_t>(ModeHeight);
    }
  } else {
    if ((Desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    if (Desc->dwWidth == 0 || Desc->dwHeight == 0 || Desc->dwWidth > 65535 || Desc->dwHeight > 65535)
      return DDERR_INVALIDPARAMS;
    S->W = static_cast<int32_t>(Desc->dwWidth);
    S->H = static_cast<int32_t>(Desc->dwHeight);
  }
  // 640 pixels at 24 bits with 16 bytes of padding give 1936. Zero width gets no padding, which
  // keeps a window-mode primary empty.
  S->PitchBytes = S->W * static_cast<int32_t>(S->Bpp / 8) + (S->W ? ExtraPitch : 0);
  // Multiplied in 64 bits: 65535 x 65535 at 32 bits is about 17 GB, beyond a 32-bit product.
  if (int64_t(S->PitchBytes) * S->H > MaxSurfaceBytes) return DDERR_OUTOFMEMORY;
  S->Pixels.assign(size_t(S->PitchBytes) * S->H, 0);
  *Surface = std::move(S);
  return DD_OK;
}

HRESULT IDirectDraw7::CreateClipper(uint32_t, std::shared_ptr<IDirectDrawClipper>* Clipper, void*) {
  if (!Clipper) return DDERR_INVALIDPARAMS;
  *Clipper = std::make_shared<IDirectDrawClipper>();
  return DD_OK;
}

HRESULT IDirectDraw7::FlipToGDISurface() {
  if (Backend) Backend->FlipToGDISurface();
  return DD_OK;
}

HRESULT IDirectDraw7::RestoreDisplayMode() {
  if (Backend) Backend->RestoreDisplayMode();
  // FullScreen is left as it is; with the mode at zero, new surfaces use the desktop's depth
  // again.
  ModeWidth = ModeHeight = ModeBpp = 0;
  return DD_OK;
}

HRESULT DirectDrawCreateEx(void*, PDirectDraw* Object, void*) {
  if (!Object) return DDERR_INVALIDPARAMS;
  if (!CurrentBackend) return DDERR_NODIRECTDRAWHW;
  auto D = std::make_shared<IDirectDraw7>();
  D->Backend = CurrentBackend;
  *Object = std::move(D);
  return DD_OK;
}

} // namespace ddraw
