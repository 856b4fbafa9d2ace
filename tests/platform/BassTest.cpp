// The audio library: loading, plays beside each other, levels, stopping and freeing, and running without output.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/bass/Bass.h"
#include "support/AudioBytes.h"

namespace {

// Loads the whole string from memory, starting at offset 0. Max is the number of plays that may
// sound at once, and a result of 0 means the load was refused.
uint32_t LoadSample(const std::string& Bytes, uint32_t Max = 5) {
  return BASS_SampleLoad(true, Bytes.data(), 0, static_cast<uint32_t>(Bytes.size()), Max, 0x20000);
}
uint32_t LoadModule(const std::string& Bytes) {
  return BASS_MusicLoad(true, Bytes.data(), 0, static_cast<uint32_t>(Bytes.size()), 5);
}
// Volume is this play's own level in percent. It is multiplied with the global sample level, as
// the levels test below works out.
bool PlaySample(uint32_t H, int32_t Volume = 100) { return BASS_SamplePlayEx(H, 0, -1, Volume, -101, false); }
bool PlayModule(uint32_t H) { return BASS_MusicPlayEx(H, 0, -1, true); }

// The WAV file with its data chunk's size field (at 40) or its rate field (at 24) set to V.
std::string Claiming(std::string Wav, uint32_t V) {
  // Writes V with its lowest byte first, as WAV fields are stored: 0xFFFFFF00 becomes 00 FF FF FF.
  // Offset 40 fits only a plain 44-byte header with nothing between the format and data chunks.
  for (int I = 0; I < 4; ++I) Wav[40 + I] = static_cast<char>(V >> (8 * I));
  return Wav;
}
std::string AtRate(std::string Wav, uint32_t V) {
  // Same byte order as above: 999 is 0x3E7, stored as E7 03 00 00.
  for (int I = 0; I < 4; ++I) Wav[24 + I] = static_cast<char>(V >> (8 * I));
  return Wav;
}

// The output is opened but not started, so nothing that plays runs out during a test.
class BassTest : public ::testing::Test {
protected:
  // The driver name has to be set before BASS_Init, because SDL picks its driver when audio is
  // opened. The reset drops what an earlier test left, as a second init on an open output fails.
  // The result is stored, not asserted, so that tests can skip themselves.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bass::Reset();
    Open = BASS_Init(-1, 22050, 0, nullptr);
  }
  void TearDown() override { bass::Reset(); }
  bool Open = false;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would end the helper and let the test go on.
#define NEEDS_OUTPUT() \
  if (!Open) GTEST_SKIP() << "no audio output opens here"

// The low word holds 1 and the high word holds 8. This needs no open output, so the test does not
// skip.
TEST_F(BassTest, ReportsVersionOnePointEight) { EXPECT_EQ(BASS_GetVersion(), 0x00080001u); }

TEST_F(BassTest, WithoutOutputEveryCallDoesNothing) {
  // SetUp may have opened the output already. It has to be closed first, so that the init below
  // fails because of the driver name and not because an output is open.
  bass::Reset();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(BASS_Init(-1, 22050, 0, nullptr));
  // Changing the variable back does not open anything: no BASS_Init follows, so the rest of the
  // test runs with the output closed.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(BASS_Start());
  EXPECT_FALSE(BASS_Pause());
  EXPECT_FALSE(bass::IsRunning());
  // The levels are stored even with no output to apply them to, and can be read back.
  BASS_SetGlobalVolumes(60, 40, 0);
  EXPECT_EQ(bass::GlobalVolumes().Music, 60);
  EXPECT_EQ(bass::GlobalVolumes().Sample, 40);
  EXPECT_EQ(LoadSample(audiobytes::Wav()), 0u);
  EXPECT_EQ(LoadModule(audiobytes::Mod()), 0u);
  // 0 is what a failed load returns; the other two were not handed out in this test. The free
  // calls return nothing, so for them the loop shows only that they come back without crashing.
  for (uint32_t H : {0u, 1u, 12345u}) {
    EXPECT_FALSE(PlaySample(H));
    EXPECT_FALSE(PlayModule(H));
    EXPECT_FALSE(BASS_SampleStop(H));
    EXPECT_FALSE(BASS_ChannelStop(H));
    BASS_SampleFree(H);
    BASS_MusicFree(H);
  }
}

TEST_F(BassTest, OutputIsHeldFromInitUntilStartAndAgainByPause) {
  NEEDS_OUTPUT();
  // A second init is refused while the output is open, and the checks that follow show that the
  // first one still works.
  EXPECT_FALSE(BASS_Init(-1, 22050, 0, nullptr)) << "already open";
  EXPECT_FALSE(bass::IsRunning());
  EXPECT_TRUE(BASS_Start());
  EXPECT_TRUE(bass::IsRunning());
  EXPECT_TRUE(BASS_Pause());
  EXPECT_FALSE(bass::IsRunning());
  EXPECT_TRUE(BASS_Start());
  EXPECT_TRUE(bass::IsRunning());
}

TEST_F(BassTest, SampleLoadAcceptsSoundsAndRefusesDamagedData) {
  NEEDS_OUTPUT();
  const std::string Good = audiobytes::Wav(), Module = audiobytes::Mod();
  struct Case {
    const char* What;
    std::string Bytes;
    // The part of Bytes passed to the loader. Offset 7 shows that loading starts at the offset,
    // and Length 30 cuts the data short although Bytes holds the full file.
    uint32_t Offset, Length;
    bool Loads;
  } Cases[] = {
      {"a WAV file", Good, 0, static_cast<uint32_t>(Good.size()), true},
      {"a WAV file after other bytes", "1234567" + Good, 7, static_cast<uint32_t>(Good.size()), true},
      {"no bytes", Good, 0, 0, false},
      {"a WAV file cut inside its header", Good, 0, 30, false},
      {"no sound at all", std::string(200, 'x'), 0, 200, false},
      // The data chunk claims 4 GiB: what the file holds is loaded, nothing is reserved for the rest.
      {"a WAV file claiming more than it holds", Claiming(Good, 0xFFFFFF00u), 0, static_cast<uint32_t>(Good.size()),
       true},
      // Converted to the output's 22050 Hz, 999 Hz would grow the sound 22 times.
      {"a WAV file below 1000 Hz", AtRate(Good, 999), 0, static_cast<uint32_t>(Good.size()), false},
      {"a WAV file at 1000 Hz", AtRate(Good, 1000), 0, static_cast<uint32_t>(Good.size()), true},
      // A module played to its end as one sound: a few kilobytes could take gigabytes.
      {"a music module", Module, 0, static_cast<uint32_t>(Module.size()), false},
  };
  for (const Case& C : Cases) {
    const uint32_t H = BASS_SampleLoad(true, C.Bytes.data(), C.Offset, C.Length, 5, 0x20000);
    EXPECT_EQ(H != 0, C.Loads) << C.What;
    // For a refused load H is 0, so this also checks that handle 0 never counts as loaded.
    EXPECT_EQ(bass::IsLoaded(H), C.Loads) << C.What;
  }
  // With the first argument false, the second is a file name instead of a memory block.
  EXPECT_EQ(BASS_SampleLoad(false, "Click.wav", 0, 0, 5, 0), 0u) << "only memory loads";
}

TEST_F(BassTest, LoadsKeepTheirOwnCopy) {
  NEEDS_OUTPUT();
  // The bytes live on the heap so that reset really frees them before anything plays. A library
  // that kept only the pointer would then read freed memory.
  auto Wav = std::make_unique<std::string>(audiobytes::Wav());
  auto Mod = std::make_unique<std::string>(audiobytes::Mod());
  const uint32_t S = LoadSample(*Wav), M = LoadModule(*Mod);
  ASSERT_NE(S, 0u);
  ASSERT_NE(M, 0u);
  Wav.reset();
  Mod.reset();
  EXPECT_TRUE(PlaySample(S));
  EXPECT_TRUE(PlayModule(M));
  EXPECT_EQ(bass::PlayCount(S), 1);
  EXPECT_EQ(bass::PlayCount(M), 1);
}

TEST_F(BassTest, AtMostMaxPlaysOfOneSampleSoundAtOnce) {
  NEEDS_OUTPUT();
  const std::string Wav = audiobytes::Wav();
  struct Case {
    uint32_t Max;
    // Sounding is the play count expected afterwards. With a maximum of 5, seven plays leave 5
    // sounding; a maximum of 0 acts like 1, so two plays leave 1.
    int Plays, Sounding;
  } Cases[] = {{5, 3, 3}, {5, 5, 5}, {5, 7, 5}, {1, 3, 1}, {0, 2, 1}};
  for (const Case& C : Cases) {
    const uint32_t H = LoadSample(Wav, C.Max);
    ASSERT_NE(H, 0u);
    for (int I = 0; I < C.Plays; ++I) EXPECT_TRUE(PlaySample(H)) << "a full sample still takes a new play";
    EXPECT_EQ(bass::PlayCount(H), C.Sounding) << "max " << C.Max << ", " << C.Plays << " plays";
    BASS_SampleFree(H);
  }
}

TEST_F(BassTest, ManyPlaysOfManySamplesSoundTogether) {
  NEEDS_OUTPUT();
  std::vector<uint32_t> Handles;
  // Eight samples with five plays each make 40 plays at once. SDL_mixer starts with 8 channels, so
  // more have to be allocated for all of them to sound.
  for (int I = 0; I < 8; ++I) Handles.push_back(LoadSample(audiobytes::Wav()));
  for (uint32_t H : Handles)
    for (int I = 0; I < 5; ++I) ASSERT_TRUE(PlaySample(H));
  for (uint32_t H : Handles) EXPECT_EQ(bass::PlayCount(H), 5) << "more plays than the mixer's first channels";
}

TEST_F(BassTest, SampleStopAndFreeTouchOnlyTheirSample) {
  NEEDS_OUTPUT();
  const uint32_t A = LoadSample(audiobytes::Wav()), B = LoadSample(audiobytes::Wav());
  // A gets three plays and B one, so a stop that reached too far would change B's count, and one
  // that ended a single play would leave A at 2.
  for (int I = 0; I < 3; ++I) PlaySample(A);
  PlaySample(B);
  EXPECT_TRUE(BASS_SampleStop(A));
  EXPECT_EQ(bass::PlayCount(A), 0);
  EXPECT_EQ(bass::PlayCount(B), 1);
  EXPECT_TRUE(bass::IsLoaded(A)) << "a stopped sample stays loaded";
  EXPECT_TRUE(PlaySample(A));
  BASS_SampleFree(A);
  EXPECT_FALSE(bass::IsLoaded(A));
  EXPECT_EQ(bass::PlayCount(A), 0);
  EXPECT_FALSE(PlaySample(A));
  // Freeing the same handle a second time must do nothing, and above all must not end B's play.
  BASS_SampleFree(A);
  EXPECT_EQ(bass::PlayCount(B), 1);
}

TEST_F(BassTest, ModulesLoadPlayTogetherRestartAndStop) {
  NEEDS_OUTPUT();
  EXPECT_EQ(LoadModule(std::string(16, 'x')), 0u);
  // WAV files are samples: the module library would take them, and loops for ever on this damaged one.
  const std::string Looping("RIFF*\x06\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\"V\0\0SSND\x02\0\x10\0dat\x9e"
                            "\xf8\xff\xff\xff\xff\xff\xff\xd4\xf5\xc4\x35",
                            51);
  // The load has to return 0 for this to pass; handing the bytes to the module library would hang
  // the test.
  EXPECT_EQ(LoadModule(Looping), 0u);
  EXPECT_EQ(LoadModule(audiobytes::Wav()), 0u);
  const uint32_t M1 = LoadModule(audiobytes::Mod("one")), M2 = LoadModule(audiobytes::Mod("two"));
  ASSERT_NE(M1, 0u);
  ASSERT_NE(M2, 0u);
  EXPECT_FALSE(BASS_SampleStop(M1)) << "a module is no sample";
  EXPECT_TRUE(PlayModule(M1));
  EXPECT_TRUE(PlayModule(M2));
  // M1 is started again while both modules play, so the counts below show both that it restarts
  // and that M2 is left alone.
  EXPECT_TRUE(PlayModule(M1));
  EXPECT_EQ(bass::PlayCount(M1), 1) << "playing again restarts, it adds no second play";
  EXPECT_EQ(bass::PlayCount(M2), 1) << "another module goes on";
  EXPECT_TRUE(BASS_ChannelStop(M1));
  EXPECT_EQ(bass::PlayCount(M1), 0);
  EXPECT_EQ(bass::PlayCount(M2), 1);
  // Stopping ends the play but keeps the module loaded; only BASS_MusicFree makes its handle
  // invalid.
  EXPECT_TRUE(bass::IsLoaded(M1));
  BASS_MusicFree(M2);
  EXPECT_FALSE(bass::IsLoaded(M2));
  EXPECT_EQ(bass::PlayCount(M2), 0);
  EXPECT_FALSE(PlayModule(M2));
}

TEST_F(BassTest, LevelsFollowTheGlobalVolumesAndThePlayVolume) {
  NEEDS_OUTPUT();
  const uint32_t S = LoadSample(audiobytes::Wav()), M = LoadModule(audiobytes::Mod());
  BASS_SetGlobalVolumes(60, 40, 0);
  PlaySample(S, 50);
  PlayModule(M);
  // Full level is 128. Global 40 percent times play volume 50 percent gives 256000 / 10000, which
  // integer division cuts from 25.6 to 25.
  EXPECT_EQ(bass::Level(S), 128 * 40 * 50 / 10000);
  // A module has no volume of its own here, only the global music level: 7680 / 100 is cut from
  // 76.8 to 76.
  EXPECT_EQ(bass::Level(M), 128 * 60 / 100);
  BASS_SetGlobalVolumes(100, 100, 0);
  // The play keeps its own 50 percent, so a global level of 100 gives half of 128.
  EXPECT_EQ(bass::Level(S), 64) << "a sounding play follows a new global level";
  EXPECT_EQ(bass::Level(M), 128);
  BASS_SetGlobalVolumes(0, 250, 0);
  EXPECT_EQ(bass::Level(M), 0);
  EXPECT_EQ(bass::Level(S), 64) << "levels above 100 count as 100";
  PlaySample(S, 20);
  // The first play at 50 percent would still report 64. The second gives 2560 / 100, cut to 25, so
  // the level comes from the play started last.
  EXPECT_EQ(bass::Level(S), 128 * 20 / 100) << "the newest play";
}

// The one test that runs the output: the mix it delivers carries sound once a module plays.
std::atomic<int> LoudFrames{0};
// SDL calls this on its audio thread while the test waits, which is why the counter is atomic.
// Length is in bytes and the mix is read as signed 16-bit values, hence the halving. Values within
// 500 of zero count as silence.
void Listen(void*, Uint8* Stream, int Length) {
  const auto* S = reinterpret_cast<const int16_t*>(Stream);
  for (int I = 0; I < Length / 2; ++I)
    if (S[I] > 500 || S[I] < -500) ++LoudFrames;
}

TEST_F(BassTest, APlayingModuleIsHeardInTheMix) {
  NEEDS_OUTPUT();
  const uint32_t M = LoadModule(audiobytes::Mod());
  ASSERT_NE(M, 0u);
  LoudFrames = 0;
  // The hook is set before the output starts and after the counter is cleared, so the first mixed
  // block is already examined and nothing older is counted.
  Mix_SetPostMix(Listen, nullptr);
  BASS_Start();
  PlayModule(M);
  // Waits at most 1000 times 20 ms, about 20 seconds, but ends as soon as one loud value has been
  // seen.
  for (int I = 0; I < 1000 && LoudFrames == 0; ++I) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The hook is removed before the check, so Listen is not called for the output of later tests.
  Mix_SetPostMix(nullptr, nullptr);
  EXPECT_GT(LoudFrames.load(), 0);
}

} // namespace
