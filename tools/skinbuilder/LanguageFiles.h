// The language files of the default skin: UTF-8 sources under skin/lng/, written as the game reads them.
#pragma once
#include <string>

namespace skin {

// Latin-1 with CR LF line ends; throws on malformed UTF-8 or a character beyond Latin-1.
std::string LanguageFileText(const std::string& Utf8);
// Every skin/lng/*.lng, converted, into GameDir/lng/; throws when enu.lng (the fallback) is missing.
void WriteLanguageFiles(const std::string& SkinRoot, const std::string& GameDir);

} // namespace skin
