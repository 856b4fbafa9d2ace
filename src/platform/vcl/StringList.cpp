// String lists: the line rules of every text entry and text file the game reads and writes.
#include "platform/vcl/StringList.h"

#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"

namespace vcl {

// Each round takes one line and the line end after it, so an empty line is kept as "".
std::vector<std::string> SplitLines(const char* Text, size_t Length) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < Length && Text[i] != '\0') {
    size_t from = i;
    while (i < Length && Text[i] != '\0' && Text[i] != '\r' && Text[i] != '\n') ++i;
    lines.emplace_back(Text + from, i - from);
    // CR is tested before LF, so CR LF counts as one end, while in LF CR the CR is left for the
    // next round: "a", LF, CR, "b" gives "a", "", "b".
    if (i < Length && Text[i] == '\r') ++i;
    if (i < Length && Text[i] == '\n') ++i;
  }
  return lines;
}

std::vector<std::string> SplitLines(const std::string& Text) { return SplitLines(Text.data(), Text.size()); }

std::string JoinLines(const std::vector<std::string>& Lines) {
  std::string out;
  for (const std::string& l : Lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

void TStringList::LoadFromFile(const std::string& Path) {
  std::string bytes;
  // The list is replaced only after the read has succeeded, so a failed load leaves the old lines.
  if (!ReadWholeFile(Path, bytes)) throw EInOutError("Cannot open file \"" + Path + "\"");
  SetText(bytes);
}

void TStringList::SaveToFile(const std::string& Path) const { WriteFileAtomic(Path, Text()); }

} // namespace vcl
