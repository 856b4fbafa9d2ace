// The stack of interface windows: opening a window by name and closing the current one.
#include "game/WindowStack.h"

#include "game/State.h"

// Tracks the current window as an index into Interface.Windows, with -1 for none. Opening pushes
// the index it replaces on Interface.WindowStack, and closing pops it.
void OpenWindow(const std::string& Name, int32_t BackCount) {
  int32_t Previous = Interface.CurrentWindow;
  for (size_t I = 0; I < Interface.Windows.size(); ++I) {
    if (Interface.Windows[I].Name != Name) continue;
    Interface.CurrentWindow = static_cast<int32_t>(I);
    if (BackCount > 0) Interface.Windows[I].BackCount = BackCount;
    Interface.CurrentBookmark = Interface.Windows[I].DefaultBookmark;
    break;
  }
  // An unknown name, or the name of the current window, leaves the index unchanged, so nothing is
  // pushed.
  if (Previous != -1 && Previous != Interface.CurrentWindow) Interface.WindowStack.push_back(Previous);
}

void CloseCurrentWindow() {
  if (Interface.WindowStack.empty()) {
    Interface.CurrentWindow = -1;
    return;
  }
  Interface.CurrentWindow = Interface.WindowStack.back();
  Interface.WindowStack.pop_back();
}
