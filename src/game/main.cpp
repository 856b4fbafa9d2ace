// The program block: the application over SDL, the main window, the message loop.
#include <cstdio>
#include <exception>

#include "game/Display.h"
#include "game/MainForm.h"
#include "game/Startup.h"
#include "platform/app/SdlDisplay.h"
#include "platform/ddraw/DDraw.h"

// Runs the game until its main window is closed; 1 after a fatal error.
int ProgramMain() {
  try {
    std::shared_ptr<app::IAppBackend> Backend = app::CreateSdlAppBackend();
    app::TApplication App(Backend);
    ddraw::SetDisplayBackend(app::CreateSdlDisplay(Backend));
    App.CreateForm<TForm1>();
    App.Run();
  } catch (const std::exception& E) {
    // Nothing can show a box here: no display, or no window on it.
    std::fprintf(stderr, "morvadine: %s\n", E.what());
    ddraw::SetDisplayBackend(nullptr);
    return 1;
  }
  ddraw::SetDisplayBackend(nullptr);
  return CreateFailed || DisplayFailed ? 1 : 0;
}

int main() { return ProgramMain(); }
