// The skin builder's own checks: the boards it makes pass, and each kind of broken board is caught.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "skinbuilder/Checks.h"
#include "skinbuilder/Geometry.h"
#include "skinbuilder/HelpPage.h"
#include "skinbuilder/InterfaceChecks.h"
#include "skinbuilder/Packs.h"
#include "skinbuilder/SkinText.h"
#include "support/TempDir.h"

namespace {

using skin::Board;

// Proves that the skin builder accepts its own boards and packs, and that one deliberate fault in
// them produces the expected complaint. Board faults edit a board in memory. Card faults replace
// one piece of text in a temporary copy of the skin sources, which is then built and checked like
// a real skin. Both kinds end here, in a case-sensitive search for a fragment of the problem
// texts, so rewording a message in the checks breaks these tests. The packs need the fonts and the
// generic pack, which a shared fixture prepares once per suite.
bool Mentions(const skin::Problems& P, const std::string& Text) {
  for (const std::string& S : P)
    if (S.find(Text) != std::string::npos) return true;
  return false;
}

TEST(SkinBuilderChecks, TheDefaultBoardsPass) {
  for (const Board& B : {skin::MakeHexBoard(), skin::MakeSquareBoard()}) {
    skin::Problems P = skin::CheckBoard(B);
    // The streamed part runs only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(P.empty()) << P.front();
  }
}

TEST(SkinBuilderChecks, TheHexBoardMatchesItsKnownLayout) {
  const Board B = skin::MakeHexBoard();
  EXPECT_EQ(B.Points.size(), 238u);
  EXPECT_EQ(B.Connects.size(), 258u);
  // The first records: (0, 3, 9, 6), (0, 4, 1, 1), (1, 2, 9, 5).
  const int Expected[3][4] = {{0, 3, 9, 6}, {0, 4, 1, 1}, {1, 2, 9, 5}};
  for (int K = 0; K < 3; ++K) {
    // A connect joins two sides: (0, 3, 9, 6) says that port 3 of cell 0 meets port 6 of cell 9.
    EXPECT_EQ(B.Connects[K].Frag1, Expected[K][0]);
    EXPECT_EQ(B.Connects[K].Port1, Expected[K][1]);
    EXPECT_EQ(B.Connects[K].Frag2, Expected[K][2]);
    EXPECT_EQ(B.Connects[K].Port2, Expected[K][3]);
  }
  // Anchors: column-major, odd columns half a cell lower.
  EXPECT_EQ(B.Anchor(10), (skin::Pt{42, 72}));
  // A type's index is not its name: index 7 holds "14". NextName refers to another type by name,
  // so reordering the table leaves the links intact but breaks these indexed expectations.
  EXPECT_EQ(B.Types[7].Name, "14");
  EXPECT_EQ(B.Types[7].NextName, "25");
  EXPECT_EQ(B.Types[15].NextName, "12");  // "16" turns into "12"
}

// What becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. Break edits the board in place, and Expected is a fragment of the message it should
// cause.
struct Fault {
  const char* What;
  std::function<void(Board&)> Break;
  const char* Expected;
};

class BrokenBoard : public ::testing::TestWithParam<Fault> {};

TEST_P(BrokenBoard, IsCaught) {
  // Every fault runs on both boards, so Break has to take its numbers from the board, such as
  // VertexCount or PortCount, and not assume six or four sides.
  for (bool Hex : {true, false}) {
    // A fresh board for each pass keeps the first pass's damage out of the second.
    Board B = Hex ? skin::MakeHexBoard() : skin::MakeSquareBoard();
    GetParam().Break(B);
    skin::Problems P = skin::CheckBoard(B);
    EXPECT_TRUE(Mentions(P, GetParam().Expected)) << (Hex ? "hex: " : "square: ")
                                                  << (P.empty() ? "no problem found" : P.front());
  }
}

// Each edit aims at one rule and leaves the rest of the board as it can. WrongPort, for instance,
// stays within 1 to PortCount: with six ports, port 6 becomes 6 % 6 + 1 = 1, a valid port on the
// wrong side. TooManyCells stops at exactly 160, the lowest count its message names.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenBoard,
    ::testing::Values(
        Fault{"Anticlockwise", [](Board& B) {
                // The same corners the other way round, first vertex and anchor kept.
                const int N = B.Shapes[0].VertexCount;
                // Only the first N slots are in use for this shape, so the reversal stops there.
                // With N = 6 the order becomes 0, 5, 4, 3, 2, 1.
                for (auto& C : B.Cells) std::reverse(C.Vertices.begin() + 1, C.Vertices.begin() + N);
                // A vertex in slot k has moved to N - k, so with N = 6 an anchor slot of 2 becomes
                // 4. Slot 0 did not move and must stay 0, since N itself would lie outside the
                // outline.
                for (uint8_t* Slot : {&B.Shapes[0].AnchorXVertex, &B.Shapes[0].AnchorYVertex})
                  if (*Slot) *Slot = static_cast<uint8_t>(N - *Slot);
              }, "convex and clockwise"},
        Fault{"MovedVertex", [](Board& B) { B.Points.push_back({B.Points[B.Cells[5].Vertices[1]].X + 3, 0});
                B.Cells[5].Vertices[1] = static_cast<uint16_t>(B.Points.size() - 1); }, "cell 5"},
        Fault{"FarFirstVertex", [](Board& B) {
                // Starting every outline one slot later puts the first vertex far from the anchor.
                for (auto& C : B.Cells) std::rotate(C.Vertices.begin(), C.Vertices.begin() + 2, C.Vertices.begin() + B.Shapes[0].VertexCount);
                // The anchor slots follow their vertices, so the anchor itself stays put.
                // VertexCount is added first to keep the remainder from going negative: with six
                // vertices, slot 0 gives (0 + 6 - 2) % 6 = 4.
                B.Shapes[0].AnchorXVertex = static_cast<uint8_t>((B.Shapes[0].AnchorXVertex + B.Shapes[0].VertexCount - 2) % B.Shapes[0].VertexCount);
                B.Shapes[0].AnchorYVertex = static_cast<uint8_t>((B.Shapes[0].AnchorYVertex + B.Shapes[0].VertexCount - 2) % B.Shapes[0].VertexCount);
              }, "20 pixels"},
        Fault{"MissingConnect", [](Board& B) { B.Connects.erase(B.Connects.begin() + 7); }, "has no connect"},
        Fault{"DuplicateConnect", [](Board& B) { B.Connects.push_back(B.Connects[3]); }, "repeats a side"},
        Fault{"WrongPort", [](Board& B) { B.Connects[0].Port2 = B.Connects[0].Port2 % B.PortCount + 1; }, "do not face"},
        Fault{"OpenCycle", [](Board& B) { B.Types[1].NextName = "1"; B.Types[2].NextName = "1"; }, "never come back"},
        Fault{"MissingNext", [](Board& B) { B.Types[3].NextName = "99"; }, "missing type"},
        Fault{"AnticlockwiseTurn", [](Board& B) { std::swap(B.Types[1].NextName, B.Types[2].NextName); }, "does not turn clockwise"},
        Fault{"DuplicateName", [](Board& B) { B.Types.push_back(B.Types[4]); }, "not unique"},
        Fault{"TooManyCells", [](Board& B) { while (B.Cells.size() < 160) B.Cells.push_back(B.Cells.back()); }, "160 or more"},
        Fault{"WrongImageSize", [](Board& B) { B.ImageSize.X += 4; }, "twice the cell centre"}),
    [](const auto& Info) { return std::string(Info.param.What); });

