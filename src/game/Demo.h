// The demonstration's state and operations (playback itself waits for its part).
#pragma once
#include <cstdint>

#include "game/State.h"  // DemoPlaying, DemoCursor
#include "platform/vcl/Types.h"

// Demonstration state read by the frame and the input handlers (reset by ResetDemo).
extern bool DemoLeftDown, DemoRightDown;
extern int32_t HintCountdown;
extern TRect DemoHintRect;

void ResetDemo();
// Ends any demonstration and starts a new game.
void StopDemo();
// Starts the demonstration (Ctrl+F5).
void StartDemo();
// Replays the events that are due.
void PlayDemoEvents();
// Hides every element whose name holds "Hint" and ends the hint's countdown.
void HideHints();
