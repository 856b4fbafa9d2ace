// options.cfg: defaults, the integer rule, the BornFishNum rule, odd values and the round trip.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/Options.h"
#include "game/Startup.h"
#include "platform/vcl/Exception.h"
#include "support/FileLimits.h"
#include "support/TempDir.h"

namespace {

// Checks how options.cfg is read into the global options and written back. Each test works in its
// own temporary folder: it writes a file, calls LoadOptions, and compares the globals or the file
// after SaveOptions. Because the options are globals, SetUp resets them before pointing ProgramDir
// at the folder, and some tests reset them again between a save and a load so that old values
// cannot pass for loaded ones.
class OptionsFile : public ::testing::Test {
protected:
  void SetUp() override {
    ResetOptions();
    // The closing slash is needed because ProgramDir is used as a plain prefix of the file name.
    ProgramDir = Dir.Path.string() + "/";
  }
  void TearDown() override { ProgramDir.clear(); }
  void WriteCfg(const std::string& Text) { Dir.Write("options.cfg", Text); }
  TempDir Dir;
};

void ExpectDefaults() {
  EXPECT_EQ(ScreenWidth, 800);
  EXPECT_EQ(ScreenHeight, 600);
  EXPECT_EQ(BitsPerPixel, 32);
  EXPECT_EQ(FullScreenMode, 0);
  EXPECT_EQ(WindowModeX, 0);
  EXPECT_EQ(WindowModeY, 0);
  // The volumes are compared through VolumeAt, since the option holds an index: index 1 means
  // volume 100.
  EXPECT_EQ(VolumeAt(MusicVolumeIdx), 100);
  EXPECT_EQ(VolumeAt(SoundVolumeIdx), 100);
  EXPECT_EQ(PlayerName, "Player");
  EXPECT_EQ(Board, "generic.brd");
  EXPECT_TRUE(ShowNextPiecies);
  EXPECT_TRUE(ShowRedLight);
  EXPECT_TRUE(ShowEffects);
  EXPECT_EQ(GameMode, "normal");
  EXPECT_EQ(BornFishNum, 3);
}

TEST_F(OptionsFile, MissingAndEmptyFilesGiveDefaults) {
  // A value that differs from the default shows that loading without a file still overwrites what
  // was in memory.
  PlayerName.assign(3, 'x');
  LoadOptions();
  ExpectDefaults();
  WriteCfg("");
  // The same for an empty file: the mode must return to normal, and BornFishNum to 3 with it.
  GameMode = "advanced";
  LoadOptions();
  ExpectDefaults();
}

struct ValueCase {
  const char* Cfg;
  const char* What;
};

TEST_F(OptionsFile, ValuesFollowTheIntegerAndModeRules) {
  // Both 0x3 and $10 are read as hexadecimal, giving 3 and 16, and the blank before 4 is skipped.
  // BornFishNum=9 has no effect, because the count follows from the mode.
  WriteCfg(
      "[Options]\r\nMusicVolumeIdx=0x3\r\nSoundVolumeIdx= 4\r\nBitsPerPixel=16x\r\nWindowModeX=-12\r\n"
      "WindowModeY=$10\r\nPlayerName=\r\n[Game]\r\nGameMode=Advanced\r\nShowEffects=2\r\nShowRedLight=0\r\n"
      "BornFishNum=9\r\n");
  LoadOptions();
  EXPECT_EQ(MusicVolumeIdx, 3);
  EXPECT_EQ(SoundVolumeIdx, 4);
  EXPECT_EQ(BitsPerPixel, 32);       // not an integer: the default
  EXPECT_EQ(WindowModeX, -12);
  EXPECT_EQ(WindowModeY, 16);
  EXPECT_EQ(PlayerName, "");         // present but empty
  EXPECT_EQ(GameMode, "Advanced");
  EXPECT_EQ(BornFishNum, 3);         // only "advanced" exactly gives five
  EXPECT_FALSE(ShowEffects);         // on only for exactly 1
  EXPECT_FALSE(ShowRedLight);
  EXPECT_TRUE(ShowNextPiecies);
  EXPECT_EQ(SavedMusicVolumeIdx, 3);
  EXPECT_EQ(SavedSoundVolumeIdx, 4);
}

TEST_F(OptionsFile, AdvancedModeGivesFiveBirths) {
  // The stored 3 contradicts the mode on purpose; the mode decides.
  WriteCfg("[Game]\nGameMode=advanced\nBornFishNum=3\n");
  LoadOptions();
  EXPECT_EQ(BornFishNum, 5);
}

// Decisions: volume indices outside 1..6 read as 1; FullScreenMode other than 0 and 1 reads as 0.
TEST_F(OptionsFile, OutOfRangeValuesReadAsDefaults) {
  // 0 and 7 lie just outside the volume range, while 6 is its upper end and is kept. The pair -3
  // and 1 shows that a bad value in one key does not spoil the other.
  const struct {
    const char* Music;
    const char* FullScreen;
    int32_t WantMusic, WantFullScreen;
  } Cases[] = {{"0", "2", 1, 0}, {"7", "-1", 1, 0}, {"-3", "1", 1, 1}, {"6", "0", 6, 0}, {"abc", "x", 1, 0}};
  for (const auto& C : Cases) {
    WriteCfg(std::string("[Options]\nMusicVolumeIdx=") + C.Music + "\nFullScreenMode=" + C.FullScreen + "\n");
    LoadOptions();
    EXPECT_EQ(MusicVolumeIdx, C.WantMusic) << C.Music;
    EXPECT_EQ(FullScreenMode, C.WantFullScreen) << C.FullScreen;
  }
  // The corrected value also reaches the file: 2 is loaded as 0, and the save writes that 0 over
  // it.
  WriteCfg("[Options]\nFullScreenMode=2\n");
  LoadOptions();
  SaveOptions();
  EXPECT_NE(TempDir::Read(Dir.File("options.cfg")).find("FullScreenMode=0"), std::string::npos);
}

TEST_F(OptionsFile, RoundTripKeepsSavedKeysAndLeavesOthersAlone) {
  // The screen keys hold values other than the defaults, so a save that dropped them would show up
  // as 32 and 800 after the reload.
  WriteCfg("[Options]\nBitsPerPixel=16\nScreenWidth=1024\nWindowModeX=5\n[Game]\nBornFishNum=7\n");
  LoadOptions();
  PlayerName = "Ann";
  Board = "square.brd";
  GameMode = "advanced";
  ShowNextPiecies = false;
  ShowEffects = false;
  SoundVolumeIdx = 2;
  MusicVolumeIdx = 6;
  // The save stores the current window position under WindowModeX and WindowModeY, so 40 replaces
  // the 5 from the file.
  WindowLeft = 40;
  WindowTop = 50;
  SaveOptions();
  ResetOptions();
  LoadOptions();
  EXPECT_EQ(PlayerName, "Ann");
  EXPECT_EQ(Board, "square.brd");
  EXPECT_EQ(GameMode, "advanced");
  EXPECT_EQ(BornFishNum, 5);
  EXPECT_FALSE(ShowNextPiecies);
  EXPECT_TRUE(ShowRedLight);
  EXPECT_FALSE(ShowEffects);
  EXPECT_EQ(SoundVolumeIdx, 2);
  EXPECT_EQ(MusicVolumeIdx, 6);
  EXPECT_EQ(WindowModeX, 40);
  EXPECT_EQ(WindowModeY, 50);
  EXPECT_EQ(BitsPerPixel, 16);   // never written, so kept
  EXPECT_EQ(ScreenWidth, 1024);
}

TEST_F(OptionsFile, FullScreenKeepsTheLastWindowPosition) {
  WriteCfg("[Options]\nWindowModeX=7\nWindowModeY=8\n");
  LoadOptions();
  // In full screen the current position is not saved: 300 and 400 must not replace the 7 and 8 of
  // the last windowed run.
  FullScreenMode = 1;
  WindowLeft = 300;
  WindowTop = 400;
  SaveOptions();
  LoadOptions();
  EXPECT_EQ(FullScreenMode, 1);
  EXPECT_EQ(WindowModeX, 7);
  EXPECT_EQ(WindowModeY, 8);
}

TEST_F(OptionsFile, ASaveLandsWholeOrNotAtAll) {
  // This text is 26 bytes long, so the limit below allows files of 46 bytes.
  const std::string Before = "[Options]\r\nBoard=old.brd\r\n";
  WriteCfg(Before);
  LoadOptions();
  PlayerName = "Ann";
  {
    // Room for the first key written alone, not for the whole save.
    FileSizeLimit Limit(Before.size() + 20);
    ASSERT_TRUE(Limit.Ok);
    // The save must fail while the limit holds; it ends with the block, which lets the later save
    // succeed.
    EXPECT_THROW(SaveOptions(), vcl::Exception);
  }
  // Byte for byte the old file, so a failed save has not even added the first key.
  EXPECT_EQ(TempDir::Read(Dir.File("options.cfg")), Before);
  SaveOptions();
  EXPECT_FALSE(std::filesystem::exists(Dir.File("options.cfg.tmp~")));
  ResetOptions();
  LoadOptions();
  EXPECT_EQ(PlayerName, "Ann");
}

TEST_F(OptionsFile, RefusedWriteRaises) {
  // The folder does not exist and the save does not create it, so the write fails without any size
  // limit.
  ProgramDir = Dir.Path.string() + "/missing-folder/";
  EXPECT_THROW(SaveOptions(), vcl::Exception);
}

} // namespace
