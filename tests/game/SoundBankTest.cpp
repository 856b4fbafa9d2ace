// The sound bank: entries by name, sound lists from packs, playing at the volume steps, and the skin's sounds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameFixture.h"
#include "game/Skin.h"
#include "game/Options.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "platform/vcl/Exception.h"
#include "support/AudioBytes.h"

namespace {

// The output is opened but not started, so the sounds that play keep sounding through a test.
class SoundBankTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bass::Reset();
    ResetSoundBank();
    // Whether an output opened is kept rather than asserted: tests that need loaded sounds skip
    // when it is false, while the name tests run anyway.
    Open = BASS_Init(-1, 22050, 0, nullptr);
  }
  void TearDown() override {
    ResetSoundBank();
    bass::Reset();
    GameTest::TearDown();
  }
  // A pack of sounds, sound lists and other entries.
  std::unique_ptr<TFileFolder> Sounds(const std::vector<std::pair<std::string, std::string>>& Extra = {}) {
    std::vector<std::pair<std::string, std::string>> E = {
        {"Click.wav", audiobytes::Wav()}, {"Put.wav", audiobytes::Wav(500)}, {"Tune.mod", audiobytes::Mod("tune")},
        {"Other.mod", audiobytes::Mod("other")}, {"Junk.wav", std::string(64, 'j')}};
    E.insert(E.end(), Extra.begin(), Extra.end());
    // A new number in each name gives every pack its own file, so a test can hold several packs at
    // a time.
    return WritePack("sounds" + std::to_string(++Packs) + ".brd", E);
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> N;
    for (const TOneMusic& M : MusicList) N.push_back(M.Name);
    return N;
  }
  // Gives 0 both for a name that is not in the bank and for an entry whose sound was refused;
  // Names() tells the two apart.
  static uint32_t HandleOf(const std::string& Name) {
    const int32_t I = IndexOfSound(Name);
    return I == -1 ? 0 : MusicList[I].Handle;
  }
  bool Open = false;
  int Packs = 0;
};

// GTEST_SKIP returns from the function it stands in, so this has to be a macro used in the test
// body; a helper function would only end itself.
#define NEEDS_OUTPUT() \
  if (!Open) GTEST_SKIP() << "no audio output opens here"

TEST_F(SoundBankTest, NamesAreFoundExactlyAndAddedOnce) {
  MusicList = {{"Click.wav", 0, 0}, {"click.wav", 1, 0}, {"Click.wav ", 0, 0}, {"Click.wav", 1, 0}};
  EXPECT_EQ(IndexOfSound("Click.wav"), 0);
  EXPECT_EQ(IndexOfSound("click.wav"), 1);
  EXPECT_EQ(IndexOfSound("Click.wav "), 2);
  EXPECT_EQ(IndexOfSound("CLICK.WAV"), -1);
  EXPECT_EQ(IndexOfSound(""), -1);
  EXPECT_EQ(AddSound("click.wav"), 1);
  EXPECT_EQ(AddSound("New.wav"), 4);
  ASSERT_EQ(MusicList.size(), 5u);
  EXPECT_EQ(MusicList[4].Kind, SoundKindSample);
  EXPECT_EQ(MusicList[4].Handle, 0u);
  EXPECT_EQ(MusicList[1].Kind, SoundKindMusic) << "an entry found keeps its kind until it is loaded";
}

TEST_F(SoundBankTest, FreeSoundReleasesByKindAndKeepsTheEntry) {
  NEEDS_OUTPUT();
  const std::string Wav = audiobytes::Wav(), Mod = audiobytes::Mod();
  auto Sample = [&] { return BASS_SampleLoad(true, Wav.data(), 0, static_cast<uint32_t>(Wav.size()), 5, 0x20000); };
  const uint32_t S = Sample(), M = BASS_MusicLoad(true, Mod.data(), 0, static_cast<uint32_t>(Mod.size()), 5);
  const uint32_t Odd = Sample();
  MusicList = {{"s", SoundKindSample, S}, {"m", SoundKindMusic, M}, {"odd", 2, Odd}};
  // Indexes -1 and 3 lie just outside the three entries and have to be passed over, so the -1 of a
  // name not found can be handed on.
  for (int32_t I : {0, 1, 2, -1, 3}) FreeSound(I);
  EXPECT_FALSE(bass::IsLoaded(S));
  EXPECT_FALSE(bass::IsLoaded(M));
  EXPECT_TRUE(bass::IsLoaded(Odd)) << "an entry of another kind releases nothing";
  ASSERT_EQ(MusicList.size(), 3u);
  // The entry keeps its old handle after the release, so a handle other than 0 does not show that
  // a sound is loaded; bass::IsLoaded does.
  EXPECT_EQ(MusicList[0].Handle, S);
  EXPECT_EQ(MusicList[1].Handle, M);
}

