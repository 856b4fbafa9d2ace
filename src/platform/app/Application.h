// The application object: posted-message queue, message filter, idle, activation, errors.
#pragma once
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/Events.h"
#include "platform/app/Messages.h"

namespace app {

class TForm;

class TApplication : public TObject {
public:
  // Becomes the current application (the global Application) until destroyed.
  explicit TApplication(std::shared_ptr<IAppBackend> Backend);
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The application's own (hidden) window, a target for posted messages.
  HWND Handle() { return this; }
  TForm* MainForm() const { return Main.get(); }

  // Creates the form's window and raises its OnCreate. The first form becomes the main
  // form; the window system here has one window, so later forms get none.
  template <class T, class... A> T* CreateForm(A&&... Args) {
    auto Form = std::make_unique<T>(std::forward<A>(Args)...);
    T* Raw = Form.get();
    AdoptForm(std::move(Form));
    return Raw;
  }

  // Shows the main form and handles messages until Terminate; then destroys the main form.
  void Run();
  // Ends Run after the message being handled.
  void Terminate() { IsTerminated = true; }
  bool Terminated() const { return IsTerminated; }

  // Handles the oldest waiting message (after taking in new window-system events);
  // false when none waits.
  bool ProcessMessage();
  // Handles messages until none waits.
  void ProcessMessages();
  // One call of the idle handler; gives its Done (true when no handler is installed).
  bool Idle();
  // One step of Run: a waiting message, else the next idle pass. Passes run at most
  // PassesPerSecond times a second: until the next one is due the step waits for input,
  // and input that arrives is handled first. After a Done pass it waits for input.
  void HandleMessage();
  static constexpr uint32_t PassesPerSecond = 60;

  // Appends a message to the queue; it passes the message filter, then its window.
  void PostMessage(HWND Window, uint32_t Msg, uint64_t WParam, int64_t LParam);
  size_t PendingMessages() const { return Queue.size(); }

  // The modal error box: titled "Error", one OK button.
  void ShowErrorBox(const std::string& Text);
  // Passes an error to OnException, or shows it in the error box when none is installed.
  void HandleException(const std::exception& E);

  // Whether the application is in the foreground.
  bool Active() const { return IsActive; }

  TIdleEvent OnIdle;
  TMessageEvent OnMessage;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TExceptionEvent OnException;

  // For back ends: input messages pass the filter; sent ones (activation, moves, focus)
  // go straight to their window, as the window system's own messages do.
  void EnqueueInput(const TMessage& Msg);
  void EnqueueSent(const TMessage& Msg);
  // Foreground gained or lost; raises OnActivate / OnDeactivate on a change only.
  void SetActive(bool Value);
  IAppBackend& Backend() { return *Platform; }

private:
  struct TQueued {
    TMessage Msg;
    bool Sent = false;
  };
  void AdoptForm(std::unique_ptr<TForm> Form);
  void Dispatch(TQueued& Entry);
  void DestroyMainForm();

  std::shared_ptr<IAppBackend> Platform;
  std::unique_ptr<TForm> Main;
  std::vector<std::unique_ptr<TForm>> Others;
  std::deque<TQueued> Queue;
  bool IsTerminated = false;
  bool IsActive = false;
  // Pass N of the schedule is due at PassBase + N / PassesPerSecond seconds.
  bool PassScheduled = false;
  uint32_t PassBase = 0, PassIndex = 0;
};

// Idle passes run by any application since the program started (read by tests and by the
// frame-loop measurement).
extern uint64_t IdlePassesRun;

// The current application, null when none exists.
extern TApplication* Application;

// Posts to the current application's queue; false when there is none.
bool PostMessage(HWND Window, uint32_t Msg, uint64_t WParam, int64_t LParam);

} // namespace app
