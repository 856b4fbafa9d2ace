// The main window TForm1: forwards the window's events to the game and wraps its properties.
#include "game/MainForm.h"

#include "game/Commands.h"
#include "game/Display.h"
#include "game/Input.h"
#include "game/Moves.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "game/Startup.h"
#include "game/WindowShape.h"

// Connects the events of the window and the application to the game's functions, and lets the game
// set the window's style, size and shape. The constructor fills in the form's handlers and stores
// the form in Form1, through which TerminateProgram reaches it. The application's handlers are set
// separately by the Install functions, which leave them alone while app::Application is null.
TForm1* Form1 = nullptr;

TForm1::TForm1() {
  Form1 = this;
  SetCaption("Morvadine");
  OnCreate = [](app::TObject*) { FormCreate(true); };
  OnActivate = [](app::TObject*) { FormActivate(); };
  OnDestroy = [this](app::TObject*) {
    // The game's own clean-up runs first, while Form1 still holds its value.
    FormDestroy();
    // If a later TForm1 has replaced this one in Form1, its pointer must survive this form's
    // destruction.
    if (Form1 == this) Form1 = nullptr;
  };
  OnPaint = [](app::TObject*) { FormPaint(); };
  OnWMMove = [](app::TMessage&) { WMMove(); };
  OnWMLButtonDown = [](app::TMessage&) { WMLButtonDown(); };
  OnMouseDown = FormMouseDown;
  OnMouseUp = FormMouseUp;
  OnMouseMove = [](app::TObject*, app::TShiftState, int32_t X, int32_t Y) { FormMouseMove(X, Y); };
  OnMouseWheel = FormMouseWheel;
  OnKeyDown = [](app::TObject*, uint16_t& Key, app::TShiftState Shift) { FormKeyDown(Key, Shift); };
  OnKeyUp = [](app::TObject*, uint16_t& Key, app::TShiftState Shift) { FormKeyUp(Key, Shift); };
  OnKeyPress = [](app::TObject*, char& Key) { FormKeyPress(Key); };
}

void TForm1::SetFullScreenStyle() {
  SetBorderStyle(app::TFormBorderStyle::bsNone);
  SetBorderIcons(0);
  SetFormStyle(app::TFormStyle::fsStayOnTop);
  SetCursor(app::TCursor::crNone);
  SetWindowRgn({});
}

// Does not touch the window region, unlike SetFullScreenStyle; the outline is left to SetShape.
void TForm1::SetWindowStyle() {
  SetBorderStyle(app::TFormBorderStyle::bsNone);
  SetBorderIcons(app::biSystemMenu | app::biMinimize);
  SetFormStyle(app::TFormStyle::fsNormal);
  SetCursor(app::TCursor::crDefault);
}

void TForm1::SetPosition(int32_t X, int32_t Y) {
  SetLeft(X);
  SetTop(Y);
}

void TForm1::SetShape(const TWindowShape& Shape) {
  SetWidth(Shape.Width);
  SetHeight(Shape.Height);
  std::vector<app::TRegionSpan> Spans;
  Spans.reserve(Shape.Spans.size());
  for (const TWindowSpan& S : Shape.Spans) Spans.push_back({S.Y, S.X1, S.X2});
  SetWindowRgn(Spans);
}

void TForm1::SetClientSize(int32_t W, int32_t H) {
  SetClientWidth(W);
  SetClientHeight(H);
}

// Converts two opposite corners: a client area of 800 by 600 whose top left corner is at (100, 50)
// on the screen gives {100, 50, 900, 650}.
TRect TForm1::ClientRectOnScreen() const {
  TRect R = ClientRect();
  TPoint TL = ClientToScreen({R.Left, R.Top});
  TPoint BR = ClientToScreen({R.Right, R.Bottom});
  return {TL.X, TL.Y, BR.X, BR.Y};
}

// Sends the message of a mouse press on a title bar, so the system's own window dragging moves a
// form that has no border to grab.
void TForm1::StartDrag() { Perform(app::WM_NCLBUTTONDOWN, app::HTCAPTION, app::MakeLParam(0, 0)); }

namespace {
bool IdleOn = false;
}

void InstallExceptionHandler(bool On) {
  if (!app::Application) return;
  if (On)
    app::Application->OnException = [](app::TObject*, const std::exception& E) { AppException(E); };
  else
    app::Application->OnException = nullptr;
}

void InstallMessageHandlers() {
  if (!app::Application) return;
  app::Application->OnMessage = [](app::TMessage& M, bool& Handled) { AppMessage(M.Msg, M.WParam, M.LParam, Handled); };
  app::Application->OnActivate = [](app::TObject*) { AppActivate(); };
  app::Application->OnDeactivate = [](app::TObject*) { AppDeactivate(); };
}

void InstallIdleHandler(bool On) {
  // Recorded before the null test, so IdleHandlerInstalled reports the last request even when
  // there was no application to install it in.
  IdleOn = On;
  if (!app::Application) return;
  if (On)
    app::Application->OnIdle = [](app::TObject*, bool& Done) { AppIdle(Done); };
  else
    app::Application->OnIdle = nullptr;
}

bool IdleHandlerInstalled() { return IdleOn; }

void PostAppMessage(uint32_t Msg, uint64_t WParam, int64_t LParam) {
  if (app::Application) app::Application->PostMessage(app::Application->Handle(), Msg, WParam, LParam);
}

void ShowErrorBox(const std::string& Text) {
  if (app::Application) app::Application->ShowErrorBox(Text);
}

// Prefers closing the form; the application is terminated directly only when no form exists.
void TerminateProgram() {
  if (Form1) Form1->Close();
  else if (app::Application) app::Application->Terminate();
}
