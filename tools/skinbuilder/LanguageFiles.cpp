/*
 * Converts the UTF-8 language sources to Latin-1 with CR LF line ends and copies the result into
 * the game folder. ReadLanguageFiles passes each source through LanguageFileText and adds the path
 * to its errors; WriteLanguageFiles stores the converted bytes unchanged, in binary mode so that
 * the line ends are not translated again.
 */
#include "skinbuilder/LanguageFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace skin {

std::string LanguageFileText(const std::string& Utf8) {
  std::string out;
  int line = 1;
  auto fail = [&](const char* What) { throw std::runtime_error("line " + std::to_string(line) + ": " + What); };
  for (size_t i = 0; i < Utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(Utf8[i]);
    if (c == '\r') continue;  // the line end is written once, at the '\n'
    if (c == '\n') {
      out += "\r\n";
      ++line;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < Utf8.size() && (static_cast<unsigned char>(Utf8[i + 1]) & 0xC0) == 0x80) {
      // The lead byte gives the top two bits and the next byte the lower six: 0xC3 0xA9 becomes
      // 0xC0 | 0x29 = 0xE9.
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(Utf8[++i]) & 0x3F));
    } else {
      // Lead bytes from 0xC4 to 0xF7 announce characters above U+00FF; a stray continuation byte
      // such as 0x80 counts as malformed.
      fail(c >= 0xC4 && c < 0xF8 ? "a character the fonts do not have (beyond Latin-1)" : "malformed UTF-8");
    }
  }
  return out;
}

std::vector<LanguageText> ReadLanguageFiles(const std::string& SkinRoot) {
  namespace fs = std::filesystem;
  const fs::path from = fs::path(SkinRoot) / "lng";
  if (!fs::exists(from / "enu.lng")) throw std::runtime_error(from.string() + ": enu.lng is missing");
  std::vector<LanguageText> out;
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    if (e.path().extension() != ".lng") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
      out.push_back({e.path().filename().string(), LanguageFileText(text.str())});
    } catch (const std::exception& x) {
      throw std::runtime_error(e.path().string() + ": " + x.what());
    }
  }
  // A directory is listed in no fixed order, so sorting keeps the result the same on every
  // machine.
  std::sort(out.begin(), out.end(), [](const LanguageText& A, const LanguageText& B) { return A.File < B.File; });
  return out;
}

void WriteLanguageFiles(const std::vector<LanguageText>& Languages, const std::string& GameDir) {
  namespace fs = std::filesystem;
  const fs::path to = fs::path(GameDir) / "lng";
  fs::create_directories(to);
  for (const LanguageText& l : Languages) {
    std::ofstream out(to / l.File, std::ios::binary | std::ios::trunc);
    out << l.Text;
    if (!out) throw std::runtime_error("cannot write " + (to / l.File).string());
  }
}

} // namespace skin
