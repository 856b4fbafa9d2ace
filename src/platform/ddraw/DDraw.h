// Display objects: a display, off-screen surfaces in plain memory, a primary surface
// that hands every frame to the active display back end, and a clipper.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ddraw {

using HRESULT = int32_t;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = static_cast<HRESULT>(0x8876024Eu);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887601E1u);
constexpr HRESULT DDERR_NODIRECTDRAWHW = static_cast<HRESULT>(0x88760230u);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AEu);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x887602DAu);
constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096u);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = static_cast<HRESULT>(0x887600CDu);

inline bool Failed(HRESULT R) { return R < 0; }
// English description of a result code, for the log.
std::string ErrorString(HRESULT R);

// Cooperative levels.
constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr uint32_t DDSCL_ALLOWREBOOT = 0x2;
constexpr uint32_t DDSCL_NORMAL = 0x8;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;
// Surface description flags and capabilities.
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
// Lock and copy flags.
constexpr uint32_t DDLOCK_WAIT = 0x1;
constexpr uint32_t DDBLTFAST_WAIT = 0x10;
constexpr uint32_t DDBLT_WAIT = 0x1000000;
constexpr uint32_t DDPF_RGB = 0x40;

struct RECT {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct DDPIXELFORMAT {
  uint32_t dwSize = 32;
  uint32_t dwFlags = 0;
  uint32_t dwFourCC = 0;
  uint32_t dwRGBBitCount = 0;
  uint32_t dwRBitMask = 0;
  uint32_t dwGBitMask = 0;
  uint32_t dwBBitMask = 0;
  uint32_t dwRGBAlphaBitMask = 0;
};

struct DDSCAPS2 {
  uint32_t dwCaps = 0, dwCaps2 = 0, dwCaps3 = 0, dwCaps4 = 0;
};

struct DDSURFACEDESC2 {
  uint32_t dwSize = 124;
  uint32_t dwFlags = 0;
  uint32_t dwHeight = 0;
  uint32_t dwWidth = 0;
  int32_t lPitch = 0;
  void* lpSurface = nullptr;
  DDSCAPS2 ddsCaps;
  DDPIXELFORMAT ddpfPixelFormat;
};

// Bytes per pixel of the three formats: 2 (5-6-5), 3 (B, G, R), 4 (B, G, R, unused).
DDPIXELFORMAT PixelFormatForDepth(uint32_t BitsPerPixel);

// What a frame shown from a surface is known to share with the surface's earlier content: only
// the Areas (right and bottom exclusive) may differ from the surface's pixels at generation Since.
struct TFrameHistory {
  uint64_t Surface = 0, Generation = 0, Since = 0;  // the surface's id and generations
  bool Known = false;
  std::vector<RECT> Areas;
};

// Opaque handle of the program's main window (the application layer's window object).
using HWND = void*;

// What the primary surface and the display object need from the screen.
// Implemented by the SDL presenter and by the headless presenter.
class IDisplayBackend {
public:
  virtual ~IDisplayBackend() = default;
  // Window (desktop) depth in bits per pixel; window mode surfaces take it.
  virtual uint32_t DesktopBitsPerPixel() = 0;
  // Exclusive full screen on/off for the window.
  virtual HRESULT SetExclusive(HWND Window, bool FullScreen) = 0;
  // Full-screen mode change; refused depths give DDERR_UNSUPPORTEDMODE.
  virtual HRESULT SetDisplayMode(uint32_t Width, uint32_t Height, uint32_t BitsPerPixel) = 0;
  virtual void RestoreDisplayMode() = 0;
  // Shows a frame: Width x Height pixels of the given depth, rows Pitch bytes apart.
  // DestX, DestY: screen position of the frame's top-left corner (0, 0 in full screen).
  // History tells which rows can differ from an earlier frame of the same surface.
  virtual void Present(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Pitch,
                       uint32_t BitsPerPixel, int32_t DestX, int32_t DestY, const TFrameHistory& History) = 0;
  // The desktop's own surface is visible again (full screen left).
  virtual void FlipToGDISurface() = 0;
  // Screen rectangle of the window's client area, for clipping copies onto the primary
  // surface; false when the back end cannot tell (nothing is clipped then).
  virtual bool ClientRect(HWND Window, RECT* Rect) {
    (void)Window;
    (void)Rect;
    return false;
  }
};

// The back end that DirectDrawCreateEx binds the new display object to.
void SetDisplayBackend(std::shared_ptr<IDisplayBackend> Backend);
std::shared_ptr<IDisplayBackend> GetDisplayBackend();

// Layer setting for tests: extra bytes added to the pitch of every off-screen surface
// (the depths accepted in full screen are a setting of the headless back end).
void SetPitchPadding(int32_t ExtraBytes);
int32_t PitchPadding();

class IDirectDrawClipper {
public:
  HRESULT SetHWnd(uint32_t Flags, HWND Window);
  HWND Window = nullptr;
};

class IDirectDrawSurface7 {
public:
  HRESULT GetPixelFormat(DDPIXELFORMAT* Format);
  // Whole surface only (Rect null); fills width, height, pitch and the top row's address.
  HRESULT Lock(RECT* Rect, DDSURFACEDESC2* Desc, uint32_t Flags, void* Event);
  HRESULT Unlock(RECT* Rect);
  // Opaque copy of Source (or its SrcRect, right/bottom exclusive) to (X, Y); same pixel format.
  // Parts outside either surface are clipped. Onto the primary surface the copy is presented.
  HRESULT BltFast(int32_t X, int32_t Y, IDirectDrawSurface7* Source, RECT* SrcRect, uint32_t Flags);
  // Copy onto the primary surface at DestRect (screen coordinates), clipped to the clipper's window.
  HRESULT Blt(RECT* DestRect, IDirectDrawSurface7* Source, RECT* SrcRect, uint32_t Flags, void* Fx);
  HRESULT SetClipper(IDirectDrawClipper* Clipper);
  HRESULT Restore();
  HRESULT IsLost();

