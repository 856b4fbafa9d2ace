// Playback of the recorded demonstration.
#pragma once

// Ends a playing demonstration and starts a new game.
void StopDemo();
