// Calls into parts of the game that are not built yet; each keeps its final name and signature.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/Events.h"

// Audio library (waits for the audio layer): reports no version, so the game runs silent.
uint32_t BASS_GetVersion();
bool BASS_Init(int32_t Device, uint32_t Frequency, uint32_t Flags, void* Window);
bool BASS_Start();
bool BASS_Pause();
bool BASS_SetGlobalVolumes(int32_t Music, int32_t Sample, int32_t Stream);

// Sound bank (waits for its part).
extern std::string CurrentMusic;
void PlaySound(const std::string& Name);
void StopAllSounds();

// Board list (waits for its part).
extern std::vector<std::string> BoardFiles;
void BuildBoardList(const std::string& Folder);
void ListSelectionChanged(const std::string& ListName);
// The change-board window's opening and Ok (wait for the board change).
void OpenChangeSkinWindow();
void ChangeSkinOk();

// Languages (wait for their part).
extern std::string LanguageCode;
void LoadLanguageSetting();
void BuildLanguageList();
// The language dialog's Ok and Cancel (wait for the languages).
void LanguageChangeOk();
void LanguageChangeCancel();
