// Atomic replace: the old file survives every failed write, and no temporary is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/IniFile.h"
#include "support/FileLimits.h"
#include "support/TempDir.h"

namespace {

// Walks the folder itself and does not descend into subfolders; the default-made iterator given by
// {} marks the end. A result of 1 after a write means the target is the only entry, so no
// temporary stayed beside it.
size_t EntriesIn(const TempDir& Dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Dir.Path), {}));
}

} // namespace

TEST(WriteFileAtomic, ReplacesTheWholeFile) {
  TempDir dir;
  const std::string path = dir.Write("HighScore.dat", "a much longer old content\r\n");
  // The new text is shorter than the old, so any old bytes left behind it would show up in the
  // read.
  vcl::WriteFileAtomic(path, "new");
  EXPECT_EQ(TempDir::Read(path), "new");
  // Empty content is a real write: the file must end up with no bytes, not be skipped or keep
  // "new".
  vcl::WriteFileAtomic(path, "");
  EXPECT_EQ(TempDir::Read(path), "");
  EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(WriteFileAtomic, OldFileSurvivesWhenTheTemporaryCannotBeMade) {
  TempDir dir;
  const std::string path = dir.Write("Morva.sav", "old game");
  // A folder where the temporary file would go: creating it fails, even for root.
  std::filesystem::create_directory(path + ".tmp~");
  try {
    vcl::WriteFileAtomic(path, "new game");
    FAIL() << "no error";
  } catch (const vcl::EInOutError& e) {
    // The message names the target path that the caller passed, not the temporary where the
    // failure happened.
    EXPECT_EQ(e.Message(), "Unable to write to " + path);
  }
  EXPECT_EQ(TempDir::Read(path), "old game");
}

TEST(WriteFileAtomic, OldFileSurvivesAFullDisk) {
  TempDir dir;
  const std::string path = dir.Write("options.cfg", "[Options]\r\nBoard=old.brd\r\n");
  {
    // With 16 bytes allowed, the 1000-byte write fails partway. The inner block ends the limit's
    // life before the checks below run.
    FileSizeLimit limit(16);
    ASSERT_TRUE(limit.Ok);
    EXPECT_THROW(vcl::WriteFileAtomic(path, std::string(1000, 'x')), vcl::EInOutError);
  }
  EXPECT_EQ(TempDir::Read(path), "[Options]\r\nBoard=old.brd\r\n");
  EXPECT_EQ(EntriesIn(dir), 1u);  // the part-written temporary is gone
}

TEST(WriteFileAtomic, ParentThatIsAFileFails) {
  TempDir dir;
  // Write returns the path of the new file, so the target becomes ".../file/debug.log", whose
  // parent is no folder.
  const std::string path = dir.Write("file", "x") + "/debug.log";
  EXPECT_THROW(vcl::WriteFileAtomic(path, "line \r\n"), vcl::EInOutError);
  EXPECT_EQ(TempDir::Read(dir.File("file")), "x");
}

TEST(TIniFile, KeysWrittenBeforeAFailedWriteStay) {
  TempDir dir;
  const std::string path = dir.File("options.cfg");
  vcl::TIniFile ini(path);
  ini.WriteString("Options", "PlayerName", "Ann");
  const std::string before = TempDir::Read(path);
  {
    // Room for the file as it is, not for a longer one.
    FileSizeLimit limit(before.size() + 4);
    ASSERT_TRUE(limit.Ok);
    // The new line "Board=a-long-board-name.brd" with its CR LF takes 29 bytes, while the limit
    // leaves room for 4.
    EXPECT_THROW(ini.WriteString("Options", "Board", "a-long-board-name.brd"), vcl::EIniFileException);
  }
  EXPECT_EQ(TempDir::Read(path), before);
  EXPECT_EQ(ini.ReadString("Options", "PlayerName", ""), "Ann");
  // The object must not keep the refused value in memory either, so the key still reads as absent.
  EXPECT_EQ(ini.ReadString("Options", "Board", "none"), "none");
  EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(WriteFileAtomic, TemporaryLeftByACutWriteIsRemovedAtTheNextWrite) {
  TempDir dir;
  const std::string path = dir.Write("HighScore.dat", "old");
  const std::string other = dir.Write("elsewhere", "keep");
  struct TCase {
    const char* What;
    // Puts something at the temporary's name before the write. Other is used only by the link
    // case, as the link's target.
    void (*Plant)(const std::string& Tmp, const std::string& Other);
  };
  const TCase Cases[] = {
      {"a part-written file", [](const std::string& Tmp, const std::string&) { std::ofstream(Tmp) << "half a ta"; }},
      {"a link to another file", [](const std::string& Tmp, const std::string& Other) { std::filesystem::create_symlink(Other, Tmp); }},
  };
  for (const TCase& c : Cases) {
    c.Plant(path + ".tmp~", other);
    vcl::WriteFileAtomic(path, c.What);
    EXPECT_EQ(TempDir::Read(path), c.What);
    // symlink_status looks at the link itself and does not follow it, so a leftover link would be
    // noticed even if its target were gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp~"))) << c.What;
    // Writing through the planted link would have overwritten this file, so the link has to be
    // removed, not opened.
    EXPECT_EQ(TempDir::Read(other), "keep") << c.What;
  }
}
