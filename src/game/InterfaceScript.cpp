// Reading a skin's interface script: one keyword line at a time, each creating or filling in the last one made.
#include "game/InterfaceScript.h"

#include <string>
#include <vector>

#include "engine/SurfEngine.h"
#include "game/Demo.h"
#include "game/Options.h"
#include "game/State.h"
#include "platform/vcl/StringList.h"
#include "support/FileFolder.h"
#include "support/SFunctions.h"

namespace {

// Sums of layout values wrap in 32 bits, as the layout arithmetic always has.
int32_t Wrap(int64_t V) { return static_cast<int32_t>(V); }

// Red, green and blue words from word First on: 0x00BBGGRR of their low bytes.
TColor ColorAt(const std::string& Line, uint8_t First) {
  const int32_t R = StrToInt(GetWord(Line, First));
  const int32_t G = StrToInt(GetWord(Line, uint8_t(First + 1)));
  const int32_t B = StrToInt(GetWord(Line, uint8_t(First + 2)));
  return TColor(R & 0xFF) | TColor(G & 0xFF) << 8 | TColor(B & 0xFF) << 16;
}

// Words 2 to the last joined by single blanks; empty for the key alone.
std::string TextValue(const std::string& Line) {
  std::string Text;
  const int32_t N = std::min(WordCount(Line), 255);
  for (int32_t W = 2; W <= N; ++W) {
    if (W > 2) Text += ' ';
    Text += GetWord(Line, uint8_t(W));
  }
  return Text;
}

// The volume button of a step: Prefix and the step's decimal volume; a step outside 1 to 6 names none.
bool IsVolumeButton(const std::string& Name, const char* Prefix, int32_t Step) {
  return Step >= 1 && Step <= 6 && Name == Prefix + std::to_string(Volumes[Step]);
}

bool IsCheckedOption(const std::string& Name) {
  return (Name == "CBShowNextPiecies" && ShowNextPiecies) || (Name == "CBShowRedLight" && ShowRedLight) ||
         (Name == "CBShowEffects" && ShowEffects);
}

bool IsCheckedRadio(const std::string& Name) {
  return IsVolumeButton(Name, "Music", MusicVolumeIdx) || IsVolumeButton(Name, "Sound", SoundVolumeIdx) ||
         (Name == "NormalMode" && GameMode == "normal") || (Name == "AdvancedMode" && GameMode == "advanced");
}

// Upper-left from the list's corner; the right and bottom edges add the list's left edge once more.
TRect ScrollButtonRect(const std::string& Line, const TRect& L) {
  const int32_t A = StrToInt(GetWord(Line, 2)), B = StrToInt(GetWord(Line, 3));
  const int32_t C = StrToInt(GetWord(Line, 4)), D = StrToInt(GetWord(Line, 5));
  TRect R;
  R.Left = Wrap(int64_t(A) + L.Left);
  R.Top = Wrap(int64_t(B) + L.Top);
  R.Right = Wrap(int64_t(C) + L.Left + R.Left);
  R.Bottom = Wrap(int64_t(D) + L.Left + R.Top);
  return R;
}

class TScriptReader {
public:
  void Apply(const std::string& Line) {
    const std::string Key = LowerCase(GetWord(Line, 1));
    if (CreateElement(Key, Line) || Structure(Key, Line)) return;
    if (Key == "[editcursor]") {
      Interface.EditCursor = GetWord(Line, 2);
      return;
    }
    // A property line before the first line creating its target is skipped, its values unread.
    if (Element >= 0 && ElementProperty(Interface.Buttons[size_t(Element)], Key, Line)) return;
    if (Window >= 0 && WindowProperty(Interface.Windows[size_t(Window)], Key, Line)) return;
    if (List >= 0) ListProperty(Interface.Lists[size_t(List)], Key, Line);
  }

private:
  bool CreateElement(const std::string& Key, const std::string& Line) {
    TElementKind Kind;
    if (Key == "[button]") Kind = TElementKind::Button;
    else if (Key == "[checkbox]") Kind = TElementKind::CheckBox;
    else if (Key == "[radiobutton]") Kind = TElementKind::RadioButton;
    else if (Key == "[edit]") Kind = TElementKind::Edit;
    else if (Key == "[textblock]") Kind = TElementKind::TextBlock;
    else if (Key == "[bookmark]") Kind = TElementKind::Bookmark;
    else return false;

    if (Kind == TElementKind::Bookmark) {
      InBookmark = true;
      ++Interface.CurrentBookmark;
    }
    TGButton B;
    B.State = StateNormal;
    B.Kind = Kind;
    B.Name = GetWord(Line, 2);
    B.Window = Window;
    B.RadioGroup = NoRadioGroup;
    B.Bookmark = InBookmark ? Interface.CurrentBookmark : EveryBookmark;
    switch (Kind) {
    case TElementKind::Bookmark:
      // A tab before any window still becomes a tab of the main layer; there is no window to reset.
      if (Window >= 0) Interface.Windows[size_t(Window)].DefaultBookmark = 0;
      break;
    case TElementKind::TextBlock:
      B.Images[0] = "%h";
      B.HighlightLine = NoHighlight;
      B.HighlightColor = TextBlockColor;
      break;
    case TElementKind::Button:
      B.Trans = 255;
      break;
    case TElementKind::CheckBox:
      if (IsCheckedOption(B.Name)) B.State = StateOver;
      break;
    case TElementKind::RadioButton:
      B.RadioGroup = RadioGroup;
      if (IsCheckedRadio(B.Name)) B.State = StateOver;
      break;
    case TElementKind::Edit:
      B.CursorPos = NotEditing;
      B.Editable = 1;
      break;
    }
    Interface.Buttons.push_back(std::move(B));
    Element = int32_t(Interface.Buttons.size()) - 1;
    return true;
  }

