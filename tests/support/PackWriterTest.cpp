// The pack writer's layout, plain and hand-made.
#include <gtest/gtest.h>

#include "packtool/PackWriter.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"
#include "support/TempDir.h"

namespace {
// Each char goes through uint8_t first, because a signed char of 0xFC would spread its sign over
// the high bits. The bytes FC FF give 0xFC + 0xFF * 256 = 65532.
uint32_t U16(const std::string& S, size_t At) {
  return static_cast<uint8_t>(S[At]) | static_cast<uint32_t>(static_cast<uint8_t>(S[At + 1])) << 8;
}
uint32_t U32(const std::string& S, size_t At) { return U16(S, At) | U16(S, At + 2) << 16; }
} // namespace

TEST(PackWriter, HeaderDirectoryAndData) {
  std::string pack = packwriter::BuildPack({{"a", "xyz"}, {"bb", ""}, {"c", "12"}});
  ASSERT_EQ(pack.size(), 8u + 3 * 48 + 5);
  EXPECT_EQ(U16(pack, 0), 12345u);
  EXPECT_EQ(U16(pack, 2), 0u);
  EXPECT_EQ(U16(pack, 4), 3u);
  EXPECT_EQ(U16(pack, 6), 65532u);
  EXPECT_EQ(pack[8], 1);
  EXPECT_EQ(pack[9], 'a');
  EXPECT_EQ(pack[10], '\0');
  // "bb" is empty, so it and "c" both have offset 3, right after "xyz". The last four bytes of an
  // entry, at 44, are written as zero.
  EXPECT_EQ(U32(pack, 8 + 48 + 36), 3u);
  EXPECT_EQ(U32(pack, 8 + 96 + 36), 3u);
  EXPECT_EQ(U32(pack, 8 + 96 + 40), 2u);
  EXPECT_EQ(U32(pack, 8 + 96 + 44), 0u);
  EXPECT_EQ(pack.substr(8 + 3 * 48), "xyz12");
}

TEST(PackWriter, Refusals) {
  EXPECT_NO_THROW(packwriter::BuildPack({{std::string(35, 'n'), ""}}));
  try {
    packwriter::BuildPack({{std::string(36, 'n'), ""}});
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), "Entry name longer than 35 bytes (36): " + std::string(36, 'n'));
  }
  // The count field has 16 bits, so 65535 entries are the limit. These entries all have the same
  // empty name: the writer accepts repeated names, which the pack tool refuses.
  EXPECT_THROW(packwriter::BuildPack(std::vector<packwriter::Entry>(65536)), vcl::Exception);
  EXPECT_EQ(packwriter::BuildPack(std::vector<packwriter::Entry>(65535)).size(), 8u + 48u * 65535);
}

TEST(PackWriter, RawPacks) {
  // The raw writer takes contradictory values as given: five entries claimed but one written, a
  // length byte of 200, and an offset and size far past the data. Only the name is cut, from 40
  // characters to the 35 of its field.
  std::string raw = packwriter::BuildRawPack({.Label = 7, .Version = 2, .Count = 5, .CountCheck = 9},
                                             {{std::string(40, 'z'), 200, 0xFFFFFFFFu, 0x80000000u}}, "d");
  ASSERT_EQ(raw.size(), 8u + 48 + 1);
  EXPECT_EQ(U16(raw, 0), 7u);
  EXPECT_EQ(U16(raw, 2), 2u);
  EXPECT_EQ(U16(raw, 4), 5u);
  EXPECT_EQ(U16(raw, 6), 9u);
  EXPECT_EQ(static_cast<uint8_t>(raw[8]), 200);
  EXPECT_EQ(raw.substr(9, 35), std::string(35, 'z'));
  EXPECT_EQ(U32(raw, 8 + 36), 0xFFFFFFFFu);
  EXPECT_EQ(U32(raw, 8 + 40), 0x80000000u);
  EXPECT_EQ(raw.back(), 'd');
  // Defaults make a sound pack.
  EXPECT_EQ(packwriter::BuildRawPack({}, {{"a", -1, 0, 3}}, "xyz"), packwriter::BuildPack({{"a", "xyz"}}));
}

TEST(PackWriter, WritePackRoundTrip) {
  TempDir dir;
  std::string path = dir.File("w.brd");
  packwriter::WritePack(path, {{"one", "1"}, {"two", "22"}});
  TFileFolder f(path);
  EXPECT_EQ(f.Load("two").AsString(), "22");
  EXPECT_EQ(f.Load("one").AsString(), "1");
  // The target folder is missing, so the file can't be created.
  EXPECT_THROW(packwriter::WritePack(dir.File("none/w.brd"), {}), vcl::EInOutError);
}
