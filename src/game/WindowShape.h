// The shaped window of window mode: the "LBSF1" span entry of the board pack.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TFileFolder;

// One visible run of pixels: row Y, columns X1 to X2 - 1.
struct TWindowSpan {
  int32_t Y = 0, X1 = 0, X2 = 0;
};

struct TWindowShape {
  int32_t Width = 0, Height = 0;  // the size the spans reach
  std::vector<TWindowSpan> Spans;
};

// Reads the spans of a shape entry; false when it does not begin with "LBSF1".
// A trailing group of fewer than 6 bytes is ignored.
bool ReadWindowShape(const uint8_t* Data, size_t Size, TWindowShape& Shape);
// The largest window a shape gives, either way: the frame and its work surfaces take the window's size.
constexpr int32_t MaxWindowShapeSize = 2048;

// Gives the main window the size and region of the pack's entry (which must exist).
// A wrong signature, a signature with no complete span, or a shape wider or higher than
// MaxWindowShapeSize leaves the window as it was.
void ApplyWindowShape(TFileFolder& Pack, const std::string& EntryName);
