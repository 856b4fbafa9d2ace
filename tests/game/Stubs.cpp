// Test-only stand-ins for the calls the game makes into the drawing, the window stack, the main form and the demonstration.
#include "GameFixture.h"

#include "game/BoardDrawing.h"
#include "game/Demo.h"
#include "game/MainForm.h"
#include "game/Moves.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "platform/image/JpegImage.h"
#include "platform/image/PngImage.h"

TCalls Calls;

void DrawBoard() { ++Calls.Draws; }

void DrawFrame() { ++Calls.Frames; }

void OpenWindow(const std::string& Name, int32_t) { Calls.Windows.push_back(Name); }

void CloseCurrentWindow() { ++Calls.Closes; }

void TerminateProgram() { ++Calls.FormCloses; }

void StopDemo() {
  DemoPlaying = false;
  NewGame();
}

void HideHints() {
  for (TGButton& B : Interface.Buttons)
    if (B.Name.find("Hint") != std::string::npos) B.Window = HiddenLayer;
}

// The image readers record what they were given and decode nothing.
void image::TPngImage::LoadFromMemory(const uint8_t* Data, size_t Size) {
  Calls.Images.push_back("png " + std::string(reinterpret_cast<const char*>(Data), Size));
}

void image::TJpegImage::LoadFromStream(vcl::TMemoryStream& Stream) { Calls.Images.push_back("jpg " + Stream.AsString()); }
