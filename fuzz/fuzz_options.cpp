// Fuzzes options.cfg: read into the settings, written back and read again to the same settings.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/Options.h"
#include "game/Skin.h"
#include "platform/vcl/AtomicFile.h"

namespace {

// Holds a copy of nine global settings, so that the state after two loads can be compared with one
// ==. Each input is loaded after a reset, checked for range, copied, then saved and loaded again.
struct TSaved {
  std::string PlayerName, Board, GameMode;
  bool Next, Red, Effects;
  int32_t Sound, Music, FullScreen;
  bool operator==(const TSaved&) const = default;
};

// Values match the fields of TSaved by position, so both lists must change together.
TSaved Saved() {
  return {PlayerName, Board, GameMode, ShowNextPiecies, ShowRedLight, ShowEffects, SoundVolumeIdx, MusicVolumeIdx,
          FullScreenMode};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ProgramDir = fuzz::ScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  vcl::WriteFileAtomic(OptionsFileName(), std::string(reinterpret_cast<const char*>(Data), Size));
  ResetOptions();
  LoadOptions();
  fuzz::Check(SoundVolumeIdx >= 1 && SoundVolumeIdx <= 6 && MusicVolumeIdx >= 1 && MusicVolumeIdx <= 6,
              "a volume step outside 1..6");
  fuzz::Check(FullScreenMode == 0 || FullScreenMode == 1, "a display mode other than 0 or 1");
  const TSaved First = Saved();
  SaveOptions();
  // Without this second reset, a setting that SaveOptions left out would keep its value from the
  // first load and still compare equal.
  ResetOptions();
  LoadOptions();
  fuzz::Check(Saved() == First, "the written options read back differently");
  return 0;
}
