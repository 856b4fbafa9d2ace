// The application object: queue, filter, idle and activation.
#include "platform/app/Application.h"

#include <algorithm>

#include "platform/app/Form.h"
#include "platform/win/Win.h"

namespace app {

TApplication* Application = nullptr;
uint64_t IdlePassesRun = 0;

TApplication::TApplication(std::shared_ptr<IAppBackend> Backend) : Platform(std::move(Backend)) {
  Application = this;
  Platform->Attach(this);
}

TApplication::~TApplication() {
  // The form goes while the back end is still attached, because its Destroy releases the window
  // there.
  DestroyMainForm();
  Platform->Attach(nullptr);
  if (Application == this) Application = nullptr;
}

void TApplication::AdoptForm(std::unique_ptr<TForm> Form) {
  // Ownership moves before OnCreate runs, so the handler already finds its form through
  // MainForm().
  TForm* Raw = Form.get();
  if (Main) {
    Others.push_back(std::move(Form));
  } else {
    Main = std::move(Form);
    Raw->Attach(this);
  }
  // An error in the creation handler goes to the error box; the form stays.
  try {
    if (Raw->OnCreate) Raw->OnCreate(Raw);
  } catch (const std::exception& E) {
    HandleException(E);
  }
}

void TApplication::DestroyMainForm() {
  // Run has usually destroyed the form already; the destructor's second call then stops here.
  if (!Main) return;
  try {
    Main->Destroy();
  } catch (const std::exception& E) {
    HandleException(E);
  }
  Main.reset();
}

void TApplication::Run() {
  if (Main && !Main->Visible() && !IsTerminated) Main->Show();
  while (!IsTerminated) HandleMessage();
  DestroyMainForm();
}

bool TApplication::ProcessMessage() {
  if (Queue.empty()) Platform->PumpEvents(0);
  if (Queue.empty()) return false;
  TQueued Entry = Queue.front();
  Queue.pop_front();
  Dispatch(Entry);
  return true;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

bool TApplication::Idle() {
  bool Done = true;
  if (!OnIdle) return Done;
  ++IdlePassesRun;
  try {
    OnIdle(this, Done);
  } catch (const std::exception& E) {
    HandleException(E);
  }
  return Done;
}

namespace {
// The longest wait for input, so that a terminated application is noticed.
constexpr uint32_t MaxWaitMs = 100;

uint32_t PassDue(uint32_t Base, uint32_t Index) {
  return Base + static_cast<uint32_t>(uint64_t(Index) * 1000 / TApplication::PassesPerSecond);
}
} // namespace

void TApplication::HandleMessage() {
  if (ProcessMessage()) return;
  if (!OnIdle) {
    PassScheduled = false;
    if (!IsTerminated) Platform->PumpEvents(MaxWaitMs);
    return;
  }
  /* Without a pace the loop would take a whole core and the effects, which count passes,
     would run at the machine's speed. */
  if (PassScheduled) {
    for (;;) {
      const int32_t Left = static_cast<int32_t>(PassDue(PassBase, PassIndex) - win::GetTickCount());
      if (Left <= 0) break;
      Platform->PumpEvents(std::min<uint32_t>(static_cast<uint32_t>(Left), MaxWaitMs));
      if (!Queue.empty() || IsTerminated || !OnIdle) return;
    }
  }
  const uint32_t Now = win::GetTickCount();
  // A pass more than one period late starts the schedule anew rather than catching up.
  if (!PassScheduled || static_cast<int32_t>(Now - PassDue(PassBase, PassIndex + 1)) >= 0) {
    PassBase = Now;
    PassIndex = 0;
    PassScheduled = true;
  }
  if (++PassIndex == PassesPerSecond) {
    PassBase += 1000;
    PassIndex = 0;
  }
  if (Idle() && Queue.empty() && !IsTerminated) Platform->PumpEvents(MaxWaitMs);
}

void TApplication::Dispatch(TQueued& Entry) {
  try {
    TMessage& Msg = Entry.Msg;
    // The filter gets Msg by reference, so its changes, even to Window, affect the routing below.
    if (!Entry.Sent && OnMessage) {
      bool Handled = false;
      OnMessage(Msg, Handled);
      if (Handled) return;
    }
    if (Msg.Window == Handle()) {
      // Only the window system's own activation changes the foreground state; a posted
      // WM_ACTIVATEAPP reaches the filter and nothing else.
      if (Entry.Sent && Msg.Msg == WM_ACTIVATEAPP) SetActive((Msg.WParam & 0xFF) != 0);
      return;
    }
    // A message for any other window, or for none, is dropped.
    if (Main && Msg.Window == Main->Handle()) Main->WndProc(Msg);
  } catch (const std::exception& E) {
    HandleException(E);
  }
}

void TApplication::PostMessage(HWND Window, uint32_t Msg, uint64_t WParam, int64_t LParam) {
  TQueued Entry;
  Entry.Msg.Window = Window;
  Entry.Msg.Msg = Msg;
  Entry.Msg.WParam = WParam;
  Entry.Msg.LParam = LParam;
  Queue.push_back(Entry);
}

void TApplication::EnqueueInput(const TMessage& Msg) { Queue.push_back({Msg, false}); }
void TApplication::EnqueueSent(const TMessage& Msg) { Queue.push_back({Msg, true}); }

void TApplication::SetActive(bool Value) {
  if (Value == IsActive) return;
  // Set before the event, so a handler sees the new state through Active().
  IsActive = Value;
  TNotifyEvent& Event = Value ? OnActivate : OnDeactivate;
  if (Event) Event(this);
}

void TApplication::ShowErrorBox(const std::string& Text) { Platform->ShowErrorBox("Error", Text); }

void TApplication::HandleException(const std::exception& E) {
  if (OnException) {
    // A failing handler must not take the loop down; its own error is shown plainly.
    try {
      OnException(this, E);
      return;
    } catch (const std::exception& Inner) {
      ShowErrorBox(Inner.what());
      return;
    }
  }
  ShowErrorBox(E.what());
}

bool PostMessage(HWND Window, uint32_t Msg, uint64_t WParam, int64_t LParam) {
  if (!Application) return false;
  Application->PostMessage(Window, Msg, WParam, LParam);
  return true;
}

// The two sets give their bits different meanings, so each flag is mapped by itself and unknown
// bits are dropped.
TShiftState ShiftFromKeyFlags(uint64_t Flags) {
  TShiftState S = 0;
  if (Flags & MK_SHIFT) S |= ssShift;
  if (Flags & MK_CONTROL) S |= ssCtrl;
  if (Flags & MK_ALT) S |= ssAlt;
  if (Flags & MK_LBUTTON) S |= ssLeft;
  if (Flags & MK_RBUTTON) S |= ssRight;
  if (Flags & MK_MBUTTON) S |= ssMiddle;
  return S;
}

uint64_t KeyFlagsFromShift(TShiftState Shift) {
  uint64_t F = 0;
  if (Shift & ssShift) F |= MK_SHIFT;
  if (Shift & ssCtrl) F |= MK_CONTROL;
  if (Shift & ssAlt) F |= MK_ALT;
  if (Shift & ssLeft) F |= MK_LBUTTON;
  if (Shift & ssRight) F |= MK_RBUTTON;
  if (Shift & ssMiddle) F |= MK_MBUTTON;
  return F;
}

} // namespace app
