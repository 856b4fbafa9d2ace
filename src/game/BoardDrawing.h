// The three picture layers: board background, board with pieces, and the composed frame.
#pragma once
#include <cstdint>

#include "platform/vcl/Types.h"

// Number of board redraws so far; tests read it to check when the board is redrawn.
extern int32_t BoardDrawCount;

// Scratch rectangle of the drawing routines and the mouse handlers' hit tests.
extern TRect SourceRect;

// Tint amount of a piece in a link of LinkSize pieces: none below 4, then 20 a piece up to 128.
uint8_t LinkTintAmount(int32_t LinkSize);
// Tint colour of a link colour index; index 0 (no colour) and out-of-table give no tint.
bool LinkTint(int32_t ColorIndex, uint32_t& Color);

// Sets BoardOrigin and redraws "Background": the board image and "UnderFrag" under every cell.
void DrawBoardBackground();
/* Redraws "BackgroundWithFishkas": lights, tinted pieces, birth previews, demonstration shade. Only
   the rectangles of images that changed since the last redraw are drawn again, with the same pixels. */
void DrawBoard();
// Makes the next DrawBoard draw the whole board (after "Background" was drawn again).
void ForgetBoardDrawing();
// Draws the light list onto "BackgroundWithFishkas".
void DrawLights();
/* Composes "MemorySurface": board, effects, hint shade, interface, held piece, cursors. When the board
   layer and the frame are as the last composition left them, only what it drew over the board is
   restored, and the frame notes the areas that can differ from the last one. */
void DrawFrame();
// Makes the next DrawFrame copy the whole board layer.
void ForgetFrameComposition();
// Number of compositions that restored only what the last one drew; tests read it.
extern int32_t FrameRestoreCount;
