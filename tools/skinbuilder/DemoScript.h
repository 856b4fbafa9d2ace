// The demonstration of the default skin: a short recorded run on the generic (hexagonal) board.
#pragma once
#include <string>

#include "skinbuilder/Geometry.h"

namespace skin {

// The lines of "MorvadineDemo.dat", CR LF ended: births, a take, two turns, a put that closes
// nothing and one that closes a link. Throws when the board lacks a cell or type the run uses.
std::string DemoText(const Board& B);

} // namespace skin
