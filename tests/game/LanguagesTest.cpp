// Languages: the registry value, the language radio buttons, the language file's captions and layout, the dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>

#include "GameFixture.h"
#include "engine/SurfEngine.h"
#include "game/HighScores.h"
#include "game/Languages.h"
#include "game/Skin.h"
#include "platform/vcl/Exception.h"
#include "platform/win/Win.h"

// Rectangles compare and print field by field in these tests.
static bool operator==(const TRect& A, const TRect& B) {
  return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}
// GoogleTest finds PrintTo through the namespace of its argument, so it stands outside the unnamed
// namespace below. With it a failed comparison shows the four edges instead of raw bytes.
static void PrintTo(const TRect& R, std::ostream* Os) {
  *Os << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}

namespace {

namespace fs = std::filesystem;

// Glyph widths of the first font: 3 for the blank, 6 for every other character up to '~'.
TSurfFont MeasureFont(const std::string& Name) {
  TSurfFont F;
  F.SurfName = Name;
  F.Height = 20;
  int32_t X = 0;
  F.Positions.push_back(X);
  // Each step adds one glyph's right edge, so the glyph of character C lies between entries C - 32
  // and C - 31. "Hello world" measures 10 * 6 + 3 = 63, the width used in many cases below.
  for (int C = 32; C <= 126; ++C) F.Positions.push_back(X += C == ' ' ? 3 : 6);
  return F;
}

// A font of glyphs 10 wide, for the fonts that must not be measured with.
TSurfFont WideFont(const std::string& Name) {
  TSurfFont F;
  F.SurfName = Name;
  F.Height = 40;
  // 96 edges for the same 95 characters as above. "Hello world" would be 110 wide here instead of
  // 63, so measuring with the wrong font shows at once.
  for (int32_t G = 0; G <= 95; ++G) F.Positions.push_back(10 * G);
  return F;
}

// Base for the language cases. They place elements and windows in Interface, write language files
// below the temporary lng folder, then call BuildLanguageList or LoadLanguageFile and look at
// captions, rectangles and LangStr.
class LanguageTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    ResetLanguages();
    // From here on the registry functions work on files below this folder: a key is a directory
    // and a value a file in it. The user's real settings stay untouched, and cases can damage a
    // value by writing its file.
    win::SetRegistryRoot(Dir.File("config"));
    Engine.Fonts.push_back(MeasureFont("azbuka"));
  }
  void TearDown() override {
    // Undone before the base class finishes, so that the redirected root does not carry over into
    // other cases.
    win::SetRegistryRoot("");
    GameTest::TearDown();
  }

  TGButton& Add(const std::string& Name, TElementKind Kind, TRect Rect = {}, int32_t ShiftX = 0, int32_t ShiftY = 0) {
    TGButton B;
    B.Name = Name;
    B.Kind = Kind;
    B.Rect = Rect;
    B.TextShiftX = ShiftX;
    B.TextShiftY = ShiftY;
    // Ordinary radio buttons get group 0, apart from the group 100 of the language buttons, so
    // that a helper element is not taken for a language.
    B.RadioGroup = Kind == TElementKind::RadioButton ? 0 : -1;
    Interface.Buttons.push_back(B);
    // The reference points into the vector and is valid only until the next element is added. Use
    // it at once, or look the element up again with E.
    return Interface.Buttons.back();
  }
  TGButton& E(const std::string& Name) {
    const int32_t I = Engine.IndexOfButton(Interface, Name);
    EXPECT_GE(I, 0) << Name;
    // For a name that is not found the index is negative. Converted to size_t it is huge, so at()
    // throws and the case ends after the name has been reported.
    return Interface.Buttons.at(size_t(I));
  }
  void AddWindow(const std::string& Name) {
    TWindow W;
    W.Name = Name;
    Interface.Windows.push_back(W);
  }
  void AddSurface(const std::string& Name, int32_t Width) {
    TSurface S;
    S.Name = Name;
    S.Width = Width;
    S.Height = 16;
    Engine.Surfaces.push_back(S);
  }
  std::string WriteLanguage(const std::string& Name, const std::string& Text) {
    // The folder is made on demand, because one case depends on it not existing.
    fs::create_directories(Dir.Path / "lng");
    return Dir.Write("lng/" + Name, Text);
  }
  std::string ValueFile() const { return Dir.File("config/Software/Kelvarion/Morvadine/LangStr"); }
  void StoreValue(const std::string& Bytes) {
    fs::create_directories(fs::path(ValueFile()).parent_path());
    Dir.Write("config/Software/Kelvarion/Morvadine/LangStr", Bytes);
  }
  // Names of the language radio buttons in interface order.
  std::vector<std::string> LanguageButtons() const {
    std::vector<std::string> Names;
    for (const TGButton& B : Interface.Buttons)
      if (B.RadioGroup == LanguageRadioGroup) Names.push_back(B.Name);
    return Names;
  }
  // Every checked name is followed by a blank. None checked gives "", and two checked at once
  // would show as two names, so a comparison with "deu.lng " also proves that only one is set.
  std::string CheckedLanguage() const {
    std::string Names;
    for (const TGButton& B : Interface.Buttons)
      if (B.RadioGroup == LanguageRadioGroup && B.State == 2) Names += B.Name + " ";
    return Names;
  }
};

