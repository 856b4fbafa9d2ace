// Calls into parts of the game that are not built yet; each keeps its final name and signature.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/SoundBank.h"
#include "platform/app/Events.h"
#include "platform/bass/Bass.h"


// Board list (waits for its part).
extern std::vector<std::string> BoardFiles;
void BuildBoardList(const std::string& Folder);
void ListSelectionChanged(const std::string& ListName);
// The change-board window's opening and Ok (wait for the board change).
void OpenChangeSkinWindow();
void ChangeSkinOk();

