// Fuzzes the interface script reader and the interface drawing: any bytes read as a skin's interface script.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/SurfEngine.h"
#include "game/Demo.h"
#include "game/InterfaceScript.h"
#include "game/State.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"

// Hides the hints as the demonstration does, while its own definition is not linked in.
__attribute__((weak)) void HideHints() {
  // Matches "Hint" anywhere in the name, case included. LLVMFuzzerTestOneInput checks the same
  // condition after a complete load.
  for (TGButton& B : Interface.Buttons)
    if (B.Name.find("Hint") != std::string::npos) B.Window = HiddenLayer;
}

namespace {

void Check(bool Ok, const char* What) {
  // Aborts instead of throwing, so the fuzzer records a crash and no catch block can swallow it.
  if (!Ok) {
    std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
  }
}

// Low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void Put16(std::string& S, uint32_t V) {
  S.push_back(char(V & 0xFF));
  S.push_back(char((V >> 8) & 0xFF));
}

void Put32(std::string& S, uint32_t V) {
  Put16(S, V & 0xFFFF);
  Put16(S, V >> 16);
}

// A pack of one entry "I" holding the bytes.
std::string OneEntryPack(const uint8_t* Data, size_t Size) {
  // The data starts at byte 56: four 16-bit fields, a 36-byte name and three 32-bit fields, the
  // middle one being the size. Three bytes of script give a pack of 59.
  std::string P;
  Put16(P, 12345);
  Put16(P, 0);
  Put16(P, 1);
  Put16(P, 0xFFFE);
  std::string Name(36, '\0');
  Name[0] = 1;
  Name[1] = 'I';
  P += Name;
  Put32(P, 0);
  Put32(P, uint32_t(Size));
  Put32(P, 0);
  P.append(reinterpret_cast<const char*>(Data), Size);
  return P;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Bytes = OneEntryPack(Data, Size);
  static fuzz::MemFile File("interface.brd");
  File.Write(Bytes);

  ResetInterface();
  Engine.Fonts.clear();
  if (Size > 0 && Data[0] & 1) {
    TSurfFont F;
    F.SurfName = "F";
    for (int32_t G = 0; G <= 40; ++G) F.Positions.push_back(G * (G % 7));
    F.Height = 13;
    Engine.Fonts.push_back(F);
  }

  TFileFolder Pack(File.Path());
  bool Complete = true;
  try {
    LoadInterfaceScript(Pack, "I");
  } catch (const vcl::Exception& E) {
    Check(E.Message().find("is not a valid integer value") != std::string::npos, "unexpected script error");
    Complete = false;
  }
  if (Complete) {
    Check(Interface.CurrentWindow == NoWindow, "a window left open");
    Check(Interface.CurrentBookmark == NoBookmark, "a page left on show");
    for (const TGButton& B : Interface.Buttons)
      Check(B.Name.find("Hint") == std::string::npos || B.Window == HiddenLayer, "a hint left showing");
  }

  // Every window as the current one, the others stacked behind it, with the lists scrolled anywhere.
  const int32_t Windows = int32_t(Interface.Windows.size());
  for (int32_t W = -1; W < Windows && W < 64; ++W) {
    Interface.CurrentWindow = W;
    Interface.WindowStack.clear();
    for (int32_t K = 0; K < Windows && K < 64; ++K) Interface.WindowStack.push_back(K);
    for (TList& L : Interface.Lists) L.TopIndex = L.LineSpace;
    for (TGButton& B : Interface.Buttons) B.CursorPos = B.MaxLength;
    Engine.DrawInterface(Interface, "Frame", -3, 7);
  }
  return 0;
}
