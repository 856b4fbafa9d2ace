// Tag detection follows the game: a tag is found in the lower-cased line, its attributes in the
// line as written or lowered, and a value runs from `attr="` to the next quote.
#include "skinbuilder/SkinText.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace skin {

// Splits at CR, LF or CRLF and stops at the first NUL byte. Empty lines inside the text are kept,
// but a final line break adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> TextLines(const std::string& Text) {
  std::vector<std::string> out;
  std::string cur;
  size_t n = Text.find('\0');
  if (n == std::string::npos) n = Text.size();
  for (size_t i = 0; i < n; ++i) {
    char ch = Text[i];
    if (ch == '\r' || ch == '\n') {
      out.push_back(cur);
      cur.clear();
      // Skips the LF of a CRLF pair, which would otherwise end a second, empty line.
      if (ch == '\r' && i + 1 < n && Text[i + 1] == '\n') ++i;
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::vector<std::string> SoundListNames(const std::string& Text) { return TextLines(Text); }

std::vector<std::string> Words(const std::string& Line) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : Line) {
    if (ch == ' ' || ch == '\t') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::string Lower(std::string S) {
  for (char& ch : S)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return S;
}

// A plain substring search: the first match wins, so asking for name also matches the tail of
// filename. A missing attribute gives "", just like an empty one, and a missing closing quote
// gives the rest of the text.
std::string GetAttribute(const std::string& Text, const std::string& Attr) {
  std::string key = Attr + "=\"";
  size_t p = Text.find(key);
  if (p == std::string::npos) return "";
  p += key.size();
  size_t q = Text.find('"', p);
  return q == std::string::npos ? Text.substr(p) : Text.substr(p, q - p);
}

const ImageTag* InfoCard::FindImage(const std::string& Surface) const {
  for (const ImageTag& t : Images)
    if (t.Name == Surface) return &t;
  return nullptr;
}

namespace {
// Open must match in case, and the end is the first '>' of the whole line, so a '>' ahead of the
// tag gives "".
std::string Between(const std::string& Line, const std::string& Open) {
  size_t p = Line.find(Open);
  if (p == std::string::npos) return "";
  p += Open.size();
  size_t q = Line.find('>');
  return q == std::string::npos || q < p ? "" : Line.substr(p, q - p);
}

int Number(const std::string& S, const std::string& Line) {
  size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(S, &used, 10);
  } catch (...) {
    used = 0;
  }
  // stoi stops quietly at trailing characters, so the count used is compared with the length:
  // "12px" uses 2 of 4 and is refused. An empty string needs its own test because there both are
  // 0.
  if (S.empty() || used != S.size()) throw std::runtime_error("InfoCard.xml: '" + S + "' is not a valid integer in: " + Line);
  return v;
}
} // namespace

// Wrong tag order is collected in OrderProblems and parsing goes on, while a bad or missing number
// throws. When a single-valued tag repeats, the last one wins.
InfoCard ParseInfoCard(const std::string& Text) {
  InfoCard c;
  bool haveTypes = false, haveFonts = false;
  for (const std::string& line : TextLines(Text)) {
    std::string low = Lower(line);
    // The blank that ends each tag keeps a longer tag with the same beginning from matching.
    auto has = [&](const char* tag) { return low.find(tag) != std::string::npos; };
    auto tableName = [&]() { return GetAttribute(line, "name"); };
    if (has("<pointsfile ")) c.Points = tableName();
    if (has("<fragsfile ")) c.Frags = tableName();
    if (has("<fragstypesfile ")) c.FragsTypes = tableName();
    if (has("<connectsfile ")) c.Connects = tableName();
    if (has("<fishkastypesfile ")) {
      c.FishkasTypes = tableName();
      haveTypes = true;
    }
    if (has("<fprob ")) {
      // Cut from the lowered line, so attribute names match in any case, but the stored name is
      // lower-cased too.
      std::string a = Between(low, "<fprob");
      if (!haveTypes) c.OrderProblems.push_back("<fprob before <FishkasTypesFile: " + line);
      c.FProbs.push_back(FProbTag{GetAttribute(a, "name"), Number(GetAttribute(a, "prob"), line),
                                  Number(GetAttribute(a, "score"), line)});
    }
    // The tag is detected in any case, but its attributes are read only when it is spelled
    // "<Window"; otherwise the shape becomes "".
    if (has("<window ")) c.WindowShape = GetAttribute(Between(line, "<Window"), "shape");
    if (has("<shiftinwindowmode ")) {
      std::string a = Between(low, "<shiftinwindowmode");
      c.ShiftLeft = Number(GetAttribute(a, "left"), line);
      c.ShiftTop = Number(GetAttribute(a, "top"), line);
      c.HasShift = true;
    }
    if (has("<boardshift ")) {
      std::string a = Between(low, "<boardshift");
      c.BoardShiftLeft = Number(GetAttribute(a, "left"), line);
      c.BoardShiftTop = Number(GetAttribute(a, "top"), line);
      c.HasBoardShift = true;
    }
    if (has("<image ")) {
      std::string a = Between(line, "<Image");
      ImageTag t{GetAttribute(a, "name"), GetAttribute(a, "filename"), true};
      // The leading blank keeps this search out of filename. For filename="x.png" name="bg", n
      // lies after f, so NameFirst is false, and GetAttribute has returned "x.png" as the name.
      size_t n = a.find(" name=\""), f = a.find("filename=\"");
      t.NameFirst = n != std::string::npos && (f == std::string::npos || n < f);
      if (a.empty()) c.OrderProblems.push_back("<Image not written in that case: " + line);
      c.Images.push_back(t);
    }
    if (has("<windowmoverect ")) {
      if (!c.HasShift) c.OrderProblems.push_back("<WindowMoveRect before <ShiftInWindowMode");
      std::string a = Between(low, "<windowmoverect");
      c.MoveLeft = Number(GetAttribute(a, "left"), line);
      c.MoveTop = Number(GetAttribute(a, "top"), line);
      // Right and bottom are stored unchanged as width and height; left and top are not
      // subtracted.
      c.MoveWidth = Number(GetAttribute(a, "right"), line);
      c.MoveHeight = Number(GetAttribute(a, "bottom"), line);
      c.HasMoveRect = true;
    }
    if (has("<effectstype ")) c.Effects = GetAttribute(Between(line, "<EffectsType"), "filename");
    if (has("<interface ")) {
      if (!haveFonts) c.OrderProblems.push_back("<Interface before <Fonts");
      c.Interface = GetAttribute(Between(line, "<Interface"), "filename");
    }
    if (has("<fonts ")) {
      c.Fonts = GetAttribute(Between(line, "<Fonts"), "filename");
      haveFonts = true;
    }
    if (has("<musics ")) {
      std::string a = Between(line, "<Musics");
      c.Musics.push_back(MusicsTag{GetAttribute(a, "sfile"), GetAttribute(a, "mfile"), GetAttribute(a, "playmusic")});
    }
    if (has("<int ")) {
      std::string a = Between(line, "<Int");
      c.Ints.push_back(IntTag{Number(GetAttribute(a, "more"), line), Number(GetAttribute(a, "bonus"), line),
                              GetAttribute(a, "effect")});
    }
    if (line.find("<Board ") != std::string::npos) c.BoardName = GetAttribute(Between(line, "<Board"), "name");
    if (line.find("<Preview ") != std::string::npos) c.Preview = GetAttribute(Between(line, "<Preview"), "filename");
  }
  // Equal neighbours count as a problem too: 10, 20, 20 reports one.
  for (size_t i = 1; i < c.Ints.size(); ++i)
    if (c.Ints[i].More <= c.Ints[i - 1].More) c.OrderProblems.push_back("<Int lines are not in ascending order of more");
  return c;
}

// The current type carries over from line to line, so a sound belongs to the last [effecttype]
// above it, and sounds before the first type are dropped.
EffectsScan ScanEffects(const std::string& Text) {
  EffectsScan s;
  std::string type;
  for (const std::string& line : TextLines(Text)) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    std::string key = Lower(w[0]);
    s.Keys.push_back(key);
    std::string v = w.size() > 1 ? w[1] : "%&";
    if (key == "[effecttype]") s.TypeNames.push_back(type = v);
    if (key == "[playsound]" && !type.empty()) s.Sounds[type].push_back(v);
    if ((key == "[surfname]" && v != "%Fishka1" && v != "%Fishka2") || key == "[roundsurfname]" ||
        key == "[sparksurfname]")
      s.Surfaces.push_back(v);
  }
  return s;
}

