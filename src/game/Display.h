// The display (full screen or window) and the frame loop with its application handlers.
#pragma once
#include <cstdint>
#include <exception>

#include "platform/ddraw/DDraw.h"
#include "platform/vcl/Types.h"

// The display objects (reset by ResetDisplay).
extern ddraw::PDirectDraw DDraw;
extern ddraw::PSurface PrimarySurface;
extern TRect ClientScreenRect;  // the window's client area on the screen
extern bool DisplayFailed;      // no display could be set up: the program ends with status 1

void ResetDisplay();

// Creates the display for the window at Width x Height; the depth counts in full screen only.
bool InitDirectDraw(ddraw::HWND Handle, int32_t Width, int32_t Height, int32_t Bits);
// InitDirectDraw at BitsPerPixel, else at 16; false after the fatal message (the program ends).
bool SetUpDisplay();
// Gives the desktop its mode back and drops the display object.
void ReleaseDirectDraw();

// One pass of the frame loop.
void AppIdle(bool& Done);
// The message filter: activation, screen saver, the resume message.
void AppMessage(uint32_t Msg, uint64_t WParam, int64_t LParam, bool& Handled);
void AppActivate();
void AppDeactivate();
// The error box for an error raised in a handler; the idle handler is installed afterwards.
void AppException(const std::exception& E);
// One effect tick and the sounds of the effects whose wait has run out.
void UpdateEffectsAndSounds();
// Copies "MemorySurface" onto the primary surface.
void ShowFrame();
void FormPaint();
// The window moved: the frame's destination and the window position follow.
void WMMove();
// Switches between full screen and the shaped window.
void ToggleFullScreen();
