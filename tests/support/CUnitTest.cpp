// The line scrambler of the saved game and the high-score table.
#include <gtest/gtest.h>

#include <set>

#include "support/CUnit.h"

namespace {
// The output starts as "stale", so a call that appended to it or left it untouched would fail the
// comparisons.
std::string Scramble(const std::string& S) {
  std::string out = "stale";
  ScrambleLine(S, out);
  return out;
}
// Starts from "stale" for the same reason as its counterpart above.
std::string Unscramble(const std::string& S) {
  std::string out = "stale";
  UnscrambleLine(S, out);
  return out;
}
} // namespace

TEST(CUnit, EmptyLine) {
  EXPECT_EQ(Scramble(""), "");
  EXPECT_EQ(Unscramble(""), "");
}

// The expected bytes come from adding 91 within the 224 codes 32 to 255. 'A' is 65: 65 - 32 + 91 =
// 124, plus 32 gives 0x9C. 0xFF wraps round: 223 + 91 - 224 = 90, plus 32 gives 0x7A.
TEST(CUnit, TheRotationIsFixed) {
  // Files already on disk depend on this amount (91): the test pins it.
  EXPECT_EQ(Scramble(" A\xFF\x85"), "\x7B\x9C\x7A\xE0");
  EXPECT_EQ(Unscramble("\x7B\x9C\x7A\xE0"), " A\xFF\x85");
}

TEST(CUnit, RoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // The explicit length of 3 keeps both zero bytes; without it the string would end at the first
  // one.
  const std::string cases[] = {all, "<Score name=\"Ann\" value=\"120\" />", "a\tb\r\nc", std::string("\0x\0", 3),
                               "\x80\x9F\xC0\xFE\xFF"};
  for (const std::string& s : cases) {
    EXPECT_EQ(Unscramble(Scramble(s)), s);
    EXPECT_EQ(Scramble(Unscramble(s)), s);
    EXPECT_EQ(Scramble(s).size(), s.size());
  }
}

TEST(CUnit, ControlCodesPassAndNothingBecomesOne) {
  EXPECT_EQ(Scramble("\t\t\t"), "\t\t\t");
  for (int b = 0; b < 32; ++b) EXPECT_EQ(Scramble(std::string(1, static_cast<char>(b)))[0], b);
  std::set<int> seen;
  for (int b = 32; b < 256; ++b) {
    int s = static_cast<unsigned char>(Scramble(std::string(1, static_cast<char>(b)))[0]);
    EXPECT_GE(s, 32);
    EXPECT_NE(s, b);
    seen.insert(s);
    int u = static_cast<unsigned char>(Unscramble(std::string(1, static_cast<char>(b)))[0]);
    EXPECT_GE(u, 32);
  }
  // 224 distinct results from 224 inputs: no two codes collide, so the line can be turned back.
  EXPECT_EQ(seen.size(), 224u);
}