// ---- The registry value ----

struct StoredCase {
  const char* Label;
  // Key says whether the folder standing for the registry key exists, Value whether the file with
  // the stored bytes does.
  bool Key;
  bool Value;
  std::string Bytes;
  std::string Code;
};

// A missing key leaves LangStr alone, whereas a key without a usable value empties it. At most 24
// bytes are accepted, of which the first three count, in lower case. A shorter value is filled up
// with NUL, so "de" becomes three characters; the explicit length 3 keeps that NUL in the expected
// string.
TEST_F(LanguageTest, StoredValueGivesTheCode) {
  const StoredCase Cases[] = {
      {"no key keeps the code", false, false, "", "xyz"},
      {"key without value", true, false, "", ""},
      {"written by the game", true, true, std::string("deu") + std::string(21, '\0'), "deu"},
      {"upper case folded", true, true, std::string("DEU") + std::string(21, '\0'), "deu"},
      {"only the first three bytes", true, true, "fraXYZ", "fra"},
      {"exactly 24 bytes", true, true, std::string(24, 'E'), "eee"},
      {"longer than 24 bytes", true, true, std::string(25, 'e'), ""},
      {"shorter than three", true, true, "de", std::string("de\0", 3)},
  };
  for (const StoredCase& C : Cases) {
    // Removes the value of the previous round, which would otherwise still be there for the rows
    // without one.
    fs::remove_all(Dir.Path / "config");
    if (C.Key) fs::create_directories(fs::path(ValueFile()).parent_path());
    if (C.Value) StoreValue(C.Bytes);
    // A code that no row stores, so that "left alone" and "emptied" can be told apart.
    LangStr = "xyz";
    LoadLanguageSetting();
    EXPECT_EQ(LangStr, C.Code) << C.Label;
  }
}

TEST_F(LanguageTest, SavingWritesTwentyFourBytesAndCreatesTheKey) {
  LangStr = "fra";
  SaveLanguageSetting();
  // The value has a fixed size: three characters and 21 NUL bytes make 24, the largest size
  // loading accepts.
  EXPECT_EQ(TempDir::Read(ValueFile()), std::string("fra") + std::string(21, '\0'));
  LangStr = "xlng";  // only three characters are kept
  SaveLanguageSetting();
  EXPECT_EQ(TempDir::Read(ValueFile()), std::string("xln") + std::string(21, '\0'));
  // Changed first, so that "xln" afterwards can only come from the stored value.
  LangStr = "enu";
  LoadLanguageSetting();
  EXPECT_EQ(LangStr, "xln");
}

TEST_F(LanguageTest, SavingWhereNoKeyCanBeMadeIsIgnored) {
  // A plain file now occupies the folder's name, so the key cannot be created below it. Saving
  // gives up silently and the language in use stays.
  Dir.Write("config", "a file where the registry folder would be");
  LangStr = "deu";
  EXPECT_NO_THROW(SaveLanguageSetting());
  EXPECT_EQ(LangStr, "deu");
}

// ---- The language radio buttons ----

TEST_F(LanguageTest, RadioButtonsStackBelowEnglishInNameOrder) {
  Add("SkinButton", TElementKind::Button);
  AddWindow("GameOptionsWindow");
  AddWindow("LanguageChangeDialog");
  // Written out of order. The buttons are appended sorted by name, behind the elements already
  // there, whatever order the files were made in.
  for (const char* Name : {"fra.lng", "enu.lng", "deu.lng"}) WriteLanguage(Name, "");
  LangStr = "deu";
  BuildLanguageList();

  ASSERT_EQ(Interface.Buttons.size(), 4u);
  EXPECT_EQ(Interface.Buttons[0].Name, "SkinButton");
  EXPECT_EQ(LanguageButtons(), (std::vector<std::string>{"deu.lng", "enu.lng", "fra.lng"}));
  // English has the fixed first slot at top 50 although it is second in the list. The others
  // follow in name order, 30 apart: 80, then 110. Each rectangle is 70 wide and 25 high.
  EXPECT_EQ(E("enu.lng").Rect, (TRect{40, 50, 110, 75}));
  EXPECT_EQ(E("deu.lng").Rect, (TRect{40, 80, 110, 105}));
  EXPECT_EQ(E("fra.lng").Rect, (TRect{40, 110, 110, 135}));
  EXPECT_EQ(CheckedLanguage(), "deu.lng ");

  const TGButton& B = E("fra.lng");
  EXPECT_EQ(B.Kind, TElementKind::RadioButton);
  EXPECT_EQ(B.Images[0], "RadioButton");
  EXPECT_EQ(B.Images[1], "RadioButtonChecked");
  EXPECT_EQ(B.Images[2], "");
  EXPECT_EQ(B.Font, "azbuka");
  EXPECT_EQ(B.State, 1);
  EXPECT_EQ(B.TextX, 65);
  EXPECT_EQ(B.TextY, 110);
  // Index of LanguageChangeDialog, which was added second. The window is found by name, not by a
  // fixed number.
  EXPECT_EQ(B.Window, 1);
  EXPECT_EQ(B.RadioGroup, 100);
  EXPECT_EQ(B.Bookmark, -1);
  EXPECT_EQ(B.TextColor, 0x0000FFFFu);
  EXPECT_EQ(B.MouseOnTextColor, 0x00FFFFFFu);
  EXPECT_EQ(B.CurrentTextColor, 0x0000FFFFu);
  EXPECT_EQ(B.Sound, "Click.wav");
  EXPECT_EQ(B.Caption, "");
  EXPECT_EQ(B.CursorPos, 0);
  EXPECT_EQ(B.Trans, 0);
}

