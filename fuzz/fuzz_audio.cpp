// Fuzzes the sounds through the audio layer: the input loaded as a WAV sample and as a music module
// into the sound bank on the dummy audio output, played and stopped.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "platform/vcl/MemoryStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  fuzz::Check(BASS_Init(-1, 22050, 0, nullptr) && BASS_Start(), "no audio output");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  vcl::TMemoryStream S;
  S.Write(Data, static_cast<int64_t>(Size));
  for (TSoundKind Kind : {SoundKindSample, SoundKindMusic}) {
    const std::string Name = Kind == SoundKindSample ? "S" : "M";
    S.SetPosition(0);
    LoadSoundFromStream(S, Name, Kind);
    const int32_t I = IndexOfSound(Name);
    fuzz::Check(I >= 0, "the sound has no entry");
    const uint32_t Handle = MusicList[static_cast<size_t>(I)].Handle;
    fuzz::Check(Handle == 0 || bass::IsLoaded(Handle), "a handle of nothing loaded");
    PlaySound(Name);
    PlaySound(Name);
  }
  StopAllSounds();
  for (size_t I = 0; I < MusicList.size(); ++I) FreeSound(static_cast<int32_t>(I));
  MusicList.clear();
  return 0;
}
