// The surface list: add, find, delete, create, opaque copies, binding; interface lookups.
#include <gtest/gtest.h>

#include "EngineFixture.h"

// Two surfaces share the name "a", 2 and 4 pixels wide, so the width tells which one a lookup or a
// delete has reached. Names are compared with case.
TEST(SurfaceList, LookupsFindTheFirstOfANameAndDeleteRemovesIt) {
  TEngineAt T(32);
  EXPECT_EQ(T.E.IndexOfSurface("a"), -1);
  T.Add("a", 2, 2, false);
  T.Add("b", 3, 3, true);
  T.Add("a", 4, 4, false);
  EXPECT_EQ(T.E.IndexOfSurface("a"), 0);
  EXPECT_EQ(T.E.IndexOfSurface("A"), -1);
  // A weak pointer watches the surface without keeping it alive; a shared one would make the check
  // for its release fail.
  std::weak_ptr<ddraw::IDirectDrawSurface7> First = T.E.Surfaces[0].Surface;
  T.E.DeleteSurface("a");
  EXPECT_TRUE(First.expired()) << "the removed surface must be released";
  ASSERT_EQ(T.E.Surfaces.size(), 2u);
  // The second "a" moved from index 2 to 1 when the first was removed, so an index found earlier
  // does not hold after a delete.
  EXPECT_EQ(T.E.IndexOfSurface("a"), 1);
  EXPECT_EQ(T.E.Surfaces[1].Width, 4);
  T.E.DeleteSurface("a");
  T.E.DeleteSurface("b");
  EXPECT_TRUE(T.E.Surfaces.empty());
  // Deleting a name that is not in the list does nothing and raises nothing.
  T.E.DeleteSurface("b");
  EXPECT_TRUE(T.E.Surfaces.empty());
}

TEST(SurfaceList, CreateSurfaceTakesTheDisplayFormatAndReleasesTheOldOne) {
  for (uint32_t Bpp : {16u, 24u, 32u}) {
    TEngineAt T(Bpp);
    ddraw::PSurface S;
    ASSERT_TRUE(T.E.CreateSurface(T.DD, S, 7, 5));
    EXPECT_EQ(S->BitsPerPixel(), Bpp);
    EXPECT_EQ(S->Width(), 7);
    EXPECT_EQ(S->Height(), 5);
    std::weak_ptr<ddraw::IDirectDrawSurface7> Old = S;
    // S already holds a surface. The call replaces it, and with no other owner the old one is
    // released.
    ASSERT_TRUE(T.E.CreateSurface(T.DD, S, 3, 3));
    EXPECT_TRUE(Old.expired());
    // A width of 0 is refused. The previous 3 x 3 surface is gone as well, so a caller cannot go
    // on using it after a failure.
    EXPECT_FALSE(T.E.CreateSurface(T.DD, S, 0, 3));
    EXPECT_FALSE(S) << "a refused surface leaves the variable empty";
    EXPECT_FALSE(T.E.CreateSurface(nullptr, S, 3, 3));
  }
}

TEST(SurfaceList, InitKeepsTheListsAndReplacesTheDisplay) {
  TEngineAt T(32);
  T.Add("a", 2, 2, false);
  T.E.Fonts.push_back(TSurfFont{"a", {0, 1}, 20});
  T.E.Effects.push_back(TEffect{});
  ddraw::PDirectDraw Other;
  ASSERT_EQ(ddraw::DirectDrawCreateEx(nullptr, &Other, nullptr), ddraw::DD_OK);
  // Init swaps the display and frame size but leaves surfaces, fonts and effects in place, so that
  // the surfaces can be rebuilt from their entries afterwards. Emptying the lists is left to
  // Destroy.
  T.E.Init(Other, nullptr, 640, 480);
  EXPECT_EQ(T.E.DDraw, Other);
  EXPECT_EQ(T.E.Width, 640);
  EXPECT_EQ(T.E.Height, 480);
  EXPECT_EQ(T.E.Surfaces.size(), 1u);
  EXPECT_EQ(T.E.Fonts.size(), 1u);
  EXPECT_EQ(T.E.Effects.size(), 1u);
  T.E.Destroy();
  EXPECT_TRUE(T.E.Surfaces.empty());
  EXPECT_TRUE(T.E.Fonts.empty());
  EXPECT_FALSE(T.E.DDraw);
}

TEST(SurfaceList, DrawOpaqueCopiesWithExclusiveEdgesAndIgnoresMissingNames) {
  TEngineAt T(32, 12);
  T.Add("src", 4, 4, false);
  T.Add("dst", 6, 6, false);
  T.Fill("src", 0x00112233);
  // The top byte 0x77 marks untouched pixels. A copied pixel brings its own top byte of 0, as
  // whole pixels are copied.
  T.Fill("dst", 0x77000000);
  // A missing source or destination makes the call do nothing.
  T.E.DrawOpaque("nothing", "dst", 0, 0, nullptr, 16);
  T.E.DrawOpaque("src", "nothing", 0, 0, nullptr, 16);
  EXPECT_EQ(T.Get("dst", 0, 0), 0x77000000u);
  const TRect R{1, 1, 3, 3};  // 2 x 2 pixels
  T.E.DrawOpaque("src", "dst", 2, 3, &R, 16);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // Right and bottom of the rectangle are not included: 1 to 3 is 2 pixels, which land on
      // columns 2 and 3 and rows 3 and 4.
      const bool In = x >= 2 && x < 4 && y >= 3 && y < 5;
      EXPECT_EQ(T.Get("dst", x, y), In ? 0x00112233u : 0x77000000u) << x << "," << y;
    }
  // Reaching beyond the destination is clipped.
  T.E.DrawOpaque("src", "dst", 4, 4, nullptr, 16);
  EXPECT_EQ(T.Get("dst", 5, 5), 0x00112233u);
}

TEST(InterfaceLookups, FirstExactMatchOrMinusOne) {
  TSurfEngine E;
  TInterface I;
  // Window and page start at -1, because 0 would already name the first one.
  EXPECT_EQ(I.CurrentWindow, -1);
  EXPECT_EQ(I.CurrentBookmark, -1);
  EXPECT_EQ(E.IndexOfButton(I, "Ok"), -1);
  EXPECT_EQ(E.IndexOfList(I, "Ok"), -1);
  I.Buttons.resize(3);
  I.Buttons[0].Name = "Quit";
  I.Buttons[1].Name = "Ok";
  I.Buttons[2].Name = "Ok";
  I.Lists.resize(2);
  I.Lists[1].Name = "ChangeBoardList";
  // Buttons 1 and 2 are both called "Ok"; the lower index wins.
  EXPECT_EQ(E.IndexOfButton(I, "Ok"), 1);
  EXPECT_EQ(E.IndexOfButton(I, "ok"), -1);
  EXPECT_EQ(E.IndexOfList(I, "ChangeBoardList"), 1);
  EXPECT_EQ(E.IndexOfList(I, "changeboardlist"), -1);
  // New records start with every field zero or empty.
  const TGButton B;
  EXPECT_EQ(B.State, 0);
  EXPECT_EQ(B.Window, 0);
  EXPECT_EQ(B.Trans, 0);
  // Zero is a valid item number, so a new list counts its first item as hovered until the field is
  // set.
  EXPECT_EQ(TList{}.HoverIndex, 0);
}
