// INI file: the profile routines' rules, write-through updates and failed writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "platform/vcl/IniFile.h"
#include "platform/vcl/IniFiles.h"
#include "support/TempDir.h"

namespace {

// Tells a replaced file from an untouched one: moving a new file into place changes the inode. It
// gives 0 when the path cannot be examined, so two failures would compare equal; callers should
// check the content as well.
ino_t Inode(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(TIniFile, MissingFileReadsAsEmpty) {
  TempDir dir;
  vcl::TIniFile ini(dir.File("options.cfg"));
  EXPECT_EQ(ini.FileName(), dir.File("options.cfg"));
  // Each typed read hands back the caller's default when the file is absent, without raising an
  // error.
  EXPECT_EQ(ini.ReadString("Options", "Board", "generic.brd"), "generic.brd");
  EXPECT_EQ(ini.ReadInteger("Options", "BitsPerPixel", 32), 32);
  EXPECT_TRUE(ini.ReadBool("Game", "ShowEffects", true));
  EXPECT_FALSE(ini.SectionExists("Options"));
  EXPECT_FALSE(ini.ValueExists("Options", "Board"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("options.cfg")));  // reading creates nothing
  // A folder of that name, and an empty file, read as empty too.
  EXPECT_EQ(vcl::TIniFile(dir.Path.string()).ReadString("Options", "Board", "d"), "d");
  EXPECT_EQ(vcl::TIniFile(dir.Write("empty.cfg", "")).ReadInteger("Options", "X", 7), 7);
}

TEST(TIniFile, NamesIgnoreCaseAndSurroundingBlanks) {
  TempDir dir;
  // The blanks around the key, the "=" and the value are all dropped, but the one inside "Bob
  // Smith" stays.
  vcl::TIniFile ini(dir.Write("o.cfg", "[options]\r\n  playerName   =  Bob Smith  \r\n[GAME]\r\nGameMode=Advanced\r\n"));
  EXPECT_EQ(ini.ReadString("Options", "PlayerName", "x"), "Bob Smith");
  // The name passed in is trimmed as well, not only the name in the file.
  EXPECT_EQ(ini.ReadString("OPTIONS", "  PLAYERNAME ", "x"), "Bob Smith");
  EXPECT_EQ(ini.ReadString(" options ", "playername", "x"), "Bob Smith");
  EXPECT_EQ(ini.ReadString("game", "gamemode", "x"), "Advanced");  // the value keeps its case
  EXPECT_EQ(ini.ReadString("Game", "PlayerName", "x"), "x");         // keys belong to their section
  EXPECT_TRUE(ini.SectionExists("Game"));
  EXPECT_TRUE(ini.ValueExists("game", "GAMEMODE"));
  // An empty key name matches no line, so the default comes back.
  EXPECT_EQ(ini.ReadString("Options", "", "x"), "x");
}

TEST(TIniFile, ValuesAsWritten) {
  TempDir dir;
  vcl::TIniFile ini(dir.Write("o.cfg",
                              "[S]\n"
                              "Inner=a  b\tc\n"
                              "Empty=\n"
                              "Blank=   \n"
                              "NoEquals\n"
                              "Double=\"quoted value\"\n"
                              "Single='x'\n"
                              "Mixed=\"a'\n"
                              "OneQuote=\"\n"
                              "TwoQuotes=\"\"\n"
                              "Equals=a=b\n"
                              "  = nameless\n"));
  // Only the ends of a value are trimmed: the double blank and the tab inside stay.
  EXPECT_EQ(ini.ReadString("S", "Inner", "d"), "a  b\tc");
  EXPECT_EQ(ini.ReadString("S", "Empty", "d"), "");  // present but empty: not the default
  EXPECT_EQ(ini.ReadString("S", "Blank", "d"), "");
  EXPECT_EQ(ini.ReadString("S", "NoEquals", "d"), "d");  // a line without '=' has no value
  // The key is found even though it has no value, so ValueExists and ReadString with a default can
  // disagree about the same line.
  EXPECT_TRUE(ini.ValueExists("S", "NoEquals"));
  // One pair of quotes is removed when both ends carry the same kind. The mixed pair and the
  // single quote character below do not form a pair and stay, while two quotes alone leave an
  // empty value.
  EXPECT_EQ(ini.ReadString("S", "Double", "d"), "quoted value");
  EXPECT_EQ(ini.ReadString("S", "Single", "d"), "x");
  EXPECT_EQ(ini.ReadString("S", "Mixed", "d"), "\"a'");
  EXPECT_EQ(ini.ReadString("S", "OneQuote", "d"), "\"");
  EXPECT_EQ(ini.ReadString("S", "TwoQuotes", "d"), "");
  // The first "=" ends the key; later ones belong to the value.
  EXPECT_EQ(ini.ReadString("S", "Equals", "d"), "a=b");
  EXPECT_EQ(ini.ReadString("S", "Missing", "d"), "d");
}

TEST(TIniFile, FirstSectionAndFirstKeyWin) {
  TempDir dir;
  vcl::TIniFile ini(dir.Write("o.cfg", "Top=0\n[A]\nK=1\nk=2\n[B]\nK=3\n[a]\nK=4\nOnlyLater=5\n"));
  // "k=2" is the same key because case is ignored, so the line that comes first supplies the
  // value.
  EXPECT_EQ(ini.ReadInteger("A", "K", -1), 1);
  EXPECT_EQ(ini.ReadInteger("B", "K", -1), 3);
  EXPECT_EQ(ini.ReadInteger("A", "OnlyLater", -1), -1);  // only the first [A] is searched
  EXPECT_EQ(ini.ReadInteger("", "Top", -1), -1);         // keys above every section belong to none
}

TEST(TIniFile, LineEndsAndSectionHeaders) {
  TempDir dir;
  // Mixes a lone CR, LF followed by CR, CR LF and a lone LF. All of them end a line, and an empty
  // line that results from a mix does no harm.
  vcl::TIniFile ini(dir.Write("o.cfg", "[A]\rX=1\n\r[B]  \r\nY=2\n  [C] ; note]\nZ=3\n[D\nW=4\n[]\nV=5\x1a\n"));
  EXPECT_EQ(ini.ReadInteger("A", "X", -1), 1);
  EXPECT_EQ(ini.ReadInteger("B", "Y", -1), 2);
  EXPECT_EQ(ini.ReadInteger("C] ; note", "Z", -1), 3);  // the name runs to the last ']'
  // The name is "C] ; note" as a whole, so plain "C" finds nothing.
  EXPECT_EQ(ini.ReadInteger("C", "Z", -1), -1);
  // "[D" has no ']': it is a key line of [C], and W stays in [C].
  EXPECT_EQ(ini.ReadInteger("C] ; note", "W", -1), 4);
  EXPECT_FALSE(ini.SectionExists("D"));
  // "[]" starts a real section whose name is empty. This differs from keys above the first header,
  // which the same empty name does not reach.
  EXPECT_EQ(ini.ReadInteger("", "V", -1), 5);  // an empty section name; ^Z counts as a blank
}

TEST(TIniFile, ReadIntegerFollowsTheIntegerRule) {
  struct Case {
    const char* Text;
    int32_t Expected;
  };
  // Hexadecimal may start with 0x, x or $ and fills 32 bits, so $FFFFFFFF reads as -1 and
  // 0x80000000 as INT32_MIN. Decimal text must fit the signed range: 2147483648 gives the default.
  // A sign before a hexadecimal prefix, blanks inside, or a prefix without digits also give the
  // default. In the last case the quotes are removed before the number is read.
  const Case cases[] = {
      {"3", 3},           {"0x3", 3},       {"0X1f", 31},     {"$1F", 31},          {"x10", 16},
      {"X10", 16},        {"-5", -5},       {"+7", 7},        {" 12 ", 12},         {"007", 7},
      {"2147483647", INT32_MAX},            {"-2147483648", INT32_MIN},             {"$FFFFFFFF", -1},
      {"0x80000000", INT32_MIN},            {"12a", -99},     {"", -99},            {"2147483648", -99},
      {"-2147483649", -99},                 {"$100000000", -99},                    {"-$5", -99},
      {"1 2", -99},       {"$", -99},       {"0x", -99},      {"-", -99},           {"1.5", -99},
      {"\"4\"", 4},
  };
  TempDir dir;
  std::string text = "[N]\r\n";
  const auto key = [](size_t I) { return std::string(1, 'K').append(std::to_string(I)); };
  // Each text gets its own key, K0, K1 and so on, so one file holds all cases and no key hides
  // another.
  for (size_t i = 0; i < std::size(cases); ++i) text.append(key(i)).append("=").append(cases[i].Text).append("\r\n");
  vcl::TIniFile ini(dir.Write("n.cfg", text));
  // The default of -99 is not the value of any valid text in the table, so getting it back means
  // the text was refused.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ini.ReadInteger("N", key(i), -99), cases[i].Expected) << "'" << cases[i].Text << "'";
  EXPECT_EQ(ini.ReadInteger("N", "Absent", -99), -99);
}

TEST(TIniFile, WritesCreateSectionsAndKeysInOrder) {
  TempDir dir;
  const std::string path = dir.File("options.cfg");
  vcl::TIniFile ini(path);
  ini.WriteString("Options", "PlayerName", "Player");
  ini.WriteString("Options", "Board", "generic.brd");
  ini.WriteString("Game", "GameMode", "normal");
  ini.WriteBool("Game", "ShowEffects", true);
  // Options already has another section after it, so the new key has to be inserted at the end of
  // Options and not at the end of the file.
  ini.WriteInteger("Options", "WindowModeX", -12);
  // No BeginUpdate came before, so the writes have already reached the file; this call must leave
  // the content as it is.
  ini.UpdateFile();
  EXPECT_EQ(TempDir::Read(path),
            "[Options]\r\nPlayerName=Player\r\nBoard=generic.brd\r\nWindowModeX=-12\r\n"
            "\r\n[Game]\r\nGameMode=normal\r\nShowEffects=1\r\n");
  // Another object on the same path sees every write at once.
  vcl::TIniFile other(path);
  EXPECT_EQ(other.ReadInteger("options", "windowmodex", 0), -12);
  EXPECT_TRUE(other.ReadBool("Game", "ShowEffects", false));
  // Each write goes through a temporary beside the file, so a count of 1 shows that all of them
  // were removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path), {}), 1);  // no temporary left
}

TEST(TIniFile, UpdatesKeepEverythingElse) {
  TempDir dir;
  const std::string path = dir.Write("o.cfg",
                                     "; settings\n"
                                     "[options]\n"
                                     "  BOARD = old.brd\n"
                                     "Other=1\n"
                                     "\n"
                                     "[Game]\n"
                                     "GameMode=normal\n");
  vcl::TIniFile ini(path);
  // The line is found without regard to case and rewritten with the file's spelling "BOARD", but
  // without its indentation and the blanks around "=".
  ini.WriteString("Options", "Board", "   new.brd");  // leading blanks are dropped
  // The new key goes after "Other=1" and before the blank line, so the gap between the two
  // sections stays where it was.
  ini.WriteString("OPTIONS", "PlayerName", "Ann");    // after the section's last key line
  ini.WriteString("game", "ShowRedLight", "0");
  // Lines that were not changed, such as the comment, keep their text, but a write gives every
  // line a CR LF ending.
  EXPECT_EQ(TempDir::Read(path),
            "; settings\r\n[options]\r\nBOARD=new.brd\r\nOther=1\r\nPlayerName=Ann\r\n\r\n"
            "[Game]\r\nGameMode=normal\r\nShowRedLight=0\r\n");
  EXPECT_EQ(ini.ReadString("Options", "Board", ""), "new.brd");
  // A line without '=' takes the value in place.
  dir.Write("n.cfg", "[S]\nFlag\n");
  vcl::TIniFile flags(dir.File("n.cfg"));
  // The key is found by ignoring case, and the file's own spelling "Flag" is kept.
  flags.WriteInteger("S", "flag", 1);
  EXPECT_EQ(TempDir::Read(dir.File("n.cfg")), "[S]\r\nFlag=1\r\n");
}

TEST(TIniFile, WritingTheSameValueLeavesTheFileAlone) {
  TempDir dir;
  const std::string path = dir.Write("o.cfg", "[Options]\nBoard = a.brd\n");
  const ino_t before = Inode(path);
  vcl::TIniFile ini(path);
  // The stored value is compared after trimming, so "a.brd" counts as unchanged despite the blanks
  // around "=".
  ini.WriteString("options", "board", "a.brd");
  EXPECT_EQ(Inode(path), before);
  // The LF endings and the blanks also prove that nothing was written, since a rewrite would have
  // changed both.
  EXPECT_EQ(TempDir::Read(path), "[Options]\nBoard = a.brd\n");
  ini.WriteString("options", "board", "b.brd");  // a change replaces the file (a new inode)
  EXPECT_NE(Inode(path), before);
}

TEST(TIniFile, AFailedWriteRaisesWithThePath) {
  TempDir dir;
  const std::string blocker = dir.Write("plain-file", "x");
  // The parent is a regular file: nothing can be created there, even by root.
  const std::string path = blocker + "/options.cfg";
  vcl::TIniFile ini(path);
  // Reading through the impossible path gives the default; only a write raises an error.
  EXPECT_EQ(ini.ReadString("Options", "Board", "d"), "d");
  try {
    ini.WriteString("Options", "Board", "x.brd");
    FAIL() << "no error";
  } catch (const vcl::EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + path);
  }
  // Catching the base class is enough for callers, and a second attempt on the same object fails
  // again instead of being taken as already stored.
  EXPECT_THROW(ini.WriteInteger("Options", "X", 1), vcl::Exception);
  // A folder in the file's place is neither read nor replaced.
  std::filesystem::create_directory(dir.File("cfgdir"));
  EXPECT_THROW(vcl::TIniFile(dir.File("cfgdir")).WriteString("A", "B", "C"), vcl::EIniFileException);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("cfgdir")));
}

