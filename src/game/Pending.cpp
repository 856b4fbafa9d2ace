// Calls into parts of the game that are not built yet.
#include "game/Pending.h"

#include "game/State.h"
#include "game/WindowStack.h"


std::vector<std::string> BoardFiles;
// Waits for the board list.
void BuildBoardList(const std::string&) {}
// Waits for the board list.
void ListSelectionChanged(const std::string&) {}
// Wait for the board change: the window opens and closes, the board stays.
void OpenChangeSkinWindow() { OpenWindow("ChangeSkinWindow", 1); }
void ChangeSkinOk() { CloseCurrentWindow(); }

