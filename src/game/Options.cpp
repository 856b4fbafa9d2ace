// options.cfg: reading the settings key by key and writing them in one replace.
#include "game/Options.h"

#include "game/Startup.h"
#include "platform/vcl/IniFiles.h"

// Holds the player's settings as globals and moves them between memory and options.cfg.
// ResetOptions and LoadOptions use the same defaults, so a change to one has to be made in the
// other. Volume steps are checked both when read and when looked up, and the number of births
// follows from the game mode.
int32_t ScreenWidth, ScreenHeight, BitsPerPixel, SoundVolumeIdx, MusicVolumeIdx;
int32_t WindowModeX, WindowModeY;
std::string Board;
bool ShowNextPiecies, ShowRedLight, ShowEffects;
int32_t SavedMusicVolumeIdx, SavedSoundVolumeIdx;
std::string ModeBeforeOptions;
int32_t WindowLeft, WindowTop;

namespace {

int32_t ReadInt(vcl::TIniFile& Ini, const char* Section, const char* Key, int32_t Default) {
  return Ini.ReadInteger(Section, Key, Default);
}

// The table has no step outside 1..6: such an index reads as the default step 1.
int32_t ReadVolumeIdx(vcl::TIniFile& Ini, const char* Key) {
  int32_t V = ReadInt(Ini, "Options", Key, 1);
  return V >= 1 && V <= 6 ? V : 1;
}

} // namespace

// Step 3 gives 60 and step 6 gives 0, which is silence; step 7 is out of range and gives 100 like
// step 1.
int32_t VolumeAt(int32_t Index) { return Volumes[Index >= 1 && Index <= 6 ? Index : 1]; }

int32_t BornFishNumFor(const std::string& Mode) { return Mode == "advanced" ? 5 : 3; }

void ResetOptions() {
  ScreenWidth = 800;
  ScreenHeight = 600;
  BitsPerPixel = 32;
  SoundVolumeIdx = MusicVolumeIdx = 1;
  FullScreenMode = 0;
  WindowModeX = WindowModeY = 0;
  PlayerName = "Player";
  Board = "generic.brd";
  ShowNextPiecies = ShowRedLight = ShowEffects = true;
  GameMode = "normal";
  BornFishNum = 3;
  SavedMusicVolumeIdx = SavedSoundVolumeIdx = 1;
  ModeBeforeOptions.clear();
  WindowLeft = WindowTop = 0;
}

std::string OptionsFileName() { return ProgramDir + "options.cfg"; }

void LoadOptions() {
  vcl::TIniFile Ini(OptionsFileName());
  ScreenWidth = ReadInt(Ini, "Options", "ScreenWidth", 800);
  ScreenHeight = ReadInt(Ini, "Options", "ScreenHeight", 600);
  BitsPerPixel = ReadInt(Ini, "Options", "BitsPerPixel", 32);
  SoundVolumeIdx = ReadVolumeIdx(Ini, "SoundVolumeIdx");
  MusicVolumeIdx = ReadVolumeIdx(Ini, "MusicVolumeIdx");
  // Only 1 means full screen anywhere; anything else is window mode and is saved as 0.
  FullScreenMode = ReadInt(Ini, "Options", "FullScreenMode", 0) == 1 ? 1 : 0;
  WindowModeX = ReadInt(Ini, "Options", "WindowModeX", 0);
  WindowModeY = ReadInt(Ini, "Options", "WindowModeY", 0);
  BornFishNum = ReadInt(Ini, "Game", "BornFishNum", 3);
  // The saved steps start equal to the loaded ones; GameOptionsCancel goes back to them.
  SavedSoundVolumeIdx = SoundVolumeIdx;
  SavedMusicVolumeIdx = MusicVolumeIdx;
  PlayerName = Ini.ReadString("Options", "PlayerName", "Player");
  Board = Ini.ReadString("Options", "Board", "generic.brd");
  // Only the value 1 switches these on; a 2 in the file reads as off.
  ShowNextPiecies = ReadInt(Ini, "Game", "ShowNextPiecies", 1) == 1;
  ShowRedLight = ReadInt(Ini, "Game", "ShowRedLight", 1) == 1;
  ShowEffects = ReadInt(Ini, "Game", "ShowEffects", 1) == 1;
  GameMode = Ini.ReadString("Game", "GameMode", "normal");
  // The mode has the last word: "advanced" gives 5 births even if the file's BornFishNum says 3.
  BornFishNum = BornFishNumFor(GameMode);
}

// The screen size, BitsPerPixel and BornFishNum are not written, so the file keeps whatever it
// holds for them.
void SaveOptions() {
  vcl::TIniFile Ini(OptionsFileName());
  // Groups the writes that follow until UpdateFile puts them out together.
  Ini.BeginUpdate();
  Ini.WriteString("Options", "PlayerName", PlayerName);
  Ini.WriteString("Options", "Board", Board);
  Ini.WriteString("Game", "GameMode", GameMode);
  Ini.WriteInteger("Game", "ShowNextPiecies", ShowNextPiecies ? 1 : 0);
  Ini.WriteInteger("Game", "ShowRedLight", ShowRedLight ? 1 : 0);
  Ini.WriteInteger("Game", "ShowEffects", ShowEffects ? 1 : 0);
  Ini.WriteInteger("Options", "SoundVolumeIdx", SoundVolumeIdx);
  Ini.WriteInteger("Options", "MusicVolumeIdx", MusicVolumeIdx);
  Ini.WriteInteger("Options", "FullScreenMode", FullScreenMode);
  // The live window position is stored in window mode only, so saving in full screen keeps the
  // position stored earlier.
  if (FullScreenMode == 0) {
    Ini.WriteInteger("Options", "WindowModeX", WindowLeft);
    Ini.WriteInteger("Options", "WindowModeY", WindowTop);
  }
  Ini.UpdateFile();
}
