// The window system in memory.
#include "platform/app/HeadlessBackend.h"

#include "platform/app/Application.h"
#include "platform/app/Form.h"
#include "platform/app/Latin1.h"
#include "platform/win/Win.h"

#include <chrono>
#include <thread>

namespace app {

// Does nothing until Attach has supplied an application. WM_ACTIVATEAPP is addressed to the
// application's own handle and everything else to the main form, or to a null window while there
// is no form. Sent picks which of the application's two queues takes the message.
void THeadlessBackend::Post(uint32_t Msg, uint64_t WParam, int64_t LParam, bool Sent) {
  if (!App) return;
  TMessage M;
  M.Window = Msg == WM_ACTIVATEAPP ? App->Handle() : (App->MainForm() ? App->MainForm()->Handle() : nullptr);
  M.Msg = Msg;
  M.WParam = WParam;
  M.LParam = LParam;
  if (Sent)
    App->EnqueueSent(M);
  else
    App->EnqueueInput(M);
}

void THeadlessBackend::PumpEvents(uint32_t WaitMs) {
  if (WaitMs == 0) return;
  if (OnWait)
    OnWait(WaitMs);
  else if (win::HasTestTickCount())
    win::AdvanceTestClock(WaitMs);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(WaitMs));
}

void THeadlessBackend::ShowErrorBox(const std::string& Title, const std::string& Text) {
  // Recorded before the callback runs, so a handler already finds this box in MessageBoxes.
  MessageBoxes.push_back({Title, Text});
  if (OnErrorBox) OnErrorBox(MessageBoxes.back());
}

void THeadlessBackend::CreateWindow(const TWindowState& State) {
  WindowExists = true;
  Window = State;
}

void THeadlessBackend::ApplyWindow(const TWindowState& State) {
  // Compared before Window is overwritten; afterwards the old place is gone and no move would be
  // seen.
  bool Moved = State.Left != Window.Left || State.Top != Window.Top;
  Window = State;
  if (Moved) Post(WM_MOVE, 0, MakeLParam(State.Left, State.Top), true);
}

void THeadlessBackend::BeginDrag() {
  // A drag needs the left button held, since only its release ends one.
  if (!(Buttons & MK_LBUTTON)) return;
  ++DragsBegun;
  Dragging = true;
  DragWindow = TPoint{Window.Left, Window.Top};
  // Kept in screen coordinates, because client ones shift as the window follows the mouse.
  DragMouse = TPoint{Window.Left + LastMouse.X, Window.Top + LastMouse.Y};
}

void THeadlessBackend::MouseMove(int32_t X, int32_t Y, TShiftState Shift) {
  if (Dragging) {
    TPoint ScreenPos{Window.Left + X, Window.Top + Y};
    // With the window at (100, 100) and a press at (10, 10), DragMouse is (110, 110). A move to
    // client (15, 10) is screen (115, 110), so the window goes to (105, 100) and LastMouse is (10,
    // 10) again.
    int32_t NewLeft = DragWindow.X + ScreenPos.X - DragMouse.X, NewTop = DragWindow.Y + ScreenPos.Y - DragMouse.Y;
    LastMouse = TPoint{ScreenPos.X - NewLeft, ScreenPos.Y - NewTop};
    MoveWindow(NewLeft, NewTop);
    return;
  }
  LastMouse = TPoint{X, Y};
  Post(WM_MOUSEMOVE, KeyFlagsFromShift(Shift) | Buttons, MakeLParam(X, Y));
}

namespace {
uint64_t ButtonFlag(TMouseButton B) {
  return B == TMouseButton::mbLeft ? MK_LBUTTON : B == TMouseButton::mbRight ? MK_RBUTTON : MK_MBUTTON;
}
uint32_t ButtonMessage(TMouseButton B, bool Down) {
  switch (B) {
    case TMouseButton::mbLeft: return Down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case TMouseButton::mbRight: return Down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return Down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
}
} // namespace

void THeadlessBackend::MouseDown(TMouseButton Button, int32_t X, int32_t Y, TShiftState Shift) {
  // Tracked even during a drag, so later messages carry the right button flags.
  Buttons |= ButtonFlag(Button);
  if (Dragging) return;
  LastMouse = TPoint{X, Y};
  Post(ButtonMessage(Button, true), KeyFlagsFromShift(Shift) | Buttons, MakeLParam(X, Y));
}

void THeadlessBackend::MouseUp(TMouseButton Button, int32_t X, int32_t Y, TShiftState Shift) {
  // Cleared first: a release message no longer holds its own button's flag, while a press message
  // does.
  Buttons &= ~ButtonFlag(Button);
  // The drag ends with the left button; its release reaches no one.
  if (Dragging) {
    if (Button == TMouseButton::mbLeft) Dragging = false;
    return;
  }
  Post(ButtonMessage(Button, false), KeyFlagsFromShift(Shift) | Buttons, MakeLParam(X, Y));
}

void THeadlessBackend::Wheel(int32_t Notches, int32_t X, int32_t Y, TShiftState Shift) {
  int32_t Delta = Notches * 120;
  // The 16-bit cast stops a negative delta from spreading into the higher bits: one notch towards
  // the user is -120, stored as 0xFF88 in bits 16..31.
  Post(WM_MOUSEWHEEL, (static_cast<uint64_t>(static_cast<uint16_t>(Delta)) << 16) | KeyFlagsFromShift(Shift) | Buttons,
       MakeLParam(X, Y));
}

void THeadlessBackend::KeyDown(uint16_t Key, TShiftState Shift) {
  // The mask keeps mouse button flags out of lParam.
  Post(WM_KEYDOWN, Key, static_cast<int64_t>(KeyFlagsFromShift(Shift & (ssShift | ssCtrl | ssAlt))));
}

void THeadlessBackend::KeyUp(uint16_t Key, TShiftState Shift) {
  Post(WM_KEYUP, Key, static_cast<int64_t>(KeyFlagsFromShift(Shift & (ssShift | ssCtrl | ssAlt))));
}

void THeadlessBackend::Text(const std::string& Utf8) {
  // The unsigned cast keeps characters from 0x80 up positive: é arrives as one WM_CHAR with 0xE9.
  for (char C : Latin1FromUtf8(Utf8)) Post(WM_CHAR, static_cast<uint8_t>(C), 0);
}

void THeadlessBackend::Focus(bool Gained) { Post(WM_ACTIVATEAPP, Gained ? 1 : 0, 0, true); }

void THeadlessBackend::CloseRequest() { Post(WM_CLOSE, 0, 0, true); }

void THeadlessBackend::Expose() { Post(WM_PAINT, 0, 0); }

// Unlike ApplyWindow, reports a move even when the place is unchanged.
void THeadlessBackend::MoveWindow(int32_t Left, int32_t Top) {
  Window.Left = Left;
  Window.Top = Top;
  Post(WM_MOVE, 0, MakeLParam(Left, Top), true);
}

} // namespace app
