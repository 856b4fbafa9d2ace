// fullboard SAVE: writes a saved game of the default hexagonal board with every cell but one taken
// by single-port pieces that form no link, and a score that enters the high-score table. Prints the
// frame positions of a piece to take and of the free cell: that put brings births and the game's end.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "skinbuilder/Geometry.h"
#include "support/CUnit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fullboard SAVE\n";
    return 2;
  }
  const skin::Board b = skin::MakeHexBoard();
  const int cells = static_cast<int>(b.Cells.size());
  // Every side of every cell that faces another cell: (port, neighbour, neighbour's port).
  struct Side {
    int Port, Other, OtherPort;
  };
  std::vector<std::vector<Side>> sides(cells);
  for (const skin::Connect& c : b.Connects) {
    sides[c.Frag1].push_back({c.Port1, c.Frag2, c.Port2});
    sides[c.Frag2].push_back({c.Port2, c.Frag1, c.Port1});
  }
  // Each piece points at a neighbour that does not point back, so no two ports ever meet.
  std::vector<int> port(cells, 0), target(cells, -1);
  for (int c = 0; c < cells; ++c)
    for (const Side& s : sides[c])
      if (target[s.Other] != c) {
        port[c] = s.Port;
        target[c] = s.Other;
        break;
      }
  auto typeOf = [&](int Port) {
    for (size_t t = 0; t < b.Types.size(); ++t)
      if (b.Types[t].Name == std::to_string(Port)) return static_cast<int>(t);
    return -1;
  };
  auto meets = [&](int Cell, int Port, const std::vector<int>& Ports) {
    for (const Side& s : sides[Cell])
      if (s.Port == Port && Ports[s.Other] == s.OtherPort) return true;
    return false;
  };
  for (int c = 0; c < cells; ++c)
    if (meets(c, port[c], port)) {
      std::cerr << "fullboard: cell " << c << " meets its neighbour\n";
      return 1;
    }
  // The free cell in the middle, and a piece whose port meets nothing there.
  const int free = cells / 2;
  int take = -1;
  std::vector<int> after = port;
  after[free] = 0;
  for (int c = 0; c < cells && take < 0; ++c) {
    if (c == free) continue;
    after[c] = 0;
    if (!meets(free, port[c], after)) take = c;
    after[c] = port[c];
  }
  std::vector<std::string> lines = {"<Save Game=\"Morvadine\">"};
  for (int c = 0; c < cells; ++c)
    if (c != free)
      lines.push_back("   <Fishka fr=\"" + std::to_string(c) + "\" t=\"" + std::to_string(typeOf(port[c])) + "\" l=\"" +
                      std::to_string(c % 160) + "\" />");
  for (int l = 0; l < 160; ++l) lines.push_back("   <Link size=\"0\" color=\"0\" />");
  for (int k = 0; k < 3; ++k) lines.push_back("   <NextBorn fish=\"1\" frag=\"-1\" />");
  lines.push_back("<CurrentScore score=\"1250\" />");
  lines.push_back("</Save>");
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) {
    std::string s;
    ScrambleLine(l, s);
    out << s << "\r\n";
  }
  if (!out) return 1;
  // Frame positions: the board's origin in the 800 x 600 layout, the anchor, half the piece picture.
  auto centre = [&](int Cell) {
    skin::Pt a = b.Anchor(Cell);
    return std::to_string(160 + a.X + b.ImageSize.X / 2) + " " + std::to_string(60 + a.Y + b.ImageSize.Y / 2);
  };
  std::cout << centre(take) << " " << centre(free) << "\n";
  return 0;
}