TEST_F(SoundBankTest, SoundListLinesNameTheEntries) {
  NEEDS_OUTPUT();
  // Raises marks lists that stop at a line naming no pack entry; Names then holds the sounds
  // before it. LF CR counts as two line ends, so an empty name lies between them and the load
  // stops after Click.wav. The NUL case gives its length, 25, because the string would otherwise
  // be cut at the NUL before it reaches the pack.
  struct Case {
    const char* What;
    std::string Text;
    std::vector<std::string> Names;
    bool Raises;
  } Cases[] = {
      {"LF", "Click.wav\nPut.wav", {"Click.wav", "Put.wav"}, false},
      {"CR LF, ending with a line end", "Click.wav\r\nPut.wav\r\n", {"Click.wav", "Put.wav"}, false},
      {"CR", "Click.wav\rPut.wav\r", {"Click.wav", "Put.wav"}, false},
      {"a NUL ends the text", std::string("Click.wav\nPut.wav\0Nothing", 25), {"Click.wav", "Put.wav"}, false},
      {"blanks are kept", "Click.wav\n Put.wav", {"Click.wav", " Put.wav"}, false},
      {"LF CR ends two lines", "Click.wav\n\rPut.wav", {"Click.wav"}, true},
      {"an empty line inside", "Click.wav\n\nPut.wav", {"Click.wav"}, true},
      {"letter case counts", "Click.wav\nPUT.WAV\nPut.wav", {"Click.wav"}, true},
      {"empty list", "", {}, false},
  };
  for (const Case& C : Cases) {
    ResetSoundBank();
    // The extra entry with a blank in front lets the "blanks are kept" case load; were the blank
    // trimmed, Names() would show "Put.wav" instead.
    auto Pack = Sounds({{"List.txt", C.Text}, {" Put.wav", audiobytes::Wav()}});
    bool Raised = false;
    try {
      LoadSoundList(*Pack, "List.txt", SoundKindSample);
    } catch (const vcl::Exception& E) {
      Raised = true;
      EXPECT_STREQ(E.what(), "Cannot load file (wrong file name)") << C.What;
    }
    EXPECT_EQ(Raised, C.Raises) << C.What;
    EXPECT_EQ(Names(), C.Names) << C.What;
    for (const TOneMusic& M : MusicList) EXPECT_TRUE(bass::IsLoaded(M.Handle)) << C.What << ": " << M.Name;
  }
}

TEST_F(SoundBankTest, AMissingListRaisesAndLeavesTheBank) {
  auto Pack = Sounds();
  EXPECT_THROW(LoadSoundList(*Pack, "None.txt", SoundKindSample), vcl::Exception);
  EXPECT_TRUE(MusicList.empty());
}

TEST_F(SoundBankTest, ListsLoadTheirKindAndARefusedSoundStaysWithHandleZero) {
  NEEDS_OUTPUT();
  auto Pack = Sounds({{"S.txt", "Click.wav\nJunk.wav\nTune.mod"}, {"M.txt", "Tune.mod\nOther.mod\nJunk.wav"}});
  LoadSoundList(*Pack, "S.txt", SoundKindSample);
  // Taken before the second list loads the same name as music. The sample loader may refuse module
  // data, so the check below allows for 0 as well.
  const uint32_t TuneAsSample = HandleOf("Tune.mod");
  LoadSoundList(*Pack, "M.txt", SoundKindMusic);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Click.wav", "Junk.wav", "Tune.mod", "Other.mod"}));
  // Junk.wav is refused by both lists, yet its kind becomes music with the second. Tune.mod keeps
  // its place at 2 when it is loaded again, and only Other.mod is added.
  const std::vector<std::pair<TSoundKind, bool>> KindAndLoaded = {
      {SoundKindSample, true}, {SoundKindMusic, false}, {SoundKindMusic, true}, {SoundKindMusic, true}};
  for (size_t I = 0; I < MusicList.size(); ++I) {
    EXPECT_EQ(MusicList[I].Kind, KindAndLoaded[I].first) << MusicList[I].Name;
    EXPECT_EQ(MusicList[I].Handle != 0, KindAndLoaded[I].second) << MusicList[I].Name;
  }
  EXPECT_TRUE(TuneAsSample == 0 || !bass::IsLoaded(TuneAsSample)) << "the first load of a name is released";
  PlaySound("Junk.wav");  // a refused sound plays nothing and breaks nothing
}

