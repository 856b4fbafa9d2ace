// Self-checks of the generated skin; each returns the problems found, empty when all is well.
#pragma once
#include <string>
#include <vector>

#include "skinbuilder/Geometry.h"

namespace skin {

using Problems = std::vector<std::string>;

// The game's own geometry queries, with its integer arithmetic.
bool PointInPolygon(const std::vector<Pt>& Polygon, int X, int Y);
int PointDistance(Pt A, Pt B);
int FragAtPoint(const Board& B, Pt P);

// Translation, first-vertex and inside-point conditions for every cell, clockwise convexity,
// the facing sides of the connects, the size limits and the rotation cycles of the piece types.
Problems CheckBoard(const Board& B);

} // namespace skin
