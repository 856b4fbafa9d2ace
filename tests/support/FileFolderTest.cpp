// Pack reader: header checks, directory, lookup, loads and what survives each error.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "packtool/PackWriter.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"
#include "support/TempDir.h"

namespace {

// Writes small packs to a temporary directory, opens them with TFileFolder and checks what it
// reads, refuses and keeps after an error. BuildPack makes a valid pack, and the helpers here
// patch single little-endian numbers in its bytes. The header takes 8 bytes: label at 0, version
// at 2, count at 4 and the count's complement at 6. Directory entries of 48 bytes follow, with a
// length byte, 35 name bytes, the offset at 36 and the size at 40. The data comes last, and
// offsets count from its start.
void PutU16(std::string& S, size_t At, uint16_t V) {
  S[At] = static_cast<char>(V & 0xFF);
  S[At + 1] = static_cast<char>(V >> 8);
}
// The low half goes first: 10 is stored as 0A 00 00 00.
void PutU32(std::string& S, size_t At, uint32_t V) {
  PutU16(S, At, V & 0xFFFF);
  PutU16(S, At + 2, static_cast<uint16_t>(V >> 16));
}
// Entry 1, for example, starts at 8 + 48 = 56.
size_t EntryAt(size_t I) { return 8 + 48 * I; }

// An empty result means that the load succeeded. Exceptions of other kinds pass through and fail
// the test.
std::string ErrorOf(TFileFolder& F, const std::string& Name) {
  try {
    F.LoadFile(Name);
  } catch (const vcl::Exception& e) {
    return e.Message();
  }
  return "";
}

const std::string WrongName = "Cannot load file (wrong file name)";
const std::string WrongSize = "Cannot load file (wrong file size)";

class FileFolderTest : public ::testing::Test {
protected:
  // The name is always the same, so a second call in one test replaces the first pack.
  std::string WritePack(const std::string& Bytes) { return Dir.Write("p.brd", Bytes); }
  TempDir Dir;
};

} // namespace

TEST_F(FileFolderTest, OpensDirectoryAndLoadsEntries) {
  TFileFolder f(WritePack(packwriter::BuildPack({{"InfoCard.xml", "<Info/>"}, {"a.png", "PNGDATA"}})));
  EXPECT_EQ(f.OpenError, "");
  EXPECT_EQ(f.Label, 12345);
  EXPECT_EQ(f.Version, 0);
  EXPECT_EQ(f.Count, 2);
  // The complement of the count in 16 bits: 65535 - 2 = 65533.
  EXPECT_EQ(f.CountCheck, 65533);
  EXPECT_EQ(f.DataStart, 8 + 96);
  ASSERT_EQ(f.Dir.size(), 2u);
  ASSERT_EQ(f.Files.size(), 2u);
  EXPECT_EQ(f.Dir[0].Name(), "InfoCard.xml");
  // "<Info/>" is 7 bytes long, so the next entry's data starts 7 bytes after DataStart.
  EXPECT_EQ(f.Dir[1].Offset, 7u);
  EXPECT_EQ(f.Dir[1].Size, 7u);
  // Opening reads the directory only. Each entry gets an empty stream and State 1, which turns to
  // 0 once a load succeeds.
  for (const TMemFile& m : f.Files) {
    ASSERT_NE(m.Stream, nullptr);
    EXPECT_EQ(m.Stream->Size(), 0);
    EXPECT_EQ(m.State, 1);
  }
  EXPECT_EQ(f.IndexOfFile("a.png"), 1);
  f.LoadFile("a.png");
  EXPECT_EQ(f.Files[1].Stream->AsString(), "PNGDATA");
  // A load leaves the stream at its start, ready for reading.
  EXPECT_EQ(f.Files[1].Stream->Position(), 0);
  EXPECT_EQ(f.Files[1].State, 0);
  EXPECT_EQ(f.Files[0].State, 1);
}

