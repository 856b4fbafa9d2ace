// The sound bank: the skin's samples and music modules under their pack-entry names, played by name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/MemoryStream.h"

class TFileFolder;

using TSoundKind = uint8_t;
constexpr TSoundKind SoundKindSample = 0;
constexpr TSoundKind SoundKindMusic = 1;

struct TOneMusic {
  std::string Name;  // pack entry the sound came from
  TSoundKind Kind = SoundKindSample;
  uint32_t Handle = 0;  // 0 when the audio library refused the data
};
using TMusicList = std::vector<TOneMusic>;

// ---- The bank (emptied by the skin loader) and the module last started (kept across skins) ----

extern TMusicList MusicList;
extern std::string CurrentMusic;

// An empty bank and no current music, without calling the audio library.
void ResetSoundBank();

// The first entry of that exact name; -1 when none.
int32_t IndexOfSound(const std::string& Name);
// The entry for the name: an existing one after its sound is released, else a new empty sample entry at the end.
int32_t AddSound(const std::string& Name);
// Releases the entry's sound; the entry stays with its old handle.
void FreeSound(int32_t Index);
// Loads the whole stream as a sound of that kind into the entry for the name.
void LoadSoundFromStream(vcl::TMemoryStream& Stream, const std::string& Name, TSoundKind Kind);
// Loads every entry the sound list names (one name per line) from the same pack; a missing one raises
// "Cannot load file (wrong file name)" and keeps the sounds loaded before it.
void LoadSoundList(TFileFolder& Pack, const std::string& ListName, TSoundKind Kind);
// Plays the named sound at its volume step; nothing for an unknown name or a step of 0.
void PlaySound(const std::string& Name);
// Stops every sample and module of the bank.
void StopAllSounds();

// Start-up: the audio library initialised and started when it is version 1.8, then the global volumes
// from the options in every case.
void StartSound(void* Window);
