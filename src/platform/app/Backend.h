// What the application and its main window need from the window system; SDL2 or headless.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Region.h"
#include "platform/vcl/Types.h"

namespace app {

class TApplication;

// The main window's look and place as the form's properties set it.
struct TWindowState {
  std::string Caption;
  bool Bordered = true;
  bool StayOnTop = false;
  bool CursorVisible = true;
  bool Visible = false;
  int32_t Left = 0, Top = 0, Width = 320, Height = 240;
  std::vector<TRegionSpan> Region;  // empty: no shape
};

class IAppBackend {
public:
  virtual ~IAppBackend() = default;
  // Called once by the application that uses the back end.
  virtual void Attach(TApplication* Owner) = 0;
  // Moves waiting window-system events into the application's queue; with Wait, first
  // blocks until at least one arrives (or briefly, where nothing can arrive).
  virtual void PumpEvents(bool Wait) = 0;
  // Modal error box: Title, Text, one OK button.
  virtual void ShowErrorBox(const std::string& Title, const std::string& Text) = 0;
  // The one main window: created hidden with the state given, then kept in step with it.
  virtual void CreateWindow(const TWindowState& State) = 0;
  virtual void DestroyWindow() = 0;
  virtual void ApplyWindow(const TWindowState& State) = 0;
  // Size of the screen in pixels.
  virtual TPoint ScreenSize() = 0;
  // The part of the screen a window may use (without panels and docks), in screen
  // coordinates; empty when it cannot be told.
  virtual TRect UsableArea() = 0;
  // Moves the window with the mouse for as long as the left button stays down.
  virtual void BeginDrag() = 0;
};

// The back end over SDL2 (initialises SDL's video on first use).
std::shared_ptr<IAppBackend> CreateSdlAppBackend();

} // namespace app