TEST_F(SoundBankTest, ANameLoadedTwiceKeepsOneEntryWithTheSecondSound) {
  NEEDS_OUTPUT();
  auto Pack = Sounds({{"S.txt", "Click.wav\nPut.wav\nClick.wav"}});
  LoadSoundList(*Pack, "S.txt", SoundKindSample);
  ASSERT_EQ(Names(), (std::vector<std::string>{"Click.wav", "Put.wav"}));
  const uint32_t Second = HandleOf("Click.wav");
  // The name decides the entry, not the data: module bytes under "Click.wav" take over place 0,
  // change its kind and release the sample held there.
  LoadSoundFromStream(Pack->Load("Tune.mod"), "Click.wav", SoundKindMusic);
  EXPECT_EQ(MusicList.size(), 2u);
  EXPECT_FALSE(bass::IsLoaded(Second));
  EXPECT_EQ(MusicList[0].Kind, SoundKindMusic);
  EXPECT_TRUE(bass::IsLoaded(MusicList[0].Handle));
}

TEST_F(SoundBankTest, PlaySoundFollowsTheVolumeSteps) {
  NEEDS_OUTPUT();
  auto Pack = Sounds({{"S.txt", "Click.wav"}, {"M.txt", "Tune.mod"}});
  LoadSoundList(*Pack, "S.txt", SoundKindSample);
  LoadSoundList(*Pack, "M.txt", SoundKindMusic);
  // The sample level falls by a fifth of 128 for each step after 1: step 3 gives 128 * 60 / 100 =
  // 76 and step 5 gives 25, both cut to whole numbers. Step 6 is silent for samples and music
  // alike. Music step 0 and sound step 9 still play, the sample at the full 128.
  struct Case {
    int32_t SoundIdx, MusicIdx;
    int32_t SampleLevel;  // -1: no play
    bool ModulePlays;
  } Cases[] = {
      {1, 1, 128, true}, {3, 2, 128 * 60 / 100, true}, {5, 6, 128 * 20 / 100, false},
      {6, 1, -1, true},  {6, 6, -1, false},            {9, 0, 128, true},
  };
  for (const Case& C : Cases) {
    StopAllSounds();
    // This marker shows whether PlaySound wrote the name: music that is turned off has to leave
    // CurrentMusic alone.
    CurrentMusic = "Before";
    SoundVolumeIdx = C.SoundIdx;
    MusicVolumeIdx = C.MusicIdx;
    PlaySound("Click.wav");
    PlaySound("Tune.mod");
    const std::string Steps = std::to_string(C.SoundIdx) + "/" + std::to_string(C.MusicIdx);
    EXPECT_EQ(bass::Level(HandleOf("Click.wav")), C.SampleLevel) << Steps;
    EXPECT_EQ(bass::PlayCount(HandleOf("Tune.mod")), C.ModulePlays ? 1 : 0) << Steps;
    EXPECT_EQ(CurrentMusic, C.ModulePlays ? "Tune.mod" : "Before") << Steps;
  }
}

TEST_F(SoundBankTest, SoundsPlayBesideEachOtherUntilAllAreStopped) {
  NEEDS_OUTPUT();
  auto Pack = Sounds({{"S.txt", "Click.wav\nPut.wav"}, {"M.txt", "Tune.mod\nOther.mod"}});
  StopAllSounds();  // an empty bank
  LoadSoundList(*Pack, "S.txt", SoundKindSample);
  LoadSoundList(*Pack, "M.txt", SoundKindMusic);
  for (const char* N : {"Click.wav", "Click.wav", "Put.wav", "Tune.mod", "Other.mod", "Nothing.wav", ""})
    PlaySound(N);
  EXPECT_EQ(bass::PlayCount(HandleOf("Click.wav")), 2);
  EXPECT_EQ(bass::PlayCount(HandleOf("Put.wav")), 1);
  EXPECT_EQ(bass::PlayCount(HandleOf("Tune.mod")), 1) << "a new module does not stop the one playing";
  EXPECT_EQ(bass::PlayCount(HandleOf("Other.mod")), 1);
  EXPECT_EQ(CurrentMusic, "Other.mod");
  StopAllSounds();
  for (const TOneMusic& M : MusicList) {
    EXPECT_EQ(bass::PlayCount(M.Handle), 0) << M.Name;
    EXPECT_TRUE(bass::IsLoaded(M.Handle)) << M.Name;
  }
}