TEST_F(FileFolderTest, DamagedHeaderOrDirectoryGivesAnEmptyPack) {
  std::string good = packwriter::BuildPack({{"a", "xyz"}, {"b", "q"}});
  struct Case {
    const char* What;
    std::string Bytes;
    std::string Error;
  };
  std::string label = good, version1 = good, versionMax = good, check = good, check2 = good;
  // Each copy has one damaged field, so the error text shows which check caught it.
  PutU16(label, 0, 12346);
  PutU16(version1, 2, 1);
  PutU16(versionMax, 2, 0xFFFF);
  PutU16(check, 6, 65534);  // complement of 1, not of 2
  // The count and its check must add up to 65535, but 3 + 65533 is 65536.
  PutU16(check2, 4, 3);      // Count changed, CountCheck kept
  const Case cases[] = {
      {"empty file", "", "Cannot open FileFolder (wrong file size)"},
      {"7 bytes", good.substr(0, 7), "Cannot open FileFolder (wrong file size)"},
      {"wrong label", label, "Cannot open FileFolder (broked label)"},
      {"version 1", version1, "Cannot open FileFolder (wrong version)"},
      {"version 65535", versionMax, "Cannot open FileFolder (wrong version)"},
      {"count check", check, "Cannot open FileFolder (wrong sizing)"},
      {"count changed", check2, "Cannot open FileFolder (wrong sizing)"},
      {"directory cut short", good.substr(0, 8 + 48 + 47), "Cannot open Dir (wrong size)"},
      {"header only", good.substr(0, 8), "Cannot open Dir (wrong size)"},
      // The label is checked before the version, the version before the count.
      {"all wrong", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), "Cannot open FileFolder (broked label)"},
  };
  // Two entries need 8 + 96 = 104 bytes before any data, so the directory cut at 103 fails by a
  // single byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = Dir.Write("bad.brd", c.Bytes);
    std::unique_ptr<TFileFolder> f;
    // Damage does not throw from the constructor. It is kept in OpenError and raised when a file
    // is asked for.
    ASSERT_NO_THROW(f = std::make_unique<TFileFolder>(path));
    EXPECT_EQ(f->OpenError, c.Error);
    EXPECT_TRUE(f->Dir.empty());
    EXPECT_TRUE(f->Files.empty());
    EXPECT_EQ(f->IndexOfFile("a"), -1);
    // The error a reader meets names the damage and the file.
    EXPECT_EQ(ErrorOf(*f, "a"), c.Error + ": " + path);
    EXPECT_EQ(f->DataStart, 0);
  }
}

TEST_F(FileFolderTest, EmptyPack) {
  TFileFolder f(WritePack(packwriter::BuildPack({})));
  EXPECT_EQ(f.OpenError, "");
  EXPECT_EQ(f.Count, 0);
  EXPECT_EQ(f.CountCheck, 65535);
  EXPECT_EQ(f.DataStart, 8);
  EXPECT_TRUE(f.Dir.empty());
  EXPECT_EQ(f.IndexOfFile(""), -1);
  EXPECT_EQ(f.IndexOfFile("a"), -1);
}

// A pack that cannot be opened at all does throw from the constructor, unlike a damaged one.
TEST_F(FileFolderTest, MissingFileRaisesInOutError) {
  EXPECT_THROW(TFileFolder(Dir.File("nothing.brd")), vcl::EInOutError);
}

TEST_F(FileFolderTest, LookupIsExactAndFindsTheFirst) {
  TFileFolder f(WritePack(packwriter::BuildPack(
      {{"Board.png", "upper"}, {"board.png", "lower"}, {"Board.png", "second"}, {"", "noname"}})));
  struct Case {
    const char* Name;
    int32_t Index;
  };
  // Case, length and trailing spaces all count. An empty name is a valid key when an entry has it,
  // and of two equal names the later one cannot be reached by name.
  const Case cases[] = {{"Board.png", 0}, {"board.png", 1}, {"BOARD.PNG", -1}, {"Board.pn", -1},
                        {"Board.png ", -1}, {"", 3}, {"x", -1}};
  for (const Case& c : cases) EXPECT_EQ(f.IndexOfFile(c.Name), c.Index) << c.Name;
  EXPECT_EQ(f.Load("Board.png").AsString(), "upper");
  EXPECT_EQ(f.Load("board.png").AsString(), "lower");
  EXPECT_EQ(f.Load("").AsString(), "noname");
}

