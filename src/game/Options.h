// The player's settings: the globals, options.cfg, and the options window's three commands.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/State.h"  // BornFishNum, GameMode, FullScreenMode, PlayerName

// Settings read from options.cfg (reset by ResetOptions).
extern int32_t ScreenWidth, ScreenHeight;  // read, never used
extern int32_t BitsPerPixel;               // depth tried first in full screen
extern int32_t SoundVolumeIdx, MusicVolumeIdx;  // 1..6 into Volumes
extern int32_t WindowModeX, WindowModeY;   // window position in window mode
extern std::string Board;                  // board pack file in boards/
extern bool ShowNextPiecies, ShowRedLight, ShowEffects;

// State of the options window and of the window's live position (reset by ResetOptions).
extern int32_t SavedMusicVolumeIdx, SavedSoundVolumeIdx;
extern std::string ModeBeforeOptions;
extern int32_t WindowLeft, WindowTop;

// The audio library's volume steps, indexed 1 to 6 (entry 0 unused).
inline constexpr std::array<int32_t, 7> Volumes = {0, 100, 80, 60, 40, 20, 0};
// The volume of a step; an index outside 1..6 gives the first step.
int32_t VolumeAt(int32_t Index);

// Every setting back to its default, as with an empty options.cfg.
void ResetOptions();
// Path of options.cfg: ProgramDir + "options.cfg".
std::string OptionsFileName();
// Reads options.cfg into the settings; missing keys and bad numbers give defaults.
void LoadOptions();
// Writes the saved settings key by key; a refused write raises "Unable to write to <path>".
void SaveOptions();
// 5 births per turn in "advanced" mode (exact case), else 3.
int32_t BornFishNumFor(const std::string& Mode);

// Commands of the options window.
void OpenGameOptionsWindow();
void GameOptionsOk();
void GameOptionsCancel();
