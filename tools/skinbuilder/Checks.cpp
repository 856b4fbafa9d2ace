// The board checks mirror the game's queries exactly, so a table that passes here behaves in play.
#include "skinbuilder/Checks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace skin {

// Mirrors the game's point queries and runs a generated board through them, gathering readable
// problems instead of stopping at the first. CheckBoard is the way in: it first proves that the
// board is not empty and its point indices are in range, then runs the per-cell checks, then those
// on connects and piece types. The polygon tests walk the edges in order and take the sign of a
// cross product, with y growing downwards, so inside means right of each edge of a clockwise
// outline. PointInPolygon counts a point on an edge as inside, while StrictlyInside does not.
bool PointInPolygon(const std::vector<Pt>& Polygon, int X, int Y) {
  // The game reads the test point as unsigned 16-bit.
  int32_t x = static_cast<uint16_t>(X), y = static_cast<uint16_t>(Y);
  size_t n = Polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Pt& a = Polygon[i];
    const Pt& b = Polygon[(i + 1) % n];
    if ((y - a.Y) * (b.X - a.X) - (x - a.X) * (b.Y - a.Y) < 0) return false;
  }
  return true;
}

// The distance is rounded to the nearest pixel before callers compare it, so "< 20" really means
// below 19.5. An offset of (19, 4) gives 19.42, hence 19, and is near; (19, 5) gives 19.65, hence
// 20, and is not.
int PointDistance(Pt A, Pt B) {
  int dx = static_cast<int16_t>(A.X) - static_cast<int16_t>(B.X);
  int dy = static_cast<int16_t>(A.Y) - static_cast<int16_t>(B.Y);
  return static_cast<int>(std::lround(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
}

// Returns the first cell in index order whose first vertex is near P, not the nearest one, and -1
// when there is none. The answer is independent of cell order only if no two first vertices are in
// range of the same probe, which CheckNearVertex tests for its probes.
int FragAtPoint(const Board& B, Pt P) {
  for (size_t c = 0; c < B.Cells.size(); ++c) {
    Pt v = B.FirstVertex(static_cast<int>(c));
    // Cells whose first vertex is 40 or more pixels above the point are passed over before the
    // distance is worked out.
    if (v.Y + 40 <= P.Y) continue;
    if (PointDistance(P, v) < 20) return static_cast<int>(c);
  }
  return -1;
}

namespace {

std::string CellName(int C) { return "cell " + std::to_string(C); }

// The outline the game builds for a piece standing at an anchor: cell 0's first N vertices moved.
std::vector<Pt> PieceOutline(const Board& B, Pt At) {
  std::vector<Pt> out;
  for (int k = 0; k < B.Shapes[0].VertexCount; ++k) {
    Pt t = B.Points[B.Cells[0].Vertices[k]];
    out.push_back(Pt{t.X + At.X, t.Y + At.Y});
  }
  return out;
}

// An edge value of 0 means the point is on the edge's line, and that fails here. PointInPolygon
// lets it pass.
bool StrictlyInside(const std::vector<Pt>& Polygon, Pt P) {
  size_t n = Polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Pt& a = Polygon[i];
    const Pt& b = Polygon[(i + 1) % n];
    if ((P.Y - a.Y) * (b.X - a.X) - (P.X - a.X) * (b.Y - a.Y) <= 0) return false;
  }
  return true;
}

// Each vertex must lie on or to the right of each edge, which fails for a dent as well as for an
// anticlockwise outline. Only the first fault of a cell is reported, as one bad vertex would upset
// several edges.
void CheckConvexClockwise(const Board& B, int C, Problems& Out) {
  std::vector<Pt> poly = B.Outline(C);
  size_t n = poly.size();
  if (n < 3) {
    Out.push_back(CellName(C) + " has fewer than three vertices");
    return;
  }
  // The average of the vertices serves as a point that must be strictly inside. The vertex test
  // alone accepts zeros, so an outline squeezed onto one line, or one with two equal neighbouring
  // vertices, would get past it.
  double cx = 0, cy = 0;
  for (const Pt& p : poly) cx += p.X, cy += p.Y;
  cx /= n, cy /= n;
  for (size_t i = 0; i < n; ++i) {
    const Pt& a = poly[i];
    const Pt& b = poly[(i + 1) % n];
    for (size_t j = 0; j < n; ++j) {
      const Pt& q = poly[j];
      if ((q.Y - a.Y) * (b.X - a.X) - (q.X - a.X) * (b.Y - a.Y) < 0) {
        Out.push_back(CellName(C) + " is not convex and clockwise (edge " + std::to_string(i) + ")");
        return;
      }
    }
    if ((cy - a.Y) * (b.X - a.X) - (cx - a.X) * (b.Y - a.Y) <= 0) {
      Out.push_back(CellName(C) + " runs anticlockwise or is degenerate (edge " + std::to_string(i) + ")");
      return;
    }
  }
}

// Cell 0 is the template: vertex k of each cell must equal vertex k of cell 0 plus the cell's
// anchor. PieceOutline depends on this, since it moves cell 0's vertices to stand for a piece in
// another cell. Cell 0 passes against itself because CheckBoard has already required its anchor to
// be (0, 0).
void CheckTranslation(const Board& B, int C, Problems& Out) {
  const Cell& cell = B.Cells[C];
  const Cell& t = B.Cells[0];
  if (cell.FragType >= B.Shapes.size()) {
    Out.push_back(CellName(C) + " names a missing cell shape");
    return;
  }
  const CellShape& s = B.Shapes[cell.FragType];
  const CellShape& s0 = B.Shapes[t.FragType];
  // The vertex count must agree before the slots are compared in step, and the anchor vertices
  // must agree so that both anchors are taken from the same corners.
  if (s.VertexCount != s0.VertexCount || s.AnchorXVertex != s0.AnchorXVertex || s.AnchorYVertex != s0.AnchorYVertex) {
    Out.push_back(CellName(C) + " has another shape than cell 0");
    return;
  }
  Pt a = B.Anchor(C);
  for (int k = 0; k < s.VertexCount; ++k) {
    Pt p = B.Points[cell.Vertices[k]];
    Pt q = B.Points[t.Vertices[k]];
    if (p.X != q.X + a.X || p.Y != q.Y + a.Y) {
      Out.push_back(CellName(C) + " is not cell 0 moved by its anchor (slot " + std::to_string(k) + ")");
      return;
    }
  }
}

// Looks at two probe points, the anchor and a point 5 pixels left of the first vertex. The loop
// demands that no other cell's first vertex is in range of either, which is stricter than
// FragAtPoint needs: that would still answer correctly if the rival had a higher index.
void CheckNearVertex(const Board& B, int C, Problems& Out) {
  Pt a = B.Anchor(C), v = B.FirstVertex(C);
  Pt q{v.X - 5, v.Y};
  // FragAtPoint accepts a cell only below 20, so an anchor this far from its own first vertex
  // could not find its cell.
  if (PointDistance(v, a) >= 20) Out.push_back(CellName(C) + ": first vertex 20 or more pixels from the anchor");
  for (size_t d = 0; d < B.Cells.size(); ++d) {
    if (static_cast<int>(d) == C) continue;
    Pt w = B.FirstVertex(static_cast<int>(d));
    if (PointDistance(w, a) < 20 || PointDistance(w, q) < 20)
      Out.push_back(CellName(C) + ": the first vertex of " + CellName(static_cast<int>(d)) + " is within 20 pixels");
  }
  // The probes of taking, putting and removing a piece must all come back to this cell.
  if (FragAtPoint(B, a) != C) Out.push_back(CellName(C) + ": the anchor probe finds another cell");
  if (FragAtPoint(B, q) != C) Out.push_back(CellName(C) + ": the removal probe finds another cell");
}

// The point must be strictly inside its own cell but is tested against the others with edges
// included, so a point on a neighbour's border counts as a clash. The other outlines are built as
// standing pieces, from cell 0 moved to each anchor.
void CheckInsidePoint(const Board& B, int C, Problems& Out) {
  Pt v = B.FirstVertex(C);
  Pt p{v.X + 10, v.Y + 10};
  if (!StrictlyInside(B.Outline(C), p)) Out.push_back(CellName(C) + ": first vertex + (10, 10) is not inside the cell");
  for (size_t d = 0; d < B.Cells.size(); ++d) {
    if (static_cast<int>(d) == C) continue;
    if (PointInPolygon(PieceOutline(B, B.Anchor(static_cast<int>(d))), p.X, p.Y))
      Out.push_back(CellName(C) + ": first vertex + (10, 10) lies in the outline of " + CellName(static_cast<int>(d)));
  }
}

// Each record joins one physical side, seen from both ends with opposite directions; every shared side once.
void CheckConnects(const Board& B, Problems& Out) {
  int n = B.Shapes[0].VertexCount;
  // Port P, counted from 1, is the side from vertex P - 1 to vertex P, and the modulo closes the
  // ring: with six vertices, port 6 runs from vertex 5 to vertex 0.
  auto side = [&](int C, int P) {
    const Cell& cell = B.Cells[C];
    return std::make_pair(B.Points[cell.Vertices[P - 1]], B.Points[cell.Vertices[P % n]]);
  };
  std::set<std::pair<int, int>> used;
  for (const Connect& c : B.Connects) {
    std::string what = "connect (" + std::to_string(c.Frag1) + ", " + std::to_string(c.Port1) + ", " +
                       std::to_string(c.Frag2) + ", " + std::to_string(c.Port2) + ")";
    // This must come before side() is called, since side() indexes the cells and vertices without
    // a range check of its own.
    if (c.Frag1 < 0 || c.Frag2 < 0 || c.Frag1 >= static_cast<int>(B.Cells.size()) ||
        c.Frag2 >= static_cast<int>(B.Cells.size()) || c.Port1 < 1 || c.Port1 > n || c.Port2 < 1 || c.Port2 > n) {
      Out.push_back(what + " names a missing cell or port");
      continue;
    }
    // Two clockwise neighbours run along their common side in opposite directions, so the start of
    // one must be the end of the other.
    auto s1 = side(c.Frag1, c.Port1), s2 = side(c.Frag2, c.Port2);
    if (!(s1.first == s2.second && s1.second == s2.first)) Out.push_back(what + " joins sides that do not face");
    // Sides are recorded even when they do not face, so a wrong record is not followed by a second
    // message that the same sides have no connect.
    if (!used.insert({c.Frag1, c.Port1}).second || !used.insert({c.Frag2, c.Port2}).second)
      Out.push_back(what + " repeats a side");
  }
  // Only the keys matter here: they are the directed sides of all cells, by coordinates. The
  // second pass looks each side up reversed; a hit means another cell lies across it, and then a
  // connect must have used it. Sides on the rim have no reversed twin and need none.
  std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> owners;
  for (size_t c = 0; c < B.Cells.size(); ++c)
    for (int p = 1; p <= n; ++p) {
      auto s = side(static_cast<int>(c), p);
      owners[{{s.first.X, s.first.Y}, {s.second.X, s.second.Y}}] = 1;
    }
  for (size_t c = 0; c < B.Cells.size(); ++c)
    for (int p = 1; p <= n; ++p) {
      auto s = side(static_cast<int>(c), p);
      bool shared = owners.count({{s.second.X, s.second.Y}, {s.first.X, s.first.Y}}) > 0;
      if (shared && !used.count({static_cast<int>(c), p}))
        Out.push_back(CellName(static_cast<int>(c)) + " port " + std::to_string(p) + " faces a cell but has no connect");
    }
}

void CheckTypes(const Board& B, Problems& Out) {
  if (B.Types.size() > 256) Out.push_back("more than 256 piece types");
  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < B.Types.size(); ++i) {
    const PieceType& t = B.Types[i];
    // A repeated name keeps its first index, so the turn checks below follow the first type of
    // that name.
    if (!byName.emplace(t.Name, i).second) Out.push_back("piece type name \"" + t.Name + "\" is not unique");
    if (t.Name.size() > 32 || t.NextName.size() > 32 || t.ImageSuffix.size() > 59)
      Out.push_back("piece type \"" + t.Name + "\" has a text too long for its record");
    // The small picture's entry "s" + Name + suffix + ".png" must fit a 35-byte entry name.
    if (t.Name.size() + t.ImageSuffix.size() > 30) Out.push_back("piece type \"" + t.Name + "\": image name too long");
    std::set<char> digits;
    for (char ch : t.Name) {
      if (ch < '0' || ch > '9') Out.push_back("piece type \"" + t.Name + "\" has a character that is no port digit");
      if (ch >= '1' && ch - '0' > B.PortCount) Out.push_back("piece type \"" + t.Name + "\" names a port the cell lacks");
      if (!digits.insert(ch).second) Out.push_back("piece type \"" + t.Name + "\" repeats a port");
    }
  }
  for (const PieceType& t : B.Types) {
    // Following NextName must come back to the start, or a backward turn never ends.
    std::string s = t.Name;
    // Counts turns to bound the walk. For "1" to "2" to "3" and back to "1", it ends at 2. A walk
    // caught in a loop that leaves out its start runs until the count exceeds the number of types,
    // which is what the test after the loop looks for; a missing type breaks out with a smaller
    // count and so gives only its own message.
    size_t steps = 0;
    do {
      auto it = byName.find(byName.count(s) ? B.Types[byName[s]].NextName : std::string());
      if (it == byName.end()) {
        Out.push_back("piece type \"" + s + "\" turns into a missing type");
        break;
      }
      s = it->first;
    } while (s != t.Name && ++steps <= B.Types.size());
    if (steps > B.Types.size()) Out.push_back("the turns of piece type \"" + t.Name + "\" never come back");
    // The forward turn is the clockwise turn of every port.
    std::string next;
    // Each port moves up by one and the last wraps to 1. With six ports, "16" becomes "21", which
    // the sort turns into "12", so NextName must list its ports in ascending order.
    for (int p : t.Ports()) next += static_cast<char>('0' + p % B.PortCount + 1);
    std::sort(next.begin(), next.end());
    if (!t.Ports().empty() && next != t.NextName)
      Out.push_back("piece type \"" + t.Name + "\" does not turn clockwise");
  }
}

} // namespace

