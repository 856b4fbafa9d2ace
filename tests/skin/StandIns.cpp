// A weak stand-in for the demonstration's hint hiding, which the interface script ends with, for as long as
// the object that defines it is not linked into this program; the real definition wins when it is.
#include <string>

#include "game/Demo.h"
#include "game/State.h"

__attribute__((weak)) void HideHints() {
  for (TGButton& B : Interface.Buttons)
    if (B.Name.find("Hint") != std::string::npos) B.Window = HiddenLayer;
}