TEST_F(FileFolderTest, NamesAre35BytesAtMost) {
  std::string name35(35, 'n');
  std::string bytes = packwriter::BuildPack({{name35, "long"}, {"short", "s"}});
  // A length byte above 35 reads as 35: the name ends with its field.
  bytes[EntryAt(1)] = static_cast<char>(200);
  // The whole name field is filled, so a length of 200 cut to 35 yields exactly name35.
  std::memcpy(bytes.data() + EntryAt(1) + 1, name35.data(), 35);
  TFileFolder f(WritePack(bytes));
  EXPECT_EQ(f.Dir[1].Name(), name35);
  // Both entries now have the same name, and the first wins.
  EXPECT_EQ(f.IndexOfFile(name35), 0);
  EXPECT_EQ(f.Load(name35).AsString(), "long");
  EXPECT_EQ(f.IndexOfFile(name35 + "x"), -1);
}

TEST_F(FileFolderTest, NameBytesAfterTheLengthAreIgnored) {
  std::string bytes = packwriter::BuildPack({{"ab", "1"}});
  bytes[EntryAt(0) + 3] = 'c';  // junk after the two name bytes
  TFileFolder f(WritePack(bytes));
  EXPECT_EQ(f.IndexOfFile("ab"), 0);
  EXPECT_EQ(f.IndexOfFile("abc"), -1);
}

TEST_F(FileFolderTest, EntriesInAnyOrderWithGaps) {
  // Directory: "late" at offset 10, "early" at offset 0, a gap between them.
  std::string bytes = packwriter::BuildPack({{"early", "EEEE"}, {"late", "LL"}});
  // The six filler bytes go in before "LL", so the data reads EEEE______LL and "late" starts at 4
  // + 6 = 10.
  bytes.insert(bytes.size() - 2, "______");
  PutU32(bytes, EntryAt(1) + 36, 10);
  TFileFolder f(WritePack(bytes));
  EXPECT_EQ(f.Load("late").AsString(), "LL");
  EXPECT_EQ(f.Load("early").AsString(), "EEEE");
}

TEST_F(FileFolderTest, ZeroSizeEntry) {
  TFileFolder f(WritePack(packwriter::BuildPack({{"empty", ""}, {"x", "x"}})));
  vcl::TMemoryStream& s = f.Load("empty");
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
  // An empty file still counts as loaded.
  EXPECT_EQ(f.Files[0].State, 0);
}

TEST_F(FileFolderTest, EveryAccessReadsTheFileAgain) {
  std::string path = WritePack(packwriter::BuildPack({{"a", "first"}}));
  TFileFolder f(path);
  vcl::TMemoryStream& s = f.Load("a");
  EXPECT_EQ(s.AsString(), "first");
  char buf[3];
  // Moves the position off zero, so that the rewind by the next load can be seen.
  s.Read(buf, 3);
  EXPECT_EQ(s.Position(), 3);
  // Same directory, new bytes: the next access sees them and the stream is not appended to.
  Dir.Write("p.brd", packwriter::BuildPack({{"a", "SECND"}}));
  vcl::TMemoryStream& again = f.Load("a");
  // The stream object is reused, so a reference from an earlier Load shows the new bytes after the
  // next one.
  EXPECT_EQ(&again, &s);
  EXPECT_EQ(again.AsString(), "SECND");
  EXPECT_EQ(again.Size(), 5);
  EXPECT_EQ(again.Position(), 0);
}

TEST_F(FileFolderTest, EntryReachingTheEndOfTheFileLoads) {
  std::string bytes = packwriter::BuildPack({{"a", "abc"}});
  TFileFolder f(WritePack(bytes));
  // The end may equal the file size: 56 + 0 + 3 = 59.
  EXPECT_EQ(f.DataStart + f.Dir[0].Offset + f.Dir[0].Size, bytes.size());
  EXPECT_EQ(f.Load("a").AsString(), "abc");
}