TEST_F(LanguageTest, OnlyNamesEndingInLowerCaseLngAreLanguages) {
  // The test is on the last three letters, not on an extension: "xlng" has no dot and counts,
  // while "enu.LNG" and "ita.lng.bak" do not.
  for (const char* Name : {"deu.lng", "xlng", "enu.LNG", "notes.txt", "ita.lng.bak"}) WriteLanguage(Name, "");
  fs::create_directories(Dir.Path / "lng/old.lng");  // the search finds folders as well
  BuildLanguageList();
  EXPECT_EQ(LanguageButtons(), (std::vector<std::string>{"deu.lng", "old.lng", "xlng"}));
  // Without enu.lng its slot stays empty.
  EXPECT_EQ(E("deu.lng").Rect.Top, 80);
  // Third in name order, so 80 + 2 * 30 = 140.
  EXPECT_EQ(E("xlng").Rect.Top, 140);
}

TEST_F(LanguageTest, TheCodeInLowerCaseChecksTheFileOfExactlyThatName) {
  const struct {
    std::string Code, Checked;
  } Cases[] = {{"deu", "deu.lng "}, {"DEU", "deu.lng "}, {"Fra", ""}, {"fra", ""}};
  // The code is folded to lower case before ".lng" is added, but the file name is not. "DEU" finds
  // deu.lng, while the button of Fra.lng stays unchecked for both "Fra" and "fra".
  for (const auto& C : Cases) {
    ResetInterface();
    for (const char* Name : {"deu.lng", "Fra.lng"}) WriteLanguage(Name, "");
    LangStr = C.Code;
    BuildLanguageList();
    EXPECT_EQ(CheckedLanguage(), C.Checked) << C.Code;
  }
}

TEST_F(LanguageTest, WithoutTheDialogWindowTheButtonsAreOnNoLayer) {
  AddWindow("GameOptionsWindow");
  WriteLanguage("enu.lng", "");
  BuildLanguageList();
  // The options window is present but is no substitute: the buttons exist and stay out of sight.
  EXPECT_EQ(E("enu.lng").Window, HiddenLayer);
}

TEST_F(LanguageTest, WithoutTheFolderNothingChanges) {
  Add("Title", TElementKind::Button).Caption = "Script";
  LangStr = "deu";
  const fs::path Elsewhere = Dir.Path / "elsewhere";
  fs::create_directories(Elsewhere);
  // Moves away from the program folder. With no lng folder to search, the current directory has to
  // stay where it was, unlike in the next case.
  fs::current_path(Elsewhere);
  BuildLanguageList();
  EXPECT_EQ(Interface.Buttons.size(), 1u);
  EXPECT_EQ(E("Title").Caption, "Script");
  EXPECT_EQ(LangStr, "deu");
  EXPECT_EQ(fs::current_path(), Elsewhere);
}

TEST_F(LanguageTest, AfterTheListTheProgramFolderIsCurrent) {
  WriteLanguage("enu.lng", "");
  fs::create_directories(Dir.Path / "elsewhere");
  fs::current_path(Dir.Path / "elsewhere");
  BuildLanguageList();
  EXPECT_EQ(fs::current_path(), Dir.Path);
}

struct FallbackCase {
  const char* Label;
  std::string Code;
  std::vector<std::string> Files;
  std::string Applied;  // caption of Title afterwards
  std::string CodeAfter;
};

