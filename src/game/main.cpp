// The program block: the application over SDL, the main window, the message loop.
#include "game/MainForm.h"
#include "platform/app/SdlDisplay.h"
#include "platform/ddraw/DDraw.h"

// Runs the game until its main window is closed.
int ProgramMain() {
  std::shared_ptr<app::IAppBackend> Backend = app::CreateSdlAppBackend();
  app::TApplication App(Backend);
  ddraw::SetDisplayBackend(app::CreateSdlDisplay(Backend));
  App.CreateForm<TForm1>();
  App.Run();
  ddraw::SetDisplayBackend(nullptr);
  return 0;
}

int main() { return ProgramMain(); }