std::vector<FontScan> ScanFontDescription(const std::string& Text) {
  std::vector<FontScan> out;
  for (const std::string& line : TextLines(Text)) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    std::string key = Lower(w[0]);
    if (key == "[font]") out.emplace_back();
    if (out.empty()) continue;
    if (key == "[fontsurf]" && w.size() > 1) out.back().Surface = w[1];
    // Repeated [sp] lines extend the same font's list. A word that does not start with a number
    // makes stoi throw.
    if (key == "[sp]")
      for (size_t i = 1; i < w.size(); ++i) out.back().Positions.push_back(std::stoi(w[i]));
  }
  return out;
}

// Binary mode keeps line ends and NUL bytes as stored, leaving their handling to TextLines.
std::string ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Include paths start at Root at every nesting depth, not at the including file's folder. Each
// copied line ends in CRLF, whatever its source used.
std::string ExpandTemplate(const std::string& Path, const std::string& Root) {
  std::string out;
  for (const std::string& line : TextLines(ReadFile(Path))) {
    // Only a line that begins with the directive counts; an indented one is copied as text. The
    // path is everything after its 9 characters, taken literally.
    if (line.rfind("#include ", 0) == 0) {
      out += ExpandTemplate(Root + "/" + line.substr(9), Root);
      continue;
    }
    out += line + "\r\n";
  }
  return out;
}

} // namespace skin
