// Fuzzes the sound lists: the input as the list of samples and as the list of music modules of a pack
// that holds a few sounds, on the dummy audio output.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"

namespace {

// A mono 8-bit WAV of a few samples.
std::string TinyWav() {
  std::string W = "RIFF";
  auto Put32 = [&W](uint32_t V) {
    for (int I = 0; I < 4; ++I) W.push_back(static_cast<char>(V >> (8 * I)));
  };
  auto Put16 = [&W](uint32_t V) {
    W.push_back(static_cast<char>(V));
    W.push_back(static_cast<char>(V >> 8));
  };
  Put32(36 + 8);
  W += "WAVEfmt ";
  Put32(16);
  Put16(1);
  Put16(1);
  Put32(22050);
  Put32(22050);
  Put16(1);
  Put16(8);
  W += "data";
  Put32(8);
  W += std::string(8, '\x80');
  return W;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  fuzz::Check(BASS_Init(-1, 22050, 0, nullptr) && BASS_Start(), "no audio output");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static fuzz::MemFile Pack("sounds.brd");
  static const std::string Wav = TinyWav();
  Pack.Write(fuzz::PackBytes({{"List", std::string(reinterpret_cast<const char*>(Data), Size)},
                              {"Click.wav", Wav},
                              {"Take.wav", Wav},
                              {"theme.mod", "not a module"},
                              {"", "the empty name"}}));
  TFileFolder Folder(Pack.Path());
  for (TSoundKind Kind : {SoundKindSample, SoundKindMusic}) {
    try {
      LoadSoundList(Folder, "List", Kind);
    } catch (const vcl::Exception& E) {
      fuzz::Check(E.Message() == "Cannot load file (wrong file name)", "unexpected sound list error");
    }
    for (const TOneMusic& M : MusicList) PlaySound(M.Name);
  }
  StopAllSounds();
  for (size_t I = 0; I < MusicList.size(); ++I) FreeSound(static_cast<int32_t>(I));
  MusicList.clear();
  return 0;
}
