// Memory streams: size, position, reads and writes, whole files.
#include <gtest/gtest.h>

#include "platform/vcl/Exception.h"
#include "platform/vcl/MemoryStream.h"
#include "support/TempDir.h"

// Exercises a growable byte buffer with one position shared by reads and writes. Sizes and
// positions out of range are clamped rather than refused: after shrinking to 2 bytes, position 10
// becomes 2, and negative values become 0. Growing fills with zero bytes.
TEST(TMemoryStream, SizeAndPosition) {
  vcl::TMemoryStream s;
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
  s.SetSize(4);
  EXPECT_EQ(s.AsString(), std::string(4, '\0'));
  s.SetPosition(3);
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);  // never beyond the end
  s.SetPosition(10);
  EXPECT_EQ(s.Position(), 2);
  s.SetPosition(-1);
  EXPECT_EQ(s.Position(), 0);
  s.SetSize(-5);
  EXPECT_EQ(s.Size(), 0);
}

TEST(TMemoryStream, ReadAndWrite) {
  vcl::TMemoryStream s;
  s.Write("hello", 5);
  EXPECT_EQ(s.Position(), 5);
  s.SetPosition(3);
  // Writing at 3 overwrites two bytes and appends one, so the size goes from 5 to 6.
  s.Write("LOW", 3);
  EXPECT_EQ(s.AsString(), "helLOW");
  s.Write("x", 0);
  s.Write("x", -1);
  EXPECT_EQ(s.Size(), 6);
  s.SetPosition(4);
  char buf[8] = {};
  // Two of six bytes remain after position 4, so the read is short; at the end it returns 0 and
  // does not raise.
  EXPECT_EQ(s.Read(buf, 8), 2);
  EXPECT_EQ(std::string(buf, 2), "OW");
  EXPECT_EQ(s.Read(buf, 8), 0);
  EXPECT_EQ(s.Read(buf, -3), 0);
  s.SetPosition(0);
  EXPECT_EQ(s.Read(buf, 2), 2);
  EXPECT_EQ(s.Position(), 2);
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
}

TEST(TMemoryStream, AssignAndFiles) {
  TempDir dir;
  vcl::TMemoryStream s;
  // The explicit length keeps the NUL inside the text, which a plain literal would end at.
  s.Assign(std::string("a\0b", 3));
  EXPECT_EQ(s.Size(), 3);
  EXPECT_EQ(s.Position(), 0);
  std::string path = dir.File("s.bin");
  s.SaveToFile(path);
  EXPECT_EQ(TempDir::Read(path), std::string("a\0b", 3));
  vcl::TMemoryStream t;
  t.LoadFromFile(path);
  EXPECT_EQ(t.AsString(), s.AsString());
  EXPECT_THROW(t.LoadFromFile(dir.File("missing")), vcl::EInOutError);
  EXPECT_THROW(t.LoadFromFile(dir.Path.string()), vcl::EInOutError);  // a folder is not an empty file
  // Both failed loads left the earlier three bytes in place.
  EXPECT_EQ(t.Size(), 3);
  dir.Write("empty", "");
  t.LoadFromFile(dir.File("empty"));
  EXPECT_EQ(t.Size(), 0);
  EXPECT_THROW(s.SaveToFile(dir.File("none/s.bin")), vcl::EInOutError);
}
