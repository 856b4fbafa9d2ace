// A square board of 40-pixel cells as the tables of a board pack (ports 1 top, 2 right, 3 bottom, 4 left).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TSquareType {
  std::string Name, NextName;
  int32_t Prob = 1, Score = 1;
};

struct TSquareBoard {
  int32_t Width = 0, Height = 0;
  std::vector<TSquareType> Types;
};

// The types "0" (no port) and the turning cycles of ends, straights and corners; all "_a" images.
std::vector<TSquareType> SquareTypes();
// The table entries and the InfoCard.xml of the board, ExtraLines added inside the card.
std::vector<std::pair<std::string, std::string>> SquareBoardEntries(const TSquareBoard& B,
                                                                    const std::vector<std::string>& ExtraLines);

// An 8-bit RGBA PNG (ColorType 6) or RGB (ColorType 2) of one colour, 0x00RRGGBB, alpha A.
std::string SolidPng(int32_t W, int32_t H, uint32_t Rgb, uint8_t A = 255, bool WithAlpha = true);
// The window-shape entry of the spans (y, x1, x2).
std::string ShapeEntry(const std::vector<std::array<int32_t, 3>>& Spans);

// Colours of the harness skin (0x00RRGGBB), so frames can be read by colour.
namespace skin {
constexpr uint32_t Board = 0x203040, UnderFrag = 0x404040, Cursor = 0xFFFFFF, Light = 0x00FF00, RedLight = 0xFF0000;
// Piece type t is drawn in 0x10 * (t + 1) red, 0x80 green, 0xC0 blue.
uint32_t Piece(int32_t Type);
}

// The spans of the skin's window shape, bottom row first.
std::vector<std::array<int32_t, 3>> WindowSpans();
// Writes Folder/boards/generic.brd: a 4 x 3 board of 40-pixel squares at BoardShift (20, 30), a
// 300 x 200 window at ShiftInWindowMode (100, 50) dragged by its top 20 rows, solid-colour images.
TSquareBoard WriteSquareSkin(const std::string& Folder, int32_t Width = 4, int32_t Height = 3);
