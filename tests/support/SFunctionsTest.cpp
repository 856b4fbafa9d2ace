// Words, tags, attributes, integer lists, the weighted choice, the integer rule and element lines.
#include <gtest/gtest.h>

#include "platform/vcl/Exception.h"
#include "support/Random.h"
#include "support/SFunctions.h"

// All four edges belong to the rectangle, so {10, 20, 30, 40} covers 21 columns and 21 rows.
TEST(PointInRect, EdgesAreInclusive) {
  TRect r{10, 20, 30, 40};
  struct Case {
    int32_t X, Y;
    bool In;
  };
  const Case cases[] = {{10, 20, true},  {30, 40, true},  {30, 20, true},  {10, 40, true}, {20, 30, true},
                        {31, 40, false}, {30, 41, false}, {9, 20, false},  {10, 19, false},
                        {-20, -30, false}};
  for (const Case& c : cases) EXPECT_EQ(PointInRect(r, {c.X, c.Y}), c.In) << c.X << "," << c.Y;
  EXPECT_TRUE(PointInRect({-5, -5, -1, -1}, {-3, -1}));   // signed comparisons
  EXPECT_FALSE(PointInRect({5, 5, 1, 1}, {3, 3}));        // an inverted rectangle holds nothing
}

TEST(GetWord, WordsOfALine) {
  const std::string line = "  A\tB  C ";
  struct Case {
    uint8_t N;
    const char* Word;
  };
  // Words are counted from 1. Number 0 gives an empty string, and a number past the last word
  // gives "%&", which callers can use as an end mark.
  const Case cases[] = {{0, ""}, {1, "A"}, {2, "B"}, {3, "C"}, {4, "%&"}, {5, "%&"}, {255, "%&"}};
  for (const Case& c : cases) EXPECT_EQ(GetWord(line, c.N), c.Word) << int(c.N);
}

