// The window system over SDL2 (platform-internal: includes SDL).
#pragma once
#include <SDL2/SDL.h>

#include "platform/app/Backend.h"

namespace app {

class TSdlAppBackend : public IAppBackend {
public:
  TSdlAppBackend();
  ~TSdlAppBackend() override;

  void Attach(TApplication* Owner) override { App = Owner; }
  void PumpEvents(bool Wait) override;
  void ShowErrorBox(const std::string& Title, const std::string& Text) override;
  void CreateWindow(const TWindowState& State) override;
  void DestroyWindow() override;
  void ApplyWindow(const TWindowState& State) override;
  TPoint ScreenSize() override;
  TRect UsableArea() override;
  void BeginDrag() override;

  // Full screen: the window covers the screen with no shape; with a mode set, the
  // display changes to it where it can, else the frame is shown scaled to the screen
  // and mouse positions are given in frame coordinates.
  void EnterFullScreen();
  bool SetFullScreenMode(int32_t Width, int32_t Height);
  void LeaveFullScreen();
  bool FullScreen() const { return IsFullScreen; }

  SDL_Window* SdlWindow = nullptr;
  SDL_Renderer* Renderer = nullptr;
  // Counts renderers made, so that a presenter notices its textures went with an old one.
  uint32_t RendererGeneration = 0;

private:
  void Translate(const SDL_Event& E);
  void Post(uint32_t Msg, uint64_t WParam, int64_t LParam, bool Sent);
  void ApplyRegion(const std::vector<TRegionSpan>& Spans);
  void CoverScreen();
  void MoveTo(int32_t Left, int32_t Top);
  void EndDrag();
  // The pointer's screen position; true while the left button is down.
  bool GlobalMouse(int& X, int& Y);

  TApplication* App = nullptr;
  TWindowState Last;
  bool IsFullScreen = false;
  bool RealMode = false;
  bool Dragging = false;
  bool SwallowRelease = false;
  int DragMouseX = 0, DragMouseY = 0, DragWindowX = 0, DragWindowY = 0;
  int32_t MouseX = 0, MouseY = 0;
  uint16_t KeyMods = 0;
  uint32_t Buttons = 0;
};

} // namespace app