TEST(SkinText, InfoCardReadsAsTheGameReadsIt) {
  // The sample mixes CRLF, LF and bare CR line ends, upper and lower case tags, and lines out of
  // order, to pin down how tolerant the parser is in each respect.
  const skin::InfoCard C = skin::ParseInfoCard(
      "<FPROB NAME=\"1\" PROB=\"3\" SCORE=\"10\">\r\n"
      "<FishkasTypesFile name=\"t.fsh\">\n"
      "<fprob name=\"2\" prob=\"4\" score=\"5\">\r"
      "<Image filename=\"a.png\" name=\"A\">\n"
      "<IMAGE name=\"B\" filename=\"b.png\">\n"
      "<WindowMoveRect left=\"1\" top=\"2\" right=\"3\" bottom=\"4\">\n"
      "<Interface filename=\"i.txt\">\n");
  // Both spellings of the tag count, and the bare CR after the second one ends its line.
  ASSERT_EQ(C.FProbs.size(), 2u);
  EXPECT_EQ(C.FProbs[1].Prob, 4);
  EXPECT_EQ(C.FishkasTypes, "t.fsh");
  ASSERT_EQ(C.Images.size(), 2u);
  EXPECT_FALSE(C.Images[0].NameFirst);
  EXPECT_EQ(C.Images[0].Name, "a.png");  // "name" found inside "filename"
  EXPECT_EQ(C.Images[1].Name, "");        // not written "<Image"
  // Wrong order does not stop the parsing: the values above are still read, and the disorder is
  // reported separately in OrderProblems.
  const char* Order[] = {"<fprob before", "not written in that case", "<WindowMoveRect before", "<Interface before"};
  for (const char* O : Order) EXPECT_TRUE(Mentions(C.OrderProblems, O)) << O;
}

} // namespace

