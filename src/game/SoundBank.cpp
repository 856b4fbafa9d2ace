// The sound bank over the audio library.
#include "game/SoundBank.h"

#include "game/Options.h"
#include "game/State.h"
#include "platform/bass/Bass.h"
#include "platform/vcl/StringList.h"
#include "support/FileFolder.h"

// Keeps one entry per sound name with the audio library's handle, and plays sounds by that name.
// Loading takes each stream through AddSound, which reuses an entry of the same name, so reloading
// a sound does not lengthen the list. The stored kind decides which library call frees, stops or
// plays the handle. StartSound has to come before any loading, since the handles come from the
// started library.
TMusicList MusicList;
std::string CurrentMusic;

void ResetSoundBank() {
  MusicList.clear();
  CurrentMusic.clear();
}

int32_t IndexOfSound(const std::string& Name) {
  for (size_t I = 0; I < MusicList.size(); ++I)
    if (MusicList[I].Name == Name) return static_cast<int32_t>(I);
  return -1;
}

int32_t AddSound(const std::string& Name) {
  const int32_t I = IndexOfSound(Name);
  if (I != -1) {
    // LoadSoundFromStream overwrites the handle next, so the old sound is released first;
    // afterwards nothing here could free it.
    FreeSound(I);
    return I;
  }
  MusicList.push_back({Name, SoundKindSample, 0});
  return static_cast<int32_t>(MusicList.size()) - 1;
}

void FreeSound(int32_t Index) {
  if (Index < 0 || Index >= static_cast<int32_t>(MusicList.size())) return;
  const TOneMusic& M = MusicList[Index];
  if (M.Kind == SoundKindSample)
    BASS_SampleFree(M.Handle);
  else if (M.Kind == SoundKindMusic)
    BASS_MusicFree(M.Handle);
}

void LoadSoundFromStream(vcl::TMemoryStream& Stream, const std::string& Name, TSoundKind Kind) {
  const int32_t I = AddSound(Name);
  const auto Size = static_cast<uint32_t>(Stream.Size());
  uint32_t Handle = 0;
  if (Kind == SoundKindSample)
    Handle = BASS_SampleLoad(true, Stream.Memory(), 0, Size, 5, 0x20000);
  else
    // A module is given its size too: from memory the library cannot tell where it ends.
    Handle = BASS_MusicLoad(true, Stream.Memory(), 0, Size, 5);
  MusicList[I].Kind = Kind;
  MusicList[I].Handle = Handle;
}

void LoadSoundList(TFileFolder& Pack, const std::string& ListName, TSoundKind Kind) {
  // The names are taken out first: a list that names itself reloads its own stream.
  const vcl::TMemoryStream& List = Pack.Load(ListName);
  const std::vector<std::string> Names =
      vcl::SplitLines(reinterpret_cast<const char*>(List.Memory()), static_cast<size_t>(List.Size()));
  for (const std::string& Name : Names) LoadSoundFromStream(Pack.Load(Name), Name, Kind);
}

void PlaySound(const std::string& Name) {
  const int32_t I = IndexOfSound(Name);
  if (I == -1) return;
  const TOneMusic& M = MusicList[I];
  if (M.Kind == SoundKindSample) {
    // A sample is given its volume step with each play, while a module's step only decides whether
    // it starts.
    const int32_t Step = VolumeAt(SoundVolumeIdx);
    if (Step != 0) BASS_SamplePlayEx(M.Handle, 0, -1, Step, -101, false);
  } else if (M.Kind == SoundKindMusic) {
    if (VolumeAt(MusicVolumeIdx) != 0) {
      BASS_MusicPlayEx(M.Handle, 0, -1, true);
      // Set only when the module is really started, so with a music step of 0 the earlier name
      // stays.
      CurrentMusic = Name;
    }
  }
}

void StopAllSounds() {
  for (const TOneMusic& M : MusicList) {
    if (M.Kind == SoundKindMusic)
      BASS_ChannelStop(M.Handle);
    else
      BASS_SampleStop(M.Handle);
  }
}

void StartSound(void* Window) {
  // A version mismatch skips BASS_Init and a failed BASS_Init skips BASS_Start; neither raises an
  // error here, and start-up goes on.
  if (BASS_GetVersion() == 0x00080001u && BASS_Init(-1, 22050, 0, Window)) BASS_Start();
  BASS_SetGlobalVolumes(VolumeAt(MusicVolumeIdx), VolumeAt(SoundVolumeIdx), 0);
}