TEST_F(LanguageTest, CurrentLanguageElseEnglishElseNothing) {
  // LangStr plus ".lng" is tried first, then enu.lng. Falling back also changes LangStr to "enu",
  // so the code names the language really shown. If English is missing too, both the caption and
  // the code stay as they were.
  const FallbackCase Cases[] = {
      {"current file", "deu", {"enu.lng", "deu.lng"}, "file-deu.lng", "deu"},
      {"missing file falls back", "ita", {"enu.lng", "deu.lng"}, "file-enu.lng", "enu"},
      {"empty code looks for .lng", "", {"enu.lng", ".lng"}, "file-.lng", ""},
      {"empty code falls back", "", {"enu.lng"}, "file-enu.lng", "enu"},
      {"a short stored value names no file", std::string("de\0", 3), {"enu.lng", "de.lng"}, "file-enu.lng", "enu"},
      {"a folder is no file", "old", {"enu.lng"}, "file-enu.lng", "enu"},
      {"neither file", "ita", {"deu.lng"}, "Script", "ita"},
  };
  for (const FallbackCase& C : Cases) {
    ResetInterface();
    fs::remove_all(Dir.Path / "lng");
    // A directory with a language file's name, present in every round. It gets a button in the
    // list but must not be opened as a file, which the row with code "old" relies on.
    fs::create_directories(Dir.Path / "lng/old.lng");
    // Each file sets Title to its own name, so the caption afterwards tells which file was
    // applied.
    for (const std::string& F : C.Files) WriteLanguage(F, "[b] Title file-" + F + "\n");
    Add("Title", TElementKind::Button).Caption = "Script";
    LangStr = C.Code;
    BuildLanguageList();
    EXPECT_EQ(E("Title").Caption, C.Applied) << C.Label;
    EXPECT_EQ(LangStr, C.CodeAfter) << C.Label;
  }
}

TEST_F(LanguageTest, StoredCodeThatLeavesTheFolderIsNotApplied) {
  Dir.Write(".lng", "[b] Title outside\n");  // what "lng/" + "../" + ".lng" would reach
  WriteLanguage("enu.lng", "[b] Title English\n");
  Add("Title", TElementKind::Button);
  // The stored code is exactly the three characters "../". Loading passes it on unchanged; it is
  // the path building that refuses it, after which English is used.
  StoreValue(std::string("../") + std::string(21, '\0'));
  LoadLanguageSetting();
  ASSERT_EQ(LangStr, "../");
  BuildLanguageList();
  EXPECT_EQ(E("Title").Caption, "English");
  EXPECT_EQ(LangStr, "enu");
}

TEST_F(LanguageTest, FileNamesOutsideTheFolderHaveNoPath) {
  EXPECT_EQ(LanguageFilePath("deu.lng"), ProgramDir + "lng/deu.lng");
  // An empty result means "no such language file". Separators, dot names and an embedded NUL are
  // refused; the explicit length 7 keeps the NUL and what follows it in the string.
  for (const std::string& Name : {std::string(""), std::string("."), std::string(".."), std::string("../x.lng"),
                                  std::string("a/b.lng"), std::string("de\0.lng", 7)})
    EXPECT_EQ(LanguageFilePath(Name), "") << Name;
}

// ---- Captions ----

struct CaptionCase {
  const char* Label;
  TElementKind Kind;
  std::string Before;
  std::string File;
  std::string After;
};

TEST_F(LanguageTest, CaptionLines) {
  // "[b]" replaces the caption of the element it names, and a following "~" line appends to that
  // same element. Only text blocks close each line with a tilde; other kinds join the pieces.
  // "[h]" leaves the caption alone but still selects the element for continuation. A "[b]" for an
  // element that does not exist also takes over the continuation, so its "~ C" does not reach
  // Title.
  const CaptionCase Cases[] = {
      {"text block lines", TElementKind::TextBlock, "old~", "[b] Title Hello world\n~ second line\n",
       "Hello world~second line~"},
      {"push button joins the lines", TElementKind::Button, "old", "[b] Title Hello world\n~ second line\n",
       "Hello worldsecond line"},
      {"runs of blanks become one", TElementKind::Button, "", "[b]\tTitle   Hello \t world  \n", "Hello world"},
      {"key in any case", TElementKind::Button, "", "[B] Title Hi\n", "Hi"},
      {"name alone gives the name", TElementKind::Button, "old", "[b] Title\n", "Title"},
      {"continuation without blank", TElementKind::Button, "", "[b] Title A\n~B C\n", "AB C"},
      {"continuation after a hint", TElementKind::Button, "old", "[h] Title a hint\n~ more text\n", "oldmore text"},
      {"lone tilde appends the name", TElementKind::Button, "", "[b] Title A\n~\n", "ATitle"},
      {"other element breaks nothing", TElementKind::Button, "", "[b] Title A\n[b] Missing B\n~ C\n", "A"},
      {"other lines change nothing", TElementKind::Button, "old",
       "[progressbartext] Loading\nTitle free text\n[hint] Title x\n\n", "old"},
      {"later lines win", TElementKind::TextBlock, "", "[b] Title one\n[b] Title two\n", "two~"},
  };
  for (const CaptionCase& C : Cases) {
    ResetInterface();
    Add("Title", C.Kind).Caption = C.Before;
    LoadLanguageFile(WriteLanguage("t.lng", C.File));
    EXPECT_EQ(E("Title").Caption, C.After) << C.Label;
  }
}