  // Plain access for the layer and its tests.
  int32_t Width() const { return W; }
  int32_t Height() const { return H; }
  int32_t Pitch() const { return PitchBytes; }
  uint32_t BitsPerPixel() const { return Bpp; }
  uint8_t* Bits() { return Pixels.data(); }
  bool IsPrimary() const { return Primary; }

  // Unique among all surfaces; Generation counts the writes (Lock, and BltFast/Blt onto it).
  const uint64_t Id = NextSurfaceId();
  uint64_t Generation = 0;
  // Set by whoever composes the surface: the areas that may differ from generation Since, valid
  // while Generation is still At.
  struct TChange {
    uint64_t Since = 0, At = UINT64_MAX;
    std::vector<RECT> Areas;
  } Change;
  static uint64_t NextSurfaceId();

  // Internal construction by IDirectDraw7.
  int32_t W = 0, H = 0, PitchBytes = 0;
  uint32_t Bpp = 32;
  bool Primary = false;
  bool Locked = false;
  std::vector<uint8_t> Pixels;
  std::shared_ptr<IDisplayBackend> Backend;
  IDirectDrawClipper* Clipper = nullptr;
};

class IDirectDraw7 {
public:
  HRESULT SetCooperativeLevel(HWND Window, uint32_t Flags);
  HRESULT SetDisplayMode(uint32_t Width, uint32_t Height, uint32_t BitsPerPixel, uint32_t Refresh, uint32_t Flags);
  HRESULT CreateSurface(DDSURFACEDESC2* Desc, std::shared_ptr<IDirectDrawSurface7>* Surface, void* Outer);
  HRESULT CreateClipper(uint32_t Flags, std::shared_ptr<IDirectDrawClipper>* Clipper, void* Outer);
  HRESULT FlipToGDISurface();
  HRESULT RestoreDisplayMode();

  std::shared_ptr<IDisplayBackend> Backend;
  bool FullScreen = false;
  uint32_t ModeWidth = 0, ModeHeight = 0, ModeBpp = 0;
};

using PDirectDraw = std::shared_ptr<IDirectDraw7>;
using PSurface = std::shared_ptr<IDirectDrawSurface7>;
using PClipper = std::shared_ptr<IDirectDrawClipper>;

// Creates the display object on the current back end; fails with DDERR_NODIRECTDRAWHW
// when no back end is set.
HRESULT DirectDrawCreateEx(void* Guid, PDirectDraw* Object, void* Outer);

} // namespace ddraw
