// Languages: the language code and its registry value, the language radio buttons and the language files.
#include "game/Languages.h"

#include <cstdint>
#include <string>

#include "engine/SurfEngine.h"
#include "game/HighScores.h"
#include "game/Skin.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Win.h"
#include "support/SFunctions.h"

std::string LangStr = "enu";

void ResetLanguages() { LangStr = "enu"; }

namespace {

constexpr uint32_t ValueSize = 24;
constexpr TButtonState Unchecked = StateNormal;
constexpr TButtonState Checked = StateOver;
const std::string LanguageDialog = "LanguageChangeDialog";

// Positions take the 32-bit wrap of the original integers, so damaged fonts or captions cannot overflow.
int32_t Add(int32_t A, int32_t B) { return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B)); }
int32_t Sub(int32_t A, int32_t B) { return static_cast<int32_t>(static_cast<uint32_t>(A) - static_cast<uint32_t>(B)); }

// Start + (Length - Size) halved, towards zero: the offset that centres Size in a span.
int32_t Centred(int32_t Start, int32_t End, int32_t Size) { return Add(Start, Sub(Sub(End, Start), Size) / 2); }

// Caption right of the box: the box takes the width of its unchecked image when that is loaded,
// and the clickable rectangle grows over the caption.
void LayOutBesideBox(TGButton& B, int32_t W, int32_t F) {
  const int32_t S = Engine.IndexOfSurface(B.Images[0]);
  if (S >= 0) B.Rect.Right = Add(B.Rect.Left, Engine.Surfaces[size_t(S)].Width);
  B.TextX = Add(B.Rect.Right, 5);
  B.TextY = Centred(B.Rect.Top, B.Rect.Bottom, F);
  B.Rect.Right = Add(Add(B.Rect.Right, W), 5);
}

// The caption of one "[b]" line (or continuation), its layout and the text shift.
void ApplyCaptionLine(TGButton& B, const std::string& Line, bool Append) {
  if (!Append) B.Caption.clear();
  const int32_t N = WordCount(Line);
  for (int32_t K = 3; K <= N - 1; ++K) B.Caption += GetWord(Line, uint8_t(K)) + " ";
  B.Caption += GetWord(Line, uint8_t(N));
  const int32_t W = Engine.InterfaceTextWidth(B.Caption);
  const int32_t F = Engine.InterfaceTextHeight();
  switch (B.Kind) {
    case TElementKind::Button:
    case TElementKind::Bookmark:
      B.TextX = Centred(B.Rect.Left, B.Rect.Right, W);
      B.TextY = Centred(B.Rect.Top, B.Rect.Bottom, F);
      break;
    case TElementKind::CheckBox:
    case TElementKind::RadioButton:
      LayOutBesideBox(B, W, F);
      break;
    case TElementKind::Edit:
      break;
    case TElementKind::TextBlock:
      B.Caption += "~";
      break;
  }
  B.TextX = Add(B.TextX, B.TextShiftX);
  B.TextY = Add(B.TextY, B.TextShiftY);
}

// The line without its leading blanks, tabs and other control characters.
std::string TrimLeft(const std::string& S) {
  size_t I = 0;
  while (I < S.size() && static_cast<uint8_t>(S[I]) <= ' ') ++I;
  return S.substr(I);
}

TGButton* Element(const std::string& Name) {
  const int32_t I = Engine.IndexOfButton(Interface, Name);
  return I < 0 ? nullptr : &Interface.Buttons[size_t(I)];
}

} // namespace

void LoadLanguageSetting() {
  if (!win::RegOpenKeyRead(LanguageKey)) return;
  LangStr.clear();
  // Bytes beyond a shorter value read as zero: such a code names no file, so the fallback applies.
  char Buffer[ValueSize] = {};
  uint32_t Size = 0;
  if (win::RegQueryValue(LanguageKey, LanguageValue, Buffer, ValueSize, Size))
    LangStr = LowerCase(std::string(Buffer, 3));
}

void SaveLanguageSetting() {
  if (!win::RegCreateKey(LanguageKey)) return;
  char Buffer[ValueSize] = {};
  LangStr.copy(Buffer, 3);
  win::RegSetValue(LanguageKey, LanguageValue, Buffer, ValueSize);
}

std::string LanguageFilePath(const std::string& Name) {
  // Codes and element names come from the registry and the skin: only a plain name is a file of the folder.
  if (Name.empty() || Name == "." || Name == ".." || Name.find_first_of(std::string("/\0", 2)) != std::string::npos)
    return {};
  return ProgramDir + "lng/" + Name;
}