TEST(TIniFile, HeldWritesReachTheFileInOneReplace) {
  TempDir dir;
  const std::string path = dir.Write("options.cfg", "; kept\r\n[Options]\r\nBoard=a.brd\r\n");
  vcl::TIniFile ini(path);
  // From here until UpdateFile, writes change only what this object holds, which the two checks
  // after them show from both sides.
  ini.BeginUpdate();
  ini.WriteString("Options", "Board", "b.brd");
  ini.WriteInteger("Game", "ShowEffects", 0);
  EXPECT_EQ(ini.ReadString("Options", "Board", ""), "b.brd");  // reads see the held values
  EXPECT_EQ(TempDir::Read(path), "; kept\r\n[Options]\r\nBoard=a.brd\r\n");
  ini.UpdateFile();
  // Both held changes arrive together: the comment line is kept, Board is changed in place and the
  // Game section is added at the end.
  EXPECT_EQ(TempDir::Read(path), "; kept\r\n[Options]\r\nBoard=b.brd\r\n\r\n[Game]\r\nShowEffects=0\r\n");
  // A new object has none of the held values, so this reads what is really in the file.
  EXPECT_EQ(vcl::TIniFile(path).ReadString("Options", "Board", ""), "b.brd");

  // A file that exists but cannot be read is never replaced by the held keys alone.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  ini.BeginUpdate();
  // The error comes from the write itself, even though writes are being held, so the caller learns
  // of it before UpdateFile.
  EXPECT_THROW(ini.WriteString("Options", "Board", "c.brd"), vcl::EIniFileException);
  // After the refused write this call must neither raise an error nor put a file where the folder
  // is.
  ini.UpdateFile();
  EXPECT_TRUE(std::filesystem::is_directory(path));
}
