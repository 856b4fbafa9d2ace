// The key tables (game, editing and list keys), typing, and the window stack.
#include <gtest/gtest.h>

#include "game/Input.h"
#include "game/State.h"
#include "game/WindowStack.h"

namespace {

// Checks the keyboard handlers and the window stack by filling the global Interface directly and
// reading it back, with no form or display. The InterfaceKeys tests add edit fields or lists, send
// keys through FormKeyDown, FormKeyUp and FormKeyPress, and compare captions, cursors and
// selections. The WindowStackTest tests open and close windows by name and watch CurrentWindow,
// CurrentBookmark and the stack. Both fixtures replace Interface before and after a test, because
// it is global and would carry over.
class InterfaceKeys : public ::testing::Test {
protected:
  void SetUp() override {
    Interface = TInterface{};
    Interface.CurrentBookmark = 0;
    ResetPlayState();
    HeldFishka = -1;
  }
  void TearDown() override { Interface = TInterface{}; }
  // An edit field of window W being edited at cursor K.
  TGButton& AddEdit(const std::string& Caption, int32_t K, int32_t W = -1, int32_t MaxLength = 15) {
    TGButton B;
    B.Name = "Edit" + std::to_string(Interface.Buttons.size());
    B.Kind = TElementKind::Edit;
    B.Caption = Caption;
    B.CursorPos = K;
    B.Window = W;
    B.Bookmark = -1;
    B.MaxLength = MaxLength;
    Interface.Buttons.push_back(B);
    // The reference points into the Buttons vector, so use it before the next AddEdit, which may
    // move the elements.
    return Interface.Buttons.back();
  }
  void Key(uint16_t K, app::TShiftState Shift = 0) { FormKeyDown(K, Shift); }
  void Type(char C) { FormKeyPress(C); }
};

TEST_F(InterfaceKeys, EditingKeys) {
  // The cursor counts the characters to its left: backspace at 2 in "abc" removes the b and leaves
  // "ac" with the cursor at 1. Return ends the editing, which is stored as cursor -1.
  const struct {
    const char* Caption;
    int32_t K;
    uint16_t Key;
    const char* WantCaption;
    int32_t WantK;
  } Cases[] = {
      {"abc", 2, app::VK_BACK, "ac", 1},   {"abc", 0, app::VK_BACK, "abc", 0},
      {"", 0, app::VK_BACK, "", 0},        {"abc", 1, app::VK_DELETE, "ac", 1},
      {"abc", 3, app::VK_DELETE, "abc", 3}, {"abc", 1, app::VK_LEFT, "abc", 0},
      {"abc", 0, app::VK_LEFT, "abc", 0},  {"abc", 2, app::VK_RIGHT, "abc", 3},
      {"abc", 3, app::VK_RIGHT, "abc", 3}, {"abc", 2, app::VK_HOME, "abc", 0},
      {"abc", 0, app::VK_END, "abc", 3},   {"abc", 1, app::VK_RETURN, "abc", -1},
      {"abc", 9, app::VK_BACK, "ab", 2},  // a cursor past the end stays inside the caption
  };
  for (const auto& C : Cases) {
    Interface.Buttons.clear();
    AddEdit(C.Caption, C.K);
    Key(C.Key);
    EXPECT_EQ(Interface.Buttons[0].Caption, C.WantCaption) << C.Caption << " " << C.K << " key " << C.Key;
    EXPECT_EQ(Interface.Buttons[0].CursorPos, C.WantK) << C.Caption << " " << C.K << " key " << C.Key;
  }
}

TEST_F(InterfaceKeys, EditingKeysReachOnlyFieldsBeingEditedInTheCurrentWindowAndPage) {
  AddEdit("abc", 3, 0);            // another window
  AddEdit("abc", -1);              // not being edited
  AddEdit("abc", 3).Bookmark = 1;  // another bookmark page
  AddEdit("abc", 3).Kind = TElementKind::Button;      // a push button
  TGButton& Ok = AddEdit("abc", 3);
  // Page 0 is the current bookmark, so this field is edited; the fields of the test above have
  // bookmark -1 and are edited on page 0 as well.
  Ok.Bookmark = 0;
  Key(app::VK_BACK);
  // Stops one short of the end, because the last field is the one that must change.
  for (size_t I = 0; I + 1 < Interface.Buttons.size(); ++I) EXPECT_EQ(Interface.Buttons[I].Caption, "abc") << I;
  EXPECT_EQ(Interface.Buttons.back().Caption, "ab");
}

TEST_F(InterfaceKeys, TypingInsertsPrintableCharactersUpToOneOverMaxLength) {
  AddEdit("ac", 1);
  Type('b');
  EXPECT_EQ(Interface.Buttons[0].Caption, "abc");
  EXPECT_EQ(Interface.Buttons[0].CursorPos, 2);
  // Control characters also arrive as key presses; they must leave the caption as it is.
  for (char C : {'\b', '\r', '\x1b', '\x01'}) Type(C);
  EXPECT_EQ(Interface.Buttons[0].Caption, "abc");
  Type('\xe9');  // Latin-1 letters are typed too
  // The literal is split because a hex escape takes in every hex digit that follows, and c is one.
  EXPECT_EQ(Interface.Buttons[0].Caption, "ab\xe9" "c");

  Interface.Buttons.clear();
  AddEdit("", 0, -1, 0);
  Type('x');
  Type('y');
  EXPECT_EQ(Interface.Buttons[0].Caption, "x");  // MaxLength 0 takes one character
  Interface.Buttons.clear();
  // The caption is already at MaxLength 15: b still goes in and makes 16, then c is refused.
  AddEdit(std::string(15, 'a'), 15, -1, 15);
  Type('b');
  Type('c');
  EXPECT_EQ(Interface.Buttons[0].Caption.size(), 16u);
  // Typing reaches edit fields of any window but never other kinds of element.
  Interface.Buttons.clear();
  AddEdit("", 0, 3);
  AddEdit("t", 0).Kind = TElementKind::TextBlock;
  Type('q');
  EXPECT_EQ(Interface.Buttons[0].Caption, "q");
  EXPECT_EQ(Interface.Buttons[1].Caption, "t");
}

TEST_F(InterfaceKeys, ListKeys) {
  // V is VisibleLines, T the top index and S the selection. The rows show V + 1 items from T on,
  // so with V = 3 and T = 2 the last item in view is 5; moving down to 6 scrolls T to 3. For 10
  // items T stops at 10 - 3 - 1 = 6. Page keys shift both by V and then clamp: page up from T 1, S
  // 2 gives 0 and 0.
  const struct {
    int32_t Items, V, T, S;
    uint16_t Key;
    int32_t WantT, WantS;
  } Cases[] = {
      {10, 3, 2, 2, app::VK_UP, 1, 1},    {10, 3, 0, 0, app::VK_UP, 0, 0},
      {10, 3, 0, 2, app::VK_UP, 0, 1},    {10, 3, 2, 5, app::VK_DOWN, 3, 6},
      {10, 3, 2, 3, app::VK_DOWN, 2, 4},  {10, 3, 0, 9, app::VK_DOWN, 0, 9},
      {3, 5, 0, 0, app::VK_NEXT, 0, 2},   {10, 3, 0, 1, app::VK_NEXT, 3, 4},
      {10, 3, 6, 8, app::VK_NEXT, 6, 9},  {10, 3, 4, 5, app::VK_PRIOR, 1, 2},
      {10, 3, 1, 2, app::VK_PRIOR, 0, 0}, {10, 3, 4, 5, app::VK_HOME, 0, 0},
      {10, 3, 0, 1, app::VK_END, 6, 9},   {2, 3, 0, 1, app::VK_END, 0, 1},
  };
  for (const auto& C : Cases) {
    Interface = TInterface{};
    TList L;
    L.Name = "List";
    L.Window = -1;
    for (int32_t I = 0; I < C.Items; ++I) L.Items.push_back("item" + std::to_string(I));
    L.VisibleLines = C.V;
    L.TopIndex = C.T;
    L.SelectedIndex = C.S;
    L.Focused = 1;
    // Links the list to the button of that name, whose caption takes the text of the selected
    // item.
    L.EditNameToChange = "Chosen";
    Interface.Lists.push_back(L);
    TGButton B;
    B.Name = "Chosen";
    B.Kind = TElementKind::TextBlock;
    Interface.Buttons.push_back(B);
    Key(C.Key);
    const TList& R = Interface.Lists[0];
    EXPECT_EQ(R.TopIndex, C.WantT) << "items " << C.Items << " key " << C.Key << " T " << C.T << " S " << C.S;
    EXPECT_EQ(R.SelectedIndex, C.WantS) << "items " << C.Items << " key " << C.Key << " T " << C.T << " S " << C.S;
    // The caption is written even when the key moves nothing, as with up on item 0.
    EXPECT_EQ(Interface.Buttons[0].Caption, "item" + std::to_string(C.WantS));
  }
}

TEST_F(InterfaceKeys, ListKeysSkipUnfocusedListsAndEmptyListsNameNoItem) {
  TList L;
  L.Window = -1;
  L.Items = {"a", "b", "c"};
  L.VisibleLines = 1;
  Interface.Lists.push_back(L);  // not focused
  // The list was copied into Interface, so changing L here shapes the second list and leaves the
  // first unfocused.
  L.Focused = 1;
  L.Window = 2;                  // not the current window
  Interface.Lists.push_back(L);
  TList Empty;
  Empty.Window = -1;
  Empty.Focused = 1;
  Empty.EditNameToChange = "Chosen";
  Interface.Lists.push_back(Empty);
  TGButton B;
  B.Name = "Chosen";
  B.Caption = "kept";
  Interface.Buttons.push_back(B);
  // The order matters: a list that took these keys would go 1, 2, 2, 1 and end at 1, so the checks
  // for 0 below would notice.
  for (uint16_t K : {app::VK_DOWN, app::VK_END, app::VK_NEXT, app::VK_UP}) Key(K);
  EXPECT_EQ(Interface.Lists[0].SelectedIndex, 0);
  EXPECT_EQ(Interface.Lists[1].SelectedIndex, 0);
  // An empty list has no item to show: the linked caption stays.
  EXPECT_EQ(Interface.Buttons[0].Caption, "kept");
}

TEST_F(InterfaceKeys, ShiftTurnsBackwardsWhileHeld) {
  Key(app::VK_SHIFT);
  EXPECT_TRUE(ReverseRotation);
  uint16_t Other = 'A';
  FormKeyUp(Other, 0);
  EXPECT_TRUE(ReverseRotation);
  uint16_t Shift = app::VK_SHIFT;
  // The release still carries ssShift in its state, yet the turning goes back to normal: the key
  // code decides, not the state.
  FormKeyUp(Shift, app::ssShift);
  EXPECT_FALSE(ReverseRotation);
}

// Opens windows by name from a list of three, whose positions 0, 1 and 2 are the numbers seen in
// CurrentWindow and on the stack.
class WindowStackTest : public ::testing::Test {
protected:
  void SetUp() override {
    Interface = TInterface{};
    for (const char* N : {"Main", "Options", "Dialog"}) {
      TWindow W;
      W.Name = N;
      W.BackCount = 0;
      Interface.Windows.push_back(W);
    }
  }
  void TearDown() override { Interface = TInterface{}; }
};

TEST_F(WindowStackTest, OpenPushesTheReplacedWindowAndClosePopsIt) {
  OpenWindow("Main", -1);
  EXPECT_EQ(Interface.CurrentWindow, 0);
  // Nothing was open before, so there was no window to push.
  EXPECT_TRUE(Interface.WindowStack.empty());
  Interface.CurrentBookmark = 2;
  OpenWindow("Dialog", 1);
  EXPECT_EQ(Interface.CurrentWindow, 2);
  // The second argument of OpenWindow becomes the window's BackCount, and opening also goes back
  // to bookmark page 0.
  EXPECT_EQ(Interface.Windows[2].BackCount, 1);
  EXPECT_EQ(Interface.CurrentBookmark, 0);
  EXPECT_EQ(Interface.WindowStack, (std::vector<int32_t>{0}));
  Interface.CurrentBookmark = 1;
  CloseCurrentWindow();
  EXPECT_EQ(Interface.CurrentWindow, 0);
  EXPECT_EQ(Interface.CurrentBookmark, 1);  // the page below is not restored
  CloseCurrentWindow();
  EXPECT_EQ(Interface.CurrentWindow, -1);
  // With no window open and an empty stack, another close must change nothing.
  CloseCurrentWindow();
  EXPECT_EQ(Interface.CurrentWindow, -1);
}

TEST_F(WindowStackTest, ReopeningPushesNothingAndUnknownNamesChangeNothing) {
  OpenWindow("Options", -1);
  Interface.CurrentBookmark = 3;
  Interface.Windows[1].BackCount = 4;
  OpenWindow("Options", -1);
  // The window was already the current one; pushing it would make a later close return to itself.
  EXPECT_TRUE(Interface.WindowStack.empty());
  EXPECT_EQ(Interface.CurrentBookmark, 0);
  EXPECT_EQ(Interface.Windows[1].BackCount, 4);  // -1 keeps the window's own count
  Interface.CurrentBookmark = 3;
  // Names are matched with their case, so "options" finds no window and even the bookmark page
  // stays.
  OpenWindow("options", 1);
  EXPECT_EQ(Interface.CurrentWindow, 1);
  EXPECT_TRUE(Interface.WindowStack.empty());
  EXPECT_EQ(Interface.CurrentBookmark, 3);
}

} // namespace
