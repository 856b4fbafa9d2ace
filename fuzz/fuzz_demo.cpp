// Fuzzes MorvadineDemo.dat: played back in the running headless game on the square board, the clock
// moved to each line's time in turn, the frames drawn, until the demonstration ends.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/Demo.h"
#include "game/Skin.h"
#include "game/Startup.h"
#include "game/State.h"
#include "platform/vcl/AtomicFile.h"
#include "support/Random.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static uint32_t Clock = 100000;
  RandSeed = 99;
  vcl::WriteFileAtomic(ProgramDir + "MorvadineDemo.dat", std::string(reinterpret_cast<const char*>(Data), Size));
  fuzz::RunFrames(Clock += 10, 1);
  StartDemo();
  // Every step reaches the next line's time, so each replays at least one line.
  for (int Step = 0; Step < 400 && DemoPlaying; ++Step) {
    const int64_t Due = DemoNextTime + DemoPause;
    Clock = StartTick + static_cast<uint32_t>(Due < 0 ? 0 : Due > 100000000 ? 100000000 : Due) + 1;
    fuzz::RunFrames(Clock, 1);
    PlayDemoEvents();
  }
  if (DemoPlaying) StopDemo();
  fuzz::Check(!DemoPlaying, "the demonstration did not stop");
  return 0;
}
