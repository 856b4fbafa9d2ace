// SDL key, modifier, button and wheel translation.
#include "platform/app/SdlInput.h"

#include <SDL2/SDL.h>

#include "platform/app/Messages.h"

namespace app {

// Maps SDL input values to the virtual keys, MK_ flags and wheel deltas that window messages
// carry, without keeping any state. Letters, digits and F1 to F12 are runs of consecutive codes
// and map by offset, so SDLK_F5 gives 112 + 4 = 116; other keys go through the cases, where left
// and right modifiers merge.
uint16_t VirtualKeyFromSdl(int32_t Sym) {
  if (Sym >= SDLK_a && Sym <= SDLK_z) return static_cast<uint16_t>('A' + (Sym - SDLK_a));
  if (Sym >= SDLK_0 && Sym <= SDLK_9) return static_cast<uint16_t>('0' + (Sym - SDLK_0));
  if (Sym >= SDLK_F1 && Sym <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (Sym - SDLK_F1));
  switch (Sym) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    default: return 0;
  }
}

uint64_t KeyFlagsFromSdlMod(uint16_t Mod) {
  uint64_t F = 0;
  // Each KMOD mask here covers the left and the right key.
  if (Mod & KMOD_SHIFT) F |= MK_SHIFT;
  if (Mod & KMOD_CTRL) F |= MK_CONTROL;
  if (Mod & KMOD_ALT) F |= MK_ALT;
  return F;
}

uint64_t ButtonFlagsFromSdl(uint32_t Buttons) {
  uint64_t F = 0;
  // Bits are mapped one by one because the layouts differ: SDL has middle at 2 and right at 4, MK_
  // has right at 2 and middle at 16.
  if (Buttons & SDL_BUTTON_LMASK) F |= MK_LBUTTON;
  if (Buttons & SDL_BUTTON_RMASK) F |= MK_RBUTTON;
  if (Buttons & SDL_BUTTON_MMASK) F |= MK_MBUTTON;
  return F;
}

int32_t WheelDeltaFromSdl(int32_t Y, bool Flipped) {
  // SDL's positive y is a turn away from the user unless the device reports itself flipped.
  int64_t D = static_cast<int64_t>(Flipped ? -Y : Y) * 120;
  // The delta travels as a signed 16-bit value.
  if (D > 32640) D = 32640;
  // 32640 is 272 notches of 120; 300 notches, 36000, would wrap to -29536 in 16 bits.
  if (D < -32640) D = -32640;
  return static_cast<int32_t>(D);
}

} // namespace app
