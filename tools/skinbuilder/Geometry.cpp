// Builds the two boards from a template cell and a grid of anchors; connects are found from shared sides.
#include "skinbuilder/Geometry.h"

#include <algorithm>
#include <map>
#include <set>

namespace skin {

// Only digits 1 to 9 become ports, so "135" gives 1, 3, 5 and the placeholder "0" gives an empty
// list.
std::vector<int> PieceType::Ports() const {
  std::vector<int> out;
  for (char c : Name)
    if (c >= '1' && c <= '9') out.push_back(c - '0');
  return out;
}

// X and Y may come from different vertices, because a hex has no corner at its box's top left:
// slot 5 (0, 24) gives X and slot 0 (14, 0) gives Y, which makes (0, 0).
Pt Board::Anchor(int C) const {
  const Cell& cell = Cells[C];
  const CellShape& s = Shapes[cell.FragType];
  return Pt{Points[cell.Vertices[s.AnchorXVertex]].X, Points[cell.Vertices[s.AnchorYVertex]].Y};
}

Pt Board::FirstVertex(int C) const { return Points[Cells[C].Vertices[0]]; }

std::vector<Pt> Board::Outline(int C) const {
  std::vector<Pt> out;
  const Cell& cell = Cells[C];
  for (int k = 0; k < Shapes[cell.FragType].VertexCount; ++k) out.push_back(Points[cell.Vertices[k]]);
  return out;
}

// The modulo closes the outline: hex port 6 runs from slot 5 (0, 24) back to slot 0 (14, 0), so
// its midpoint is (7, 12).
Pt Board::PortMidpoint(int Port) const {
  const Pt& a = Template[(Port - 1) % Template.size()];
  const Pt& b = Template[Port % Template.size()];
  return Pt{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

Pt Board::Extent() const {
  Pt e;
  for (const Pt& p : Points) e = Pt{std::max(e.X, p.X), std::max(e.Y, p.Y)};
  return e;
}

namespace {

// Cells are the template moved by each anchor; shared vertices are stored once, in first-use order.
void PlaceCells(Board& B, const std::vector<Pt>& Anchors) {
  std::map<std::pair<int, int>, uint16_t> index;
  for (const Pt& a : Anchors) {
    Cell cell;
    for (const Pt& t : B.Template) {
      Pt p{a.X + t.X, a.Y + t.Y};
      // The size before the push is the index the new point will get; a corner met before keeps
      // its first index.
      auto [it, fresh] = index.try_emplace({p.X, p.Y}, static_cast<uint16_t>(B.Points.size()));
      if (fresh) B.Points.push_back(p);
      cell.Vertices.push_back(it->second);
    }
    // CellsTable writes ten slots per cell. The filler 0 is also the index of a real point, so
    // loops over a cell's corners must stop at the shape's vertex count.
    cell.Vertices.resize(10, 0);
    B.Cells.push_back(cell);
  }
}

// One record per shared side, written from the lower-numbered cell, its ports in order.
void FindConnects(Board& B) {
  size_t n = B.Template.size();
  // Sides are keyed by direction. All cells run the same way round, so two neighbours walk their
  // common side in opposite directions and never overwrite each other here.
  std::map<std::pair<uint16_t, uint16_t>, std::pair<int, int>> sides;  // (from, to) -> (cell, port)
  for (size_t c = 0; c < B.Cells.size(); ++c)
    for (size_t p = 1; p <= n; ++p)
      sides[{B.Cells[c].Vertices[p - 1], B.Cells[c].Vertices[p % n]}] = {static_cast<int>(c), static_cast<int>(p)};
  for (size_t c = 0; c < B.Cells.size(); ++c)
    for (size_t p = 1; p <= n; ++p) {
      // Looks for the same side walked backwards. On the hex board, port 4 of cell 0 runs (42, 48)
      // to (14, 48) and port 1 of cell 1 runs back, giving the record 0, 4, 1, 1.
      auto it = sides.find({B.Cells[c].Vertices[p % n], B.Cells[c].Vertices[p - 1]});
      // Outer sides have no partner, and a partner with a lower number has already written this
      // pair.
      if (it == sides.end() || it->second.first < static_cast<int>(c)) continue;
      B.Connects.push_back(Connect{static_cast<int16_t>(c), static_cast<uint8_t>(p),
                                   static_cast<int16_t>(it->second.first), static_cast<uint8_t>(it->second.second)});
    }
}

// Sorting gives each set of ports one name, whatever order they come in. Ports must be single
// digits.
std::string Canonical(std::vector<int> Ports) {
  std::sort(Ports.begin(), Ports.end());
  std::string s;
  for (int p : Ports) s += static_cast<char>('0' + p);
  return s;
}

// Each port moves on by one and the last wraps to 1: with six ports "16" becomes "12" after
// sorting.
std::string TurnClockwise(const std::string& Name, int PortCount) {
  std::vector<int> ports;
  for (char c : Name) ports.push_back((c - '0') % PortCount + 1);
  return Canonical(ports);
}

// Every rotation class of 1..MaxPorts ports: by port count, the classes with fewer
// distinct turns first (straights before bends), each class as its clockwise cycle.
void AddPieceTypes(Board& B, int MaxPorts, const std::string& Suffix) {
  B.Types.push_back(PieceType{"0", "0", Suffix});
  int n = B.PortCount;
  for (int k = 1; k <= MaxPorts; ++k) {
    std::vector<std::vector<std::string>> classes;
    std::set<std::string> seen;
    // Each mask is one set of ports, bit 0 standing for port 1.
    for (int mask = 1; mask < (1 << n); ++mask) {
      if (__builtin_popcount(mask) != k) continue;
      std::vector<int> ports;
      for (int p = 0; p < n; ++p)
        if (mask & (1 << p)) ports.push_back(p + 1);
      std::string name = Canonical(ports);
      if (seen.count(name)) continue;
      std::vector<std::string> cycle;
      // The empty test lets the first name in; the loop ends when turning leads back to it. With
      // six ports "14" gives 14, 25, 36, while "12" needs six steps.
      for (std::string s = name; cycle.empty() || s != name; s = TurnClockwise(s, n)) {
        cycle.push_back(s);
        seen.insert(s);
      }
      classes.push_back(cycle);
    }
    std::sort(classes.begin(), classes.end(), [](const auto& a, const auto& b) {
      return a.size() != b.size() ? a.size() < b.size() : a.front() < b.front();
    });
    // Turning the last name of a cycle gives its first, so the NextName links form a closed ring.
    for (const auto& cycle : classes)
      for (const std::string& s : cycle) B.Types.push_back(PieceType{s, TurnClockwise(s, n), Suffix});
  }
}

} // namespace

// Columns are 42 apart, not 56, so that slanted sides of neighbours fall on the same points and
// PlaceCells can share them. Cells are numbered down each column, as 9 * c + r.
Board MakeHexBoard() {
  Board b;
  b.Template = {{14, 0}, {42, 0}, {56, 24}, {42, 48}, {14, 48}, {0, 24}};
  b.PortCount = 6;
  b.ImageSize = {56, 48};
  b.PreviewSize = {36, 28};
  b.Shapes = {CellShape{6, 5, 0}};
  std::vector<Pt> anchors;
  for (int c = 0; c < 11; ++c)
    for (int r = 0; r < 9; ++r) anchors.push_back(Pt{42 * c, 48 * r + 24 * (c % 2)});
  PlaceCells(b, anchors);
  FindConnects(b);
  AddPieceTypes(b, 3, "");
  return b;
}

// Cells are numbered along each row, as 10 * r + c. All four ports may be used at once, which
// gives 16 types with the placeholder.
Board MakeSquareBoard() {
  Board b;
  b.Template = {{0, 0}, {48, 0}, {48, 48}, {0, 48}};
  b.PortCount = 4;
  b.ImageSize = {48, 48};
  b.PreviewSize = {28, 28};
  b.Shapes = {CellShape{4, 0, 0}};
  std::vector<Pt> anchors;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) anchors.push_back(Pt{48 * c, 48 * r});
  PlaceCells(b, anchors);
  FindConnects(b);
  AddPieceTypes(b, 4, "_sq");
  return b;
}

namespace {
void PutU8(std::string& Out, unsigned V) { Out.push_back(static_cast<char>(V & 0xFF)); }
void PutU16(std::string& Out, unsigned V) {
  PutU8(Out, V);
  PutU8(Out, V >> 8);
}
// Takes Room + 1 bytes: the length, the text and zero padding. S must not be longer than Room,
// since the padding is an unsigned difference.
void PutCounted(std::string& Out, const std::string& S, size_t Room) {
  PutU8(Out, static_cast<unsigned>(S.size()));
  Out += S;
  Out.append(Room - S.size(), '\0');
}
} // namespace

std::string PointsTable(const Board& B) {
  std::string out;
  for (const Pt& p : B.Points) {
    PutU16(out, static_cast<unsigned>(p.X));
    PutU16(out, static_cast<unsigned>(p.Y));
  }
  return out;
}

std::string ShapesTable(const Board& B) {
  std::string out;
  for (const CellShape& s : B.Shapes) {
    std::string rec(78, '\0');
    rec[0] = static_cast<char>(s.VertexCount);
    rec[42] = static_cast<char>(s.AnchorXVertex);
    rec[43] = static_cast<char>(s.AnchorYVertex);
    out += rec;
  }
  return out;
}

std::string CellsTable(const Board& B) {
  std::string out;
  // 22 bytes a cell: type, a zero byte and ten 16-bit vertex indices.
  for (const Cell& c : B.Cells) {
    PutU8(out, c.FragType);
    PutU8(out, 0);
    for (int k = 0; k < 10; ++k) PutU16(out, k < static_cast<int>(c.Vertices.size()) ? c.Vertices[k] : 0);
  }
  return out;
}

std::string ConnectsTable(const Board& B) {
  std::string out;
  for (const Connect& c : B.Connects) {
    PutU16(out, static_cast<unsigned>(c.Frag1));
    PutU8(out, c.Port1);
    PutU8(out, 0);
    PutU16(out, static_cast<unsigned>(c.Frag2));
    PutU8(out, c.Port2);
    PutU8(out, 0);
  }
  return out;
}

std::string TypesTable(const Board& B) {
  std::string out;
  for (const PieceType& t : B.Types) {
    std::string rec;
    // The three counted fields take 33 + 33 + 60 = 126 bytes, the full record.
    PutCounted(rec, t.Name, 32);
    PutCounted(rec, t.NextName, 32);
    PutCounted(rec, t.ImageSuffix, 59);
    rec.resize(126, '\0');
    out += rec;
  }
  return out;
}

} // namespace skin