namespace {

// A copy of the skin's sources with one edit to a source of the square pack (its InfoCard.xml unless told).
struct CardFault {
  const char* What;
  // Must occur in the file exactly as written, line breaks included. Only the first occurrence is
  // replaced.
  const char* From;
  // An empty text deletes what From matched.
  const char* To;
  // Looked for in the problems found or, for a card, also in the text of an exception thrown while
  // building.
  const char* Expected;
  const char* File = "square/InfoCard.xml";  // the source edited, under skin/
};

class BrokenCardBase : public ::testing::Test {
protected:
  // Runs once for each suite that uses this fixture, since building fonts and a whole pack for
  // every fault would repeat the same work. Tests must treat both objects as read-only.
  static void SetUpTestSuite() {
    Faces = std::make_unique<skin::Faces>(FontDir);
    // The generic pack is built without a base pack, hence the null pointer. Faces has to exist
    // first because the build takes a reference to it.
    Generic = std::make_unique<skin::Pack>(
        skin::BuildPack(skin::GenericPlan(SkinDir), *Faces, SkinDir, nullptr));
  }
  // Released in the reverse order of creation, and made anew by the next suite's set-up.
  static void TearDownTestSuite() {
    Generic.reset();
    Faces.reset();
  }
  static inline const std::string SkinDir = std::string(MORVA_SOURCE_DIR) + "/skin";
  // The tests depend on the DejaVu fonts being installed in this directory.
  static inline const std::string FontDir = "/usr/share/fonts/truetype/dejavu";
  static inline std::unique_ptr<skin::Faces> Faces;
  static inline std::unique_ptr<skin::Pack> Generic;
  // Not static, so each test edits its own copy of the sources.
  TempDir Dir;
};

// The base already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BrokenCard : public BrokenCardBase, public ::testing::WithParamInterface<CardFault> {};

TEST_P(BrokenCard, IsCaught) {
  // Without the recursive option the subdirectories, which hold the pack sources, would be left
  // out.
  std::filesystem::copy(SkinDir, Dir.Path / "skin", std::filesystem::copy_options::recursive);
  const std::string Root = (Dir.Path / "skin").string(), CardPath = Root + "/" + GetParam().File;
  std::string Card = skin::ReadFile(CardPath);
  const size_t At = Card.find(GetParam().From);
  // If the source no longer contains the text, the edit would change nothing, so the test stops
  // here and prints what it was looking for.
  ASSERT_NE(At, std::string::npos) << GetParam().From;
  Card.replace(At, std::string(GetParam().From).size(), GetParam().To);
  Dir.Write(std::string("skin/") + GetParam().File, Card);
  // A fault shows either as a problem of the finished pack or as an error while making it.
  skin::Problems P;
  try {
    const skin::PackPlan Plan = skin::SquarePlan(Root);
    // Only the square pack comes from the edited copy. Generic was built from the untouched
    // sources, so even an edit to shared-images.xml reaches the square pack alone.
    const skin::Pack Square = skin::BuildPack(Plan, *Faces, Root, Generic.get());
    P = skin::CheckPack(Plan, Square, *Generic);
  } catch (const std::exception& E) {
    // The exception's text becomes the sole problem, so the same search below serves both
    // outcomes.
    P = {E.what()};
  }
  EXPECT_TRUE(Mentions(P, GetParam().Expected)) << (P.empty() ? "no problem found" : P.front());
}

// The control for BrokenCard: the same build and checks on unedited sources report nothing, so a
// match there comes from the edit.
TEST_F(BrokenCardBase, TheUneditedCardPasses) {
  const skin::PackPlan Plan = skin::SquarePlan(SkinDir);
  const skin::Pack Square = skin::BuildPack(Plan, *Faces, SkinDir, Generic.get());
  const skin::Problems P = skin::CheckPack(Plan, Square, *Generic);
  EXPECT_TRUE(P.empty()) << P.front();
}

// Most entries change one attribute or line. MoveRectOverBoard, for example, lowers the
// rectangle's bottom from 50 to 90, while the board is shifted down by 60, so the two now overlap.
// InterfaceBeforeFonts adds an early <Interface> line and keeps the existing one.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenCard,
    ::testing::Values(
        CardFault{"EffectImageNotDeclared", "#include shared-images.xml", "<Image name=\"Glow\" filename=\"glow.png\">",
                  "effects name the picture"},
        CardFault{"FixedSurfaceMissing", "<Image name=\"UnderFrag\" filename=\"underfrag_sq.png\">", "",
                  "declares the surface \"UnderFrag\""},
        CardFault{"FilenameFirst", "<Image name=\"Light2\" filename=\"light2_sq.png\">",
                  "<Image filename=\"light2_sq.png\" name=\"Light2\">", "write name before filename"},
        CardFault{"UnknownPieceType", "<FPROB NAME=\"12\"", "<FPROB NAME=\"15\"", "which the table lacks"},
        CardFault{"InterfaceBeforeFonts", "<Fonts filename=\"fonts.txt\">",
                  "<Interface filename=\"interface.txt\">\n<Fonts filename=\"fonts.txt\">", "<Interface before <Fonts"},
        CardFault{"NoBonusEffect", "effect=\"MegaBonus\"", "effect=\"UltraBonus\"", "no type \"UltraBonus\""},
        CardFault{"BoardOffCentre", "<BoardShift LEFT=\"160\" TOP=\"60\">", "<BoardShift LEFT=\"160\" TOP=\"70\">",
                  "board origin"},
        CardFault{"SoundListMissing", "sfile=\"samples.lst\"", "sfile=\"sounds.lst\"", "sounds.lst is in neither pack"},
        CardFault{"TuneNotListed", "playmusic=\"theme.mod\"", "playmusic=\"other.mod\"", "is in no music list"},
        CardFault{"TwoTunes", "<Musics sfile", "<Musics mfile=\"music.lst\" playmusic=\"theme.mod\">\n<Musics sfile",
                  "exactly one <Musics> line"},
        CardFault{"InterfacePictureNotDeclared", "<Image name=\"WideBtnN\" filename=\"widebtnn.png\">\n", "",
                  "names the picture \"WideBtnN\"", "shared-images.xml"},
        CardFault{"MoveRectOverBoard", "right=\"640\" bottom=\"50\"", "right=\"640\" bottom=\"90\"",
                  "overlaps the board"}),
    [](const auto& Info) { return std::string(Info.param.What); });

} // namespace

