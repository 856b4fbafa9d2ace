// Calls into parts of the game that are not built yet.
#include "game/Pending.h"

#include "game/State.h"
#include "game/WindowStack.h"

// The audio layer is not there yet: no library version, so start-up skips init and start.
uint32_t BASS_GetVersion() { return 0; }
bool BASS_Init(int32_t, uint32_t, uint32_t, void*) { return false; }
bool BASS_Start() { return false; }
bool BASS_Pause() { return false; }
bool BASS_SetGlobalVolumes(int32_t, int32_t, int32_t) { return false; }

std::string CurrentMusic;
// Waits for the sound bank.
void PlaySound(const std::string&) {}
// Waits for the sound bank.
void StopAllSounds() {}

std::vector<std::string> BoardFiles;
// Waits for the board list.
void BuildBoardList(const std::string&) {}
// Waits for the board list.
void ListSelectionChanged(const std::string&) {}
// Wait for the board change: the window opens and closes, the board stays.
void OpenChangeSkinWindow() { OpenWindow("ChangeSkinWindow", 1); }
void ChangeSkinOk() { CloseCurrentWindow(); }

std::string LanguageCode;
// Waits for the languages.
void LoadLanguageSetting() {}
// Waits for the languages.
void BuildLanguageList() {}
// Wait for the languages: the dialog closes, the language stays.
void LanguageChangeOk() { CloseCurrentWindow(); }
void LanguageChangeCancel() { CloseCurrentWindow(); }
