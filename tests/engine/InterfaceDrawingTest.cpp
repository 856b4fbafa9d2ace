// Interface drawing: layers and their offsets, opacity, text blocks, bookmark pages, back windows, lists, edit cursor.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

// TColor has red in the low byte, the reverse of the 32-bit pixel values given to MakeImage.
constexpr TColor Red = 0x0000FF, Green = 0x00FF00;

// Each test draws the interface onto "Frame" and the calls it expects onto "Expect" by hand, then compares.
class InterfaceDrawing : public ::testing::Test {
protected:
  // Both canvases have the same size and format, so they can be compared pixel by pixel. The
  // images differ in colour and size, so a wrong image, a wrong place or a wrong drawing order
  // shows up as a difference.
  InterfaceDrawing() : T(32) {
    T.Add("Frame", 200, 160, false);
    T.Add("Expect", 200, 160, false);
    // Opaque images with alpha, so that opacity shows; each its own colour and size.
    MakeImage("A", 6, 4, 0x00C08040);
    MakeImage("B", 5, 5, 0x0040C080);
    MakeImage("C", 4, 6, 0x008040C0);
    MakeImage("Body0", 30, 20, 0x00202020);
    MakeImage("Body1", 30, 20, 0x00404040);
    MakeImage("Body2", 30, 20, 0x00606060);
    MakeImage("Body3", 30, 20, 0x00808080);
    MakeImage("Cursor", 1, 5, 0x00FFFFFF);
    MakeImage("Track", 3, 10, 0x00A0A0A0);
    // "F", the first font: glyphs 2 wide; "G": glyphs 3 wide, on strips of white.
    T.Add("F", 2 * 96, 4, true);
    T.Fill("F", 0x00FFFFFF);
    T.Add("G", 3 * 96, 6, true);
    T.Fill("G", 0x00FFFFFF);
    // "F" must stay the first font, as the edit cursor is measured in the first font whatever font
    // the element uses. Elements use "G" with wider glyphs, so a mix-up of the two moves the
    // cursor.
    T.E.Fonts.push_back(Font("F", 2, 4));
    T.E.Fonts.push_back(Font("G", 3, 6));
  }

  void MakeImage(const std::string& Name, int32_t W, int32_t H, uint32_t Pixel) {
    T.Add(Name, W, H, true);
    T.Fill(Name, Pixel);
  }
  static TSurfFont Font(const std::string& Name, int32_t GlyphWidth, int32_t Height) {
    TSurfFont F;
    F.SurfName = Name;
    // 96 glyphs need 97 edges: glyph k runs from k * GlyphWidth to (k + 1) * GlyphWidth, and the
    // last edge closes the last glyph.
    for (int32_t G = 0; G <= 96; ++G) F.Positions.push_back(G * GlyphWidth);
    F.Height = Height;
    return F;
  }
  // A visible element with every field set that drawing depends on, since a new TGButton starts
  // out all zero. The caption stands 2 pixels right of and 1 below the corner of Rect. Tests
  // change the fields they are about.
  static TGButton Element(TElementKind Kind, int32_t Window, TRect Rect, const std::string& Image1 = "A") {
    TGButton B;
    B.Kind = Kind;
    B.Window = Window;
    B.Rect = Rect;
    B.State = StateNormal;
    B.Images[0] = Image1;
    B.Font = "G";
    B.Bookmark = EveryBookmark;
    B.Trans = 255;
    B.CurrentTextColor = Red;
    B.TextX = Rect.Left + 2;
    B.TextY = Rect.Top + 1;
    B.HighlightLine = NoHighlight;
    return B;
  }
  // The window's name doubles as the name of its body image. Tests that want no body pass
  // "NoBody", which names no surface.
  static TWindow Window(const std::string& Body, int32_t X, int32_t Y, int32_t BackCount = 0) {
    TWindow W;
    W.Name = Body;
    W.SurfName = Body;
    W.X = X;
    W.Y = Y;
    W.BackCount = BackCount;
    return W;
  }
  // The expected picture is made with the engine's own DrawAlpha and DrawText. These tests
  // therefore check what DrawInterface draws, where, in what order and how opaque, and not the
  // blending itself.
  void Image(const std::string& Name, int32_t X, int32_t Y, uint8_t Opacity = 255) {
    T.E.DrawAlpha(Name, "Expect", X, Y, Opacity);
  }
  void Text(const std::string& Text, int32_t X, int32_t Y, TColor Color, uint8_t Opacity = 255,
            const std::string& Font = "G") {
    T.E.DrawText(Text, Font, "Expect", X, Y, Opacity, Color, 1);
  }

