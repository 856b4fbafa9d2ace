// Fuzzes the text routines, the integer rule, the line rules and the scrambler on arbitrary lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/vcl/Exception.h"
#include "platform/vcl/StringList.h"
#include "support/CUnit.h"
#include "support/SFunctions.h"

namespace {

void Check(bool Ok, const char* What) {
  if (!Ok) {
    std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
  }
}

// Holds the three integer readers to one rule, with TryStrToInt as the measure: same verdict, same
// value, and the refused text quoted in the message, as in '12x'.
void Integer(const std::string& S) {
  int32_t v = 0;
  bool ok = TryStrToInt(S, v);
  Check(StrToIntDef(S, 7) == (ok ? v : 7), "StrToIntDef disagrees");
  try {
    Check(StrToInt(S) == v && ok, "StrToInt accepts what TryStrToInt refuses");
  } catch (const vcl::Exception& e) {
    Check(!ok, "StrToInt refuses what TryStrToInt accepts");
    Check(e.Message() == "'" + S + "' is not a valid integer value", "wrong integer message");
  }
  // Compares values, not texts, since an accepted spelling need not be the one to_string writes.
  // The lowest value, -2147483648, must read back too.
  if (ok) Check(StrToInt(std::to_string(v)) == v, "decimal text does not read back");
}

void Line(const std::string& S) {
  // The upper limit keeps count + 1 at 128 or less, so the cast to uint8_t below loses nothing.
  int32_t count = WordCount(S);
  Check(count >= 0 && count <= 127, "word count out of range");
  // Goes one past the count: for "a b" words 1 and 2 must be found and word 3 must be NoWord.
  for (int n = 1; n <= count + 1; ++n) {
    std::string w = GetWord(S, static_cast<uint8_t>(n));
    if (n <= count) {
      Check(!w.empty() && w != NoWord, "a counted word is missing");
      Check(w.find(' ') == std::string::npos && w.find('\t') == std::string::npos, "a word holds a separator");
      Check(S.find(w) != std::string::npos, "a word is not part of the line");
      Integer(w);
    } else {
      Check(w == NoWord, "a word after the last one");
    }
  }
  Check(GetWord(S, 0).empty(), "word 0 is not empty");
  // The largest index that fits; only a crash would show here, as the result is not looked at.
  GetWord(S, 255);

  // Tags taken from the line itself get past the search for them far more often than fixed ones
  // would. On a line of one word the second tag is NoWord.
  std::string first = GetWord(S, 1), second = GetWord(S, 2), r;
  GetTextBetween(S, first, second, r);
  Check(r.empty() || S.find(r) != std::string::npos, "text between tags is not part of the line");
  GetAttribute(S, first, r);
  Check(r.find('"') == std::string::npos, "an attribute value holds a quote");
  GetAttribute(S, "", r);

  Integer(S);
  IsElementLine(S, first);

  std::string scrambled, back;
  ScrambleLine(S, scrambled);
  UnscrambleLine(scrambled, back);
  Check(back == S, "scramble does not round-trip");
  // At most one rather than exactly one, which leaves room for an empty line that splits into
  // none.
  Check(vcl::SplitLines(scrambled).size() <= 1, "a scrambled line holds a line end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string text(reinterpret_cast<const char*>(Data), Size);
  std::vector<std::string> lines = vcl::SplitLines(text);
  for (const std::string& l : lines) {
    // The length 3 is needed: without it the string would end before the NUL and that byte would
    // go unchecked.
    Check(l.find_first_of(std::string("\r\n\0", 3)) == std::string::npos, "a line holds a line end or NUL");
    Line(l);
  }
  // Compares the lists and not the text, because the line ends of the input need not be those
  // JoinLines writes.
  Check(vcl::SplitLines(vcl::JoinLines(lines)) == lines, "written lines do not read back");
  std::string scrambled, back;
  ScrambleLine(text, scrambled);
  UnscrambleLine(scrambled, back);
  Check(back == text, "scramble of the whole input does not round-trip");
  // With the whole input, line ends included, scrambling must neither add nor remove a line break.
  Check(vcl::SplitLines(scrambled).size() == lines.size(), "scrambling changes the line count");
  return 0;
}
