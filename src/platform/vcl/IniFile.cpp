// INI file: parsing into lines, lookups by the profile routines' rules, write-through updates.
#include "platform/vcl/IniFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/vcl/AtomicFile.h"

namespace vcl {

namespace {

// The profile routines' blanks: white space, and ^Z (a DOS end of file).
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f' || C == 0x1A; }

std::string Trim(const std::string& S) {
  size_t b = 0, e = S.size();
  while (b < e && IsBlank(S[b])) ++b;
  while (e > b && IsBlank(S[e - 1])) --e;
  return S.substr(b, e - b);
}

bool SameName(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

// One line of the file as the routines see it.
struct Line {
  std::string Text;
  bool IsSection = false;
  bool HasValue = false;  // a key line with '='
  std::string Name;       // section name, or key name (trimmed)
  std::string Value;      // trimmed value of a key line
};

Line ParseLine(std::string Text) {
  Line l;
  l.Text = std::move(Text);
  std::string t = Trim(l.Text);
  if (t.empty()) return l;
  if (t[0] == '[') {
    size_t close = t.rfind(']');
    if (close != std::string::npos) {
      l.IsSection = true;
      l.Name = t.substr(1, close - 1);
      return l;
    }
    // Without ']' the line is read as a key line, as the original does.
  }
  size_t eq = t.find('=');
  if (eq == std::string::npos) {
    l.Name = t;
    return l;
  }
  l.HasValue = true;
  l.Name = Trim(t.substr(0, eq));
  l.Value = Trim(t.substr(eq + 1));
  return l;
}

// Lines end at CR LF, CR or LF; a line end at the very end adds no empty line.
std::vector<Line> ParseFile(const std::string& Bytes) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < Bytes.size()) {
    size_t end = Bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = Bytes.size();
    lines.push_back(ParseLine(Bytes.substr(start, end - start)));
    start = end + (end + 1 < Bytes.size() && Bytes[end] == '\r' && Bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// Index range [Begin, End) of the lines of the first section of that name; Begin is its header.
bool FindSection(const std::vector<Line>& Lines, const std::string& Section, size_t& Begin, size_t& End) {
  const std::string name = Trim(Section);
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (!Lines[i].IsSection || !SameName(Lines[i].Name, name)) continue;
    Begin = i;
    End = i + 1;
    while (End < Lines.size() && !Lines[End].IsSection) ++End;
    return true;
  }
  return false;
}

// The line of the first key of that name in the first section of that name; -1 when absent.
long FindKey(const std::vector<Line>& Lines, const std::string& Section, const std::string& Ident) {
  size_t b, e;
  if (!FindSection(Lines, Section, b, e)) return -1;
  const std::string key = Trim(Ident);
  if (key.empty()) return -1;
  for (size_t i = b + 1; i < e; ++i)
    if (SameName(Lines[i].Name, key)) return static_cast<long>(i);
  return -1;
}

// Anything at the path, or a path that cannot be looked at: only a clear "no such file" is absent.
bool Exists(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string StripQuotes(const std::string& V) {
  if (V.size() >= 2 && (V[0] == '"' || V[0] == '\'') && V.back() == V[0]) return V.substr(1, V.size() - 2);
  return V;
}

// The integer rule of the text formats.
bool ParseInteger(const std::string& S, int32_t& Out) {
  size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  if (i == S.size()) return false;
  size_t hexStart = std::string::npos;
  if (S[i] == '$' || S[i] == 'x' || S[i] == 'X') hexStart = i + 1;
  else if (S[i] == '0' && i + 1 < S.size() && (S[i + 1] == 'x' || S[i + 1] == 'X')) hexStart = i + 2;
  if (hexStart != std::string::npos) {
    if (hexStart == S.size()) return false;
    uint64_t v = 0;
    for (size_t k = hexStart; k < S.size(); ++k) {
      char c = S[k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v << 4 | static_cast<uint64_t>(d);
      if (v > 0xFFFFFFFFu) return false;
    }
    Out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  bool negative = false;
  if (S[i] == '+' || S[i] == '-') negative = S[i++] == '-';
  if (i == S.size()) return false;
  int64_t v = 0;
  for (; i < S.size(); ++i) {
    if (S[i] < '0' || S[i] > '9') return false;
    v = v * 10 + (S[i] - '0');
    if (v > int64_t{1} << 31) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  Out = static_cast<int32_t>(v);
  return true;
}

std::string Join(const std::vector<Line>& Lines) {
  std::string out;
  for (const Line& l : Lines) out += l.Text + "\r\n";
  return out;
}

} // namespace

std::string TIniFile::Text() const {
  if (Buffered) return Buffer;
  std::string bytes;
  return ReadWholeFile(Path, bytes) ? bytes : std::string();
}

void TIniFile::BeginUpdate() {
  if (Buffered) return;
  Buffered = true;
  Dirty = false;
  Buffer.clear();
  Unreadable = !ReadWholeFile(Path, Buffer) && Exists(Path);
}

void TIniFile::UpdateFile() {
  if (!Buffered) return;
  Buffered = false;
  if (!Dirty) return;
  Dirty = false;
  try {
    WriteFileAtomic(Path, Buffer);
  } catch (const Exception&) {
    throw EIniFileException("Unable to write to " + Path);
  }
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const {
  std::vector<Line> lines = ParseFile(Text());
  long k = FindKey(lines, Section, Ident);
  if (k < 0 || !lines[static_cast<size_t>(k)].HasValue) return Default;
  return StripQuotes(lines[static_cast<size_t>(k)].Value);
}

int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const {
  int32_t v;
  return ParseInteger(ReadString(Section, Ident, ""), v) ? v : Default;
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& Section) const {
  size_t b, e;
  return FindSection(ParseFile(Text()), Section, b, e);
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  return FindKey(ParseFile(Text()), Section, Ident) >= 0;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  const auto fail = [&] { throw EIniFileException("Unable to write to " + Path); };
  std::string bytes;
  std::vector<Line> lines;
  // Never replace a file that exists but cannot be read: its keys would be lost.
  if (Buffered) {
    if (Unreadable) fail();
    lines = ParseFile(Buffer);
  } else if (ReadWholeFile(Path, bytes)) {
    lines = ParseFile(bytes);
  } else if (Exists(Path)) {
    fail();
  }
  size_t first = 0;
  while (first < Value.size() && IsBlank(Value[first])) ++first;
  const std::string value = Value.substr(first);
  const std::string section = Trim(Section), key = Trim(Ident);
  if (section.empty() || key.empty()) fail();

  long k = FindKey(lines, section, key);
  if (k >= 0) {
    Line& l = lines[static_cast<size_t>(k)];
    if (l.HasValue && l.Value == value) return;
    l = ParseLine(l.Name + "=" + value);
  } else {
    size_t b, e;
    if (FindSection(lines, section, b, e)) {
      // After the section's last non-blank line, so that a blank line before the next
      // section stays where it is.
      size_t at = e;
      while (at > b + 1 && Trim(lines[at - 1].Text).empty()) --at;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(key + "=" + value));
    } else {
      if (!lines.empty() && !Trim(lines.back().Text).empty()) lines.push_back(ParseLine(""));
      lines.push_back(ParseLine("[" + section + "]"));
      lines.push_back(ParseLine(key + "=" + value));
    }
  }
  if (Buffered) {
    Buffer = Join(lines);
    Dirty = true;
    return;
  }
  try {
    WriteFileAtomic(Path, Join(lines));
  } catch (const Exception&) {
    fail();
  }
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

} // namespace vcl
