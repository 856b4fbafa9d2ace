// The main form: window messages to events, properties to the window system.
#include "platform/app/Form.h"

#include "platform/app/Application.h"

namespace app {

// Holds the main window's properties in State and turns window messages into events. Setters
// change State and hand the whole of it to the back end through Apply, which does nothing before
// Attach or after Destroy; properties set early therefore take effect when Attach creates the
// window. Messages reach WndProc from the application's queue or directly from Perform.
TForm::~TForm() = default;

void TForm::Attach(TApplication* Owner) {
  App = Owner;
  if (App) App->Backend().CreateWindow(State);
}

void TForm::Destroy() {
  if (Destroyed) return;
  // Set before OnDestroy, so a nested Destroy returns at once and property changes made by the
  // handler stay in State only.
  Destroyed = true;
  // The window goes even when the handler raises.
  struct TWindowRelease {
    TApplication* A;
    ~TWindowRelease() {
      if (A) A->Backend().DestroyWindow();
    }
  } Release{App};
  // Release acts on leaving the function, so the window still exists while the handler runs.
  if (OnDestroy) OnDestroy(this);
}

void TForm::Apply() {
  if (App && !Destroyed) App->Backend().ApplyWindow(State);
}

void TForm::SetCaption(const std::string& Value) {
  State.Caption = Value;
  Apply();
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  Border = Value;
  State.Bordered = Value != TFormBorderStyle::bsNone;
  Apply();
}

void TForm::SetFormStyle(TFormStyle Value) {
  Style = Value;
  State.StayOnTop = Value == TFormStyle::fsStayOnTop;
  Apply();
}

void TForm::SetCursor(TCursor Value) {
  CursorKind = Value;
  State.CursorVisible = Value != TCursor::crNone;
  Apply();
}

// The four single setters pass the other three values unchanged, so the limits in SetBounds hold
// for them too.
void TForm::SetLeft(int32_t Value) { SetBounds(Value, State.Top, State.Width, State.Height); }
void TForm::SetTop(int32_t Value) { SetBounds(State.Left, Value, State.Width, State.Height); }
void TForm::SetWidth(int32_t Value) { SetBounds(State.Left, State.Top, Value, State.Height); }
void TForm::SetHeight(int32_t Value) { SetBounds(State.Left, State.Top, State.Width, Value); }

void TForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // A window has at least one pixel each way.
  State.Left = ALeft;
  State.Top = ATop;
  // A width of 0 or -5 becomes 1.
  State.Width = AWidth < 1 ? 1 : AWidth;
  State.Height = AHeight < 1 ? 1 : AHeight;
  Apply();
}

TRect TForm::ClientRect() const { return TRect{0, 0, State.Width, State.Height}; }

// Without a frame the client origin is the window's corner: with the window at (100, 50), client
// point (10, 20) is (110, 70) on screen.
TPoint TForm::ClientToScreen(TPoint P) const { return TPoint{P.X + State.Left, P.Y + State.Top}; }

void TForm::Show() {
  State.Visible = true;
  Apply();
  if (!App) return;
  if (!EverShown) {
    EverShown = true;
    TMessage M;
    M.Window = Handle();
    M.Msg = WM_ACTIVATE;
    M.WParam = WA_ACTIVE;
    // Queued rather than raised here, so the form's OnActivate runs from the message loop after
    // Show has returned. The application's own OnActivate, by contrast, comes from SetActive at
    // once.
    App->EnqueueSent(M);
  }
  App->SetActive(true);
}

void TForm::Hide() {
  State.Visible = false;
  Apply();
  if (App) App->SetActive(false);
}

void TForm::Close() {
  // Only hides and asks Run to end, so the form is still alive when a handler that called Close
  // returns.
  Hide();
  if (App) App->Terminate();
}

void TForm::SetWindowRgn(const std::vector<TRegionSpan>& Spans) {
  State.Region = Spans;
  Apply();
}