TEST(GetWord, Separators) {
  struct Case {
    const char* Line;
    uint8_t N;
    const char* Word;
  };
  // Only blanks and tabs separate words; CR, LF, commas and other control codes stay inside them.
  // A word "%&" in the line looks just like the end mark, yet the words after it can still be
  // fetched by number.
  const Case cases[] = {
      {"", 1, "%&"},          {"", 0, ""},           {" \t \t", 1, "%&"},       {"one", 1, "one"},
      {"one", 2, "%&"},       {"a,b;c", 1, "a,b;c"}, {"a\rb", 1, "a\rb"},       {"x\ny z", 2, "z"},
      {"\t\tlead", 1, "lead"}, {"%& b", 1, "%&"},    {"a %& c", 3, "c"},        {"a\x01 b", 1, "a\x01"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetWord(c.Line, c.N), c.Word) << c.Line << " #" << int(c.N);
  // Both the empty result and the end mark must replace what the output string held.
  std::string w = "stale";
  GetWord("abc", 0, w);
  EXPECT_EQ(w, "");
  GetWord("abc", 2, w);
  EXPECT_EQ(w, "%&");
}

TEST(GetWord, LinesUpTo254Characters) {
  // 250 + 1 + 3 = 254 characters, so "end" fits exactly. Adding "s" doesn't change the word, and "
  // more" doesn't add one.
  std::string line = std::string(250, 'x') + " end";
  ASSERT_EQ(line.size(), 254u);
  EXPECT_EQ(GetWord(line, 2), "end");
  EXPECT_EQ(GetWord(line, 3), "%&");
  EXPECT_EQ(WordCount(line), 2);
  // Beyond 254 characters nothing is looked at: the 255th character is not part of the line.
  EXPECT_EQ(GetWord(line + "s", 2), "end");
  EXPECT_EQ(GetWord(line + " more", 3), "%&");
  EXPECT_EQ(WordCount(line + " more"), 2);
  std::string words;
  // 127 times two characters is again 254, which makes 127 the most words a line can yield.
  for (int i = 0; i < 127; ++i) words += "w ";
  EXPECT_EQ(WordCount(words), 127);
  EXPECT_EQ(GetWord(words, 127), "w");
  EXPECT_EQ(GetWord(words, 128), "%&");
}

TEST(WordCount, Counts) {
  struct Case {
    const char* Line;
    int32_t Count;
  };
  // Counting stops at the first word that is exactly "%&": "a %& c d" gives 1, although word 3 can
  // be fetched. In "a%& b" the mark is only part of a word, so the count is 2.
  const Case cases[] = {{"", 0},           {"   \t ", 0},      {"one", 1},       {"  A\tB  C ", 3},
                        {"a %& c d", 1},   {"%&", 0},         {"a%& b", 2},     {"a b c d e f", 6}};
  for (const Case& c : cases) EXPECT_EQ(WordCount(c.Line), c.Count) << c.Line;
}

TEST(IntegerLists, ContainsIndexAddMin) {
  TIntegers a{5, 7, 5};
  EXPECT_EQ(IndexOfInteger(a, 5), 0);
  EXPECT_EQ(IndexOfInteger(a, 7), 1);
  EXPECT_EQ(IndexOfInteger(a, 8), -1);
  EXPECT_EQ(IndexOfInteger({}, 5), -1);
  EXPECT_TRUE(ContainsInteger(7, a));
  EXPECT_FALSE(ContainsInteger(6, a));
  EXPECT_FALSE(ContainsInteger(0, {}));
  EXPECT_EQ(MinInteger(a), 5);
  // An empty list gives the largest int32_t, so a caller has to tell it from a list that really
  // holds that value.
  EXPECT_EQ(MinInteger({}), 2147483647);
  EXPECT_EQ(MinInteger({3, -2147483647 - 1, 0}), -2147483647 - 1);
  AddInteger(a, -1);
  EXPECT_EQ(a, (TIntegers{5, 7, 5, -1}));
  TIntegers e;
  AddInteger(e, 9);
  EXPECT_EQ(e, TIntegers{9});
}

TEST(IntegerLists, Delete) {
  struct Case {
    TIntegers Before;
    int32_t I;
    TIntegers After;
  };
  const Case cases[] = {
      {{1, 2, 3}, 1, {1, 3}}, {{1, 2, 3}, 2, {1, 2}}, {{1, 2, 3}, 0, {2, 3}}, {{4}, 0, {}},
      {{}, 0, {}},
      // Out-of-range indexes change nothing.
      {{1, 2}, 2, {1, 2}},   {{1, 2}, -1, {1, 2}},
  };
  for (const Case& c : cases) {
    TIntegers a = c.Before;
    DeleteInteger(c.I, a);
    EXPECT_EQ(a, c.After) << c.I;
  }
}

namespace {
// A seed whose next draw below 2 is the given value.
uint32_t SeedForHalf(int Want) {
  for (uint32_t s = 0;; ++s)
    if (static_cast<int>((s * 134775813u + 1u) >> 31) == Want) return s;
}
} // namespace

TEST(WeightedRandomIndex, Choice) {
  // An index with weight 0 must not be chosen whatever the draw, so many different seeds are
  // tried.
  for (uint32_t s = 0; s < 50; ++s) {
    RandSeed = s * 7919u;
    EXPECT_EQ(WeightedRandomIndex({0, 5, 0}), 1);
  }
  RandSeed = SeedForHalf(0);
  EXPECT_EQ(WeightedRandomIndex({1, 1}), 0);
  RandSeed = SeedForHalf(1);
  EXPECT_EQ(WeightedRandomIndex({1, 1}), 1);
  RandSeed = 0;
  EXPECT_EQ(WeightedRandomIndex({7}), 0);
}

TEST(WeightedRandomIndex, AdvancesTheGeneratorOnce) {
  // One draw is made even for an empty list or a total of 0, so later random numbers don't depend
  // on whether there was something to choose.
  const TIntegers cases[] = {{1}, {3, 4, 5}, {0, 0}, {}};
  for (const TIntegers& w : cases) {
    RandSeed = 99;
    WeightedRandomIndex(w);
    EXPECT_EQ(RandSeed, 99u * 134775813u + 1u);
  }
}

TEST(WeightedRandomIndex, NothingToChoose) {
  EXPECT_EQ(WeightedRandomIndex({}), -1);
  EXPECT_EQ(WeightedRandomIndex({0, 0}), -1);
  // The weights add up to -1. Without a positive total the answer is -1, even though one weight is
  // above 0.
  EXPECT_EQ(WeightedRandomIndex({-3, 2}), -1);
}

TEST(WeightedRandomIndex, FollowsTheWeights) {
  RandSeed = 1;
  int counts[3] = {};
  // Index 0 should get a third of 60000 draws and index 2 two thirds. The seed is fixed, so the
  // counts are the same in every run and the tolerance can't make the test fail now and then.
  for (int i = 0; i < 60000; ++i) ++counts[WeightedRandomIndex({1, 0, 2})];
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[0], 20000, 600);
  EXPECT_NEAR(counts[2], 40000, 600);
  // A total beyond 32 bits does not overflow; it is drawn as 2^31 - 1, which the second weight covers.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(WeightedRandomIndex({0, 2147483647, 2147483647, 0}), 1);
}

