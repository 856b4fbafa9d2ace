// Fuzzes InfoCard.xml: the skin reader as a board change runs it (beside the square skin's tables,
// pictures and window shape), and the board list's reading of the same card.
#include <cstdint>
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "game/Boards.h"
#include "support/FileFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const fuzz::Entries Skin = fuzz::SquareSkinEntries();
  fuzz::Entries E = Skin;
  for (auto& [Name, Bytes] : E)
    if (Name == "InfoCard.xml") Bytes.assign(reinterpret_cast<const char*>(Data), Size);
  // A few scripts the card may name.
  E.push_back({"Effects.txt", "[effecttype] Bonus create\r\n[effect]\r\n[surfname] Light1\r\n[timetolive] 50\r\n"});
  E.push_back({"Fonts.txt", "[font]\r\n[fontsurf] Light1\r\n[sp] 0 1 2 3 4\r\n"});
  E.push_back({"Interface.txt", "[button] ScoreNumber\r\n[rect] 0 0 40 20\r\n"});
  E.push_back({"Samples.lst", "Click.wav\r\n"});
  E.push_back({"Click.wav", "RIFF"});
  fuzz::TryBoard(E);

  static fuzz::MemFile Pack("infocard.brd");
  Pack.Write(fuzz::PackBytes(E));
  TFileFolder Folder(Pack.Path());
  std::string Name, Preview;
  GetBoardInfo(Folder, Name, Preview);
  fuzz::Check(Name.find('>') == std::string::npos && Preview.find('>') == std::string::npos,
              "a board name reaches past its tag");
  return 0;
}
