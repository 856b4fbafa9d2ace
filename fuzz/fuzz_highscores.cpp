// Fuzzes HighScore.dat: read into the table, written and read back to the same table.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/HighScores.h"
#include "game/Skin.h"

// Tests a round trip through the global HighScores table, which outlives each call and is
// therefore reset before every input. Setup points ProgramDir at a scratch folder, where the saved
// copy goes.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ProgramDir = fuzz::ScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static fuzz::MemFile File("HighScore.dat");
  File.Write(std::string(reinterpret_cast<const char*>(Data), Size));
  ResetHighScores();
  LoadHighScores(File.Path());
  fuzz::Check(static_cast<int32_t>(HighScores.size()) <= MaxHighScores, "more entries than places");
  // A copy by value, because the second load below works on the same global table.
  const THighScores First = HighScores;
  const std::string Copy = ProgramDir + "HighScore.dat";
  SaveHighScores(Copy);
  LoadHighScores(Copy);
  // Lengths are compared first, since the loop indexes HighScores up to First.size().
  fuzz::Check(HighScores.size() == First.size(), "the written table reads back to another length");
  for (size_t I = 0; I < First.size(); ++I) {
    fuzz::Check(HighScores[I].Score == First[I].Score && HighScores[I].FromCite == First[I].FromCite,
                "a written score reads back differently");
    fuzz::Check(HighScores[I].Name == First[I].Name, "a written name reads back differently");
  }
  return 0;
}
