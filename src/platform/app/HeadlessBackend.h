// A window system in memory for tests: events are injected, the window's state and the
// error boxes are recorded.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/Events.h"

namespace app {

struct TMessageBoxRecord {
  std::string Title;
  std::string Text;
};

class THeadlessBackend : public IAppBackend {
public:
  void Attach(TApplication* Owner) override { App = Owner; }
  void PumpEvents(bool) override {}
  void ShowErrorBox(const std::string& Title, const std::string& Text) override;
  void CreateWindow(const TWindowState& State) override;
  void DestroyWindow() override { WindowExists = false; }
  void ApplyWindow(const TWindowState& State) override;
  TPoint ScreenSize() override { return Screen; }
  TRect UsableArea() override { return Usable; }
  void BeginDrag() override;

  // Input as the window system would deliver it; X, Y in client coordinates.
  void MouseMove(int32_t X, int32_t Y, TShiftState Shift = 0);
  void MouseDown(TMouseButton Button, int32_t X, int32_t Y, TShiftState Shift = 0);
  void MouseUp(TMouseButton Button, int32_t X, int32_t Y, TShiftState Shift = 0);
  // Notches turned away from the user (negative: towards).
  void Wheel(int32_t Notches, int32_t X, int32_t Y, TShiftState Shift = 0);
  void KeyDown(uint16_t Key, TShiftState Shift = 0);
  void KeyUp(uint16_t Key, TShiftState Shift = 0);
  // Text typed, in UTF-8: one key press per Latin-1 character.
  void Text(const std::string& Utf8);
  // The application gains or loses the foreground.
  void Focus(bool Gained);
  // The user closes the window.
  void CloseRequest();
  // The window needs painting.
  void Expose();
  // The window system moves the window.
  void MoveWindow(int32_t Left, int32_t Top);

  bool WindowExists = false;
  TWindowState Window;
  std::vector<TMessageBoxRecord> MessageBoxes;
  // Called while an error box is open (the box is modal).
  std::function<void(const TMessageBoxRecord&)> OnErrorBox;
  int DragsBegun = 0;
  bool Dragging = false;
  TPoint Screen{1024, 768};
  TRect Usable{0, 0, 1024, 768};

private:
  void Post(uint32_t Msg, uint64_t WParam, int64_t LParam, bool Sent = false);
  TApplication* App = nullptr;
  TPoint DragMouse, DragWindow, LastMouse;
  uint64_t Buttons = 0;
};

} // namespace app
