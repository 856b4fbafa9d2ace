// The interface script reader: creating keywords, layers, pages and groups, properties, caption layout, lists,
// option states, the end steps, damaged scripts, and the skin reader's choice of pack.
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "engine/SurfEngine.h"
#include "game/InterfaceScript.h"
#include "game/Options.h"
#include "game/Skin.h"
#include "platform/vcl/Exception.h"

namespace {

// Feeds small interface scripts to the reader and compares the shared Interface state with
// expected values. A script is packed as an entry, LoadInterfaceScript turns its lines into
// buttons, windows and lists, and the cases look those up by creation order. Line order matters
// throughout: a creating keyword opens the target that later property lines fill, and a property
// acts on what has been read up to its own line. Fonts, surfaces and option settings must
// therefore be in place before Read. Since reading appends to Interface, a case that needs a clean
// start between two reads has to call ResetInterface.
class InterfaceScript : public GameTest {
protected:
  // Reads Script as the entry "Interface.txt" of a fresh pack.
  void Read(const std::string& Script) {
    Pack = WritePack("iface.brd", {{"Interface.txt", Script}});
    LoadInterfaceScript(*Pack, "Interface.txt");
  }
  // The message of the error reading Script raises, "" when it raises none.
  std::string ReadError(const std::string& Script) {
    // Catches only vcl::Exception, the base that offers Message(). Anything else escapes and fails
    // the running case, so an unexpected exception type cannot pass as a script error.
    try {
      Read(Script);
    } catch (const vcl::Exception& E) {
      return E.Message();
    }
    return "";
  }
  // A font whose glyphs are all GlyphWidth wide, Height high.
  static void AddFont(const std::string& Name, int32_t GlyphWidth, int32_t Height) {
    TSurfFont F;
    F.SurfName = Name;
    // Positions holds glyph edges, and a glyph's width is the difference between two neighbours.
    // The 97 edges therefore describe 96 glyphs, the first being the blank. With GlyphWidth 5 the
    // edges are 0, 5, 10 and so on.
    for (int32_t G = 0; G <= 96; ++G) F.Positions.push_back(G * GlyphWidth);
    F.Height = Height;
    Engine.Fonts.push_back(F);
  }
  // Uses at(), so an element the reader failed to create raises out_of_range and fails the case
  // instead of reading past the vector.
  static const TGButton& Button(size_t I) { return Interface.Buttons.at(I); }
};

} // namespace

// Every creating keyword, written in any case: kind and the settings it gives.
struct TCreateCase {
  const char* Line;
  TElementKind Kind;
  uint8_t Trans;
  int32_t CursorPos;
  uint8_t Editable;
  const char* Image1;
  int32_t HighlightLine;
  TColor HighlightColor;
};

class CreatingKeywords : public InterfaceScript, public ::testing::WithParamInterface<TCreateCase> {};

