// Display back end without a screen: keeps the last presented frame in memory for tests.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/ddraw/DDraw.h"

namespace ddraw {

class THeadlessDisplay : public IDisplayBackend {
public:
  // Settings: the depths a full-screen mode change accepts, the desktop's depth and,
  // when set, the window's client rectangle on the screen.
  std::set<uint32_t> AcceptedDepths{16, 24, 32};
  uint32_t DesktopDepth = 32;
  bool HasClientRect = false;
  RECT Client;

  // State seen by tests.
  bool Exclusive = false;
  HWND ExclusiveWindow = nullptr;
  uint32_t ModeWidth = 0, ModeHeight = 0, ModeBpp = 0;
  int32_t PresentCount = 0;
  int32_t FlipToGDICount = 0;
  // The last frame, rows packed (Width x bytes per pixel), and where it went on the screen.
  std::vector<uint8_t> Frame;
  int32_t FrameWidth = 0, FrameHeight = 0, FrameX = 0, FrameY = 0;
  uint32_t FrameBpp = 0;
  TFrameHistory FrameHistory;  // what the last frame's source told of its changed rows

  uint32_t DesktopBitsPerPixel() override { return DesktopDepth; }
  HRESULT SetExclusive(HWND Window, bool FullScreen) override;
  HRESULT SetDisplayMode(uint32_t Width, uint32_t Height, uint32_t BitsPerPixel) override;
  void RestoreDisplayMode() override;
  void Present(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Pitch, uint32_t BitsPerPixel,
               int32_t DestX, int32_t DestY, const TFrameHistory& History) override;
  void FlipToGDISurface() override { ++FlipToGDICount; }
  bool ClientRect(HWND Window, RECT* Rect) override;

  // Pixel (x, y) of the last frame as 0x00RRGGBB, 5- and 6-bit fields widened by repeating
  // their high bits; 0 outside the frame.
  uint32_t PixelRGB(int32_t X, int32_t Y) const;
  // Writes the last frame as an 8-bit RGB PNG; raises vcl::Exception when it cannot.
  void SavePng(const std::string& Path) const;
};

} // namespace ddraw