TEST(GetTextBetween, Tags) {
  struct Case {
    const char* S;
    const char* B;
    const char* E;
    const char* R;
  };
  // The first start tag and the first end tag in the text count. In "abab" the first "b" lies
  // inside the start tag, and no later one is tried, so the result is empty. An empty tag finds
  // nothing.
  const Case cases[] = {
      {"<Name>xy</Name>", "<Name>", "</Name>", "xy"},
      {"</Name>xy<Name>", "<Name>", "</Name>", ""},
      {"<Name>xy", "<Name>", "</Name>", ""},
      {"xy</Name>", "<Name>", "</Name>", ""},
      {"<Name></Name>", "<Name>", "</Name>", ""},
      {"<a>1</a><a>2</a>", "<a>", "</a>", "1"},
      {"[x]", "", "]", ""},
      {"[x]", "[", "", ""},
      {"abab", "ab", "b", ""},   // the end tag occurs inside the start tag
      {"a--b--c", "--", "c", "b--"},
  };
  for (const Case& c : cases) {
    std::string r = "stale";
    GetTextBetween(c.S, c.B, c.E, r);
    EXPECT_EQ(r, c.R) << c.S;
  }
}

TEST(GetAttribute, Values) {
  struct Case {
    const char* S;
    const char* N;
    const char* R;
  };
  // The search is for the name followed directly by =" and doesn't ask for a word start, so "name"
  // is also found inside "filename" when that comes first. Case counts, blanks around the equals
  // sign aren't accepted, and an empty name matches the first =" in the text.
  const Case cases[] = {
      {"<Font filename=\"f.png\" name=\"Big\" />", "name", "f.png"},
      {"<Font name=\"Big\" filename=\"f.png\" />", "name", "Big"},
      {"<Font name=\"Big\" />", "Name", ""},
      {"<Font name=\"Big />", "name", ""},
      {"<Font name=\"\" />", "name", ""},
      {"<Font name = \"Big\" />", "name", ""},
      {"<Font a=\"1\" a=\"2\" />", "a", "1"},
      {"<Font size=\"-12\"/>", "size", "-12"},
      {"", "a", ""},
      {"x=\"v\"", "", "v"},
  };
  for (const Case& c : cases) {
    std::string r = "stale";
    GetAttribute(c.S, c.N, r);
    EXPECT_EQ(r, c.R) << c.S << " / " << c.N;
    EXPECT_EQ(GetAttribute(c.S, c.N), c.R);
  }
}