namespace {

const std::vector<std::string> BoardNames = {"Hexagons", "Squares"};

TEST_F(BrokenCardBase, TheDefaultInterfaceAndSoundsPass) {
  // The generic pack fills both pack arguments, as it has no other pack to fall back on.
  const skin::Problems P = skin::CheckInterface(*Generic, *Generic, skin::ReadLanguageFiles(SkinDir), BoardNames);
  EXPECT_TRUE(P.empty()) << P.front();
  const skin::Problems Q = skin::CheckPack(skin::GenericPlan(SkinDir), *Generic, *Generic);
  EXPECT_TRUE(Q.empty()) << Q.front();
}

// One edit to a source of the generic pack: its interface, effects or a language file.
class BrokenInterface : public BrokenCardBase, public ::testing::WithParamInterface<CardFault> {};

TEST_P(BrokenInterface, IsCaught) {
  std::filesystem::copy(SkinDir, Dir.Path / "skin", std::filesystem::copy_options::recursive);
  const std::string Root = (Dir.Path / "skin").string();
  std::string Text = skin::ReadFile(Root + "/" + GetParam().File);
  const size_t At = Text.find(GetParam().From);
  ASSERT_NE(At, std::string::npos) << GetParam().From;
  Text.replace(At, std::string(GetParam().From).size(), GetParam().To);
  Dir.Write(std::string("skin/") + GetParam().File, Text);
  const skin::PackPlan Plan = skin::GenericPlan(Root);
  // The edited pack itself is built here, so the shared Generic is not used. Nothing catches an
  // exception, so these faults must survive the build and show up as problems.
  const skin::Pack Pack = skin::BuildPack(Plan, *Faces, Root, nullptr);
  skin::Problems P = skin::CheckPack(Plan, Pack, Pack);
  // The interface problems join the pack's in one list, so a fault may be found by either check.
  // The language files must come from the edited copy too.
  for (const std::string& Q : skin::CheckInterface(Pack, Pack, skin::ReadLanguageFiles(Root), BoardNames)) P.push_back(Q);
  EXPECT_TRUE(Mentions(P, GetParam().Expected)) << (P.empty() ? "no problem found" : P.front());
}

// PictureNarrowerThanItsButton moves the left edge from 60 to 105 as it cuts the width from 200 to
// 110, so the button's centre stays at 160 and only the width is at fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenInterface,
    ::testing::Values(
        CardFault{"CaptionWiderThanItsButton", "[b] Highscore Rekorde", "[b] Highscore Bestenliste",
                  "deu.lng: Highscore: the caption \"Bestenliste\" is 76 pixels wide", "lng/deu.lng"},
        CardFault{"CheckBoxCaptionRunsIntoItsNeighbour", "[b] CBShowNextPiecies Show the next pieces",
                  "[b] CBShowNextPiecies Show the next pieces on the board", "enu.lng: CBShowNextPiecies runs into GameModeTitle",
                  "lng/enu.lng"},
        CardFault{"HelpLineOutsideItsWindow", "~ The small pictures show where they will come.",
                  "~ The small pictures show where they will come, one for every piece of the next birth.",
                  "enu.lng: HelpTabRulesText: reaches", "lng/enu.lng"},
        CardFault{"PictureNarrowerThanItsButton", "[text] New game\n[rect] 60 112 200 32", "[text] New game\n[rect] 105 112 110 32",
                  "GameOverWindow_Ok: its picture WideBtnN is 200 pixels wide", "generic/interface.txt"},
        CardFault{"NameLongerThanItsField", "[length] 15", "[length] 30", "EnterNameDialogEdit: a name of 31",
                  "generic/interface.txt"},
        CardFault{"ScrollMarkOverTheDownButton", "[listdownbutton] ListDown", "[listdownbutton] ListUp",
                  "ChangeBoardList: the scroll mark at the end of the list", "generic/interface.txt"},
        CardFault{"BirthsTooLoud", "[playsound] Born.wav", "[playsound] GameOver.wav", "the loudest moment clips (5 x GameOver.wav",
                  "generic/effects.txt"}),
    [](const auto& Info) { return std::string(Info.param.What); });