// Bypasses the queue and the OnMessage filter. A handler's exception goes to the caller, not
// straight to the error box.
int64_t TForm::Perform(uint32_t Msg, uint64_t WParam, int64_t LParam) {
  TMessage M;
  M.Window = Handle();
  M.Msg = Msg;
  M.WParam = WParam;
  M.LParam = LParam;
  WndProc(M);
  return M.Result;
}

void TForm::MouseMessage(TMessage& Msg, TMouseButton Button, bool Down) {
  TMouseEvent& Event = Down ? OnMouseDown : OnMouseUp;
  if (Event) Event(this, Button, ShiftFromKeyFlags(Msg.WParam), LParamX(Msg.LParam), LParamY(Msg.LParam));
}

void TForm::WndProc(TMessage& Msg) {
  switch (Msg.Msg) {
    case WM_ACTIVATE:
      // Raised only for the one activation that the first show queued.
      if ((Msg.WParam & 0xFFFF) != 0 && EverShown && !Activated) {
        // Set before the call, so the event is not raised again even when the handler throws.
        Activated = true;
        if (OnActivate) OnActivate(this);
      }
      break;
    case WM_MOVE:
      // Stored without Apply, because the message reports a move the window has already made.
      State.Left = LParamX(Msg.LParam);
      State.Top = LParamY(Msg.LParam);
      if (OnWMMove) OnWMMove(Msg);
      break;
    case WM_PAINT:
      if (OnPaint) OnPaint(this);
      break;
    case WM_CLOSE:
      Close();
      break;
    case WM_NCLBUTTONDOWN:
      if (Msg.WParam == HTCAPTION && App) App->Backend().BeginDrag();
      break;
    case WM_LBUTTONDOWN:
      if (OnWMLButtonDown)
        OnWMLButtonDown(Msg);
      else
        MouseMessage(Msg, TMouseButton::mbLeft, true);
      break;
    case WM_LBUTTONUP: MouseMessage(Msg, TMouseButton::mbLeft, false); break;
    case WM_RBUTTONDOWN: MouseMessage(Msg, TMouseButton::mbRight, true); break;
    case WM_RBUTTONUP: MouseMessage(Msg, TMouseButton::mbRight, false); break;
    case WM_MBUTTONDOWN: MouseMessage(Msg, TMouseButton::mbMiddle, true); break;
    case WM_MBUTTONUP: MouseMessage(Msg, TMouseButton::mbMiddle, false); break;
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(this, ShiftFromKeyFlags(Msg.WParam), LParamX(Msg.LParam), LParamY(Msg.LParam));
      break;
    case WM_MOUSEWHEEL:
      if (OnMouseWheel) {
        bool Handled = false;
        // The message carries client coordinates here, while the event promises screen
        // coordinates.
        TPoint P = ClientToScreen(TPoint{LParamX(Msg.LParam), LParamY(Msg.LParam)});
        // WParam is shared: the low 16 bits hold the key and button flags, the high 16 the wheel
        // delta.
        OnMouseWheel(this, ShiftFromKeyFlags(Msg.WParam & 0xFFFF), WheelDeltaOf(Msg.WParam), P, Handled);
      }
      break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      TKeyEvent& Event = Msg.Msg == WM_KEYDOWN ? OnKeyDown : OnKeyUp;
      if (Event) {
        // The handler may write to Key, but this copy ends with the call.
        uint16_t Key = static_cast<uint16_t>(Msg.WParam);
        // Key messages carry their shift flags in LParam, since WParam holds the key code.
        Event(this, Key, ShiftFromKeyFlags(static_cast<uint64_t>(Msg.LParam)));
      }
      break;
    }
    case WM_CHAR:
      if (OnKeyPress) {
        char C = static_cast<char>(Msg.WParam & 0xFF);
        OnKeyPress(this, C);
      }
      break;
    default:
      break;
  }
}

} // namespace app
