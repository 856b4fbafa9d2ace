// Fuzzes the effects script: read from a pack, every effect type started on the pieces of the
// running headless game, then animated and drawn over a few frames.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/SurfEngine.h"
#include "game/EffectsScript.h"
#include "game/State.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static fuzz::MemFile Pack("effects.brd");
  static uint32_t Clock = 100000;
  Pack.Write(fuzz::PackBytes({{"Effects.txt", std::string(reinterpret_cast<const char*>(Data), Size)}}));
  TFileFolder Folder(Pack.Path());
  EffectTypes.clear();
  Engine.Effects.clear();
  try {
    LoadEffectTypes(Folder, "Effects.txt");
  } catch (const vcl::Exception& E) {
    fuzz::Check(E.Message().find("is not a valid integer value") != std::string::npos, "unexpected script error");
  }
  const int32_t Pieces = static_cast<int32_t>(Fishkas.size());
  for (size_t T = 0; T < EffectTypes.size() && T < 64; ++T)
    StartEffect(EffectTypes[T].Name, Pieces > 0 ? 0 : -1, Pieces > 1 ? 1 : -1);
  for (int F = 0; F < 8; ++F) fuzz::RunFrames(Clock += 70, 1);
  Engine.Effects.clear();
  EffectTypes.clear();
  return 0;
}