TEST_F(FileFolderTest, EntriesPastTheEndOfTheFile) {
  struct Case {
    const char* What;
    uint32_t Offset, Size;
  };
  // The data area is 3 bytes long. Offset 4 is refused even with size 0, and 0x80000000 twice adds
  // up to 0 in 32 bits, so the sum has to be taken in a wider type.
  const Case cases[] = {
      {"size one too many", 0, 4},
      {"offset one too far", 1, 3},
      {"offset past the end, size 0", 4, 0},
      {"huge size", 0, 0xFFFFFFFFu},
      {"huge offset", 0xFFFFFFFFu, 3},
      {"offset and size overflow 32 bits", 0x80000000u, 0x80000000u},
      {"both at the top", 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string bytes = packwriter::BuildPack({{"cut", "abc"}, {"ok", ""}});
    PutU32(bytes, EntryAt(1) + 36, 0);  // "ok" shares the three bytes of "cut"
    PutU32(bytes, EntryAt(1) + 40, 3);
    TFileFolder f(WritePack(bytes));
    EXPECT_EQ(f.Load("cut").AsString(), "abc");  // the stream holds something before the bad load
    ASSERT_EQ(f.Files[0].State, 0);
    // The directory in memory is changed, not the file, so the bad load meets a stream that is
    // already filled.
    f.Dir[0].Offset = c.Offset;
    f.Dir[0].Size = c.Size;
    EXPECT_EQ(ErrorOf(f, "cut"), WrongSize);
    // A refused range empties the stream but leaves State alone, so State 0 does not prove that
    // the stream holds data.
    EXPECT_EQ(f.Files[0].Stream->Size(), 0);
    EXPECT_EQ(f.Files[0].State, 0);  // unchanged by the failed load
    EXPECT_EQ(f.Load("ok").AsString(), "abc");
  }
}

TEST_F(FileFolderTest, CutEntryInAFreshPackKeepsStateOne) {
  std::string bytes = packwriter::BuildPack({{"cut", "abcdef"}});
  bytes.resize(bytes.size() - 1);
  TFileFolder f(WritePack(bytes));
  EXPECT_EQ(ErrorOf(f, "cut"), WrongSize);
  // The entry has never loaded, so State is still 1.
  EXPECT_EQ(f.Files[0].State, 1);
  EXPECT_EQ(f.Files[0].Stream->Size(), 0);
  EXPECT_THROW(f.Load("cut"), vcl::Exception);
}

TEST_F(FileFolderTest, AbsentNameChangesNothing) {
  TFileFolder f(WritePack(packwriter::BuildPack({{"a", "abc"}})));
  f.Load("a");
  f.Files[0].Stream->SetPosition(2);
  // An unknown name is refused before any stream is touched, so both content and position survive.
  EXPECT_EQ(ErrorOf(f, "b"), WrongName);
  EXPECT_EQ(f.Files[0].Stream->AsString(), "abc");
  EXPECT_EQ(f.Files[0].Stream->Position(), 2);
  try {
    f.Load("A");
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), WrongName);
  }
}

TEST_F(FileFolderTest, PackFileGoneKeepsTheStream) {
  std::string path = WritePack(packwriter::BuildPack({{"a", "abc"}}));
  TFileFolder f(path);
  f.Load("a");
  std::filesystem::remove(path);
  // The file is opened anew for each load. That fails before the stream is cleared, so the old
  // bytes stay, unlike after a range error.
  EXPECT_THROW(f.LoadFile("a"), vcl::EInOutError);
  EXPECT_EQ(f.Files[0].Stream->AsString(), "abc");
  EXPECT_EQ(f.Files[0].State, 0);
}

TEST_F(FileFolderTest, FileShrunkAfterOpening) {
  std::string bytes = packwriter::BuildPack({{"a", "abcdef"}});
  std::string path = WritePack(bytes);
  TFileFolder f(path);
  EXPECT_EQ(f.Load("a").AsString(), "abcdef");
  Dir.Write("p.brd", bytes.substr(0, bytes.size() - 2));
  // The range is checked against the file's size at the time of the load: four data bytes are left
  // where the directory says six.
  EXPECT_EQ(ErrorOf(f, "a"), WrongSize);
  EXPECT_EQ(f.Files[0].Stream->Size(), 0);
}

TEST_F(FileFolderTest, FullDirectory) {
  std::vector<packwriter::Entry> entries;
  // 65535 entries are the most a 16-bit count can hold. Only every thousandth has data, "65000"
  // among them, which keeps the file small.
  for (int i = 0; i < 65535; ++i) entries.push_back({std::to_string(i), i % 1000 == 0 ? std::to_string(i) : ""});
  TFileFolder f(WritePack(packwriter::BuildPack(entries)));
  EXPECT_EQ(f.Count, 65535);
  EXPECT_EQ(f.CountCheck, 0);
  // This is 3145688, far beyond 16 bits, so the start of the data needs a wider type than the
  // count.
  EXPECT_EQ(f.DataStart, 8 + 48 * 65535);
  EXPECT_EQ(f.IndexOfFile("65534"), 65534);
  EXPECT_EQ(f.Load("65000").AsString(), "65000");
}