  // Frame and Expect hold the same pixels, and something was drawn (so that the comparison tells).
  void ExpectDrawn(int32_t X = 0, int32_t Y = 0) {
    // Neither surface is cleared here, so a second call in one test draws on top of the first
    // picture unless the test fills both with 0 before it.
    T.E.DrawInterface(I, "Frame", X, Y);
    bool Lit = false;
    for (int32_t y = 0; y < 160; ++y)
      for (int32_t x = 0; x < 200; ++x) {
        const uint32_t Got = T.Get("Frame", x, y), Want = T.Get("Expect", x, y);
        Lit = Lit || Want != 0;
        if (Got != Want) {
          ADD_FAILURE() << "first difference at (" << x << ", " << y << "): " << std::hex << Got << " instead of "
                        << Want;
          // Stops at the first difference; a shifted image would otherwise report hundreds of
          // pixels.
          return;
        }
      }
    EXPECT_TRUE(Lit) << "the expected picture is empty";
  }

  TEngineAt T;
  TInterface I;
};

} // namespace

// CurrentWindow starts as -1, no window open, so the member of window 0 stays out, as does the
// hidden layer. With the offset (-7, 9) the image at (20, 30) lands on (13, 39) and its caption on
// (15, 40).
TEST_F(InterfaceDrawing, NoWindowOpenDrawsOnlyTheMainLayerAtTheOffset) {
  I.Windows.push_back(Window("Body0", 0, 0));
  I.Buttons.push_back(Element(TElementKind::Button, MainLayer, {20, 30, 40, 40}));
  I.Buttons.back().Caption = "ab";
  I.Buttons.push_back(Element(TElementKind::Button, 0, {50, 50, 60, 60}, "B"));
  I.Buttons.push_back(Element(TElementKind::Button, HiddenLayer, {70, 70, 80, 80}, "C"));
  Image("A", 20 - 7, 30 + 9);
  Text("ab", 22 - 7, 31 + 9, Red);
  ExpectDrawn(-7, 9);
}

TEST_F(InterfaceDrawing, MembersOfAWindowAreDrawnAtItsPositionPlusTheOffset) {
  I.Windows.push_back(Window("Body0", 100, 50));
  I.CurrentWindow = 0;
  I.Buttons.push_back(Element(TElementKind::Button, 0, {5, 6, 20, 20}));
  I.Buttons.back().Caption = "x";
  I.Buttons.push_back(Element(TElementKind::Button, MainLayer, {0, 0, 10, 10}, "C"));
  // The main layer comes first and lies under the window, although its button was added last. It
  // takes just the offset.
  Image("C", 3, 4);
  Image("Body0", 103, 54);
  // Window position, offset and element position add up: 100 + 3 + 5 = 108 and 50 + 4 + 6 = 60.
  Image("A", 108, 60);
  Text("x", 110, 61, Red);
  ExpectDrawn(3, 4);
}

// Opacity by layer and kind: Trans on the main layer (text blocks excepted), 255 in windows.
struct TOpacityCase {
  const char* Name;
  TElementKind Kind;
  int32_t Window;
  uint8_t Trans;
  // An expected opacity of 0 means that the element leaves no mark at all.
  uint8_t Expected;
};

class OpacityByLayer : public InterfaceDrawing, public ::testing::WithParamInterface<TOpacityCase> {};

