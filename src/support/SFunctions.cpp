// Words, tags and attributes of script lines; integer lists; the integer rule; element lines.
#include "support/SFunctions.h"

#include <limits>

#include "platform/vcl/Exception.h"
#include "support/Random.h"

namespace {

// Script lines are split within their first 254 bytes; anything beyond is not looked at.
constexpr size_t MaxWordLine = 254;

// Only blank and tab separate words; a CR or LF left in the line becomes part of a word.
bool IsSeparator(char C) { return C == ' ' || C == '\t'; }

} // namespace

bool PointInRect(const TRect& R, const TPoint& P) {
  // All four edges belong to the rectangle: Left 0 and Right 9 cover ten columns. With Right below
  // Left no point is inside.
  return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

void GetWord(const std::string& S, uint8_t N, std::string& W) {
  // W must not be the same string as S, which would be emptied here before it is read. With N = 0
  // the loop does not run and W stays "".
  W.clear();
  size_t len = std::min(S.size(), MaxWordLine);
  size_t i = 0;
  // Each round overwrites W, so the last one leaves word N: for "a bc", N = 2 gives "bc" and N = 3
  // gives "%&". A word that crosses the length limit is cut there.
  for (unsigned k = 0; k != N; ++k) {
    while (i < len && IsSeparator(S[i])) ++i;
    if (i >= len) {
      W = NoWord;
      return;  // every further word is "%&" as well
    }
    size_t from = i;
    while (i < len && !IsSeparator(S[i])) ++i;
    W.assign(S, from, i - from);
  }
}

std::string GetWord(const std::string& S, uint8_t N) {
  std::string w;
  GetWord(S, N, w);
  return w;
}

int32_t WordCount(const std::string& S) {
  // One pass, equal to asking GetWord for 1, 2, 3, ... until it gives "%&":
  // a word that is itself "%&" ends the count.
  size_t len = std::min(S.size(), MaxWordLine);
  size_t i = 0;
  int32_t n = 0;
  for (;;) {
    while (i < len && IsSeparator(S[i])) ++i;
    if (i >= len) return n;
    size_t from = i;
    while (i < len && !IsSeparator(S[i])) ++i;
    if (S.compare(from, i - from, NoWord) == 0) return n;
    ++n;
  }
}

bool ContainsInteger(int32_t V, const TIntegers& A) { return IndexOfInteger(A, V) >= 0; }

void DeleteInteger(int32_t I, TIntegers& A) {
  // An index outside the list changes nothing.
  if (I < 0 || static_cast<size_t>(I) >= A.size()) return;
  A.erase(A.begin() + I);
}

int32_t IndexOfInteger(const TIntegers& A, int32_t V) {
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i] == V) return static_cast<int32_t>(i);
  return -1;
}

void AddInteger(TIntegers& A, int32_t V) { A.push_back(V); }

int32_t MinInteger(const TIntegers& A) {
  // An empty list gives this start value, 2147483647, so callers that need a real minimum must
  // check for emptiness.
  int32_t m = std::numeric_limits<int32_t>::max();
  for (int32_t v : A)
    if (v < m) m = v;
  return m;
}

