// The maker's page of the Help window: the game's own help page in the program folder, and the
// internet shortcut "Kelvarion.url" beside the program that names it.
#pragma once
#include <string>

namespace skin {

// "file://" and the absolute path, with every byte outside the unreserved set and "/" escaped.
std::string FileUrl(const std::string& AbsolutePath);
// The text of an internet shortcut to Url.
std::string InternetShortcut(const std::string& Url);
// Copies skin/help.html into GameDir and writes GameDir/Kelvarion.url naming it.
void WriteHelpPage(const std::string& SkinRoot, const std::string& GameDir);

} // namespace skin
