// A sheet of every picture of the packs, for looking at the art as a whole.
#pragma once
#include <string>
#include <vector>

#include "skinbuilder/Packs.h"

namespace skin {

Image ContactSheet(Faces& F, const std::vector<const Pack*>& Packs);

} // namespace skin
