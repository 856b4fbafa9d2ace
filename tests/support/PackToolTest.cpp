// The pack tool, run as a program: create, list, extract and their failures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

#include "packtool/PackWriter.h"
#include "support/FileFolder.h"
#include "support/TempDir.h"

namespace {

struct Result {
  int Code = -1;
  std::string Out, Err;
};

// Wraps the text in single quotes, inside which the shell expands nothing. A quote within the text
// has to close the string, add an escaped quote and open it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& S) {
  std::string q = "'";
  for (char c : S) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class PackToolTest : public ::testing::Test {
protected:
  // Runs the tool through the shell and waits for it. Both streams go to fixed files in Dir that
  // each call truncates, so a Result keeps copies and the next Run cannot change them.
  Result Run(const std::vector<std::string>& Args) {
    std::string cmd = Quote(MORVA_PACKTOOL);
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on literal + temporary string.
    for (const std::string& a : Args) {
      cmd += " ";
      cmd += Quote(a);
    }
    cmd += " >";
    cmd += Quote(Dir.File("stdout"));
    cmd += " 2>";
    cmd += Quote(Dir.File("stderr"));
    int status = std::system(cmd.c_str());
    Result r;
    // system() returns a wait status, not the exit code. Without a normal exit Code becomes -1,
    // which matches no expected value.
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = TempDir::Read(Dir.File("stdout"));
    r.Err = TempDir::Read(Dir.File("stderr"));
    return r;
  }
  TempDir Dir;
};

} // namespace

TEST_F(PackToolTest, CreateListExtract) {
  std::filesystem::create_directories(Dir.Path / "sub");
  std::string all;
  // Every byte value once, so stopping at a NUL or translating line ends would show in the size or
  // the bytes.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string a = Dir.Write("InfoCard.xml", "<Info/>\r\n");
  std::string b = Dir.Write("sub/bin.dat", all);
  std::string c = Dir.Write("sub/empty", "");
  std::string pack = Dir.File("out.brd");
  Result r = Run({"create", pack, a, b, c});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "");

  r = Run({"list", pack});
  EXPECT_EQ(r.Code, 0);
  // Columns are entry name, offset in the data area and size. The first file has 9 bytes, so
  // bin.dat starts at 9 and the empty one at 9 + 256 = 265; the "sub/" folder is dropped.
  EXPECT_EQ(r.Out, "InfoCard.xml\t0\t9\nbin.dat\t9\t256\nempty\t265\t0\n");
  EXPECT_EQ(r.Err, "");

  struct Case {
    const char* Name;
    std::string Bytes;
  };
  const Case cases[] = {{"InfoCard.xml", "<Info/>\r\n"}, {"bin.dat", all}, {"empty", ""}};
  for (const Case& k : cases) {
    r = Run({"extract", pack, k.Name});
    EXPECT_EQ(r.Code, 0) << k.Name;
    EXPECT_EQ(r.Out, k.Bytes) << k.Name;
  }

  // Reads the same pack through the TFileFolder class as well, without the program.
  TFileFolder f(pack);
  EXPECT_EQ(f.Load("bin.dat").AsString(), all);
}

TEST_F(PackToolTest, EntryNames) {
  std::string n35 = Dir.Write(std::string(35, 'a'), "x");
  std::string n36 = Dir.Write(std::string(36, 'b'), "y");
  std::string pack = Dir.File("names.brd");
  Result r = Run({"create", pack, n35});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(Run({"list", pack}).Out, std::string(35, 'a') + "\t0\t1\n");

  std::string refused = Dir.File("refused.brd");
  // The valid name comes first, so this also shows that one bad entry keeps the whole pack from
  // being written.
  r = Run({"create", refused, n35, n36});
  EXPECT_EQ(r.Code, 1);
  std::string said = std::string(36, 'b');
  said = '"' + said + "\" is 36 bytes long";
  EXPECT_NE(r.Err.find(said), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("at most 35 bytes"), std::string::npos) << r.Err;
  EXPECT_FALSE(std::filesystem::exists(refused));

  std::filesystem::create_directories(Dir.Path / "other");
  // Entry names leave out the folder, so two different paths with the same last part collide.
  std::string twin = Dir.Write("other/" + std::string(35, 'a'), "z");
  r = Run({"create", refused, n35, twin});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("a second file with the entry name"), std::string::npos) << r.Err;
  EXPECT_FALSE(std::filesystem::exists(refused));
}

