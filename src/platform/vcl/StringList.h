// Lists of text lines: reading splits at CR LF, CR or LF; writing ends every line with CR LF.
#pragma once
#include <string>
#include <vector>

namespace vcl {

// A NUL byte ends the text; a line end at the very end adds no empty line;
// LF followed by CR ends two lines.
std::vector<std::string> SplitLines(const char* Text, size_t Length);
std::vector<std::string> SplitLines(const std::string& Text);
// Every line, the last one too, followed by CR LF.
std::string JoinLines(const std::vector<std::string>& Lines);

class TStringList {
public:
  std::vector<std::string> Strings;
  int Count() const { return static_cast<int>(Strings.size()); }
  void Clear() { Strings.clear(); }
  void Add(const std::string& S) { Strings.push_back(S); }
  void SetText(const std::string& Text) { Strings = SplitLines(Text); }
  std::string Text() const { return JoinLines(Strings); }
  // A missing or unreadable file raises EInOutError.
  void LoadFromFile(const std::string& Path);
  // Atomic replace; raises EInOutError("Unable to write to <Path>").
  void SaveToFile(const std::string& Path) const;
};

} // namespace vcl