  bool Structure(const std::string& Key, const std::string& Line) {
    if (Key == "[/bookmark]") {
      InBookmark = false;
    } else if (Key == "[radiogroup]") {
      ++RadioGroup;
    } else if (Key == "[window]") {
      TWindow W;
      W.Name = GetWord(Line, 2);
      Interface.Windows.push_back(std::move(W));
      Window = int32_t(Interface.Windows.size()) - 1;
    } else if (Key == "[list]") {
      TList L;
      L.Name = GetWord(Line, 2);
      L.Window = Window;
      L.HoverIndex = NoHover;
      Interface.Lists.push_back(std::move(L));
      List = int32_t(Interface.Lists.size()) - 1;
    } else {
      return false;
    }
    return true;
  }

  static bool ElementProperty(TGButton& B, const std::string& Key, const std::string& Line) {
    if (Key == "[textcolor]") {
      B.TextColor = B.CurrentTextColor = ColorAt(Line, 2);
    } else if (Key == "[mouseontextcolor]") {
      B.MouseOnTextColor = ColorAt(Line, 2);
    } else if (Key == "[playsound]") {
      B.Sound = GetWord(Line, 2);
    } else if (Key == "[editavailable]") {
      if (LowerCase(GetWord(Line, 2)) == "no") B.Editable = 0;
    } else if (Key == "[length]") {
      B.MaxLength = uint8_t(StrToInt(GetWord(Line, 2)));
    } else if (Key == "[trans]") {
      B.Trans = uint8_t(StrToInt(GetWord(Line, 2)));
    } else if (Key == "[images]") {
      for (size_t K = 0; K < B.Images.size(); ++K) B.Images[K] = GetWord(Line, uint8_t(K + 2));
    } else if (Key == "[text]") {
      B.Caption = TextValue(Line);
    } else if (Key == "[font]") {
      B.Font = GetWord(Line, 2);
    } else if (Key == "[rect]") {
      const int32_t X = StrToInt(GetWord(Line, 2)), Y = StrToInt(GetWord(Line, 3));
      const int32_t W = StrToInt(GetWord(Line, 4)), H = StrToInt(GetWord(Line, 5));
      B.Rect = {X, Y, Wrap(int64_t(X) + W), Wrap(int64_t(Y) + H)};
      PlaceCaption(B);
    } else if (Key == "[textshift]") {
      const int32_t Dx = StrToInt(GetWord(Line, 2)), Dy = StrToInt(GetWord(Line, 3));
      B.TextX = Wrap(int64_t(B.TextX) + Dx);
      B.TextY = Wrap(int64_t(B.TextY) + Dy);
      B.TextShiftX = Dx;
      B.TextShiftY = Dy;
    } else if (Key == "[line]") {
      B.Caption += TextValue(Line) + "~";
    } else {
      return false;
    }
    return true;
  }

