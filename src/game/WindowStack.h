// The stack of interface windows: opening a window by name and closing the current one.
#pragma once
#include <cstdint>
#include <string>

#include "game/State.h"  // Interface

// Opens the window of that name over the current one; a positive BackCount sets how many windows show behind it.
void OpenWindow(const std::string& Name, int32_t BackCount);
// Back to the window below on the stack, or to no window when the stack is empty.
void CloseCurrentWindow();
