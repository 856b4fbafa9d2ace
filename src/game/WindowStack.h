// The stack of interface windows: opening a window by name and closing the current one.
#pragma once
#include <cstdint>
#include <string>

// Opens the window of that name over the current one; a positive BackCount sets how many windows show behind it.
void OpenWindow(const std::string& Name, int32_t BackCount);
// Returns to the window opened before the current one, or to no window.
void CloseCurrentWindow();