TEST_P(CreatingKeywords, AppendAnElementWithTheKindsSettings) {
  const TCreateCase& C = GetParam();
  Read(std::string(C.Line) + " MyName\r\n");
  // ASSERT rather than EXPECT, because the lines below take element 0 and have no meaning without
  // it.
  ASSERT_EQ(Interface.Buttons.size(), 1u);
  const TGButton& B = Button(0);
  EXPECT_EQ(B.Name, "MyName");
  EXPECT_EQ(B.Kind, C.Kind);
  EXPECT_EQ(B.State, StateNormal);
  EXPECT_EQ(B.Window, MainLayer);
  // Only radio buttons join a group and only tabs take a page number. Both counters start at 0, so
  // the first of each kind gets 0, while the other kinds keep the marker for none or for every
  // page.
  EXPECT_EQ(B.RadioGroup, C.Kind == TElementKind::RadioButton ? 0 : NoRadioGroup);
  EXPECT_EQ(B.Bookmark, C.Kind == TElementKind::Bookmark ? 0 : EveryBookmark);
  EXPECT_EQ(B.Trans, C.Trans);
  EXPECT_EQ(B.CursorPos, C.CursorPos);
  EXPECT_EQ(B.Editable, C.Editable);
  EXPECT_EQ(B.Images[0], C.Image1);
  EXPECT_EQ(B.HighlightLine, C.HighlightLine);
  EXPECT_EQ(B.HighlightColor, C.HighlightColor);
  // ORing the three colours checks them together: the result is 0 only if each of them is 0.
  EXPECT_EQ(B.TextColor | B.MouseOnTextColor | B.CurrentTextColor, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CreatingKeywords,
    ::testing::Values(TCreateCase{"[Button]", TElementKind::Button, 255, 0, 0, "", 0, 0},
                      TCreateCase{"[CHECKBOX]", TElementKind::CheckBox, 0, 0, 0, "", 0, 0},
                      TCreateCase{"[radiobutton]", TElementKind::RadioButton, 0, 0, 0, "", 0, 0},
                      TCreateCase{"[Edit]", TElementKind::Edit, 0, NotEditing, 1, "", 0, 0},
                      TCreateCase{"[TextBlock]", TElementKind::TextBlock, 0, 0, 0, "%h", NoHighlight, TextBlockColor},
                      TCreateCase{"[bookmark]", TElementKind::Bookmark, 0, 0, 0, "", 0, 0}));

TEST_F(InterfaceScript, WindowsMoveTheFollowingElementsAndListsIntoThem) {
  Read("[button] Main\r\n[list] MainList\r\n"
       "[window] First\r\n[edit] InFirst\r\n[list] FirstList\r\n"
       "[window] Second\r\n[textblock] InSecond\r\n[list] Moved\r\n[listwindow] 7\r\n");
  ASSERT_EQ(Interface.Windows.size(), 2u);
  EXPECT_EQ(Interface.Windows[1].Name, "Second");
  EXPECT_EQ(Interface.Windows[1].BackCount, 0);
  // An element's Window is the index of the window opened last before it. Elements ahead of the
  // first [window] stay on MainLayer.
  const std::vector<int32_t> Layers = {MainLayer, 0, 1};
  for (size_t I = 0; I < 3; ++I) EXPECT_EQ(Button(I).Window, Layers[I]) << I;
  ASSERT_EQ(Interface.Lists.size(), 3u);
  EXPECT_EQ(Interface.Lists[0].Window, MainLayer);
  EXPECT_EQ(Interface.Lists[1].Window, 0);
  // The list is created under window 1 and then moved by [listwindow]. The number is stored as
  // given: 7 is accepted although only windows 0 and 1 exist.
  EXPECT_EQ(Interface.Lists[2].Window, 7);
  const TList& L = Interface.Lists[1];
  EXPECT_EQ(L.Name, "FirstList");
  EXPECT_EQ(L.HoverIndex, NoHover);
  EXPECT_EQ(L.SelectedIndex, 0);
  EXPECT_EQ(L.TopIndex, 0);
  EXPECT_EQ(L.Focused, 0);
  EXPECT_TRUE(L.Items.empty());
}

TEST_F(InterfaceScript, BookmarkTabsNumberTheirPagesAndRadioGroupsCount) {
  Read("[window] W\r\n[button] Before\r\n"
       "[bookmark] Tab0\r\n[button] OnPage0\r\n[bookmark] Tab1\r\n[checkbox] OnPage1\r\n[/bookmark]\r\n"
       "[button] Everywhere\r\n[bookmark] Tab2\r\n"
       "[radiobutton] R0\r\n[radiogroup]\r\n[radiobutton] R1\r\n[radiobutton] R1b\r\n[radiogroup]\r\n[RadioGroup]\r\n"
       "[radiobutton] R3\r\n");
  // The tab itself belongs to the page it opens. [/bookmark] returns to every page without
  // resetting the count, so the tab after it gets page 2, and the elements behind that tab follow
  // it there.
  const std::vector<std::pair<const char*, int32_t>> Pages = {
      {"Before", -1}, {"Tab0", 0}, {"OnPage0", 0}, {"Tab1", 1}, {"OnPage1", 1},
      {"Everywhere", -1}, {"Tab2", 2}, {"R0", 2}};
  for (size_t I = 0; I < Pages.size(); ++I) {
    EXPECT_EQ(Button(I).Name, Pages[I].first);
    EXPECT_EQ(Button(I).Bookmark, Pages[I].second) << Pages[I].first;
  }
  const std::vector<int32_t> Groups = {0, 1, 1, 3};
  for (size_t I = 0; I < Groups.size(); ++I) EXPECT_EQ(Button(7 + I).RadioGroup, Groups[I]) << Button(7 + I).Name;
  EXPECT_EQ(Interface.Windows[0].DefaultBookmark, 0);
  // The page counter kept in CurrentBookmark during reading has reached 2 by now; the end steps
  // put it back to no page.
  EXPECT_EQ(Interface.CurrentBookmark, NoBookmark);
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
}

// The option check boxes and radio buttons that match the settings start checked.
struct TOptionCase {
  const char* Name;
  std::function<void()> Settings;
  // Names in script order, radio buttons first and then check boxes, because the result is
  // compared as a sequence.
  std::vector<const char*> Checked;
};

class OptionStates : public InterfaceScript, public ::testing::WithParamInterface<TOptionCase> {};

TEST_P(OptionStates, MatchingOptionElementsStartChecked) {
  // The settings must change before Read, since the initial states are derived from them while the
  // script is loaded.
  GetParam().Settings();
  const std::vector<std::string> Radios = {"Music100", "Music80", "Music60", "Music40", "Music20", "Music0",
                                           "Sound100", "Sound80", "Sound0",  "NormalMode", "AdvancedMode"};
  const std::vector<std::string> Boxes = {"CBShowNextPiecies", "CBShowRedLight", "CBShowEffects"};
  std::string Script;
  for (const std::string& R : Radios) Script += "[radiobutton] " + R + "\r\n";
  for (const std::string& B : Boxes) Script += "[checkbox] " + B + "\r\n";
  // The same names under another kind are never checked.
  Script += "[checkbox] Music100\r\n[radiobutton] CBShowEffects\r\n[button] NormalMode\r\n";
  Read(Script);
  std::vector<std::string> Got;
  for (const TGButton& B : Interface.Buttons) {
    // StateOver doubles as the checked state of check boxes and radio buttons. An element that is
    // not checked must be exactly StateNormal, so a third state fails too.
    if (B.State == StateOver) Got.push_back(B.Name);
    else EXPECT_EQ(B.State, StateNormal);
  }
  // Comparing whole vectors also catches the three same-named elements of another kind. If the
  // [checkbox] named Music100 were checked, the name would appear a second time at the end.
  EXPECT_EQ(Got, std::vector<std::string>(GetParam().Checked.begin(), GetParam().Checked.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionStates,
    ::testing::Values(
        TOptionCase{"Defaults", [] {}, {"Music100", "Sound100", "NormalMode", "CBShowNextPiecies", "CBShowRedLight", "CBShowEffects"}},
        TOptionCase{"Music80Sound0Advanced",
                    [] {
                      // The volume settings are steps, not percentages: step 2 selects the 80
                      // button and step 6 the 0 button, for music and sound alike.
                      MusicVolumeIdx = 2;
                      SoundVolumeIdx = 6;
                      GameMode = "advanced";
                      ShowRedLight = false;
                    },
                    {"Music80", "Sound0", "AdvancedMode", "CBShowNextPiecies", "CBShowEffects"}},
        TOptionCase{"SilentMusic", [] { MusicVolumeIdx = 6; ShowNextPiecies = ShowEffects = false; },
                    {"Music0", "Sound100", "NormalMode", "CBShowRedLight"}},
        TOptionCase{"StepsOutsideTheTableAndAnUnknownMode",
                    [] {
                      // Steps 0 and 9 match no button, so the whole volume group starts unchecked
                      // rather than falling back to a neighbour. The mode spelled "Normal" with a
                      // capital likewise selects neither mode button.
                      MusicVolumeIdx = 0;
                      SoundVolumeIdx = 9;
                      GameMode = "Normal";
                    },
                    {"CBShowNextPiecies", "CBShowRedLight", "CBShowEffects"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(InterfaceScript, ElementPropertiesFillTheElementCreatedLast) {
  // Keywords are matched in any case while their values keep theirs. The [window] in the middle
  // opens a new window but leaves E as the target of element properties, so the second [playsound]
  // replaces the first. The target moves on only with the next creating line, [edit] F.
  Read("[edit] E\r\n"
       "[TextColor] 256 257 -1\r\n"
       "[mouseontextcolor] 1 2 3\r\n"
       "[playsound] Click.wav\r\n"
       "[editavailable] NO\r\n"
       "[length] 300\r\n"
       "[trans] -128\r\n"
       "[images] a B\r\n"
       "[text]   Hello \t  big\tworld  \r\n"
       "[font] azbuka\r\n"
       "[window] W\r\n"
       "[hint] ignored words\r\n"
       "[gamestate] gsoptions\r\n"
       "[progressbar] 1 2\r\n"
       "[editcursor] Caret\r\n"
       "[playsound] Later.wav\r\n"
       "[edit] F\r\n[editavailable] maybe\r\n[text]\r\n");
  const TGButton& E = Button(0);
  // Each component is cut to its low byte and packed with red lowest: 256 gives 0, 257 gives 1 and
  // -1 gives 255, so the value is blue FF, green 01, red 00.
  EXPECT_EQ(E.TextColor, 0x00FF0100u);
  EXPECT_EQ(E.CurrentTextColor, E.TextColor);
  EXPECT_EQ(E.MouseOnTextColor, 0x00030201u);
  EXPECT_EQ(E.Sound, "Later.wav") << "a window does not end the element's properties";
  EXPECT_EQ(E.Editable, 0);
  // Length and transparency are stored in one byte: 300 - 256 = 44, and -128 becomes 128.
  EXPECT_EQ(E.MaxLength, 44);
  EXPECT_EQ(E.Trans, 128);
  // Two words are given for five image names. A word missing from the line reads as "%&", the same
  // marker that turns up in the integer errors of the damaged scripts.
  EXPECT_EQ(E.Images, (std::array<std::string, 5>{"a", "B", "%&", "%&", "%&"}));
  EXPECT_EQ(E.Caption, "Hello big world");
  EXPECT_EQ(E.Font, "azbuka");
  EXPECT_EQ(Interface.EditCursor, "Caret");
  // "maybe" is neither yes nor no, so the field keeps the value 1 it was created with.
  EXPECT_EQ(Button(1).Editable, 1);
  EXPECT_EQ(Button(1).Caption, "");
}

TEST_F(InterfaceScript, LinesAppendToTheCaptionEachEndedByATilde) {
  // An empty [line] adds just its tilde, which gives the two in a row. [text] adds none, so "a"
  // followed by the line "b" becomes "ab~".
  Read("[textblock] T\r\n[line] Hello\r\n[line]\r\n[LINE]  two   words \r\n[textblock] U\r\n[text] a\r\n[line] b\r\n");
  EXPECT_EQ(Button(0).Caption, "Hello~~two words~");
  EXPECT_EQ(Button(1).Caption, "ab~");
}

// Caption position from "[rect]": first font 5 pixels a glyph, 8 high; the element's own font is wider.
struct TLayoutCase {
  const char* Create;
  const char* Caption;  // 9 glyphs: 45 pixels
  int32_t TextX, TextY;
  // Edges after layout, while the script's [rect] gives left, top, width and height.
  TRect Rect;
};

class CaptionLayout : public InterfaceScript, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(CaptionLayout, CaptionIsPlacedByKindInTheFirstFont) {
  AddFont("First", 5, 8);
  AddFont("Own", 11, 30);
  const TLayoutCase& C = GetParam();
  // [text] has to come before [rect], because the caption is measured and placed when the
  // rectangle is read. Own is named by the element but stands second in Engine.Fonts; measured
  // with it, the nine glyphs would be 99 wide instead of 45.
  Read(std::string(C.Create) + " X\r\n[font] Own\r\n[text] " + C.Caption + "\r\n[rect] 10 10 20 21\r\n");
  const TGButton& B = Button(0);
  // With [rect] 10 10 20 21, a button or tab centres its caption: 10 - 12 = -2. A check box or
  // radio button starts it 5 past the box, 30 + 5 = 35. An edit field starts it 5 inside the left
  // edge, and a text block exactly at the corner.
  EXPECT_EQ(B.TextX, C.TextX);
  EXPECT_EQ(B.TextY, C.TextY);
  EXPECT_EQ(B.Rect.Left, C.Rect.Left);
  EXPECT_EQ(B.Rect.Top, C.Rect.Top);
  // Check boxes and radio buttons widen by the caption so that it can be clicked too: 30 + 45 =
  // 75. A text block stores the third number itself as its right edge, 20 instead of 10 + 20.
  EXPECT_EQ(B.Rect.Right, C.Rect.Right);
  EXPECT_EQ(B.Rect.Bottom, C.Rect.Bottom);
}

// (20 - 45) div 2 and (21 - 8) div 2 truncate toward zero: -12 and 6.
INSTANTIATE_TEST_SUITE_P(Kinds, CaptionLayout,
                         ::testing::Values(TLayoutCase{"[button]", "123456789", -2, 16, {10, 10, 30, 31}},
                                           TLayoutCase{"[bookmark]", "123456789", -2, 16, {10, 10, 30, 31}},
                                           TLayoutCase{"[checkbox]", "123456789", 35, 16, {10, 10, 75, 31}},
                                           TLayoutCase{"[radiobutton]", "123456789", 35, 16, {10, 10, 75, 31}},
                                           TLayoutCase{"[edit]", "123456789", 15, 16, {10, 10, 30, 31}},
                                           TLayoutCase{"[textblock]", "123456789", 10, 10, {10, 10, 20, 31}},
                                           TLayoutCase{"[button]", "", 20, 16, {10, 10, 30, 31}}));

TEST_F(InterfaceScript, CheckBoxCaptionOfFortyPixels) {
  AddFont("First", 4, 8);
  Read("[checkbox] C\r\n[text] 0123456789\r\n[rect] 10 10 20 20\r\n");
  // Ten glyphs of 4 make 40. The caption starts at 10 + 20 + 5 = 35 and the right edge moves by
  // the caption's width alone: 30 + 40 = 70.
  EXPECT_EQ(Button(0).TextX, 35);
  EXPECT_EQ(Button(0).Rect.Right, 70);
}

TEST_F(InterfaceScript, TextShiftCountsOnlyAfterTheRectAndALaterCaptionIsNotMeasured) {
  AddFont("First", 5, 8);
  // Three orders of the same lines. [rect] computes the text position anew, overwriting what an
  // earlier shift did, while each later [textshift] adds to the position. TextShiftX and
  // TextShiftY just keep the last pair read.
  Read("[button] Late\r\n[rect] 0 0 100 20\r\n[text] abcd\r\n[textshift] 3 -4\r\n"
       "[edit] Early\r\n[textshift] 7 9\r\n[rect] 0 0 100 20\r\n"
       "[textblock] Twice\r\n[rect] 5 6 18 0\r\n[textshift] 1 1\r\n[textshift] 2 2\r\n");
  EXPECT_EQ(Button(0).TextX, 50 + 3) << "the caption came after the rectangle: measured empty";
  EXPECT_EQ(Button(0).TextY, 6 - 4);
  EXPECT_EQ(Button(1).TextX, 5) << "a shift before the rectangle is lost";
  EXPECT_EQ(Button(1).TextY, 6);
  EXPECT_EQ(Button(1).TextShiftX, 7);
  EXPECT_EQ(Button(1).TextShiftY, 9);
  // Both shifts add up in the position, 1 + 2 = 3, but the stored shift is the second one alone.
  EXPECT_EQ(Button(2).TextX, 5 + 3);
  EXPECT_EQ(Button(2).TextShiftX, 2);
  EXPECT_EQ(Button(2).Rect.Right, 18);
}

TEST_F(InterfaceScript, WithoutFontsCaptionsMeasureNothing) {
  Read("[checkbox] C\r\n[text] wide caption\r\n[rect] 10 10 20 20\r\n");
  // Without a font both the caption width and the line height count as 0. The text still gets its
  // 5 pixel gap, 30 + 5, and its top is half the box down, 10 + 20 / 2 = 20.
  EXPECT_EQ(Button(0).TextX, 35);
  EXPECT_EQ(Button(0).TextY, 20);
  EXPECT_EQ(Button(0).Rect.Right, 30);
}

TEST_F(InterfaceScript, CharactersOutsideTheFirstFontMeasureNothing) {
  AddFont("First", 5, 8);
  Engine.Fonts[0].Positions.resize(3);  // only the blank and "!"
  Read("[checkbox] C\r\n[text] !\x01\xC4!z\r\n[rect] 0 0 0 8\r\n");
  // Two "!" of 5 pixels each. The control character, the byte above 127 and the "z" have no pair
  // of edges in the shortened table and add 0.
  EXPECT_EQ(Button(0).Rect.Right, 10);
}

TEST_F(InterfaceScript, ListGeometryAndProperties) {
  TSurface Track;
  Track.Name = "Track";
  Track.Height = 17;
  // The surface must be loaded before the script is read, because [listtrackimage] looks up its
  // height at that moment.
  Engine.AddSurface(std::move(Track));
  Read("[window] W\r\n[list] L\r\n"
       "[listrect] 100 50 200 110\r\n"
       "[listuprect] 0 0 10 10\r\n"
       "[listdownrect] 190 90 10 10\r\n"
       "[listlinespace] 20\r\n"
       "[listimage] Back\r\n[listfont] azbuka\r\n[listupbutton] Up\r\n[listdownbutton] Down\r\n"
       "[listcursorimage] Sel\r\n[listcursorcolor] 255 0 0\r\n[listtextcolor] 0 0 255\r\n"
       "[listeditnametochange] Field\r\n[listgamestate] gsoptions\r\n"
       "[listtrackimage] Track\r\n[listtrackimage] NotLoaded\r\n");
  const TList& L = Interface.Lists.at(0);
  EXPECT_EQ(L.Rect.Right, 300);
  EXPECT_EQ(L.Rect.Bottom, 160);
  // Arrow rectangles are given relative to the list, so [listrect] has to come first. Left is 0 +
  // 100 and top 0 + 50.
  EXPECT_EQ(L.UpRect.Left, 100);
  EXPECT_EQ(L.UpRect.Top, 50);
  EXPECT_EQ(L.UpRect.Right, 210);
  EXPECT_EQ(L.UpRect.Bottom, 160) << "the list's left edge is added to the bottom";
  EXPECT_EQ(L.DownRect.Left, 290);
  EXPECT_EQ(L.DownRect.Top, 140);
  EXPECT_EQ(L.DownRect.Right, 10 + 100 + 290);
  EXPECT_EQ(L.DownRect.Bottom, 10 + 100 + 140);
  EXPECT_EQ(L.LineSpace, 20);
  // (110 - 10) / 20 = 5, taken from the list's height when [listlinespace] is read.
  EXPECT_EQ(L.VisibleLines, 5);
  EXPECT_EQ(L.Image, "Back");
  EXPECT_EQ(L.Font, "azbuka");
  EXPECT_EQ(L.UpImage, "Up");
  EXPECT_EQ(L.DownImage, "Down");
  EXPECT_EQ(L.CursorImage, "Sel");
  EXPECT_EQ(L.CursorColor, 0x0000FFu);
  EXPECT_EQ(L.TextColor, 0xFF0000u);
  EXPECT_EQ(L.EditNameToChange, "Field");
  EXPECT_EQ(L.TrackImage, "NotLoaded");
  EXPECT_EQ(L.TrackImageHeight, 17) << "a surface not loaded keeps the height";
}

// Lines shown: (height - 10) div line space, truncated toward zero; a line space of 0 gives 0.
struct TLinesCase {
  int32_t Height, LineSpace, VisibleLines;
};

class VisibleLines : public InterfaceScript, public ::testing::WithParamInterface<TLinesCase> {};

TEST_P(VisibleLines, ComeFromTheRectangleAtTheTimeOfTheLine) {
  const TLinesCase& C = GetParam();
  // The second [listrect], 1000 high, comes after [listlinespace] and must not change the count.
  Read("[list] L\r\n[listrect] 0 0 50 " + std::to_string(C.Height) + "\r\n[listlinespace] " +
       std::to_string(C.LineSpace) + "\r\n[listrect] 0 0 50 1000\r\n");
  EXPECT_EQ(Interface.Lists[0].VisibleLines, C.VisibleLines);
  EXPECT_EQ(Interface.Lists[0].LineSpace, C.LineSpace);
}

// 129 gives 119 / 20 = 5, and 5 gives -5 / 2 = -2. The last row reaches the smallest 32-bit
// number, -2147483638 - 10, divided by -1: the true quotient does not fit, and the wrapped value
// is expected.
INSTANTIATE_TEST_SUITE_P(Cases, VisibleLines,
                         ::testing::Values(TLinesCase{110, 20, 5}, TLinesCase{129, 20, 5}, TLinesCase{5, 2, -2},
                                           TLinesCase{110, 0, 0}, TLinesCase{110, -20, -5},
                                           TLinesCase{-2147483638, -1, -2147483648}));

TEST_F(InterfaceScript, WindowProperties) {
  // The window keeps the first two numbers of [windowrect] as its position. All four still have to
  // be integers, as the damaged scripts show.
  Read("[window] W\r\n[windowsurfname] Body\r\n[backwindow] 2\r\n[windowrect] 10 20 30 40\r\n");
  const TWindow& W = Interface.Windows.at(0);
  EXPECT_EQ(W.SurfName, "Body");
  EXPECT_EQ(W.BackCount, 2);
  EXPECT_EQ(W.X, 10);
  EXPECT_EQ(W.Y, 20);
}

TEST_F(InterfaceScript, HintsEndHiddenAndTheEndStepsRunAlsoForAnEmptyEntry) {
  // A name counts as a hint if it contains "Hint" at any place and in exactly that case.
  // "demohint" therefore stays where it is, while "AHint" leaves its window for the hidden layer.
  Read("[textblock] DemoHintTakeFishka\r\n[button] demohint\r\n[window] W\r\n[button] AHint\r\n");
  EXPECT_EQ(Button(0).Window, HiddenLayer);
  EXPECT_EQ(Button(1).Window, MainLayer);
  EXPECT_EQ(Button(2).Window, HiddenLayer);
  // These values stand for a running game. The empty entry creates nothing, but the end steps
  // still go over the elements that exist already, so the renamed button is hidden now.
  Interface.CurrentWindow = 0;
  Interface.CurrentBookmark = 4;
  Interface.Buttons[1].Name = "NowAHint";
  Read("");
  EXPECT_EQ(Interface.Buttons.size(), 3u);
  EXPECT_EQ(Interface.Windows.size(), 1u);
  EXPECT_EQ(Interface.CurrentWindow, NoWindow);
  EXPECT_EQ(Interface.CurrentBookmark, NoBookmark);
  EXPECT_EQ(Button(1).Window, HiddenLayer);
}

TEST_F(InterfaceScript, ReadingAppendsToWhatIsThere) {
  Read("[window] A\r\n[button] One\r\n");
  // Window A still exists at index 0, yet the second script does not continue inside it.
  Read("[button] Two\r\n[bookmark] T\r\n");
  ASSERT_EQ(Interface.Buttons.size(), 3u);
  EXPECT_EQ(Button(1).Window, MainLayer) << "each script starts with no window";
  EXPECT_EQ(Button(2).Bookmark, 0) << "each script numbers its pages from 0";
}

// A bad integer stops the reading at its line with the integer error; the end steps do not run.
struct TBadCase {
  const char* Line;
  const char* Message;
};

class DamagedScript : public InterfaceScript, public ::testing::WithParamInterface<TBadCase> {};

TEST_P(DamagedScript, RaisesAndKeepsWhatCameBefore) {
  Interface.CurrentWindow = 5;
  // The three leading lines give every kind of property a target. Without one the bad line would
  // be skipped and its number never parsed. The tab's name makes it a hint, which shows whether
  // the end steps ran.
  const std::string Message = ReadError(std::string("[window] W\r\n[list] L\r\n[bookmark] DemoHint\r\n") +
                                        GetParam().Line + "\r\n[button] After\r\n");
  EXPECT_EQ(Message, GetParam().Message);
  ASSERT_EQ(Interface.Buttons.size(), 1u);
  EXPECT_EQ(Button(0).Window, 0) << "the hints are not hidden";
  EXPECT_EQ(Interface.CurrentBookmark, 0) << "the page counter stays";
  // Reading itself does not touch CurrentWindow; only the end steps would have cleared it.
  EXPECT_EQ(Interface.CurrentWindow, 5);
}

// Missing words fail through their marker "%&", as in [rect] with three numbers. Fractions, a lone
// minus sign and trailing letters are refused as well.
INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedScript,
    ::testing::Values(TBadCase{"[rect] 1 2 x 4", "'x' is not a valid integer value"},
                      TBadCase{"[rect] 1 2 3", "'%&' is not a valid integer value"},
                      TBadCase{"[textcolor] 1 2", "'%&' is not a valid integer value"},
                      TBadCase{"[textshift] 1 1.5", "'1.5' is not a valid integer value"},
                      TBadCase{"[length] many", "'many' is not a valid integer value"},
                      TBadCase{"[trans]", "'%&' is not a valid integer value"},
                      TBadCase{"[windowrect] 1 2 3 b", "'b' is not a valid integer value"},
                      TBadCase{"[backwindow] -", "'-' is not a valid integer value"},
                      TBadCase{"[listrect] 1 2 3 4x", "'4x' is not a valid integer value"},
                      TBadCase{"[listuprect] 1 2 3", "'%&' is not a valid integer value"},
                      TBadCase{"[listdownrect] a 2 3 4", "'a' is not a valid integer value"},
                      TBadCase{"[listlinespace] none", "'none' is not a valid integer value"},
                      TBadCase{"[listwindow] w", "'w' is not a valid integer value"},
                      TBadCase{"[listcursorcolor] 1 2 z", "'z' is not a valid integer value"}));

TEST_F(InterfaceScript, PropertiesWithoutTheirTargetAreSkipped) {
  // The letters in place of numbers would raise if they were parsed, so reaching the end proves
  // that the target is checked first. The skipped [text] is not saved for later either: B's
  // caption stays empty.
  Read("[text] orphan\r\n[rect] a b c d\r\n[textcolor] x\r\n"
       "[windowrect] a b c d\r\n[backwindow] q\r\n[windowsurfname] S\r\n"
       "[listrect] a b c d\r\n[listlinespace] 0\r\n[listtrackimage] T\r\n"
       "[bookmark] EarlyTab\r\n[button] B\r\n");
  ASSERT_EQ(Interface.Buttons.size(), 2u);
  EXPECT_EQ(Button(0).Kind, TElementKind::Bookmark);
  EXPECT_EQ(Button(0).Window, MainLayer);
  EXPECT_EQ(Button(0).Bookmark, 0);
  EXPECT_EQ(Button(1).Caption, "");
  EXPECT_EQ(Button(1).Bookmark, 0);
  EXPECT_TRUE(Interface.Windows.empty());
  EXPECT_TRUE(Interface.Lists.empty());
}

TEST_F(InterfaceScript, HugeValuesWrapInsteadOfOverflowing) {
  AddFont("First", 5, 8);
  Read("[button] B\r\n[text] ab\r\n[rect] 2147483647 -2147483648 2147483647 -1\r\n[textshift] 2147483647 1\r\n"
       "[list] L\r\n[listrect] 2147483647 0 1 0\r\n[listuprect] 2147483647 0 2147483647 0\r\n");
  // Sums wrap at 32 bits: 2147483647 + 2147483647 = -2, and -2147483648 - 1 = 2147483647.
  EXPECT_EQ(Button(0).Rect.Right, -2);
  EXPECT_EQ(Button(0).Rect.Bottom, 2147483647);
  EXPECT_EQ(Interface.Lists[0].Rect.Right, -2147483647 - 1);
  EXPECT_EQ(Interface.Lists[0].UpRect.Left, -2);
}

// The skin description's Interface line reads the board pack's entry, else the generic pack's, else none.
class SkinInterface : public InterfaceScript {
protected:
  std::unique_ptr<TFileFolder> Board(bool WithScript) {
    TBoardSpec B = SquareBoard(2, 2);
    B.ExtraLines.push_back("  <Interface filename=\"Iface.txt\" />");
    std::vector<std::pair<std::string, std::string>> Entries = {
        {"InfoCard.xml", InfoCardText(B)},    {"Points.dat", PointsBytes(B.Points)},
        {"Frags.dat", FragsBytes(B.Frags)},   {"FragsTypes.dat", ShapesBytes(B.Shapes)},
        {"Connects.dat", ConnectsBytes(B.Connects)}, {"FishkasTypes.dat", TypesBytes(B.Types)}};
    // The description names Iface.txt in both variants; only the presence of the entry differs.
    if (WithScript) Entries.push_back({"Iface.txt", "[button] FromBoard\r\n"});
    return WritePack("board.brd", Entries);
  }
};

TEST_F(SkinInterface, TheBoardPacksScriptWinsOverTheGenericOne) {
  GenericPack = WritePack("generic.brd", {{"Iface.txt", "[button] FromGeneric\r\n"}});
  // The temporary pack lives until the end of this full statement, so it is open for the whole
  // load.
  LoadInfoCard(*Board(true));
  ASSERT_EQ(Interface.Buttons.size(), 1u);
  EXPECT_EQ(Button(0).Name, "FromBoard");
  // Needed because reading appends: without it the next count would include the button from the
  // first load.
  ResetInterface();
  LoadInfoCard(*Board(false));
  ASSERT_EQ(Interface.Buttons.size(), 1u);
  EXPECT_EQ(Button(0).Name, "FromGeneric");
  ResetInterface();
  // Now neither pack holds the named entry. That is no error, and no element is created.
  GenericPack = WritePack("generic.brd", {{"Other.txt", "[button] X\r\n"}});
  LoadInfoCard(*Board(false));
  EXPECT_TRUE(Interface.Buttons.empty());
}
