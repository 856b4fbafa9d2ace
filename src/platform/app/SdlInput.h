// Translation of SDL's key codes, modifiers and wheel steps into the form's terms.
#pragma once
#include <cstdint>

namespace app {

// Virtual-key code of an SDL key code (SDL_Keycode); 0 for keys the game has no code for.
uint16_t VirtualKeyFromSdl(int32_t Sym);
// MK_SHIFT, MK_CONTROL, MK_ALT flags of an SDL modifier set (SDL_Keymod).
uint64_t KeyFlagsFromSdlMod(uint16_t Mod);
// MK_*BUTTON flags of an SDL button mask (SDL_GetMouseState).
uint64_t ButtonFlagsFromSdl(uint32_t Buttons);
// Wheel delta of an SDL wheel event: +120 per notch turned away from the user.
int32_t WheelDeltaFromSdl(int32_t Y, bool Flipped);

} // namespace app
