// The built language files read through the game's reader against the default interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/SurfEngine.h"
#include "game/Languages.h"
#include "game/Skin.h"
#include "game/State.h"
#include "platform/vcl/StringList.h"
#include "skinbuilder/LanguageFiles.h"
#include "support/FileFolder.h"
#include "support/SFunctions.h"

namespace {

namespace fs = std::filesystem;
const fs::path LanguageDir = fs::path(MORVA_GAME_DIR) / "lng";

// Binary mode keeps the carriage returns that the line end test looks for. A file that cannot be
// opened gives an empty string.
std::string ReadBytes(const fs::path& P) {
  std::ifstream in(P, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Directory order is unspecified, so callers must not rely on it. A missing directory throws.
std::vector<fs::path> BuiltFiles() {
  std::vector<fs::path> out;
  for (const fs::directory_entry& e : fs::directory_iterator(LanguageDir))
    if (e.path().extension() == ".lng") out.push_back(e.path());
  return out;
}

// The [b] element names of a file, in order.
std::set<std::string> CaptionedElements(const vcl::TStringList& Lines) {
  // A set lets two files be compared whatever the order of their captions, and a repeated name
  // counts once. The tag matches in either case, the element name only as written.
  std::set<std::string> out;
  for (const std::string& L : Lines.Strings)
    if (LowerCase(GetWord(L, 1)) == "[b]") out.insert(GetWord(L, 2));
  return out;
}

class LanguageFiles : public ::testing::Test {
protected:
  // The reader works on the global Interface and Engine, so each test starts from cleared state
  // and then fills Interface from the generic board's card. Without that load the names in the
  // language files would have nothing to match.
  void SetUp() override {
    ResetSkinState();
    Interface = TInterface{};
    Engine.Fonts.clear();
    Pack = std::make_unique<TFileFolder>(std::string(MORVA_GAME_DIR) + "/boards/generic.brd");
    LoadInfoCard(*Pack);
  }
  void TearDown() override {
    Interface = TInterface{};
    Pack.reset();
  }
  std::unique_ptr<TFileFolder> Pack;
};

TEST_F(LanguageFiles, EnglishFallbackAndOthersAreBuilt) {
  EXPECT_TRUE(fs::exists(LanguageDir / "enu.lng"));
  // The count includes enu.lng, so at least two other languages must exist.
  EXPECT_GE(BuiltFiles().size(), 3u);
}

TEST_F(LanguageFiles, EveryFileIsLatin1WithCrLfLineEnds) {
  for (const fs::path& P : BuiltFiles()) {
    const std::string Bytes = ReadBytes(P);
    // Both halves of the pair are checked, so a lone line feed and a lone carriage return each
    // fail, including a line feed as the first byte or a carriage return as the last.
    for (size_t I = 0; I < Bytes.size(); ++I) {
      if (Bytes[I] == '\n') {
        ASSERT_TRUE(I > 0 && Bytes[I - 1] == '\r') << P << " byte " << I;
      }
      if (Bytes[I] == '\r') {
        ASSERT_TRUE(I + 1 < Bytes.size() && Bytes[I + 1] == '\n') << P << " byte " << I;
      }
    }
    // Latin-1 letters, not their UTF-8 byte pairs: no A-tilde lead byte followed by a continuation byte.
    EXPECT_EQ(Bytes.find("\xC3\xA4"), std::string::npos) << P;
    // The letter is the single byte E9 in Latin-1 but the pair C3 A9 in UTF-8, so finding the pair
    // shows text that was not converted.
    EXPECT_EQ(Bytes.find("\xC3\xA9"), std::string::npos) << P;
  }
}

TEST_F(LanguageFiles, EveryFileLoadsAndNamesOnlyElementsOfTheInterface) {
  for (const fs::path& P : BuiltFiles()) {
    vcl::TStringList Lines;
    Lines.LoadFromFile(P.string());
    for (const std::string& Name : CaptionedElements(Lines)) EXPECT_GE(Engine.IndexOfButton(Interface, Name), 0) << P << ": " << Name;
    // Last only names the caption a continuation belongs to in the failure message.
    std::string Last;
    for (const std::string& L : Lines.Strings) {
      // A continuation without words makes the reader append the element's name.
      if (!L.empty() && L[0] == '~') {
        // A line holding just the tilde has no words left after substr(1) and fails here.
        EXPECT_GE(WordCount(L.substr(1)), 1) << P << " after " << Last;
      }
      EXPECT_LE(L.size(), 254u) << P << ": the reader splits only the first 254 bytes";
      if (LowerCase(GetWord(L, 1)) == "[b]") Last = GetWord(L, 2);
    }
    // The files are loaded one after another into the same Interface, with no reset between them.
    EXPECT_NO_THROW(LoadLanguageFile(P.string())) << P;
  }
}

TEST_F(LanguageFiles, EveryFileCaptionsWhatEnglishDoesAndNamesEveryLanguage) {
  vcl::TStringList English;
  English.LoadFromFile((LanguageDir / "enu.lng").string());
  const std::set<std::string> Expected = CaptionedElements(English);
  // These names are fixed here because comparing with English alone would still pass if every file
  // had lost the same caption.
  for (const char* Title : {"GameMenuTitle", "HelpTabRulesText", "ClearSureText", "GameOverMessage", "EnterNameText"})
    EXPECT_TRUE(Expected.count(Title)) << Title;
  std::set<std::string> Files;
  for (const fs::path& P : BuiltFiles()) Files.insert(P.filename().string());
  for (const fs::path& P : BuiltFiles()) {
    vcl::TStringList Lines;
    Lines.LoadFromFile(P.string());
    EXPECT_EQ(CaptionedElements(Lines), Expected) << P;
    std::set<std::string> Named;
    bool Inside = false;
    // The closing tag is tested before an entry and the opening tag after it, so neither marker
    // line is taken for an entry itself.
    for (const std::string& L : Lines.Strings) {
      const std::string Key = LowerCase(GetWord(L, 1));
      if (Key == "[/languagenames]") Inside = false;
      // An entry is a line of exactly two words, the first being the file name. It is compared in
      // lower case, so the built files need lower case names.
      if (Inside && WordCount(L) == 2) Named.insert(Key);
      if (Key == "[languagenames]") Inside = true;
    }
    // Equality works both ways: a built file left out of the list fails, and so does a listed file
    // that was not built.
    EXPECT_EQ(Named, Files) << P;
  }
}

TEST_F(LanguageFiles, AppliedGermanCaptionKeepsItsUmlautAndTextBlockLines) {
  LoadLanguageFile((LanguageDir / "deu.lng").string());
  EXPECT_EQ(Interface.Buttons[size_t(Engine.IndexOfButton(Interface, "Game"))].Caption, "Men\xFC");
  // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
  // and the b of the next word is one. The tilde marks the end of each text line, the last
  // included.
  EXPECT_EQ(Interface.Buttons[size_t(Engine.IndexOfButton(Interface, "GameOverMessage"))].Caption,
            "F\xFCr die neuen Teile ist kein~freies Feld mehr \xFC" "brig.~");
}

struct Conversion {
  // Name becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* Name;
  std::string In, Out;
};
class LanguageFileConversion : public ::testing::TestWithParam<Conversion> {};
TEST_P(LanguageFileConversion, Converts) { EXPECT_EQ(skin::LanguageFileText(GetParam().In), GetParam().Out); }
// The crlf case makes sure that an existing pair does not gain a second carriage return. In the
// latin case C3 A9 gives C0 + 29 = E9, and C2 A0 gives 80 + 20 = A0.
INSTANTIATE_TEST_SUITE_P(Texts, LanguageFileConversion,
                         ::testing::Values(Conversion{"lf", "a\nb\n", "a\r\nb\r\n"},
                                           Conversion{"crlf", "a\r\nb", "a\r\nb"},
                                           Conversion{"latin", "\xC3\xA9\xC3\x9F\xC2\xA0", "\xE9\xDF\xA0"},
                                           Conversion{"empty", "", ""}),
                         [](const auto& I) { return std::string(I.param.Name); });

// The four inputs are a character far above FF, a lead byte with nothing after it, a continuation
// byte with no lead, and C5 93, which decodes to 153 hex, just past Latin-1. The last follows good
// text, so the check must reach beyond the first line.
TEST(LanguageFileConversionErrors, RejectsWhatTheFontsCannotShow) {
  for (const std::string& Bad : {std::string("\xE2\x82\xAC"), std::string("\xC3"), std::string("\xA9"),
                                 std::string("ok\n\xC5\x93")})
    EXPECT_THROW(skin::LanguageFileText(Bad), std::runtime_error) << Bad;
}

} // namespace
