// Key, modifier, wheel and text translation from the window system, and regions from runs.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include "platform/app/Latin1.h"
#include "platform/app/Messages.h"
#include "platform/app/Region.h"
#include "platform/app/SdlInput.h"

using namespace app;

namespace {

// Checks the conversions between window system input and the program's own codes: SDL keys,
// modifiers, buttons and wheel steps, UTF-8 text, and regions given as pixel runs. The functions
// are called directly with constants, so no window or event loop is needed, and the tests share no
// state.
TEST(SdlKeys, MapToTheVirtualKeyCodesTheGameUses) {
  // Left and right modifier keys share one code, and so do the two Enter keys. Letters give their
  // capital's code, and 0 means that the key has no translation.
  struct Case {
    int32_t Sym;
    uint16_t Key;
  } Cases[] = {
      {SDLK_BACKSPACE, 8}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16},
      {SDLK_LCTRL, 17},    {SDLK_RALT, 18},   {SDLK_ESCAPE, 27},   {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34},
      {SDLK_END, 35},      {SDLK_HOME, 36},   {SDLK_LEFT, 37},     {SDLK_UP, 38},     {SDLK_RIGHT, 39},
      {SDLK_DOWN, 40},     {SDLK_DELETE, 46}, {SDLK_F1, 112},      {SDLK_F5, 116},    {SDLK_F12, 123},
      {SDLK_a, 'A'},       {SDLK_z, 'Z'},     {SDLK_0, '0'},       {SDLK_9, '9'},     {SDLK_SPACE, 32},
      {SDLK_CAPSLOCK, 0},  {SDLK_F13, 0},     {SDLK_KP_5, 0},
  };
  for (const Case& C : Cases) EXPECT_EQ(VirtualKeyFromSdl(C.Sym), C.Key) << "SDL key " << C.Sym;
}

TEST(SdlKeys, ModifiersAndButtonsBecomeMessageFlags) {
  EXPECT_EQ(KeyFlagsFromSdlMod(KMOD_NONE), 0u);
  EXPECT_EQ(KeyFlagsFromSdlMod(KMOD_RSHIFT), MK_SHIFT);
  EXPECT_EQ(KeyFlagsFromSdlMod(KMOD_LCTRL | KMOD_LALT), MK_CONTROL | MK_ALT);
  EXPECT_EQ(KeyFlagsFromSdlMod(KMOD_NUM | KMOD_CAPS), 0u);  // locks are no modifiers
  EXPECT_EQ(ButtonFlagsFromSdl(SDL_BUTTON_LMASK | SDL_BUTTON_MMASK), MK_LBUTTON | MK_MBUTTON);
  // The extra button has no flag and is dropped, without disturbing the others.
  EXPECT_EQ(ButtonFlagsFromSdl(SDL_BUTTON_RMASK | SDL_BUTTON_X1MASK), MK_RBUTTON);
}

TEST(SdlWheel, PositiveIsAwayFromTheUser) {
  EXPECT_EQ(WheelDeltaFromSdl(1, false), 120);
  EXPECT_EQ(WheelDeltaFromSdl(-1, false), -120);
  // The second argument marks a reversed wheel direction: 2 steps of 120, with the sign turned
  // round.
  EXPECT_EQ(WheelDeltaFromSdl(2, true), -240);
  // 1000 steps would make 120000; the result is held at 272 steps instead.
  EXPECT_EQ(WheelDeltaFromSdl(1000, false), 32640);  // stays a signed 16-bit value
  // The delta travels in bits 16 to 31. The cast to uint16_t keeps the sign of -240 from filling
  // the bits above them, and WheelDeltaOf has to restore it.
  EXPECT_EQ(WheelDeltaOf(static_cast<uint64_t>(static_cast<uint16_t>(-240)) << 16), -240);
}

TEST(Latin1, TextInputKeepsLatin1AndDropsTheRest) {
  // A broken sequence costs only its own bytes: the letter after a lone lead byte is kept. The
  // overlong C1 BF is dropped, not decoded to 0x7F.
  struct Case {
    const char* Utf8;
    const char* Latin1;
  } Cases[] = {
      {"abc", "abc"},
      {"\xC3\xA9\xC3\xBF", "\xE9\xFF"},          // e acute, y diaeresis
      {"\xE2\x82\xAC" "x", "x"},                 // euro sign: outside Latin-1
      {"\xF0\x9F\x98\x80" "y", "y"},             // emoji
      {"\xC3" "z", "z"},                         // lead byte without continuation
      {"\x80" "q", "q"},                         // stray continuation
      {"\xC1\xBF" "w", "w"},                     // overlong form
      {"\xE2\x82", ""},                          // cut short at the end
  };
  for (const Case& C : Cases) EXPECT_EQ(Latin1FromUtf8(C.Utf8), C.Latin1) << C.Utf8;
}

TEST(Latin1, EveryByteSurvivesTheRoundTrip) {
  std::string All;
  // Starts at 1, leaving out the zero byte.
  for (int I = 1; I < 256; ++I) All.push_back(static_cast<char>(I));
  EXPECT_EQ(Utf8FromLatin1("\xE9"), "\xC3\xA9");
  EXPECT_EQ(Latin1FromUtf8(Utf8FromLatin1(All)), All);
}

// A run is written as row, left, right, with the right end excluded: {5, 3, 8} covers x 3 to 7 in
// row 5.
TEST(Region, RunsCoverTheirPixelsAndNothingElse) {
  // One run of ten pixels in row 0.
  std::vector<TRegionSpan> One{{0, 0, 10}};
  EXPECT_TRUE(RegionContains(One, 0, 0));
  EXPECT_TRUE(RegionContains(One, 9, 0));
  EXPECT_FALSE(RegionContains(One, 10, 0));
  EXPECT_FALSE(RegionContains(One, 0, 1));
  // Runs out of order: rows 0, 1, 3 and 4 are wholly outside.
  std::vector<TRegionSpan> Two{{5, 3, 8}, {2, 20, 30}};
  for (int Y : {0, 1, 3, 4})
    for (int X = 0; X < 30; ++X) EXPECT_FALSE(RegionContains(Two, X, Y)) << X << "," << Y;
  EXPECT_TRUE(RegionContains(Two, 3, 5));
  EXPECT_FALSE(RegionContains(Two, 8, 5));
  EXPECT_TRUE(RegionContains(Two, 29, 2));
}

TEST(Region, EmptyAndOutOfRangeRunsAddNoRectangle) {
  // Five of the eight runs vanish: one empty, one reversed, one in a negative row, and two that
  // start beyond 32767, in x or in y.
  std::vector<TRect> R = RegionRectangles({{1, 5, 5}, {2, 9, 3}, {3, 0, 4}, {-1, 0, 4}, {4, 40000, 50000},
                                           {40000, 0, 4}, {6, 32000, 65535}, {7, 2, 4}});
  // An ASSERT, because the lines below index three elements.
  ASSERT_EQ(R.size(), 3u);
  EXPECT_EQ(R[0].Left, 0);
  EXPECT_EQ(R[0].Top, 3);
  EXPECT_EQ(R[0].Right, 4);
  // The bottom edge is exclusive, so a run in row 3 ends at 4.
  EXPECT_EQ(R[0].Bottom, 4);
  EXPECT_EQ(R[1].Left, 32000);  // clipped, not wrapped round
  // Cut to the largest signed 16-bit value; wrapped, 65535 would have become -1.
  EXPECT_EQ(R[1].Right, 32767);
  EXPECT_EQ(R[2].Top, 7);
}

} // namespace
