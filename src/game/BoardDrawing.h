// Drawing of the board layers: the background, the pieces with their lights and the birth previews.
#pragma once

// Redraws "BackgroundWithFishkas" from the current game state.
void DrawBoard();
// Composes "MemorySurface" from the layers; showing it is left to the caller.
void DrawFrame();
