// The SDL2 presenter: a streaming texture in the frame's own pixel format, updated straight
// from the frame with the rows that changed; an unchanged frame is not shown again.
#include "platform/app/SdlDisplay.h"

#include "platform/app/SdlBackend.h"
#include "platform/ddraw/ShownFrame.h"

namespace app {

namespace {

// Shows finished frames through the renderer of the SDL back end and turns display mode requests
// into full-screen calls on it. A frame goes from Present into a streaming texture, which is kept
// between calls, and from there to the window. The back end owns window and renderer and may
// replace them, so the renderer generation stored with the texture tells whether it is still
// usable. SetExclusive has to enter full screen before SetDisplayMode can succeed.
uint32_t SdlFormatOf(uint32_t BitsPerPixel) {
  switch (BitsPerPixel) {
    case 16: return SDL_PIXELFORMAT_RGB565;
    case 24: return SDL_PIXELFORMAT_BGR24;  // bytes blue, green, red
    case 32: return SDL_PIXELFORMAT_RGB888;  // bytes blue, green, red, unused
    default: return SDL_PIXELFORMAT_UNKNOWN;
  }
}

class TSdlDisplay : public ddraw::IDisplayBackend {
public:
  explicit TSdlDisplay(std::shared_ptr<TSdlAppBackend> B) : Backend(std::move(B)) {}
  ~TSdlDisplay() override { DropTexture(); }

  // The desktop is taken as 32 bits whatever the X server's visual.
  uint32_t DesktopBitsPerPixel() override { return 32; }

  ddraw::HRESULT SetExclusive(ddraw::HWND, bool FullScreen) override {
    if (!Backend->SdlWindow) return ddraw::DDERR_GENERIC;
    if (FullScreen)
      Backend->EnterFullScreen();
    else
      Backend->LeaveFullScreen();
    return ddraw::DD_OK;
  }

  ddraw::HRESULT SetDisplayMode(uint32_t Width, uint32_t Height, uint32_t BitsPerPixel) override {
    if (SdlFormatOf(BitsPerPixel) == SDL_PIXELFORMAT_UNKNOWN || Width == 0 || Height == 0 || Width > 16384 ||
        Height > 16384)
      return ddraw::DDERR_UNSUPPORTEDMODE;
    if (!Backend->FullScreen()) return ddraw::DDERR_NOEXCLUSIVEMODE;
    if (!Backend->SetFullScreenMode(static_cast<int32_t>(Width), static_cast<int32_t>(Height)))
      return ddraw::DDERR_UNSUPPORTEDMODE;
    return ddraw::DD_OK;
  }

  // Leaves full screen as well, so a later SetDisplayMode fails until SetExclusive is called
  // again.
  void RestoreDisplayMode() override { Backend->LeaveFullScreen(); }

  void Present(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Pitch, uint32_t BitsPerPixel,
               int32_t DestX, int32_t DestY, const ddraw::TFrameHistory& History) override {
    SDL_Renderer* R = Backend->Renderer;
    uint32_t Format = SdlFormatOf(BitsPerPixel);
    if (!R || !Pixels || Width <= 0 || Height <= 0 || Format == SDL_PIXELFORMAT_UNKNOWN) return;
    if (!Texture || Format != TexFormat || Width != TexW || Height != TexH ||
        Backend->RendererGeneration != TexGeneration) {
      DropTexture();
      Texture = SDL_CreateTexture(R, Format, SDL_TEXTUREACCESS_STREAMING, Width, Height);
      if (!Texture) return;
      TexFormat = Format;
      TexW = Width;
      TexH = Height;
      TexGeneration = Backend->RendererGeneration;
      Shown.Invalidate();
    }
    SDL_Rect Dest{0, 0, Width, Height};
    if (!Backend->FullScreen()) {
      // Screen coordinates to the window's own.
      int WX = 0, WY = 0;
      SDL_GetWindowPosition(Backend->SdlWindow, &WX, &WY);
      Dest.x = DestX - WX;
      Dest.y = DestY - WY;
    }
    // An expose, a resize, an activation or a mode change shows the frame even when unchanged.
    const bool Whole = Backend->ScreenGeneration != SeenGeneration || Dest.x != LastDest.x || Dest.y != LastDest.y;
    SeenGeneration = Backend->ScreenGeneration;
    LastDest = Dest;
    // A frame that follows the one taken in last needs only the areas its composer says may differ.
    const bool Follows = History.Known && History.Surface == TakenSurface && History.Since == TakenGeneration;
    const ddraw::TShownFrame::TRows Rows =
        Shown.Update(Pixels, Width, Height, Pitch, BitsPerPixel, Follows ? &History.Areas : nullptr);
    TakenSurface = History.Surface;
    TakenGeneration = History.Generation;
    if (Rows.Count == 0 && !Whole) return;
    if (Rows.Count > 0) {
      SDL_Rect Band{0, Rows.First, Width, Rows.Count};
      if (SDL_UpdateTexture(Texture, &Band, Pixels + size_t(Rows.First) * Pitch, Pitch) != 0) {
        Shown.Invalidate();
        return;
      }
    }
    SDL_SetRenderDrawColor(R, 0, 0, 0, 255);
    SDL_RenderClear(R);
    SDL_RenderCopy(R, Texture, nullptr, &Dest);
    SDL_RenderPresent(R);
  }

  bool ClientRect(ddraw::HWND, ddraw::RECT* Rect) override {
    if (!Backend->SdlWindow || !Rect || Backend->FullScreen()) return false;
    int X = 0, Y = 0, W = 0, H = 0;
    SDL_GetWindowPosition(Backend->SdlWindow, &X, &Y);
    SDL_GetWindowSize(Backend->SdlWindow, &W, &H);
    *Rect = ddraw::RECT{X, Y, X + W, Y + H};
    return true;
  }

  // The error box shows over the window by itself.
  void FlipToGDISurface() override {}

private:
  // A renderer takes its textures with it when it goes.
  void DropTexture() {
    // Destroying a texture after its renderer would touch freed memory, so a stale pointer is only
    // forgotten.
    if (Texture && Backend->RendererGeneration == TexGeneration) SDL_DestroyTexture(Texture);
    Texture = nullptr;
  }

  std::shared_ptr<TSdlAppBackend> Backend;
  SDL_Texture* Texture = nullptr;
  uint32_t TexGeneration = 0;
  uint32_t TexFormat = 0;
  int32_t TexW = 0, TexH = 0;
  // What the texture holds, and the window's state it was last shown in.
  ddraw::TShownFrame Shown;
  uint64_t TakenSurface = 0, TakenGeneration = 0;  // the frame Shown holds: its surface and generation
  uint32_t SeenGeneration = 0;
  SDL_Rect LastDest{0, 0, 0, 0};
};

} // namespace

std::shared_ptr<ddraw::IDisplayBackend> CreateSdlDisplay(const std::shared_ptr<IAppBackend>& Backend) {
  // The cast pointer shares ownership, so the back end lives as long as the presenter.
  auto Sdl = std::dynamic_pointer_cast<TSdlAppBackend>(Backend);
  if (!Sdl) return nullptr;
  return std::make_shared<TSdlDisplay>(Sdl);
}

} // namespace app
