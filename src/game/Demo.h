// Playback of the recorded demonstration.
#pragma once

// Ends a playing demonstration and starts a new game.
void StopDemo();
// Hides every element whose name holds "Hint" and ends the hint's countdown.
void HideHints();