TEST_F(LanguageTest, ContinuationBeforeAnyNameNamesItsOwnElement) {
  Add("Foo", TElementKind::Button).Caption = "x";
  Add("Title", TElementKind::Button).Caption = "t";
  LoadLanguageFile(WriteLanguage("t.lng", "~Foo bar baz\n[b] Title T\n"));
  // With no element selected yet, the first word after the tilde is taken as the name and the rest
  // is appended: "x" + "bar baz". Once a name is known, as in the "~B C" row above, the whole line
  // is text.
  EXPECT_EQ(E("Foo").Caption, "xbar baz");
  EXPECT_EQ(E("Title").Caption, "T");
}

TEST_F(LanguageTest, NamesBlockCaptionsTheLanguageButtons) {
  AddSurface("RadioButton", 20);
  WriteLanguage("enu.lng",
                "[LanguageNames]\n"
                "enu.lng English extra words\n"
                "deu.lng Deutsch\n"
                "[/languagenames]\n"
                "fra.lng Francais\n");
  WriteLanguage("deu.lng", "");
  WriteLanguage("fra.lng", "");
  BuildLanguageList();
  const TGButton& En = E("enu.lng");
  // In the block a line is a file name and one caption word; further words are dropped.
  EXPECT_EQ(En.Caption, "English");
  // Box of the image's width, caption 5 to its right, rectangle over both; no text shift here.
  EXPECT_EQ(En.Rect, (TRect{40, 50, 40 + 20 + 6 * 7 + 5, 75}));
  EXPECT_EQ(En.TextX, 65);
  // The caption is 20 high in a box of 25: 50 + 5 / 2 = 52, rounded down.
  EXPECT_EQ(En.TextY, 52);
  EXPECT_EQ(E("deu.lng").Caption, "Deutsch");
  // Its line stands after the closing keyword, so it is ordinary text and ignored. The button
  // keeps its width from the list, 40 + 70 = 110.
  EXPECT_EQ(E("fra.lng").Caption, "");
  EXPECT_EQ(E("fra.lng").Rect.Right, 110);
}

TEST_F(LanguageTest, NamesBlockLaysOutEveryKindBesideABoxWithoutShift) {
  Add("Play", TElementKind::Button, {100, 10, 200, 40}, 7, 9);
  LoadLanguageFile(WriteLanguage("t.lng", "[languagenames]\nPlay Spielen\n[/languagenames]\n"));
  const TGButton& B = E("Play");
  EXPECT_EQ(B.Caption, "Spielen");
  // Inside the block even a push button is laid out like a check box, and its own shift of 7 and 9
  // is left out. With no image the box ends at the rectangle: 200 + 5 = 205, and 10 + (30 - 20) /
  // 2 = 15.
  EXPECT_EQ(B.TextX, 205);
  EXPECT_EQ(B.TextY, 15);
  EXPECT_EQ(B.Rect.Right, 200 + 42 + 5);
}

TEST_F(LanguageTest, WithoutNamesBlockTheButtonsKeepTheirCaptions) {
  WriteLanguage("enu.lng", "[languagenames]\nenu.lng English\n[/languagenames]\n");
  WriteLanguage("deu.lng", "[b] Other Text\n");
  BuildLanguageList();
  // Loaded directly, after enu.lng has been applied by the list. A file without the block leaves
  // captions from an earlier one in place.
  LoadLanguageFile(ProgramDir + "lng/deu.lng");
  EXPECT_EQ(E("enu.lng").Caption, "English");
  EXPECT_EQ(E("deu.lng").Caption, "");
}

// ---- Layout ----

struct LayoutCase {
  const char* Label;
  TElementKind Kind;
  TRect Rect;
  int32_t ShiftX, ShiftY;
  bool BoxImage;  // image 1 names a loaded surface 16 wide
  int32_t TextX, TextY;
  TRect After;
};