TEST_F(SoundBankTest, TheSkinReplacesTheBankAndStartsItsMusic) {
  NEEDS_OUTPUT();
  // S.txt is in both packs: the board's names Click.wav, the generic one Junk.wav, so Junk.wav in
  // the bank would mean that the wrong pack was asked first. M.txt and GenS.txt are only in the
  // generic pack, and None.txt is in neither and is passed over.
  GenericPack = Sounds({{"GenS.txt", "Put.wav"}, {"M.txt", "Tune.mod"}, {"S.txt", "Junk.wav"}});
  auto First = Sounds({{"InfoCard.xml", "<Musics sfile=\"S.txt\" mfile=\"M.txt\" playmusic=\"Tune.mod\">\n"
                                        "<Musics sfile=\"GenS.txt\" mfile=\"None.txt\">\n"},
                       {"S.txt", "Click.wav"}});
  LoadInfoCard(*First);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Click.wav", "Tune.mod", "Put.wav"}))
      << "lists come from the board pack, then the generic pack";
  // The handles are kept here because their names no longer lead to them once the next skin has
  // replaced the bank.
  const uint32_t OldTune = HandleOf("Tune.mod"), OldClick = HandleOf("Click.wav");
  EXPECT_EQ(bass::PlayCount(OldTune), 1);
  EXPECT_EQ(CurrentMusic, "Tune.mod");
  PlaySound("Click.wav");

  auto Second = Sounds({{"InfoCard.xml", "<Musics mfile=\"Mine.txt\" playmusic=\"Other.mod\">\n"},
                        {"Mine.txt", "Other.mod"}});
  LoadInfoCard(*Second);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Other.mod"}));
  EXPECT_FALSE(bass::IsLoaded(OldTune)) << "the previous skin's music is stopped and freed";
  EXPECT_FALSE(bass::IsLoaded(OldClick));
  EXPECT_EQ(bass::PlayCount(HandleOf("Other.mod")), 1);
  EXPECT_EQ(CurrentMusic, "Other.mod");

  // This pack has no S.txt, but the generic pack has one that names Junk.wav. The bank staying
  // empty therefore shows that the element in small letters is not read.
  auto Silent = Sounds({{"InfoCard.xml", "<Musics sfile=\"None.txt\">\n<musics sfile=\"S.txt\">\n"}});
  LoadInfoCard(*Silent);
  EXPECT_TRUE(MusicList.empty());
  EXPECT_EQ(CurrentMusic, "Other.mod") << "a skin load keeps the music last started";
}

TEST_F(SoundBankTest, ABrokenListKeepsTheSoundsBeforeItAndTheSkinReadsOn) {
  NEEDS_OUTPUT();
  // Gone.wav is not in the pack, so S.txt ends after Click.wav and Put.wav is not loaded. The
  // error does not leave LoadInfoCard: it goes into SkinReadErrors, and the reading continues with
  // the music list.
  auto Pack = Sounds({{"InfoCard.xml", "<Musics sfile=\"S.txt\" mfile=\"M.txt\" playmusic=\"Tune.mod\">\n"
                                       "<Window shape=\"After\">\n"},
                      {"S.txt", "Click.wav\nGone.wav\nPut.wav"},
                      {"M.txt", "Tune.mod"}});
  LoadInfoCard(*Pack);
  EXPECT_EQ(SkinReadErrors, (std::vector<std::string>{"Cannot load file (wrong file name)"}));
  // The sounds before the broken line, then the music list and the lines after.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Click.wav", "Tune.mod"}));
  EXPECT_EQ(CurrentMusic, "Tune.mod");
  EXPECT_EQ(WindowShapeName, "After");
  LoadInfoCard(*Sounds({{"InfoCard.xml", ""}}));
  EXPECT_TRUE(SkinReadErrors.empty());
}

TEST_F(SoundBankTest, StartSoundSetsTheVolumesWithOrWithoutOutput) {
  // The output opened in SetUp is dropped, so StartSound has to open one itself. It uses the same
  // driver, which is why IsRunning is expected to match Open.
  bass::Reset();
  MusicVolumeIdx = 2;
  SoundVolumeIdx = 4;
  StartSound(nullptr);
  EXPECT_EQ(bass::IsRunning(), Open) << "started when an output opens";
  // A global volume is 100 less 20 for each step after the first: music step 2 gives 80, sound
  // step 4 gives 40 and, further down, music step 6 gives 0.
  EXPECT_EQ(bass::GlobalVolumes().Music, 80);
  EXPECT_EQ(bass::GlobalVolumes().Sample, 40);
  EXPECT_EQ(bass::GlobalVolumes().Stream, 0);

  bass::Reset();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MusicVolumeIdx = 6;
  StartSound(nullptr);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(bass::IsRunning());
  EXPECT_EQ(bass::GlobalVolumes().Music, 0);
  EXPECT_EQ(bass::GlobalVolumes().Sample, 40);
  auto Pack = Sounds({{"S.txt", "Click.wav\nTune.mod"}});
  // A refused sound does not raise, unlike a name the pack lacks, so the list is read to its end
  // even with no output.
  LoadSoundList(*Pack, "S.txt", SoundKindSample);
  EXPECT_EQ(HandleOf("Click.wav"), 0u) << "without output nothing loads";
  PlaySound("Click.wav");
}

} // namespace
