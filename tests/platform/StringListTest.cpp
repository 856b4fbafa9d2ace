// String lists: the line rules of reading, CR LF on writing, files replaced atomically.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/vcl/Exception.h"
#include "platform/vcl/StringList.h"
#include "support/TempDir.h"

using Lines = std::vector<std::string>;

// CR, LF and CR LF each end one line, and a line end at the very end of the text adds no empty
// line after it. Text after the last line end still counts as a line.
TEST(SplitLines, LineEnds) {
  struct Case {
    std::string Text;
    Lines Want;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n", {"a"}},
      {"a\n", {"a"}},
      {"a\r", {"a"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},          // LF followed by CR ends two lines
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {std::string("a\0b\nc", 5), {"a"}},  // NUL ends the text
      {std::string("a\n\0b", 4), {"a"}},
      {std::string("\0a", 2), {}},
      {"\tx \x80\xFF\n", {"\tx \x80\xFF"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::SplitLines(c.Text), c.Want) << testing::PrintToString(c.Text);
    // The overload with pointer and length must apply the same rules, the stop at NUL included.
    EXPECT_EQ(vcl::SplitLines(c.Text.data(), c.Text.size()), c.Want);
  }
  // The length bounds the text even without a NUL.
  EXPECT_EQ(vcl::SplitLines("abc\ndef", 5), (Lines{"abc", "d"}));
}

TEST(JoinLines, EveryLineEndsWithCrLf) {
  EXPECT_EQ(vcl::JoinLines({}), "");
  // One empty line and no lines at all give different text, so splitting the result can restore
  // either list.
  EXPECT_EQ(vcl::JoinLines({""}), "\r\n");
  EXPECT_EQ(vcl::JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
  Lines l{"x", "", "y z"};
  EXPECT_EQ(vcl::SplitLines(vcl::JoinLines(l)), l);
}

TEST(TStringList, TextAndFiles) {
  TempDir dir;
  vcl::TStringList s;
  s.SetText("one\ntwo\r\n");
  EXPECT_EQ(s.Count(), 2);
  s.Add("three");
  // Lines are held without their ends, so LF in the input and a line added later are both written
  // with CR LF.
  EXPECT_EQ(s.Text(), "one\r\ntwo\r\nthree\r\n");
  std::string path = dir.File("list.txt");
  s.SaveToFile(path);
  EXPECT_EQ(TempDir::Read(path), "one\r\ntwo\r\nthree\r\n");
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  dir.Write("in.txt", "a\rb\nc");
  s.LoadFromFile(dir.File("in.txt"));
  EXPECT_EQ(s.Strings, (Lines{"a", "b", "c"}));
  // Saving again replaces the file and leaves no temporary beside it.
  s.SaveToFile(path);
  EXPECT_EQ(TempDir::Read(path), "a\r\nb\r\nc\r\n");
  // The two entries are list.txt and in.txt; a leftover temporary would make a third.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path), {}), 2);
}

TEST(TStringList, Errors) {
  TempDir dir;
  vcl::TStringList s;
  s.Add("kept");
  EXPECT_THROW(s.LoadFromFile(dir.File("missing.txt")), vcl::EInOutError);
  EXPECT_THROW(s.LoadFromFile(dir.Path.string()), vcl::EInOutError);
  // Both failed loads left the list as it was.
  EXPECT_EQ(s.Strings, Lines{"kept"});
  std::string bad = dir.File("no/such/folder/x.txt");
  try {
    s.SaveToFile(bad);
    FAIL() << "no error";
  } catch (const vcl::EInOutError& e) {
    // The message carries the full path as the caller gave it, and missing folders are not
    // created.
    EXPECT_EQ(e.Message(), "Unable to write to " + bad);
  }
}
