// Fuzzes the language file reader on an interface with an element of every kind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/SurfEngine.h"
#include "game/Languages.h"
#include "game/State.h"
#include "platform/vcl/Exception.h"

namespace {

void Check(bool Ok, const char* What) {
  if (!Ok) {
    std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
  }
}

// Glyphs of every width from 0 to 94 pixels, and a box image for the check boxes.
void SetUpEngine() {
  Engine.Fonts.clear();
  TSurfFont F;
  F.SurfName = "azbuka";
  F.Height = 20;
  int32_t X = 0;
  for (int32_t G = 0; G <= 95; ++G) F.Positions.push_back(X += G);
  Engine.Fonts.push_back(F);
  Engine.Surfaces.clear();
  TSurface S;
  S.Name = "Box";
  S.Width = 16;
  Engine.Surfaces.push_back(S);
}

// One element of each kind, in kind order.
const char* const Names[6] = {"Button", "Check", "Radio", "Edit", "Text", "Tab"};

void SetUpInterface() {
  ResetInterface();
  for (int K = 0; K < 6; ++K) {
    TGButton B;
    B.Name = Names[K];
    B.Kind = static_cast<TElementKind>(K);
    B.Rect = {10, 20, 110, 45};
    B.TextShiftX = 2;
    B.TextShiftY = -1;
    B.Images[0] = K == 1 ? "Box" : "";
    Interface.Buttons.push_back(B);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static fuzz::MemFile File("t.lng");
  SetUpEngine();
  SetUpInterface();
  File.Write(std::string(reinterpret_cast<const char*>(Data), Size));
  LoadLanguageFile(File.Path());
  Check(Interface.Buttons.size() == 6, "the reader changed the element count");
  for (int K = 0; K < 6; ++K) {
    const TGButton& B = Interface.Buttons[size_t(K)];
    Check(B.Name == Names[K] && B.Kind == static_cast<TElementKind>(K), "the reader renamed an element");
  }
  return 0;
}