TEST_F(PackToolTest, CreateFailures) {
  std::string out = Dir.File("x.brd");
  struct Case {
    std::vector<std::string> Files;
    const char* Message;
  };
  // In turn: a path that does not exist, a folder given as a file, and a trailing slash that
  // leaves an empty name.
  const Case cases[] = {
      {{Dir.File("missing")}, "cannot read the file"},
      {{Dir.Path.string()}, "cannot read the file"},
      {{Dir.Path.string() + "/"}, "no file name"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"create", out};
    args.insert(args.end(), c.Files.begin(), c.Files.end());
    Result r = Run(args);
    EXPECT_EQ(r.Code, 1) << c.Files[0];
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // The input file is readable here, so the failure comes from the output path, whose folders do
  // not exist.
  Result r = Run({"create", Dir.File("no/such/folder.brd"), Dir.Write("f", "1")});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("Unable to write to"), std::string::npos) << r.Err;
}

TEST_F(PackToolTest, EmptyPack) {
  std::string pack = Dir.File("empty.brd");
  EXPECT_EQ(Run({"create", pack}).Code, 0);
  EXPECT_EQ(TempDir::Read(pack), packwriter::BuildPack({}));
  Result r = Run({"list", pack});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "");
}

TEST_F(PackToolTest, DamagedPackListsNothing) {
  // First a file too short for the header, then one wrong header field at a time. A CountCheck of
  // 0 is not the complement of 1. With Count = 2 the complement is filled in to match, but the
  // file ends after one record.
  const std::string damaged[] = {
      "1234567",
      packwriter::BuildRawPack({.Label = 1}, {{"a", -1, 0, 1}}, "x"),
      packwriter::BuildRawPack({.Version = 1}, {{"a", -1, 0, 1}}, "x"),
      packwriter::BuildRawPack({.CountCheck = 0}, {{"a", -1, 0, 1}}, "x"),
      packwriter::BuildRawPack({.Count = 2}, {{"a", -1, 0, 1}}, ""),
  };
  for (const std::string& bytes : damaged) {
    Result r = Run({"list", Dir.Write("bad.brd", bytes)});
    // For a damaged pack, list reports on stderr only and still exits with 0; extract exits with
    // 1.
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find("Cannot open"), std::string::npos) << r.Err;
  }
}

TEST_F(PackToolTest, ExtractFailures) {
  // The data area holds 3 bytes. "cut" would end at 1 + 3 = 4, and "wrap" has an end that
  // overflows 32 bits to 1, so a plain offset + size comparison would accept it.
  std::string pack = Dir.Write("p.brd", packwriter::BuildRawPack(
      {}, {{"whole", -1, 0, 3}, {"cut", -1, 1, 3}, {"wrap", -1, 0xFFFFFFFFu, 2}}, "abc"));
  Result r = Run({"extract", pack, "whole"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "abc");
  struct Case {
    const char* Name;
    const char* Err;
  };
  // "Whole" differs from a stored name only in case, so lookup must be case-sensitive.
  const Case cases[] = {{"absent", "Cannot load file (wrong file name)\n"},
                        {"Whole", "Cannot load file (wrong file name)\n"},
                        {"cut", "Cannot load file (wrong file size)\n"},
                        {"wrap", "Cannot load file (wrong file size)\n"}};
  for (const Case& c : cases) {
    r = Run({"extract", pack, c.Name});
    EXPECT_EQ(r.Code, 1) << c.Name;
    EXPECT_EQ(r.Out, "") << c.Name;
    EXPECT_EQ(r.Err, c.Err) << c.Name;
  }
  const std::string bad = Dir.Write("bad.brd", "junk");
  r = Run({"extract", bad, "whole"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "Cannot open FileFolder (wrong file size): " + bad + "\n");
}

TEST_F(PackToolTest, MissingPackAndUsage) {
  for (const char* cmd : {"list", "extract"}) {
    std::vector<std::string> args{cmd, Dir.File("missing.brd")};
    // extract needs an entry name too; without it the run would end in the usage message before
    // the pack matters.
    if (std::string(cmd) == "extract") args.push_back("a");
    Result r = Run(args);
    EXPECT_EQ(r.Code, 1) << cmd;
    EXPECT_NE(r.Err.find("missing.brd"), std::string::npos) << r.Err;
  }
  // Wrong argument counts and an unknown command exit with 2, apart from the 1 of a failed
  // operation. A pack path without files is valid for create, so only the bare command is listed.
  const std::vector<std::string> bad[] = {{}, {"create"}, {"list"}, {"list", "a", "b"}, {"extract", "a"}, {"pack", "a"}};
  for (const auto& args : bad) {
    Result r = Run(args);
    EXPECT_EQ(r.Code, 2);
    EXPECT_NE(r.Err.find("usage:"), std::string::npos);
  }
}
