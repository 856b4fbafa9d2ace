// Mouse moves, the left-button message, the keys, and the interface window stack.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Interface.h"
#include "game/WindowStack.h"
#include "platform/app/Events.h"
#include "platform/vcl/Types.h"

// The mouse position in interface coordinates (window mode shift and open window applied).
TPoint InterfacePoint();
// The left-button message: drags the window by its move rectangle, else presses at MousePos.
void WMLButtonDown();
// The visible line of list L under the interface point P, -1 for none.
int32_t HoveredLine(const TList& L, const TPoint& P);
void FormMouseMove(int32_t X, int32_t Y);
void FormKeyDown(uint16_t& Key, app::TShiftState Shift);
void FormKeyUp(uint16_t& Key, app::TShiftState Shift);
void FormKeyPress(char& Key);