// The early checks guard the later ones, which index Points through the cells' vertices. Problems
// from the first group are therefore returned at once, while the later checks all run and add to
// one list.
Problems CheckBoard(const Board& B) {
  Problems out;
  if (B.Cells.empty() || B.Shapes.empty()) return {"the board has no cells"};
  if (B.Cells.size() >= 160) out.push_back("160 or more cells");
  if (B.Anchor(0) != Pt{0, 0}) out.push_back("cell 0's anchor is not (0, 0)");
  // Within this range the 16-bit conversions in PointInPolygon and PointDistance leave a board
  // point unchanged.
  for (const Pt& p : B.Points)
    if (p.X < 0 || p.Y < 0 || p.X > 32767 || p.Y > 32767) out.push_back("a point lies outside 0..32767");
  for (const Cell& c : B.Cells)
    for (uint16_t v : c.Vertices)
      if (v >= B.Points.size()) out.push_back("a cell names a missing point");
  if (!out.empty()) return out;
  for (size_t c = 0; c < B.Cells.size(); ++c) {
    int ci = static_cast<int>(c);
    CheckTranslation(B, ci, out);
    CheckConvexClockwise(B, ci, out);
    CheckNearVertex(B, ci, out);
    CheckInsidePoint(B, ci, out);
  }
  CheckConnects(B, out);
  CheckTypes(B, out);
  // A held piece is centred on the mouse, so its image's top-left lands on the anchor.
  Pt centre{0, 0};
  for (const Pt& p : B.Template) centre = Pt{std::max(centre.X, p.X), std::max(centre.Y, p.Y)};
  // The value compared is the template's largest X and Y, starting from 0. Halving and doubling
  // drops an odd pixel: a template reaching 80 accepts an image 80 or 81 wide, and an odd extent
  // cannot match.
  if (B.ImageSize.X / 2 * 2 != centre.X || B.ImageSize.Y / 2 * 2 != centre.Y)
    out.push_back("the piece image is not twice the cell centre");
  return out;
}

} // namespace skin
