// Fuzzes Morva.sav: loaded into the running headless game on the square board; a refused file leaves
// the game as it was, an accepted one is drawn, played on, saved and loaded again to the same game.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/Moves.h"
#include "game/SavedGame.h"
#include "game/Skin.h"
#include "game/State.h"
#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"
#include "support/Random.h"

namespace {

struct TGame {
  TIntegers Frags, Types, Links, Sizes, Colors, BornFish, BornFrag;
  int32_t Score;
  bool operator==(const TGame&) const = default;
};

TGame Now() {
  return {Level.OccupiedFrags, Level.OccupiedTypes, Level.OccupiedLinks, Level.LinkSizes, Level.LinkColors,
          NextBornFish, NextBornFrag, Score};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static uint32_t Clock = 100000;
  RandSeed = 77;
  NewGame();
  vcl::WriteFileAtomic(ProgramDir + "Morva.sav", std::string(reinterpret_cast<const char*>(Data), Size));
  const TGame Before = Now();
  try {
    LoadGame();
  } catch (const vcl::Exception&) {
    fuzz::Check(Now() == Before, "a refused file changed the game");
    return 0;
  }
  const TGame Loaded = Now();
  SaveGame();
  NewGame();
  LoadGame();
  fuzz::Check(Now() == Loaded, "the saved game reads back differently");
  fuzz::RunFrames(Clock += 50, 2);
  for (int32_t K = 0; K < 4; ++K) fuzz::Click(K % 2, 140 + 40 * K, 100 + 40 * (K % 3));
  fuzz::RunFrames(Clock += 50, 1);
  return 0;
}