// "Hello world" measures 63 and the first font's line is 20 high.
TEST_F(LanguageTest, LayoutByKind) {
  // A push button centres: 100 + (200 - 63) / 2 = 168, plus shift 3 is 171. A check box measures
  // from its image, 10 + 16 + 5 + 1 = 32; without a loaded image it starts at the rectangle's
  // right edge, 30 + 5 = 35. Edit fields and text blocks get the shift added to the position they
  // have, here 0.
  const LayoutCase Cases[] = {
      {"push button centred, then shifted", TElementKind::Button, {100, 200, 300, 240}, 3, -2, false, 171, 208,
       {100, 200, 300, 240}},
      {"bookmark tab as a push button", TElementKind::Bookmark, {100, 200, 300, 241}, 0, 0, false, 168, 210,
       {100, 200, 300, 241}},
      {"too narrow: halved towards zero", TElementKind::Button, {10, 10, 20, 15}, 0, 0, false, 10 - 26, 10 - 7,
       {10, 10, 20, 15}},
      {"check box with its image", TElementKind::CheckBox, {10, 10, 30, 30}, 1, 1, true, 32, 11,
       {10, 10, 10 + 16 + 63 + 5, 30}},
      {"radio button without image", TElementKind::RadioButton, {10, 10, 30, 30}, 0, 0, false, 35, 10,
       {10, 10, 30 + 63 + 5, 30}},
      {"edit field only shifted", TElementKind::Edit, {10, 10, 30, 30}, 4, 5, false, 4, 5, {10, 10, 30, 30}},
      {"text block only shifted", TElementKind::TextBlock, {10, 10, 30, 30}, -4, 5, false, -4, 5, {10, 10, 30, 30}},
  };
  // Loaded once for all rows: ResetInterface clears the elements but not the engine's surfaces.
  AddSurface("Box", 16);
  for (const LayoutCase& C : Cases) {
    ResetInterface();
    TGButton& B = Add("Title", C.Kind, C.Rect, C.ShiftX, C.ShiftY);
    B.Images[0] = C.BoxImage ? "Box" : "NoSuchImage";
    LoadLanguageFile(WriteLanguage("t.lng", "[b] Title Hello world\n"));
    EXPECT_EQ(E("Title").TextX, C.TextX) << C.Label;
    EXPECT_EQ(E("Title").TextY, C.TextY) << C.Label;
    EXPECT_EQ(E("Title").Rect, C.After) << C.Label;
  }
}

TEST_F(LanguageTest, ApplyingTwice) {
  AddSurface("Box", 16);
  Add("Centred", TElementKind::Button, {100, 200, 300, 240}, 3, -2);
  Add("Boxed", TElementKind::CheckBox, {10, 10, 30, 30}, 1, 1).Images[0] = "Box";
  Add("Grows", TElementKind::CheckBox, {10, 10, 30, 30});
  Add("Field", TElementKind::Edit, {10, 10, 30, 30}, 4, 5);
  const std::string File = WriteLanguage("t.lng",
                                         "[b] Centred Hello world\n[b] Boxed Hello world\n[b] Grows Hi\n"
                                         "[b] Field One\n~ two\n");
  LoadLanguageFile(File);
  LoadLanguageFile(File);
  // Centred and boxed elements land where they did; the others move on every application.
  EXPECT_EQ(E("Centred").TextX, 171);
  EXPECT_EQ(E("Centred").TextY, 208);
  // The box width comes from the image, so the right edge is worked out from the left one each
  // time and a second pass changes nothing.
  EXPECT_EQ(E("Boxed").TextX, 32);
  EXPECT_EQ(E("Boxed").Rect.Right, 10 + 16 + 63 + 5);
  // Without an image the box is the current rectangle, which the first pass already widened: 30,
  // then 47, then 64. The text starts 5 past the edge found by the second pass, 47 + 5 = 52.
  EXPECT_EQ(E("Grows").Rect.Right, 30 + 2 * (12 + 5));
  EXPECT_EQ(E("Grows").TextX, 30 + 12 + 5 + 5);
  // Every line, continuation lines included, adds the shift again: two lines in each of two passes
  // make four shifts.
  EXPECT_EQ(E("Field").TextX, 4 * 4);
  EXPECT_EQ(E("Field").TextY, 4 * 5);
  EXPECT_EQ(E("Field").Caption, "Onetwo");
}

TEST_F(LanguageTest, MeasuredWithTheFirstFontWhateverTheElementNames) {
  Engine.Fonts.push_back(WideFont("Other"));
  Engine.Fonts.push_back(WideFont("azbuka"));  // a later font of the first one's name is not the first
  Add("Title", TElementKind::Button, {0, 0, 100, 30}).Font = "Other";
  LoadLanguageFile(WriteLanguage("t.lng", "[b] Title Hello world\n"));
  // The result 18 needs the width 63 of Fonts[0]. Either wide font would give 110 and a negative
  // offset.
  EXPECT_EQ(E("Title").TextX, (100 - 63) / 2);
  EXPECT_EQ(E("Title").TextY, 5);
}

TEST_F(LanguageTest, WithoutFontsCaptionsMeasureNothing) {
  Engine.Fonts.clear();
  Add("Title", TElementKind::Button, {0, 0, 100, 30});
  Add("Box", TElementKind::CheckBox, {0, 0, 20, 30});
  LoadLanguageFile(WriteLanguage("t.lng", "[b] Title Hello world\n[b] Box Hello\n"));
  EXPECT_EQ(E("Title").TextX, 50);
  EXPECT_EQ(E("Title").TextY, 15);
  // An empty measure leaves just the gap: 20 + 0 + 5.
  EXPECT_EQ(E("Box").Rect.Right, 25);
}

