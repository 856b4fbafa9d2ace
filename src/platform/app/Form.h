// The main form: a top-level window with its events and properties.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/Events.h"
#include "platform/app/Messages.h"
#include "platform/app/Region.h"

namespace app {

class TApplication;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TCursor { crDefault, crNone };
using TBorderIcons = uint32_t;
constexpr TBorderIcons biSystemMenu = 0x1;
constexpr TBorderIcons biMinimize = 0x2;
constexpr TBorderIcons biMaximize = 0x4;

class TForm : public TObject {
public:
  TForm() = default;
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  HWND Handle() { return this; }

  // Events. OnActivate is raised once: at the first activation after the form is first shown.
  TNotifyEvent OnCreate, OnActivate, OnDestroy, OnPaint;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  // WM_MOVE, after Left and Top have taken the new place.
  TMessageHandler OnWMMove;
  // WM_LBUTTONDOWN; when set it replaces the default handling (the mouse-down event).
  TMessageHandler OnWMLButtonDown;

  // Properties. The window draws no frame of its own, so the client area is the whole window.
  const std::string& Caption() const { return State.Caption; }
  void SetCaption(const std::string& Value);
  TFormBorderStyle BorderStyle() const { return Border; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return Icons; }
  // Kept only: the window systems here offer no per-window system menu.
  void SetBorderIcons(TBorderIcons Value) { Icons = Value; }
  TFormStyle FormStyle() const { return Style; }
  void SetFormStyle(TFormStyle Value);
  TCursor Cursor() const { return CursorKind; }
  void SetCursor(TCursor Value);
  int32_t Left() const { return State.Left; }
  int32_t Top() const { return State.Top; }
  int32_t Width() const { return State.Width; }
  int32_t Height() const { return State.Height; }
  void SetLeft(int32_t Value);
  void SetTop(int32_t Value);
  void SetWidth(int32_t Value);
  void SetHeight(int32_t Value);
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  int32_t ClientWidth() const { return State.Width; }
  int32_t ClientHeight() const { return State.Height; }
  void SetClientWidth(int32_t Value) { SetWidth(Value); }
  void SetClientHeight(int32_t Value) { SetHeight(Value); }
  // (0, 0, ClientWidth, ClientHeight).
  TRect ClientRect() const;
  TPoint ClientToScreen(TPoint P) const;
  bool Visible() const { return State.Visible; }

  // Every show makes the application active and every hide inactive; the first show
  // also queues the form's one activation.
  void Show();
  void Hide();
  // Hides the window and ends the application's Run, which then destroys the form.
  void Close();

  // The visible region from pixel runs; an empty list removes the shape.
  void SetWindowRgn(const std::vector<TRegionSpan>& Spans);
  const std::vector<TRegionSpan>& WindowRgn() const { return State.Region; }

  // Sends a message to the form at once. WM_NCLBUTTONDOWN with HTCAPTION drags the
  // window while the left button stays down.
  int64_t Perform(uint32_t Msg, uint64_t WParam, int64_t LParam);
  // The form's handling of one message.
  virtual void WndProc(TMessage& Msg);

  // For the application: binds the form to its window.
  void Attach(TApplication* Owner);
  void Destroy();
  // The back end's view of the form.
  const TWindowState& WindowState() const { return State; }

private:
  void Apply();
  void MouseMessage(TMessage& Msg, TMouseButton Button, bool Down);

  TApplication* App = nullptr;
  TWindowState State;
  TFormBorderStyle Border = TFormBorderStyle::bsSizeable;
  TBorderIcons Icons = biSystemMenu | biMinimize | biMaximize;
  TFormStyle Style = TFormStyle::fsNormal;
  TCursor CursorKind = TCursor::crDefault;
  bool EverShown = false;
  bool Activated = false;
  bool Destroyed = false;
};

} // namespace app
