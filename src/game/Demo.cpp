// The demonstration's state and operations (playback itself waits for its part).
#include "game/Demo.h"

#include "game/BoardDrawing.h"
#include "game/Moves.h"

bool DemoLeftDown, DemoRightDown;
int32_t HintCountdown;
TRect DemoHintRect;

void ResetDemo() {
  DemoLeftDown = DemoRightDown = false;
  HintCountdown = 0;
  DemoHintRect = {};
}

void StopDemo() {
  DemoPlaying = false;
  HintCountdown = 0;
  NewGame();
  DrawBoard();
}

// Waits for the demonstration playback.
void StartDemo() {}
// Waits for the demonstration playback.
void PlayDemoEvents() {}
void HideHints() {}