// The element is the same in each case but for kind, layer and Trans. Window cases open window 0,
// whose body must then be expected under the element.
TEST_P(OpacityByLayer, ImageAndCaptionTakeTheLayersOpacity) {
  const TOpacityCase& C = GetParam();
  I.Windows.push_back(Window("Body0", 0, 0));
  I.CurrentWindow = C.Window == MainLayer ? NoWindow : 0;
  if (C.Window == 0) Image("Body0", 0, 0);
  TGButton B = Element(C.Kind, C.Window, {40, 40, 60, 60});
  B.Trans = C.Trans;
  // A text block draws just the lines closed by "~", so without it there would be no text to
  // compare.
  B.Caption = C.Kind == TElementKind::TextBlock ? "abc~" : "abc";
  // CurrentBookmark is still -1, so page 0 is not on show and the tab keeps its own text colour
  // instead of white.
  if (C.Kind == TElementKind::Bookmark) B.Bookmark = 0;  // a tab of a page not on show
  I.Buttons.push_back(B);
  I.Buttons.push_back(Element(TElementKind::Button, MainLayer, {100, 100, 110, 110}, "C"));  // keeps the frame lit
  // A text block has an image name here too, but no image is expected for it.
  if (C.Kind != TElementKind::TextBlock) Image("A", 40, 40, C.Expected);
  Text("abc", 42, 41, Red, C.Expected);
  Image("C", 100, 100);
  ExpectDrawn();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpacityByLayer,
    ::testing::Values(TOpacityCase{"MainButtonHalf", TElementKind::Button, MainLayer, 128, 128},
                      TOpacityCase{"WindowButtonHalf", TElementKind::Button, 0, 128, 255},
                      TOpacityCase{"MainCheckBoxWithoutTrans", TElementKind::CheckBox, MainLayer, 0, 0},
                      TOpacityCase{"MainEditWithoutTrans", TElementKind::Edit, MainLayer, 0, 0},
                      TOpacityCase{"MainTabHalf", TElementKind::Bookmark, MainLayer, 64, 64},
                      TOpacityCase{"MainTextBlockIgnoresTrans", TElementKind::TextBlock, MainLayer, 0, 255},
                      TOpacityCase{"WindowRadioWithoutTrans", TElementKind::RadioButton, 0, 0, 255}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(InterfaceDrawing, TheImageOfTheStateIsDrawnAndAStateWithoutImageDrawsOnlyTheCaption) {
  TGButton B = Element(TElementKind::Button, MainLayer, {10, 10, 20, 20});
  // State picks the image one place below its number: state 2 takes Images[1], "B", and state 3
  // takes Images[2], "C". States 0 and 6 fall outside the five images and leave the caption alone.
  // Each round moves the button 30 pixels right, so the copies do not overlap.
  B.Images = {"A", "B", "C", "A", "B"};
  B.Caption = "s";
  for (int32_t State : {2, 3, 0, 6}) {
    B.State = State;
    B.Rect.Left += 30;
    B.TextX += 30;
    I.Buttons.push_back(B);
    if (State == 2) Image("B", B.Rect.Left, 10);
    if (State == 3) Image("C", B.Rect.Left, 10);
    Text("s", B.TextX, 11, Red);
  }
  // An image naming no surface, and a hidden element.
  B.Images[0] = "NoSuchImage";
  // The normal state uses Images[0], which now names a surface that does not exist: no image, but
  // still a caption.
  B.State = StateNormal;
  B.Rect.Left = 10;
  B.TextX = 12;
  I.Buttons.push_back(B);
  Text("s", 12, 11, Red);
  // A hidden element shows neither image nor caption. Row 100 is empty otherwise, so anything
  // drawn there would count as a difference.
  B.State = StateHidden;
  B.Rect.Top = 100;
  B.TextY = 100;
  I.Buttons.push_back(B);
  ExpectDrawn();
}

// Lines of a text block: cut at every "~", one Rect.Right apart; the highlighted line only in windows.
struct TTextBlockCase {
  const char* Name;
  const char* Caption;
  int32_t Window;
  // Text after the last "~" is not a line: "ab~cd" gives just "ab".
  std::vector<const char*> Lines;  // lines drawn, "" for an empty one
  // HighlightLine is 1 in each case, counted from 0. The second line turns green inside a window
  // and stays red on the main layer.
  TColor Line1Color;               // colour of line 1 when drawn
};

class TextBlockLines : public InterfaceDrawing, public ::testing::WithParamInterface<TTextBlockCase> {};

TEST_P(TextBlockLines, LinesAreCutAtTildesAndSpacedByTheLineSpacing) {
  const TTextBlockCase& C = GetParam();
  I.Windows.push_back(Window("NoBody", 10, 20));
  I.CurrentWindow = C.Window == MainLayer ? NoWindow : 0;
  // A window's text block moves with the window at (10, 20); on the main layer nothing is added.
  const int32_t Ox = C.Window == MainLayer ? 0 : 10, Oy = C.Window == MainLayer ? 0 : 20;
  // For a text block Rect.Right holds the distance between lines and not an edge, hence 12 with a
  // Left of 30.
  TGButton B = Element(TElementKind::TextBlock, C.Window, {30, 40, 12, 0}, "B");  // line spacing 12
  B.TextX = 30;
  B.TextY = 40;
  B.Caption = C.Caption;
  B.HighlightLine = 1;
  B.HighlightColor = Green;
  // Trans 0 must not hide the text, as text blocks ignore it.
  B.Trans = 0;
  I.Buttons.push_back(B);
  // Line K stands 12 * K below the first. In "ab~~ef~" the empty line still counts, so "ef" is at
  // 40 + 24 = 64; in the window a third line is at 20 + 40 + 24 = 84.
  for (size_t K = 0; K < C.Lines.size(); ++K)
    Text(C.Lines[K], Ox + 30, Oy + 40 + 12 * int32_t(K), K == 1 ? C.Line1Color : Red);
  ExpectDrawn();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextBlockLines,
    ::testing::Values(TTextBlockCase{"TwoClosedLines", "ab~cd~", MainLayer, {"ab", "cd"}, Red},
                      TTextBlockCase{"SecondLineNotClosed", "ab~cd", MainLayer, {"ab"}, Red},
                      TTextBlockCase{"EmptyLineKeepsItsPlace", "ab~~ef~", MainLayer, {"ab", "", "ef"}, Red},
                      TTextBlockCase{"HighlightInWindow", "ab~cd~ef~", 0, {"ab", "cd", "ef"}, Green},
                      TTextBlockCase{"NoImageForTextBlocks", "~z~", 0, {"", "z"}, Green}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(InterfaceDrawing, ATextBlockWithoutATildeDrawsNothing) {
  TGButton B = Element(TElementKind::TextBlock, MainLayer, {30, 40, 12, 0}, "B");
  B.Caption = "no end";
  I.Buttons.push_back(B);
  I.Buttons.push_back(Element(TElementKind::Button, MainLayer, {100, 100, 110, 110}, "C"));
  Image("C", 100, 100);
  ExpectDrawn();
}

// Tabs are drawn whichever page is on show. Other elements appear when their Bookmark is the
// current page or EveryBookmark, so "p" and "q" of page 0 must be missing.
TEST_F(InterfaceDrawing, BookmarkPagesShowTheirMembersAndEveryTabTheCurrentOneInWhite) {
  I.Windows.push_back(Window("NoBody", 0, 0));
  I.CurrentWindow = 0;
  I.CurrentBookmark = 1;
  auto Add = [&](TElementKind Kind, int32_t Page, int32_t Window, int32_t X, const char* Caption) {
    TGButton B = Element(Kind, Window, {X, 10, X + 20, 20});
    B.Bookmark = Page;
    B.Caption = Caption;
    I.Buttons.push_back(B);
  };
  Add(TElementKind::Bookmark, 0, 0, 0, "t");
  Add(TElementKind::Bookmark, 1, 0, 25, "u");
  Add(TElementKind::Button, 0, 0, 50, "p");
  Add(TElementKind::TextBlock, 0, 0, 75, "q~");
  Add(TElementKind::Button, 1, 0, 100, "r");
  Add(TElementKind::TextBlock, EveryBookmark, 0, 125, "s~");
  Add(TElementKind::Bookmark, 1, MainLayer, 150, "m");  // a main-layer tab of the page on show
  // The main-layer tab was added last but is drawn first, before the window's elements. It follows
  // the same current page, so it turns white as well.
  Image("A", 150, 10);
  Text("m", 152, 11, 0x02FFFFFF);
  Image("A", 0, 10);
  Text("t", 2, 11, Red);
  Image("A", 25, 10);
  Text("u", 27, 11, 0x00FFFFFF);
  Image("A", 100, 10);
  Text("r", 102, 11, Red);
  Text("s", 127, 11, Red);
  ExpectDrawn();
  // The white of the tab on show is white whatever its top byte.
  EXPECT_EQ(T.Get("Frame", 152, 11) & 0xFFFFFF, T.Get("Frame", 27, 11) & 0xFFFFFF);
  // Guards the comparison itself: these pixels lie in the first glyphs of "u" and "t", and white
  // must differ from the ordinary red.
  EXPECT_NE(T.Get("Frame", 27, 11), T.Get("Frame", 2, 11));
}

// Back windows: the BackCount most recent stacked windows under the current one, deepest first.
struct TBackCase {
  const char* Name;
  // The most recent window is last in the stack.
  TIntegers Stack;
  // With the stack 0, 1, 2 a count of 2 skips window 0 and draws 1, then 2. A count above the
  // stack's size starts at its bottom, and a negative one draws no back window.
  int32_t BackCount;
  // The order follows the stack and not the window numbers, and a window stacked twice is drawn
  // twice.
  TIntegers Drawn;  // windows drawn, in order, the current one last
};

class BackWindows : public InterfaceDrawing, public ::testing::WithParamInterface<TBackCase> {};

TEST_P(BackWindows, StackedWindowsAreDrawnBehindTheCurrentOne) {
  const TBackCase& C = GetParam();
  // Each window overlaps the next, so the order shows; each holds one member.
  for (int32_t W = 0; W < 4; ++W) {
    // Bodies are 30 x 20 and each is shifted by (10, 5), so neighbours overlap and the later one
    // covers the earlier.
    I.Windows.push_back(Window("Body" + std::to_string(W), 10 * W, 5 * W));
    I.Buttons.push_back(Element(TElementKind::Button, W, {1, 1, 5, 5}, W % 2 ? "B" : "C"));
  }
  I.CurrentWindow = 3;
  I.Windows[3].BackCount = C.BackCount;
  I.WindowStack = C.Stack;
  for (int32_t W : C.Drawn) {
    Image("Body" + std::to_string(W), 10 * W, 5 * W);
    // A back window brings its own members, drawn right after its body and before the next window
    // covers them.
    Image(W % 2 ? "B" : "C", 10 * W + 1, 5 * W + 1);
  }
  ExpectDrawn();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackWindows,
    ::testing::Values(TBackCase{"TwoOfThree", {0, 1, 2}, 2, {1, 2, 3}},
                      TBackCase{"TwoOfOne", {2}, 2, {2, 3}},
                      TBackCase{"None", {0, 1, 2}, 0, {3}},
                      TBackCase{"NegativeCount", {0, 1, 2}, -1, {3}},
                      TBackCase{"StackedInAnyOrder", {2, 0, 1}, 3, {2, 0, 1, 3}},
                      TBackCase{"SameWindowTwice", {1, 1}, 2, {1, 1, 3}},
                      TBackCase{"HugeCountShowsTheWholeStack", {0, 2}, 2000000000, {0, 2, 3}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(InterfaceDrawing, WindowIndicesOutsideTheWindowsDrawNothing) {
  I.Windows.push_back(Window("Body0", 0, 0, 3));
  I.Buttons.push_back(Element(TElementKind::Button, MainLayer, {50, 50, 60, 60}, "C"));
  // Just one window exists, so 7 and -5 are out of range at either end while 0 is valid.
  I.WindowStack = {7, -5, 0};
  // With an invalid current window even the valid stack entry stays undrawn; the main layer alone
  // remains.
  I.CurrentWindow = 9;
  Image("C", 50, 50);
  ExpectDrawn();
  // A valid current window still draws its stacked valid windows; the bad entries are passed over.
  I.CurrentWindow = 0;
  // Window 0 is both stacked and current, so it is drawn twice. "C" from the first picture is
  // still on Expect.
  Image("Body0", 0, 0);
  Image("Body0", 0, 0);
  ExpectDrawn();
}

namespace {

// A list of Count items "i0", "i1", ... with its track range from 20 to 70 (40 pixels for a track 10 high).
TList MakeList(int32_t Count, int32_t VisibleLines, int32_t TopIndex) {
  TList L;
  L.Window = 0;
  L.Image = "C";
  L.Font = "F";
  L.Rect = {10, 15, 60, 100};
  L.UpImage = "A";
  L.UpRect = {70, 12, 76, 20};
  L.DownImage = "B";
  // The track runs between the bottom of UpRect, 20, and the top of DownRect, 70. Less its height
  // of 10, that leaves 40 pixels to move.
  L.DownRect = {71, 70, 76, 75};
  for (int32_t K = 0; K < Count; ++K) L.Items.push_back("i" + std::to_string(K));
  L.LineSpace = 9;
  L.VisibleLines = VisibleLines;
  L.TopIndex = TopIndex;
  L.TextColor = Red;
  L.CursorColor = Green;
  // A new list has HoverIndex 0, which would mark the first item as hovered, so it is switched off
  // here.
  L.HoverIndex = NoHover;
  L.SelectedIndex = -1;
  L.CursorImage = "Cursor";
  L.TrackImage = "Track";
  L.TrackImageHeight = 10;
  return L;
}

} // namespace

// Track position: TopIndex / (items - 1 - VisibleLines) of the range, rounded half to even; lines from TopIndex.
struct TListCase {
  const char* Name;
  int32_t Count, VisibleLines, TopIndex;
  int32_t TrackY;       // relative to the window
  // One line more than VisibleLines is drawn when there are enough items: from TopIndex up to and
  // including TopIndex + VisibleLines, so 2 to 7 for 5 lines. A LastLine of -1 stands for no
  // lines.
  int32_t FirstLine, LastLine;
  int32_t TrackHeight = 10;
};

class ListDrawing : public InterfaceDrawing, public ::testing::WithParamInterface<TListCase> {};

// HalfWay: 10 - 1 - 5 = 4 steps, 2 / 4 of 40 pixels is 20, so the track is at 20 + 20 = 40. With
// no steps, as in AllItemsShown, it stays at 20. A TopIndex below zero or past the end keeps the
// track at 20 or 60.
TEST_P(ListDrawing, TrackAndLinesFollowTheTopIndex) {
  const TListCase& C = GetParam();
  I.Windows.push_back(Window("NoBody", 4, 3));
  I.CurrentWindow = 0;
  TList L = MakeList(C.Count, C.VisibleLines, C.TopIndex);
  L.TrackImageHeight = C.TrackHeight;
  I.Lists.push_back(L);
  Image("C", 14, 18);
  Image("A", 74, 15);
  Image("B", 75, 73);
  // The track is aligned with the left edge of DownRect, 71, plus the window's 4; UpRect starts
  // one pixel further left.
  Image("Track", 75, 3 + C.TrackY);
  // Lines start 5 pixels in from the corner of the list. With TopIndex -3 the places of items -3
  // to -1 stay empty, so "i0" is drawn 27 pixels down and not at the top.
  for (int32_t N = C.FirstLine; N <= C.LastLine; ++N)
    Text("i" + std::to_string(N), 19, 3 + 15 + 5 + (N - C.TopIndex) * 9, Red, 255, "F");
  ExpectDrawn();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListDrawing,
    ::testing::Values(TListCase{"AllItemsShown", 6, 5, 0, 20, 0, 5},
                      TListCase{"FewerItemsThanLines", 3, 5, 0, 20, 0, 2},
                      TListCase{"AtTheEnd", 10, 5, 4, 60, 4, 9},
                      TListCase{"HalfWay", 10, 5, 2, 40, 2, 7},
                      TListCase{"ThreeQuarters", 10, 5, 3, 50, 3, 8},
                      TListCase{"NoItems", 0, 5, 0, 20, 0, -1},
                      TListCase{"TopIndexBelowZero", 10, 5, -3, 20, 0, 2},
                      TListCase{"TopIndexBeyondTheEnd", 10, 5, 8, 60, 8, 9}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(InterfaceDrawing, TrackPositionsRoundHalvesToEven) {
  I.Windows.push_back(Window("NoBody", 0, 0));
  I.CurrentWindow = 0;
  // Range 2 over M 4: TopIndex 1 gives 0.5 (to 0), TopIndex 3 gives 1.5 (to 2).
  for (auto [Top, Y] : {std::pair{1, 20}, std::pair{3, 22}}) {
    TList L = MakeList(10, 5, Top);
    // The range uses this field and not the real height of the image, which is 10: 70 - 20 - 48
    // leaves 2 pixels.
    L.TrackImageHeight = 48;
    L.Image = L.UpImage = L.DownImage = L.CursorImage = "";
    // Ten empty items keep the count, which the track position needs, without drawing any text.
    L.Items.clear();
    L.Items.resize(10);
    I.Lists = {L};
    // Both surfaces are cleared for each round, or the track of the first round would remain under
    // the second.
    T.Fill("Frame", 0);
    T.Fill("Expect", 0);
    // Rounding halves up would put the first case at 21, and cutting off the fraction would put
    // the second at 21. The two cases together leave rounding to even.
    Image("Track", 71, Y);
    ExpectDrawn();
  }
}

TEST_F(InterfaceDrawing, TheHoveredLineTakesTheCursorColourAndTheSelectedOneTheCursorImage) {
  I.Windows.push_back(Window("NoBody", 0, 0));
  I.CurrentWindow = 0;
  TList L = MakeList(10, 3, 2);
  L.Image = L.UpImage = L.DownImage = L.TrackImage = "";
  // Hover and selection are item numbers and not line numbers: item 3 is the second line on show,
  // as the list starts at item 2.
  L.HoverIndex = 3;
  L.SelectedIndex = 4;
  I.Lists.push_back(L);
  Text("i2", 15, 20, Red, 255, "F");
  Text("i3", 15, 29, Green, 255, "F");
  // The cursor image stands at the left edge of the list, at the height of its line, and is drawn
  // before the text. The selected line keeps the normal text colour.
  Image("Cursor", 10, 38);
  Text("i4", 15, 38, Red, 255, "F");
  Text("i5", 15, 47, Red, 255, "F");
  ExpectDrawn();
}

TEST_F(InterfaceDrawing, ListsOfTheMainLayerShowWhileNoWindowIsOpen) {
  I.Windows.push_back(Window("NoBody", 30, 30));
  TList L = MakeList(2, 5, 0);
  // A main-layer list takes no window position, although window 0 lies at (30, 30).
  L.Window = MainLayer;
  L.Image = L.UpImage = L.DownImage = L.TrackImage = "";
  I.Lists.push_back(L);
  Text("i0", 15, 20, Red, 255, "F");
  Text("i1", 15, 29, Red, 255, "F");
  ExpectDrawn();
  T.Fill("Frame", 0);
  T.Fill("Expect", 0);
  // Opening a window hides the main layer's lists, unlike its buttons, which stay visible under a
  // window.
  I.CurrentWindow = 0;
  I.Buttons.push_back(Element(TElementKind::Button, 0, {0, 0, 5, 5}, "C"));
  Image("C", 30, 30);
  ExpectDrawn();
}

// The edit cursor stands 3 pixels left of the end of the characters before it, measured in the first font.
struct TCursorCase {
  int32_t CursorPos;
  // The width of the characters before the cursor, less 3. Glyphs of "F" are 2 wide, so position 2
  // gives 4 - 3 = 1. Positions are held within the text: 40 counts as 3 and gives 6 - 3 = 3, while
  // -7 counts as 0 and gives -3.
  int32_t CursorX;  // relative to TextX
};

class EditCursor : public InterfaceDrawing, public ::testing::WithParamInterface<TCursorCase> {};

TEST_P(EditCursor, CursorFollowsTheFirstFontsWidths) {
  I.EditCursor = "Cursor";
  TGButton B = Element(TElementKind::Edit, MainLayer, {20, 20, 80, 30}, "");
  B.Caption = "abc";
  B.CursorPos = GetParam().CursorPos;
  B.Trans = 255;
  I.Buttons.push_back(B);
  // The caption is drawn in "G", 3 pixels per character, while the cursor steps by the 2 of "F".
  // The cursor therefore does not line up with the letters, and the test holds it to that.
  Text("abc", 22, 21, Red);
  // NotEditing means that no cursor is drawn; other values, even those out of range, show one.
  if (B.CursorPos != NotEditing) Image("Cursor", 22 + GetParam().CursorX, 21);
  ExpectDrawn();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditCursor,
                         ::testing::Values(TCursorCase{2, 1}, TCursorCase{0, -3}, TCursorCase{3, 3},
                                           TCursorCase{NotEditing, 0}, TCursorCase{40, 3}, TCursorCase{-7, -3}));
