// The pictures of the in-game interface: window bodies, buttons, check boxes, tabs, edit fields
// and the parts of a list, all in the board's night blue with gold edges.
#pragma once
#include <optional>
#include <string>

#include "skinbuilder/Raster.h"

namespace skin {

// The picture drawn for an interface surface name, or nothing when the name is not one of them.
std::optional<Image> DrawInterfaceArt(const std::string& Surface);

} // namespace skin