TEST(IntegerRule, ValidValues) {
  struct Case {
    const char* S;
    int32_t V;
  };
  // Hexadecimal starts with $, x or 0x in either case and fills 32 bits as a pattern, so FFFFFFFF
  // is -1 and 80000000 the smallest value. Leading blanks are skipped, and leading zeros don't
  // count towards the size.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"+42", 42},
      {"-42", -42},
      {"-0", 0},
      {"   7", 7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"00000000000000000001", 1},
      {"$10", 16},
      {"x1f", 31},
      {"X1F", 31},
      {"0x7fffffff", 2147483647},
      {"0XFFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"$000000000001", 1},
      {"  $aB", 171},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToInt(c.S), c.V) << c.S;
    int32_t v = 123;
    EXPECT_TRUE(TryStrToInt(c.S, v)) << c.S;
    EXPECT_EQ(v, c.V);
    EXPECT_EQ(StrToIntDef(c.S, 99), c.V);
  }
}

TEST(IntegerRule, InvalidValues) {
  // Refused are blanks after the number, tabs anywhere, a sign before or after a hexadecimal
  // prefix, digits outside ASCII, and values that need more than 32 bits, such as $100000000.
  const char* cases[] = {
      "",          " ",          "+",         "-",           "7 ",          "7\t",        "\t7",
      "1.5",       "1e3",        "12a",       "a12",         "2147483648",  "-2147483649", "99999999999",
      "$",         "x",          "0x",        "$g",          "$100000000",  "-$10",        "+0x10",
      "0x-1",      "$ 10",       "- 5",       "0b101",       "١",           "٣٢",          "1,000",
  };
  for (const char* s : cases) {
    int32_t v = 123;
    EXPECT_FALSE(TryStrToInt(s, v)) << s;
    // A failed conversion leaves the output variable alone, so a value set beforehand serves as a
    // default.
    EXPECT_EQ(v, 123) << s;
    EXPECT_EQ(StrToIntDef(s, -5), -5) << s;
    try {
      StrToInt(s);
      // ADD_FAILURE lets the loop go on to the remaining strings, where FAIL would leave the test
      // at the first one.
      ADD_FAILURE() << "no error for '" << s << "'";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(s) + "' is not a valid integer value");
    }
  }
  // The length of 2 makes the zero byte part of the text. A conversion that stopped at the zero
  // would see "1" and accept it.
  EXPECT_THROW(StrToInt(std::string("1\0", 2)), vcl::Exception);
}

TEST(CaseFolding, AsciiOnly) {
  // The bytes C4 and E4 are an upper and lower case pair in some code pages. They must pass
  // unchanged both ways, since only the letters A to Z are folded.
  EXPECT_EQ(LowerCase("AbC-Z09\xC4\xE4"), "abc-z09\xC4\xE4");
  EXPECT_EQ(UpperCase("aBc-z09\xC4\xE4"), "ABC-Z09\xC4\xE4");
  EXPECT_EQ(LowerCase(""), "");
}

TEST(ElementLines, WriteAndFind) {
  EXPECT_EQ(ElementLine("Name", {{"a", 1}, {"b", -1}}), "<Name a=\"1\" b=\"-1\" />");
  EXPECT_EQ(ElementLine("Empty", {}), "<Empty />");
  EXPECT_EQ(ElementLine("M", {{"v", -2147483647 - 1}}), "<M v=\"-2147483648\" />");
  // Two leading blanks stand for the indentation an element line may have. The name must match in
  // full and in case, with a blank after it, so "<Fishka/>" isn't taken as such a line.
  std::string line = "  " + ElementLine("Fishka", {{"x", 3}, {"y", 4}});
  EXPECT_TRUE(IsElementLine(line, "Fishka"));
  EXPECT_FALSE(IsElementLine(line, "Fish"));
  EXPECT_FALSE(IsElementLine(line, "fishka"));
  EXPECT_FALSE(IsElementLine("<Fishka/>", "Fishka"));
  EXPECT_EQ(GetAttribute(line, "y"), "4");
  // A negative value survives the way through text and back.
  EXPECT_EQ(StrToInt(GetAttribute(ElementLine("M", {{"v", -7}}), "v")), -7);
}
