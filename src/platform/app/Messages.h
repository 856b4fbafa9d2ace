// Window messages: the record that the queue carries and the codes the game posts and handles.
#pragma once
#include <cstdint>

namespace app {

// Opaque window handle: the application's own window or the main form.
using HWND = void*;

struct TMessage {
  HWND Window = nullptr;
  uint32_t Msg = 0;
  uint64_t WParam = 0;
  int64_t LParam = 0;
  int64_t Result = 0;
};

constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_USER = 0x0400;

constexpr uint64_t SC_SCREENSAVE = 0xF140;
constexpr uint64_t HTCAPTION = 2;
constexpr uint64_t WA_ACTIVE = 1;

// Mouse messages (the wheel too): wParam holds the button and modifier flags, lParam
// the client point as x | y << 16 (each a signed 16-bit value).
constexpr uint64_t MK_LBUTTON = 0x01;
constexpr uint64_t MK_RBUTTON = 0x02;
constexpr uint64_t MK_SHIFT = 0x04;
constexpr uint64_t MK_CONTROL = 0x08;
constexpr uint64_t MK_MBUTTON = 0x10;
// Alt has no flag of its own in mouse messages; this one is ours.
constexpr uint64_t MK_ALT = 0x20;
// Key messages carry the modifier flags (MK_SHIFT, MK_CONTROL, MK_ALT) in lParam.
// The wheel message carries the signed delta in wParam's bits 16..31.

constexpr int64_t MakeLParam(int32_t X, int32_t Y) {
  return static_cast<int64_t>((static_cast<uint32_t>(X) & 0xFFFFu) | ((static_cast<uint32_t>(Y) & 0xFFFFu) << 16));
}
constexpr int32_t LParamX(int64_t LParam) { return static_cast<int16_t>(static_cast<uint16_t>(LParam & 0xFFFF)); }
constexpr int32_t LParamY(int64_t LParam) { return static_cast<int16_t>(static_cast<uint16_t>((LParam >> 16) & 0xFFFF)); }
constexpr int32_t WheelDeltaOf(uint64_t WParam) { return static_cast<int16_t>(static_cast<uint16_t>((WParam >> 16) & 0xFFFF)); }

// Virtual-key codes; letters and digits are their upper-case ASCII codes.
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_TAB = 9;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_SHIFT = 16;
constexpr uint16_t VK_CONTROL = 17;
constexpr uint16_t VK_MENU = 18;
constexpr uint16_t VK_PAUSE = 19;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_PRIOR = 33;
constexpr uint16_t VK_NEXT = 34;
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_HOME = 36;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_F1 = 112;
constexpr uint16_t VK_F5 = 116;
constexpr uint16_t VK_F12 = 123;

} // namespace app