TEST_F(LanguageTest, CharactersOutsideTheFontMeasureNothing) {
  Add("Title", TElementKind::CheckBox, {0, 0, 20, 20});
  // The literal is split after \xff because a following B would be read as another hex digit. 0x7f
  // comes directly after '~', the last character the font covers.
  LoadLanguageFile(WriteLanguage("t.lng", "[b] Title A\x01\x7f\xff" "B\n"));
  EXPECT_EQ(E("Title").Caption, "A\x01\x7f\xff" "B");
  // Only A and B count, 2 * 6 = 12. The three bytes stay in the caption and add no width.
  EXPECT_EQ(E("Title").Rect.Right, 20 + 12 + 5);
}

TEST_F(LanguageTest, HugeGlyphWidthsWrapInsteadOfOverflowing) {
  Engine.Fonts.front().Positions = {0, 0, INT32_MAX};  // '!' is INT32_MAX wide
  Add("Box", TElementKind::CheckBox, {0, 0, 30, INT32_MAX}, INT32_MAX, INT32_MAX);
  Add("Push", TElementKind::Button, {INT32_MIN, 0, INT32_MAX, 10});
  LoadLanguageFile(WriteLanguage("t.lng", "[b] Box !!\n[b] Push !!\n"));
  // Twice INT32_MAX wraps to -2, so the right edge is 30 - 2 + 5 = 33.
  EXPECT_EQ(E("Box").Rect.Right, 30 - 2 + 5);
  // Right - Left wraps to -1, less the width -2 gives 1, halved 0.
  EXPECT_EQ(E("Push").TextX, INT32_MIN);
}

// ---- Damaged files ----

TEST_F(LanguageTest, UnreadableFileRaisesTheReaderError) {
  fs::create_directories(Dir.Path / "lng/folder.lng");
  // Loading a file directly raises when it cannot be opened, whether it is missing or a folder.
  // BuildLanguageList instead looks first and falls back.
  EXPECT_THROW(LoadLanguageFile(ProgramDir + "lng/missing.lng"), vcl::EInOutError);
  EXPECT_THROW(LoadLanguageFile(ProgramDir + "lng/folder.lng"), vcl::EInOutError);
}

TEST_F(LanguageTest, DamagedTextIsReadSafely) {
  Add("Title", TElementKind::TextBlock).Caption = "old~";
  std::string Long = "[b] Title";
  for (int I = 0; I < 200; ++I) Long += " w";  // past the 254 characters a line is split within
  std::string Garbage;
  // 131 is odd, so every 256 steps run through all byte values once, in the same order on each
  // run.
  for (int I = 0; I < 4096; ++I) Garbage += char((I * 131 + 7) % 256);
  LoadLanguageFile(WriteLanguage("t.lng", Long + "\r\n\t ~tail\n" + "[languagenames]\n[b]\n~\n" + Garbage));
  std::string Expected;
  // The long line is cut at 254 characters. "[b] Title" takes 9, leaving room for 122 times " w":
  // 121 with a blank behind them and a last one without. The indented "~tail" line still counts as
  // a continuation.
  for (int I = 0; I < 121; ++I) Expected += "w ";
  EXPECT_EQ(E("Title").Caption, Expected + "w~tail~");
  // A NUL byte ends the text: nothing after it is read.
  LoadLanguageFile(WriteLanguage("n.lng", std::string("[b] Title A\n\0[b] Title B\n", 25)));
  // The text is 12 bytes, a NUL and 12 more bytes; the explicit length 25 is what gets the second
  // half into the file at all.
  EXPECT_EQ(E("Title").Caption, "A~");
}

// ---- The dialog ----

class LanguageDialogTest : public LanguageTest {
protected:
  void SetUp() override {
    LanguageTest::SetUp();
    AddWindow("GameOptionsWindow");
    AddWindow("LanguageChangeDialog");
    for (const char* Name : {"HighScoreNum", "HighScoreName", "HighScoreScore", "HighestNumber", "ScoreNumber"})
      Add(Name, TElementKind::TextBlock);
    Add("Title", TElementKind::Button).Caption = "Script";
    Add("Grows", TElementKind::CheckBox, {0, 0, 10, 10});
    WriteLanguage("enu.lng", "[b] Title Game\n[b] HighestNumber Best\n");
    WriteLanguage("deu.lng", "[b] Title Spiel\n[b] Grows Hi\n[b] ScoreNumber Punkte\n");
    HighScores = {{"Ann", 900, 0, "", 0}, {"Bob", 500, 0, "", 0}};
    HighScorePage = 2;
    HighestScore = 900;
    Score = 45;
    // Has to come last, as it looks up the windows by name and applies enu.lng to the elements
    // above. The two ASSERT lines then keep a case from running on a wrong starting state.
    BuildLanguageList();
    ASSERT_EQ(LangStr, "enu");
    ASSERT_EQ(E("Title").Caption, "Game");
  }
  // Does what a click on one radio button would leave behind: the named one checked with state 2,
  // the rest of the group back to 1. Other elements are not touched.
  void Check(const std::string& Name) {
    for (TGButton& B : Interface.Buttons)
      if (B.RadioGroup == LanguageRadioGroup) B.State = B.Name == Name ? 2 : 1;
  }
};

