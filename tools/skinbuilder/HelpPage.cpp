/*
 * Installs the help page in the game folder and writes a shortcut beside it that opens the page by
 * its file URL. The page's absolute path is escaped into the URL, which is then wrapped in the
 * shortcut text.
 */
#include "skinbuilder/HelpPage.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "skinbuilder/SkinText.h"

namespace skin {

std::string FileUrl(const std::string& AbsolutePath) {
  std::string url = "file://";
  // Unsigned, because a negative char would be invalid for isalnum and index before the hex
  // digits. A space (0x20) becomes %20.
  for (unsigned char c : AbsolutePath) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      url += static_cast<char>(c);
    } else {
      const char* hex = "0123456789ABCDEF";
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

std::string InternetShortcut(const std::string& Url) { return "[InternetShortcut]\r\nURL=" + Url + "\r\n"; }

void WriteHelpPage(const std::string& SkinRoot, const std::string& GameDir) {
  namespace fs = std::filesystem;
  const fs::path page = fs::absolute(fs::path(GameDir) / "help.html").lexically_normal();
  // Throws when the page cannot be copied, so no shortcut is written then.
  fs::copy_file(fs::path(SkinRoot) / "help.html", page, fs::copy_options::overwrite_existing);
  // The shortcut names the page where this build puts it; a moved program folder needs a new build.
  std::ofstream link(fs::path(GameDir) / "Kelvarion.url", std::ios::binary | std::ios::trunc);
  link << InternetShortcut(FileUrl(page.string()));
  if (!link) throw std::runtime_error("cannot write " + (fs::path(GameDir) / "Kelvarion.url").string());
}

} // namespace skin
