// Fuzzes the five board tables (points, cells, cell shapes, connections, piece types): the parts of
// the input, split at "----", replace the square skin's tables, and the game switches to that board,
// draws it and takes clicks on it.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const fuzz::Entries Skin = fuzz::SquareSkinEntries();
  static const char* const Tables[] = {"Points.dat", "Frags.dat", "FragsTypes.dat", "Connects.dat",
                                       "FishkasTypes.dat"};
  const std::vector<std::string> Parts = fuzz::Split(Data, Size, "----", 5);
  fuzz::Entries E = Skin;
  for (auto& [Name, Bytes] : E)
    for (size_t T = 0; T < 5; ++T)
      // An empty part keeps the skin's own table, so one table can be fuzzed at a time.
      if (Name == Tables[T] && !Parts[T].empty()) Bytes = Parts[T];
  fuzz::TryBoard(E);
  return 0;
}