void BuildLanguageList() {
  int32_t W = -1;
  for (size_t I = 0; I < Interface.Windows.size(); ++I)
    if (Interface.Windows[I].Name == LanguageDialog) {
      W = int32_t(I);
      break;
    }
  // A skin without the dialog cannot show the buttons: they go on no layer.
  if (W < 0) W = HiddenLayer;
  int32_t N = 1;
  const std::string Folder = ProgramDir + "lng";
  if (!win::DirectoryExists(Folder)) return;
  win::ChDir(Folder);
  const std::string CurrentName = LowerCase(LangStr + ".lng");
  // The folder search yields the names in byte order, which orders the buttons below English.
  for (const std::string& Name : win::FindFiles(Folder, "lng")) {
    TGButton B;
    B.Name = Name;
    B.Kind = TElementKind::RadioButton;
    B.Images[0] = "RadioButton";
    B.Images[1] = "RadioButtonChecked";
    B.Font = "azbuka";
    if (Name == "enu.lng") {
      B.Rect = {40, 50, 110, 75};
    } else {
      B.Rect = {40, 50 + 30 * N, 110, 75 + 30 * N};
      ++N;
    }
    B.State = Name == CurrentName ? Checked : Unchecked;
    B.TextX = 65;
    B.TextY = B.Rect.Top;
    B.Window = W;
    B.RadioGroup = LanguageRadioGroup;
    B.Bookmark = EveryBookmark;
    B.TextColor = 0x0000FFFF;
    B.MouseOnTextColor = 0x00FFFFFF;
    B.CurrentTextColor = B.TextColor;
    B.Sound = "Click.wav";
    Interface.Buttons.push_back(B);
  }
  win::ChDir(ProgramDir);
  const std::string Current = LanguageFilePath(LangStr + ".lng");
  if (!Current.empty() && win::FileExists(Current)) {
    LoadLanguageFile(Current);
  } else if (win::FileExists(ProgramDir + "lng/enu.lng")) {
    LangStr = "enu";
    LoadLanguageFile(ProgramDir + "lng/enu.lng");
  }
}

void LoadLanguageFile(const std::string& Path) {
  vcl::TStringList Lines;
  Lines.LoadFromFile(Path);
  bool NamesBlock = false;
  std::string LastName;
  const int32_t Count = Lines.Count();
  for (int32_t I = 0; I < Count; ++I) {
    std::string& Line = Lines.Strings[size_t(I)];
    std::string Key = LowerCase(GetWord(Line, 1));
    if (Key == "[/languagenames]") NamesBlock = false;
    if (NamesBlock) {
      if (TGButton* B = Element(GetWord(Line, 1))) {
        B->Caption = GetWord(Line, 2);
        LayOutBesideBox(*B, Engine.InterfaceTextWidth(B->Caption), Engine.InterfaceTextHeight());
      }
    }
    if (Key == "[languagenames]") NamesBlock = true;
    bool Append = false;
    if (!Key.empty() && Key[0] == '~') {
      Line = "[B] " + LastName + " " + TrimLeft(Line).substr(1);
      Key = "[b]";
      Append = true;
    }
    if (Key == "[b]") {
      LastName = GetWord(Line, 2);
      if (TGButton* B = Element(LastName)) ApplyCaptionLine(*B, Line, Append);
    }
    if (Key == "[h]") LastName = GetWord(Line, 2);
  }
}

void LanguageChangeOk() {
  for (size_t I = 0; I < Interface.Buttons.size(); ++I) {
    const TGButton& B = Interface.Buttons[I];
    if (B.RadioGroup != LanguageRadioGroup || B.State != Checked) continue;
    const std::string Path = LanguageFilePath(B.Name);
    if (Path.empty() || !win::FileExists(Path)) continue;
    LangStr = B.Name.substr(0, 3);
    LoadLanguageFile(Path);
    SaveLanguageSetting();
    ShowHighScores(HighScorePage, -1);
  }
  if (TGButton* B = Element("HighestNumber")) B->Caption = std::to_string(HighestScore) + "~";
  if (TGButton* B = Element("ScoreNumber")) B->Caption = std::to_string(Score) + "~";
  CloseCurrentWindow();
}

void LanguageChangeCancel() {
  for (TGButton& B : Interface.Buttons)
    if (B.RadioGroup == LanguageRadioGroup) B.State = B.Name == LangStr + ".lng" ? Checked : Unchecked;
  CloseCurrentWindow();
}
