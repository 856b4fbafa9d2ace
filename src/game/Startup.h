// The program's spine: creating the main window, starting the display and the game, shutdown.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Skin.h"  // GenericPack, BoardPack
#include "platform/vcl/MemoryStream.h"
#include "platform/vcl/Types.h"

// Resources created with the main window and released at shutdown (reset by ResetStartup).
extern vcl::TMemoryStream PackStream;  // scratch stream for board tables and the window shape
extern std::vector<std::string> DemoEvents;

// Clock and frame values of the running game (reset by ResetStartup).
extern uint32_t StartTick, LastSecondTick;
extern int32_t FrameWidth, FrameHeight;
extern std::array<uint8_t, 256> BrightnessTable;
extern TPoint MouseCursorSize, MousePictureSize;  // sizes of the two cursor images
extern bool GameStarted;  // the first activation has started the display and the game
extern bool CreateFailed;   // the creation of the main window failed: the program ends
extern bool OptionsLoaded;  // options.cfg has been read, so shutdown may write it

// Every value of this file back to its state before the main window was created.
void ResetStartup();

// The whole creation sequence (WithSender) or only applying the display mode.
void FormCreate(bool WithSender);
// The display mode's window style, frame size and board origin.
void ApplyDisplayMode();
// The main window's activation: starts the display and the game at the first one only.
void FormActivate();
// Display, surfaces, skin images, first plan, new game, lists; posts the activation message.
void StartDisplayAndGame();
// The error box, over the display in full screen too.
void ShowStartupError(const std::string& Text);
// Runs Step; its error is shown and the caller goes on: for what the game can run without (the
// language file, the high scores, the options save at exit).
void ShowErrorAndGoOn(const std::function<void()>& Step);
// Shows the errors of the skin's optional parts the last LoadInfoCard met.
void ShowSkinReadErrors();
// "MemorySurface", "BackgroundWithFishkas", "Background"; stops silently at the first failure.
void CreateWorkSurfaces();
// entry i := the integer square root of 255 * i.
void FillBrightnessTable();
// Saves the options, releases the display, the engine, the packs and the game state.
void FormDestroy();