// Draws r from 1 to the total and takes the first index whose running sum reaches it. Weights 2,
// 0, 3 have the running sums 2, 2, 5: r = 1 or 2 gives index 0, r = 3 to 5 gives index 2, and the
// zero weight is never chosen.
int32_t WeightedRandomIndex(const TIntegers& W) {
  int64_t sum = 0;
  for (int32_t w : W) sum += w;
  // A sum beyond the 32-bit range is drawn as 2^31 - 1; no real skin comes near it.
  int32_t limit = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  int64_t r = static_cast<int64_t>(Random(limit)) + 1;
  // With no positive total there is nothing to choose: -1 (the draw is still made).
  if (sum <= 0) return -1;
  int64_t running = 0;
  for (size_t i = 0; i < W.size(); ++i) {
    running += W[i];
    if (running >= r) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(W.size()) - 1;  // not reached: the total is at least r
}

void GetTextBetween(const std::string& S, const std::string& B, const std::string& E, std::string& R) {
  R.clear();
  if (B.empty() || E.empty()) return;
  // Both searches start at the beginning of S and take the first match. The result is therefore
  // empty when the first E stands before the end of the first B, and also when B and E are equal.
  size_t pb = S.find(B);
  size_t pe = S.find(E);
  if (pb == std::string::npos || pe == std::string::npos) return;
  size_t from = pb + B.size();
  if (pe > from) R.assign(S, from, pe - from);
}

void GetAttribute(const std::string& S, const std::string& N, std::string& R) {
  R.clear();
  // The equals sign and quote belong to the search text, so a longer name that merely begins with
  // N does not match, nor does a blank before the equals sign. A missing attribute, one without a
  // closing quote and an empty one all give "".
  std::string t = N + "=\"";
  size_t p = S.find(t);
  if (p == std::string::npos) return;
  size_t from = p + t.size();
  size_t q = S.find('"', from);
  if (q == std::string::npos) return;
  R.assign(S, from, q - from);
}

std::string GetAttribute(const std::string& S, const std::string& N) {
  std::string r;
  GetAttribute(S, N, r);
  return r;
}

// Value is written only on success. Leading blanks are skipped, but a trailing one makes the text
// invalid: " 12" is 12, "12 " fails.
bool TryStrToInt(const std::string& S, int32_t& Value) {
  size_t i = 0, n = S.size();
  while (i < n && S[i] == ' ') ++i;
  if (i == n) return false;

  auto hexDigit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };

  size_t hexFrom = std::string::npos;
  // The prefix is looked for before any sign, so a signed hex number such as "-$10" ends up in the
  // decimal part and fails at the '$'.
  if (S[i] == '$' || S[i] == 'x' || S[i] == 'X') hexFrom = i + 1;
  else if (S[i] == '0' && i + 1 < n && (S[i + 1] == 'x' || S[i + 1] == 'X')) hexFrom = i + 2;

  if (hexFrom != std::string::npos) {
    if (hexFrom == n) return false;
    uint64_t v = 0;
    for (size_t j = hexFrom; j < n; ++j) {
      int d = hexDigit(S[j]);
      if (d < 0) return false;
      v = v * 16 + static_cast<uint64_t>(d);
      // Testing after every digit keeps v within 32 bits, so the next multiplication cannot
      // overflow however long the text is.
      if (v > 0xFFFFFFFFull) return false;
    }
    // The 32 bits are taken as a signed number: "$1F" is 31, "$FFFFFFFF" is -1.
    Value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }

  bool negative = false;
  if (S[i] == '+' || S[i] == '-') {
    negative = S[i] == '-';
    ++i;
  }
  if (i == n) return false;
  int64_t v = 0;
  // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not. v
  // holds the magnitude in 64 bits, so the sign can be applied at the end without overflow.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (size_t j = i; j < n; ++j) {
    if (S[j] < '0' || S[j] > '9') return false;
    v = v * 10 + (S[j] - '0');
    if (v > limit) return false;
  }
  Value = static_cast<int32_t>(negative ? -v : v);
  return true;
}

int32_t StrToInt(const std::string& S) {
  int32_t v = 0;
  if (!TryStrToInt(S, v)) throw vcl::Exception("'" + S + "' is not a valid integer value");
  return v;
}

int32_t StrToIntDef(const std::string& S, int32_t Default) {
  int32_t v = 0;
  return TryStrToInt(S, v) ? v : Default;
}

std::string LowerCase(const std::string& S) {
  // Only the ASCII letters change; bytes above 127 stay as they are, whatever the locale.
  std::string r = S;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string UpperCase(const std::string& S) {
  std::string r = S;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string ElementLine(const std::string& Name, const std::vector<std::pair<std::string, int32_t>>& Attributes) {
  std::string r = "<" + Name;
  for (const auto& [name, value] : Attributes) r += " " + name + "=\"" + std::to_string(value) + "\"";
  // The blank before the slash also ends the name when there are no attributes, so IsElementLine
  // recognises such a line as well.
  r += " />";
  return r;
}

bool IsElementLine(const std::string& Line, const std::string& Name) {
  // The blank after the name keeps "Item" from matching an "Items" element. The element may start
  // anywhere in the line, so indentation does not matter.
  return Line.find("<" + Name + " ") != std::string::npos;
}
