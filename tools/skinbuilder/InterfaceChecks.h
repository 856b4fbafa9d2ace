// Checks of the interface as a player sees it: captions laid out the way the game lays them out, in
// every shipped language, stay inside their elements and windows; the board list keeps its scroll
// mark clear of its buttons; the longest name a player can type fits where it is shown.
#pragma once
#include <string>
#include <vector>

#include "skinbuilder/Checks.h"
#include "skinbuilder/LanguageFiles.h"
#include "skinbuilder/Packs.h"

namespace skin {

// BoardNames: the names the board list will show.
Problems CheckInterface(const Pack& P, const Pack& Generic, const std::vector<LanguageText>& Languages,
                        const std::vector<std::string>& BoardNames);

} // namespace skin
