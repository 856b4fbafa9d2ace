// Board geometry of the default skin: cells, ports, facing sides and the piece types.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace skin {

struct Pt {
  int X = 0, Y = 0;
  bool operator==(const Pt&) const = default;
};

struct CellShape {
  uint8_t VertexCount = 0;
  uint8_t AnchorXVertex = 0, AnchorYVertex = 0;
};

struct Cell {
  uint8_t FragType = 0;
  std::vector<uint16_t> Vertices;  // indices into Points, slot 0 first
};

struct Connect {
  int16_t Frag1 = 0;
  uint8_t Port1 = 0;
  int16_t Frag2 = 0;
  uint8_t Port2 = 0;
};

struct PieceType {
  std::string Name, NextName, ImageSuffix;
  std::vector<int> Ports() const;
};

struct Board {
  std::vector<Pt> Template;  // cell 0's outline, clockwise, anchor at (0, 0)
  int PortCount = 0;         // port p is the side from slot p - 1 to slot p
  Pt ImageSize;              // piece image: twice the cell centre
  Pt PreviewSize;            // small picture of a planned birth
  std::vector<Pt> Points;
  std::vector<CellShape> Shapes;
  std::vector<Cell> Cells;
  std::vector<Connect> Connects;
  std::vector<PieceType> Types;  // type 0 is the placeholder without ports

  Pt Anchor(int C) const;
  Pt FirstVertex(int C) const;
  std::vector<Pt> Outline(int C) const;  // the cell's own vertices
  Pt PortMidpoint(int Port) const;       // on the template, relative to the anchor
  Pt Extent() const;                     // largest x and y of any point
};

// Flat-topped hexes, 11 columns of 9, odd columns shifted half a cell down.
Board MakeHexBoard();
// Squares, 10 by 10.
Board MakeSquareBoard();

// Table entries as the game reads them: little-endian fixed-size records.
std::string PointsTable(const Board& B);
std::string ShapesTable(const Board& B);
std::string CellsTable(const Board& B);
std::string ConnectsTable(const Board& B);
std::string TypesTable(const Board& B);

} // namespace skin