TEST_F(LanguageDialogTest, OkAppliesStoresAndClosesTheChoice) {
  Check("deu.lng");
  LanguageChangeOk();
  EXPECT_EQ(LangStr, "deu");
  EXPECT_EQ(E("Title").Caption, "Spiel");
  EXPECT_EQ(TempDir::Read(ValueFile()), std::string("deu") + std::string(21, '\0'));
  // HighScorePage is 2 and Bob is the second entry. The score texts have to be written after the
  // file is applied, since a language file may overwrite them, as deu.lng does with ScoreNumber.
  EXPECT_EQ(E("HighScoreName").Caption, "Bob~");  // refilled from HighScorePage
  EXPECT_EQ(E("HighestNumber").Caption, "900~");
  EXPECT_EQ(E("ScoreNumber").Caption, "45~");
  EXPECT_EQ(Calls.Closes, 1);
  // The next start reads the stored choice and checks its button.
  ResetInterface();
  AddWindow("LanguageChangeDialog");
  // Set to another language so that the check mark below can only come from the stored value.
  LangStr = "enu";
  LoadLanguageSetting();
  BuildLanguageList();
  EXPECT_EQ(CheckedLanguage(), "deu.lng ");
}

TEST_F(LanguageDialogTest, OkWithTheLanguageInUseAppliesItAgain) {
  Check("deu.lng");
  LanguageChangeOk();
  const int32_t Right = E("Grows").Rect.Right;
  LanguageChangeOk();
  // There is no shortcut for an unchanged language: the file is applied again, and a check box
  // without an image widens by another 12 + 5.
  EXPECT_EQ(E("Grows").Rect.Right, Right + 12 + 5);
  EXPECT_EQ(Calls.Closes, 2);
}

TEST_F(LanguageDialogTest, OkSkipsAVanishedFileButStillRewritesTheScores) {
  Check("deu.lng");
  fs::remove(Dir.Path / "lng/deu.lng");
  LanguageChangeOk();
  EXPECT_EQ(LangStr, "enu");
  EXPECT_EQ(E("Title").Caption, "Game");
  EXPECT_FALSE(fs::exists(ValueFile()));
  // The high score list is refilled only when a file was applied, so this stays empty. The two
  // numbers are rewritten in either case, and "Best" from enu.lng gives way to 900.
  EXPECT_EQ(E("HighScoreName").Caption, "");
  EXPECT_EQ(E("HighestNumber").Caption, "900~");
  EXPECT_EQ(E("ScoreNumber").Caption, "45~");
  EXPECT_EQ(Calls.Closes, 1);
}

TEST_F(LanguageDialogTest, OkReadsNothingOutsideTheFolder) {
  // A skin's own radio button that lands in group 100 names a file beside the folder.
  Dir.Write("evil.lng", "[b] Title Outside\n");
  TGButton& B = Add("../evil.lng", TElementKind::RadioButton);
  B.RadioGroup = LanguageRadioGroup;
  // The name goes through the same path check as a stored code and yields no path. OK then behaves
  // as for a file that has vanished: the language stays and the dialog closes.
  Check("../evil.lng");
  LanguageChangeOk();
  EXPECT_EQ(E("Title").Caption, "Game");
  EXPECT_EQ(LangStr, "enu");
  EXPECT_EQ(Calls.Closes, 1);
}

TEST_F(LanguageDialogTest, CancelChecksTheCurrentLanguageAgain) {
  Check("deu.lng");
  LanguageChangeCancel();
  // Cancel derives the check mark from LangStr again and applies no file, so captions keep the
  // language in use.
  EXPECT_EQ(CheckedLanguage(), "enu.lng ");
  EXPECT_EQ(LangStr, "enu");
  EXPECT_EQ(E("Title").Caption, "Game");
  EXPECT_EQ(Calls.Closes, 1);
  // The comparison is exact: a code in capitals checks nothing.
  LangStr = "ENU";
  // Unlike BuildLanguageList, which folds the code to lower case first, this compares LangStr as
  // it stands.
  LanguageChangeCancel();
  EXPECT_EQ(CheckedLanguage(), "");
}

} // namespace
