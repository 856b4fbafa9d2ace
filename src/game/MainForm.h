// The main window TForm1: forwards the window's events to the game and wraps its properties.
#pragma once
#include <cstdint>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Form.h"
#include "platform/vcl/Types.h"

struct TWindowShape;

class TForm1 : public app::TForm {
public:
  // Wires every event of the window to the game's handler of it.
  TForm1();

  // Window style of full screen: no border or icons, on top, no system cursor.
  void SetFullScreenStyle();
  // Window style of window mode: no border, system menu and minimise, default cursor.
  void SetWindowStyle();
  void SetPosition(int32_t X, int32_t Y);
  // Size and region of the shaped window.
  void SetShape(const TWindowShape& Shape);
  void SetClientSize(int32_t W, int32_t H);
  // The client area in screen coordinates.
  TRect ClientRectOnScreen() const;
  // Lets the system drag the window while the left button is held.
  void StartDrag();
};

// The main window; null before it is created and after it is destroyed.
extern TForm1* Form1;

// The game's private resume message, posted to the application's own window.
constexpr uint32_t WM_RESUMEGAME = app::WM_USER + 200;

// The application's handlers and services as the game uses them.
void InstallExceptionHandler(bool On);
void InstallMessageHandlers();
void InstallIdleHandler(bool On);
bool IdleHandlerInstalled();
void PostAppMessage(uint32_t Msg, uint64_t WParam, int64_t LParam);
// The modal error box titled "Error" with one OK button.
void ShowErrorBox(const std::string& Text);
// Ends the program: the main window closes and is destroyed on the way out.
void TerminateProgram();
