// The demonstration: playback of the recorded events of "MorvadineDemo.dat" with its hints.
#pragma once
#include <cstdint>
#include <string>

#include "game/State.h"  // DemoPlaying, DemoCursor
#include "platform/vcl/Types.h"

// Playback state; the event lines are DemoEvents and the time base StartTick (Startup.h).
// All of it goes back to its start values with ResetDemo.
extern bool DemoLeftDown, DemoRightDown;  // the virtual buttons (the frame shows the matching picture)
extern int32_t HintCountdown;             // seconds the shown hint stays; 0 when no hint shows
extern TRect DemoHintRect;                // the shown hint's shade, interface coordinates
extern int32_t DemoLine;                  // index of the next event line
extern int64_t DemoNextTime;              // recorded time of that line, ms from the start
extern int32_t DemoPause;                 // ms added to every recorded time: 2000 per hint shown
extern bool DemoHintsOn;                  // hints show until the first closed link of a run
extern uint32_t RotateHintTime;           // tick 2000 ms after the last replayed turn; 0 none yet

void ResetDemo();
// Reads the demonstration file, empties the board and starts playback (again, when it plays).
void StartDemo();
// Replays every event that is due; stops the demonstration after its last line.
void PlayDemoEvents();
// The board part of a press of the virtual button (0 left, 1 right) at DemoCursor, with its hints.
void PlayDemoClick(int32_t Button);
// Shows every element of that name as a hint near the frame point (X, Y), held inside the board.
void ShowDemoHint(const std::string& Name, int32_t X, int32_t Y);
// Hides every element whose name holds "Hint" and ends the hint's countdown.
void HideHints();
// Ends any demonstration and starts a new game.
void StopDemo();