TEST(HelpPage, TheShortcutNamesThePageAsAFileUrl) {
  const struct {
    std::string Path, Url;
  } Cases[] = {{"/opt/morvadine/help.html", "file:///opt/morvadine/help.html"},
               {"/home/an na/Spiele/Über/help.html", "file:///home/an%20na/Spiele/%C3%9Cber/help.html"},
               {"/g/a#b?c%d.html", "file:///g/a%23b%3Fc%25d.html"}};
  // Slashes stay, while other special characters are escaped byte by byte: "Ü" is two bytes in
  // UTF-8 and gives %C3%9C. A bare # or ? would end the path, and a bare % would read as an
  // escape.
  for (const auto& C : Cases) EXPECT_EQ(skin::FileUrl(C.Path), C.Url) << C.Path;
  EXPECT_EQ(skin::InternetShortcut("file:///x"), "[InternetShortcut]\r\nURL=file:///x\r\n");
}

TEST(HelpPage, TheShippedShortcutNamesTheShippedPage) {
  const std::string Link = skin::ReadFile(std::string(MORVA_GAME_DIR) + "/Kelvarion.url");
  // The path is made absolute and cleared of dot segments because the comparison below is plain
  // text. The shortcut therefore matches only while the game directory keeps its place.
  const std::filesystem::path Page = std::filesystem::absolute(std::filesystem::path(MORVA_GAME_DIR) / "help.html").lexically_normal();
  EXPECT_EQ(Link, skin::InternetShortcut(skin::FileUrl(Page.string())));
  EXPECT_NE(skin::ReadFile(Page.string()).find("<title>Morvadine</title>"), std::string::npos);
}

} // namespace
