// The language files of the default skin: UTF-8 sources under skin/lng/, written as the game reads them.
#pragma once
#include <string>
#include <vector>

namespace skin {

// Latin-1 with CR LF line ends; throws on malformed UTF-8 or a character beyond Latin-1.
std::string LanguageFileText(const std::string& Utf8);

struct LanguageText {
  std::string File;  // "deu.lng"
  std::string Text;  // converted, as shipped
};
// Every skin/lng/*.lng, converted, in name order; throws when enu.lng (the fallback) is missing.
std::vector<LanguageText> ReadLanguageFiles(const std::string& SkinRoot);
// The converted files into GameDir/lng/.
void WriteLanguageFiles(const std::vector<LanguageText>& Languages, const std::string& GameDir);

} // namespace skin
