// Records of the in-game interface: elements, windows, list boxes and the open window.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Effects.h"
#include "platform/vcl/Types.h"
#include "support/SFunctions.h"

// Kind of an element, set by its creating keyword.
enum class TElementKind : uint8_t {
  Button = 0,     // "[button]"
  CheckBox = 1,   // "[checkbox]"
  RadioButton = 2,// "[radiobutton]"
  Edit = 3,       // "[edit]"
  TextBlock = 4,  // "[textblock]", lines separated by "~"
  Bookmark = 5    // "[bookmark]"
};

// Element states; image number State is drawn.
using TButtonState = int32_t;
constexpr TButtonState StateHidden = -1;   // skipped by drawing and every hit test
constexpr TButtonState StateNormal = 1;    // normal, unchecked; always 1 for edits and text blocks
constexpr TButtonState StateOver = 2;      // mouse over it; checked
constexpr TButtonState StatePressed = 3;   // pressed (push buttons and tabs)

// Special values of the layer, page, index and group fields.
constexpr int32_t MainLayer = -1;          // Window: placed on the frame directly
constexpr int32_t HiddenLayer = -2;        // Window: on no layer
constexpr int32_t EveryBookmark = -1;      // Bookmark: shown on every page
constexpr int32_t NoBookmark = -1;         // CurrentBookmark: no page on show
constexpr int32_t NoWindow = -1;           // CurrentWindow: the player plays on the board
constexpr int32_t NotEditing = -1;         // CursorPos
constexpr int32_t NoHighlight = -1;        // HighlightLine
constexpr int32_t NoHover = -1;            // HoverIndex
constexpr int32_t NoRadioGroup = -1;       // RadioGroup of every kind but radio buttons
constexpr int32_t LanguageRadioGroup = 100;
constexpr TColor TextBlockColor = 0x0200FF00;

struct TGButton {
  std::string Name;
  TElementKind Kind = TElementKind::Button;
  std::array<std::string, 5> Images;  // image number n (1 to 5) is Images[n - 1]
  std::string Caption;
  std::string Font;
  TRect Rect;
  TButtonState State = 0;
  int32_t TextX = 0, TextY = 0;
  int32_t TextShiftX = 0, TextShiftY = 0;
  int32_t Window = 0;
  int32_t RadioGroup = 0;
  int32_t Bookmark = 0;
  int32_t CursorPos = 0;
  uint8_t MaxLength = 0;
  uint8_t Editable = 0;
  TColor TextColor = 0;
  TColor MouseOnTextColor = 0;
  TColor CurrentTextColor = 0;
  std::string Sound;
  int32_t HighlightLine = 0;
  TColor HighlightColor = 0;
  uint8_t Trans = 0;
};

struct TWindow {
  std::string Name;
  std::string SurfName;
  int32_t X = 0, Y = 0;
  int32_t DefaultBookmark = 0;
  int32_t BackCount = 0;
};

struct TList {
  std::string Name;
  std::string Image;
  std::string Font;
  TRect Rect;
  std::string UpImage;
  TRect UpRect;
  std::string DownImage;
  TRect DownRect;
  std::vector<std::string> Items;
  int32_t LineSpace = 0;
  int32_t Window = 0;
  int32_t TopIndex = 0;
  TColor CursorColor = 0;
  TColor TextColor = 0;
  std::string CursorImage;
  int32_t VisibleLines = 0;
  int32_t HoverIndex = 0;
  std::string EditNameToChange;
  int32_t SelectedIndex = 0;
  uint8_t Focused = 0;
  std::string TrackImage;
  int32_t TrackImageHeight = 0;
};

// A new element, window or list starts with every field zero or empty (the script reader
// sets the rest); the interface itself starts with no window and no page open.
struct TInterface {
  std::vector<TGButton> Buttons;
  std::vector<TWindow> Windows;
  std::vector<TList> Lists;
  int32_t CurrentWindow = NoWindow;
  std::string EditCursor;
  int32_t CurrentBookmark = NoBookmark;
  TIntegers WindowStack;
};