  // The caption position from the rectangle just read, measured in the first font whatever Font names;
  // with no font loaded the caption measures 0 by 0.
  static void PlaceCaption(TGButton& B) {
    const int32_t W = Engine.InterfaceTextWidth(B.Caption);
    const int32_t H = Engine.InterfaceTextHeight();
    TRect& R = B.Rect;
    const int32_t MiddleY = Wrap(int64_t(R.Top) + Wrap(int64_t(R.Bottom) - R.Top - H) / 2);
    switch (B.Kind) {
    case TElementKind::Button:
    case TElementKind::Bookmark:
      B.TextX = Wrap(int64_t(R.Left) + Wrap(int64_t(R.Right) - R.Left - W) / 2);
      B.TextY = MiddleY;
      break;
    case TElementKind::CheckBox:
    case TElementKind::RadioButton:
      B.TextX = Wrap(int64_t(R.Right) + 5);
      B.TextY = MiddleY;
      R.Right = Wrap(int64_t(R.Right) + W);
      break;
    case TElementKind::Edit:
      B.TextX = Wrap(int64_t(R.Left) + 5);
      B.TextY = MiddleY;
      break;
    case TElementKind::TextBlock:
      B.TextX = R.Left;
      B.TextY = R.Top;
      R.Right = Wrap(int64_t(R.Right) - R.Left);
      break;
    }
  }

  static bool WindowProperty(TWindow& W, const std::string& Key, const std::string& Line) {
    if (Key == "[windowsurfname]") {
      W.SurfName = GetWord(Line, 2);
    } else if (Key == "[backwindow]") {
      W.BackCount = StrToInt(GetWord(Line, 2));
    } else if (Key == "[windowrect]") {
      const int32_t X = StrToInt(GetWord(Line, 2)), Y = StrToInt(GetWord(Line, 3));
      (void)StrToInt(GetWord(Line, 4));  // the size words must be integers and set nothing
      (void)StrToInt(GetWord(Line, 5));
      W.X = X;
      W.Y = Y;
    } else {
      return false;
    }
    return true;
  }

  static void ListProperty(TList& L, const std::string& Key, const std::string& Line) {
    if (Key == "[listimage]") {
      L.Image = GetWord(Line, 2);
    } else if (Key == "[listfont]") {
      L.Font = GetWord(Line, 2);
    } else if (Key == "[listrect]") {
      const int32_t X = StrToInt(GetWord(Line, 2)), Y = StrToInt(GetWord(Line, 3));
      const int32_t W = StrToInt(GetWord(Line, 4)), H = StrToInt(GetWord(Line, 5));
      L.Rect = {X, Y, Wrap(int64_t(X) + W), Wrap(int64_t(Y) + H)};
    } else if (Key == "[listupbutton]") {
      L.UpImage = GetWord(Line, 2);
    } else if (Key == "[listdownbutton]") {
      L.DownImage = GetWord(Line, 2);
    } else if (Key == "[listuprect]") {
      L.UpRect = ScrollButtonRect(Line, L.Rect);
    } else if (Key == "[listdownrect]") {
      L.DownRect = ScrollButtonRect(Line, L.Rect);
    } else if (Key == "[listwindow]") {
      L.Window = StrToInt(GetWord(Line, 2));
    } else if (Key == "[listcursorimage]") {
      L.CursorImage = GetWord(Line, 2);
    } else if (Key == "[listlinespace]") {
      L.LineSpace = StrToInt(GetWord(Line, 2));
      // A line space of 0 gives no line count: the list then shows one line.
      const int64_t Height = Wrap(int64_t(L.Rect.Bottom) - L.Rect.Top - 10);
      L.VisibleLines = L.LineSpace == 0 ? 0 : Wrap(Height / L.LineSpace);
    } else if (Key == "[listcursorcolor]") {
      L.CursorColor = ColorAt(Line, 2);
    } else if (Key == "[listtextcolor]") {
      L.TextColor = ColorAt(Line, 2);
    } else if (Key == "[listeditnametochange]") {
      L.EditNameToChange = GetWord(Line, 2);
    } else if (Key == "[listtrackimage]") {
      L.TrackImage = GetWord(Line, 2);
      const int32_t S = Engine.IndexOfSurface(L.TrackImage);
      if (S >= 0) L.TrackImageHeight = Engine.Surfaces[size_t(S)].Height;
    }
  }

  int32_t Element = -1;  // the element created last, -1 none yet
  int32_t Window = -1;   // the window created last, -1 none yet
  int32_t List = -1;     // the list created last, -1 none yet
  int32_t RadioGroup = 0;
  bool InBookmark = false;
};

} // namespace

void LoadInterfaceScript(TFileFolder& Pack, const std::string& EntryName) {
  const std::vector<std::string> Lines = vcl::SplitLines(Pack.Load(EntryName).AsString());
  // The bookmark counter lives in CurrentBookmark while the script is read.
  Interface.CurrentBookmark = -1;
  TScriptReader Reader;
  for (const std::string& Line : Lines) Reader.Apply(Line);
  Interface.CurrentWindow = NoWindow;
  Interface.CurrentBookmark = NoBookmark;
  HideHints();
}
