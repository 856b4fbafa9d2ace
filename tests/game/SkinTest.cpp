// Reading InfoCard.xml and the board tables of a pack.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/SurfEngine.h"
#include "game/EffectsScript.h"
#include "game/Skin.h"
#include "platform/vcl/Exception.h"

namespace {

// LoadCard puts the card, the board tables and a few small extra files into a pack and reads the
// card from it. A file in the pack matters only when a line names it, so a card without the lines
// of Tables loads no board. Calling LoadCard again within a test replaces the pack but does not
// reset the game, and some tests rely on values left by the first call.
class SkinTest : public GameTest {
protected:
  // A pack holding the square board and InfoCard.xml made of the given lines.
  void LoadCard(const std::vector<std::string>& Lines, const TBoardSpec& B = SquareBoard(2, 2)) {
    std::string Card;
    for (const std::string& L : Lines) Card += L + "\n";
    Pack = WritePack("card.brd", {{"InfoCard.xml", Card},
                                  {"Points.dat", PointsBytes(B.Points)},
                                  {"Frags.dat", FragsBytes(B.Frags)},
                                  {"FragsTypes.dat", ShapesBytes(B.Shapes)},
                                  {"Connects.dat", ConnectsBytes(B.Connects)},
                                  {"FishkasTypes.dat", TypesBytes(B.Types)},
                                  {"Short.dat", std::string(10, '\1')},
                                  {"Tiny.dat", std::string(3, '\1')},
                                  {"Fx.txt", "[effecttype] FromBoard\n"}});
    LoadInfoCard(*Pack);
  }
  // These lines load a whole board when put into a card. Lines that refer to piece types by name
  // must come after them.
  const std::vector<std::string> Tables = {
      "<PointsFile name=\"Points.dat\">",          "<FragsFile name=\"Frags.dat\">",
      "<FragsTypesFile name=\"FragsTypes.dat\">", "<ConnectsFile name=\"Connects.dat\">",
      "<FishkasTypesFile name=\"FishkasTypes.dat\">"};
};

TEST_F(SkinTest, ReadsTheBoardTablesAndBuildsThePieceTypes) {
  const TBoardSpec B = SquareBoard(3, 2);
  LoadBoard(B);
  // Six cells with four corners each give 24 points that are not shared between cells. Cell 4
  // therefore starts at point 16, and its corner 2 is point 18.
  ASSERT_EQ(Points.size(), 24u);
  EXPECT_EQ(Points[5].X, 80);
  EXPECT_EQ(Points[5].Y, 0);
  ASSERT_EQ(Frags.size(), 6u);
  EXPECT_EQ(Frags[4].Vertices[2], 18);
  ASSERT_EQ(FragsTypes.size(), 1u);
  EXPECT_EQ(FragsTypes[0].VertexCount, 4);
  // A board of 3 x 2 cells has 4 connections sideways and 3 downwards. Connection 1 joins the
  // bottom port (3) of cell 0 to the top port (1) of cell 3, the cell below it.
  ASSERT_EQ(Connects.size(), 7u);
  EXPECT_EQ(Connects[1].Frag1, 0);
  EXPECT_EQ(Connects[1].Port1, 3);
  EXPECT_EQ(Connects[1].Frag2, 3);
  EXPECT_EQ(Connects[1].Port2, 1);
  ASSERT_EQ(CompFishkaTypes.size(), B.Types.size());
  EXPECT_EQ(CompFishkaTypes[5].Name, "13");
  EXPECT_EQ(CompFishkaTypes[5].NextName, "24");
  EXPECT_EQ(CompFishkaTypes[5].SurfName, "13");
  // A plain piece type consists of one part, which is the type itself at offset 0.
  EXPECT_EQ(CompFishkaTypes[5].PartCount, 1);
  EXPECT_EQ(CompFishkaTypes[5].Parts[0].FishkaType, 5);
  EXPECT_EQ(CompFishkaTypes[5].Parts[0].Frag, 0);
  EXPECT_EQ(Level.FProb[1], 1);
  EXPECT_EQ(Level.FScore[1], 5);
  EXPECT_EQ(Level.FScore[0], 0);
  // Type 0 gets no images; every other type its own and the small one.
  ASSERT_EQ(ResourceList.Images.size(), 2 * (B.Types.size() - 1));
  EXPECT_EQ(ResourceList.Images[0].Name, "1");
  EXPECT_EQ(ResourceList.Images[0].FileName, "1_a.png");
  EXPECT_EQ(ResourceList.Images[1].Name, "s1");
  EXPECT_EQ(ResourceList.Images[1].FileName, "s1_a.png");
}

TEST_F(SkinTest, PieceImageNamesAreCutBeforeTheExtension) {
  TBoardSpec B = SquareBoard(1, 1);
  // Name and suffix come to 43 characters. The own image keeps 37 of them and the small one 38
  // with its "s", so both end in the same "_abcd" before the extension is added whole.
  const std::string Long(32, '7'), Suffix = "_abcdefghij";
  B.Types = {{"0", "0", ""}, {"135", "135", "_a"}, {Long, Long, Suffix}};
  LoadBoard(B);
  ASSERT_EQ(ResourceList.Images.size(), 4u);
  EXPECT_EQ(ResourceList.Images[0].FileName, "135_a.png");
  EXPECT_EQ(ResourceList.Images[1].Name, "s135");
  EXPECT_EQ(ResourceList.Images[1].FileName, "s135_a.png");
  EXPECT_EQ(ResourceList.Images[2].FileName, (Long + Suffix).substr(0, 37) + ".png");
  EXPECT_EQ(ResourceList.Images[3].FileName, ("s" + Long + Suffix).substr(0, 38) + ".png");
}

TEST_F(SkinTest, TableLengthsIgnoreATrailingPartialRecord) {
  // The point count is the file length divided by the record size, rounded down: ten bytes give
  // two points and three bytes give none. The second load also shows that the table is replaced,
  // as the two earlier points are gone.
  LoadCard({"<PointsFile name=\"Short.dat\">"});
  EXPECT_EQ(Points.size(), 2u);
  LoadCard({"<PointsFile name=\"Tiny.dat\">"});
  EXPECT_EQ(Points.size(), 0u);
}

TEST_F(SkinTest, LetterCaseOfTags) {
  std::vector<std::string> Lines = Tables;
  // Each line tries one spelling. Tag and attributes of the weights may be in capitals. An IMAGE
  // tag in capitals still adds an entry, but an empty one. A tab in place of the space after the
  // tag adds no entry, and WINDOW in capitals sets nothing.
  Lines.push_back("<FPROB NAME=\"13\" PROB=\"7\" SCORE=\"9\">");
  Lines.push_back("<IMAGE NAME=\"Board\" FILENAME=\"board.jpg\">");
  Lines.push_back("<Image filename=\"pic.png\" name=\"Pic\">");
  Lines.push_back("<Image name=\"Ok\" filename=\"ok.png\">");
  Lines.push_back("<Image\tname=\"Tab\" filename=\"tab.png\">");
  Lines.push_back("<WINDOW shape=\"Shape\">");
  LoadCard(Lines);
  const int32_t T = IndexOfFishkaType("13");
  EXPECT_EQ(Level.FProb[T], 7);
  EXPECT_EQ(Level.FScore[T], 9);
  const std::vector<TImageList>& I = ResourceList.Images;
  // Of the four image lines three add an entry, after the two images for each piece type except
  // type 0.
  ASSERT_EQ(I.size(), 2 * (SquareTypes().size() - 1) + 3);
  const size_t First = I.size() - 3;
  EXPECT_EQ(I[First].Name, "");  // a written tag in capitals reads no values
  EXPECT_EQ(I[First].FileName, "");
  EXPECT_EQ(I[First + 1].Name, "pic.png");  // "name=" is found inside "filename="
  EXPECT_EQ(I[First + 2].Name, "Ok");
  EXPECT_EQ(I[First + 2].FileName, "ok.png");
  EXPECT_EQ(WindowShapeName, "");
}

TEST_F(SkinTest, WeightsBeforeThePieceTypesHaveNoEffect) {
  // At this point no piece type exists for the name to match, and loading the types afterwards
  // sets all weights and scores to 0.
  std::vector<std::string> Lines = {"<fprob name=\"13\" prob=\"7\" score=\"9\">"};
  Lines.insert(Lines.end(), Tables.begin(), Tables.end());
  // The weight "x" would raise a conversion error if it were read, so loading without one shows
  // that the name is looked up first.
  Lines.push_back("<fprob name=\"nope\" prob=\"x\" score=\"1\">");  // no such type: not even read
  LoadCard(Lines);
  EXPECT_EQ(Level.FProb, TIntegers(SquareTypes().size(), 0));
  EXPECT_EQ(Level.FScore, TIntegers(SquareTypes().size(), 0));
}

TEST_F(SkinTest, WindowValuesAndTheMoveRectangleUseTheCurrentShift) {
  // The rectangle is read while the shift is still 0, and the shift on the next line does not
  // change it afterwards. Its right and bottom values are added to left and top: the bottom edge
  // is 20 + 40 = 60. The "$" marks a hexadecimal number, so "$10" is 16.
  LoadCard({"<Window shape=\"MainShape\">", "<windowmoverect left=\"10\" top=\"20\" right=\"30\" bottom=\"40\">",
            "<ShiftInWindowMode Left=\"5\" Top=\"6\">", "<BoardShift left=\"-3\" top=\"$10\">"});
  EXPECT_EQ(WindowShapeName, "MainShape");
  EXPECT_EQ(WindowMoveRect.Left, 10);
  EXPECT_EQ(WindowMoveRect.Bottom, 60);
  EXPECT_EQ(ShiftInWindowMode.X, 5);
  EXPECT_EQ(ShiftInWindowMode.Y, 6);
  EXPECT_EQ(BoardShift.X, -3);
  EXPECT_EQ(BoardShift.Y, 16);
  // The shift (5, 6) from the first card is still set and is now taken off: left is 10 - 5 = 5 and
  // top 20 - 6 = 14. Right and bottom follow as 5 + 30 = 35 and 14 + 40 = 54. BoardShift plays no
  // part.
  LoadCard({"<windowmoverect left=\"10\" top=\"20\" right=\"30\" bottom=\"40\">"});
  EXPECT_EQ(WindowMoveRect.Left, 5);
  EXPECT_EQ(WindowMoveRect.Top, 14);
  EXPECT_EQ(WindowMoveRect.Right, 35);
  EXPECT_EQ(WindowMoveRect.Bottom, 54);
  EXPECT_EQ(WindowShapeName, "MainShape");  // kept without its tag
}

TEST_F(SkinTest, ReadingTwiceGivesTheSameRulesAsOnce) {
  TBoardSpec B = SquareBoard(2, 2);
  // Each Int line adds an interval to a list, so a second reading that did not start the list
  // afresh would leave four instead of two.
  B.ExtraLines = {"<Int more=\"2\" bonus=\"10\" effect=\"Bonus10\">", "<Int more=\"5\" bonus=\"50\" effect=\"Bonus50\">"};
  LoadBoard(B);
  // A full copy, because the second reading writes into the same Level.
  const TLevel Once = Level;
  const size_t Images = ResourceList.Images.size();
  LoadInfoCard(*Pack);
  ASSERT_EQ(Level.BonusIntervals.size(), 2u);
  EXPECT_EQ(Level.BonusIntervals[1].More, 5);
  EXPECT_EQ(Level.BonusIntervals[1].Bonus, 50);
  EXPECT_EQ(Level.BonusIntervals[1].Effect, "Bonus50");
  EXPECT_EQ(Level.FProb, Once.FProb);
  EXPECT_EQ(Level.FScore, Once.FScore);
  EXPECT_EQ(ResourceList.Images.size(), Images);
}

TEST_F(SkinTest, FailuresRaiseTheirMessagesAndKeepEarlierLines) {
  // In each case the faulty line stands between two Window lines. "Before" must have taken effect
  // and "After" must not, so reading stops at the fault and nothing is taken back. The second case
  // lacks the closing mark, which makes the file name read as empty. The third has a space after
  // the digit, and the last has no "more" attribute.
  struct Case {
    std::vector<std::string> Lines;
    std::string Message;
  } Cases[] = {
      {{"<Window shape=\"Before\">", "<PointsFile name=\"Missing.dat\">", "<Window shape=\"After\">"},
       "Cannot load file (wrong file name)"},
      {{"<Window shape=\"Before\">", "<PointsFile name=\"Points.dat\"", "<Window shape=\"After\">"},
       "Cannot load file (wrong file name)"},
      {{"<Window shape=\"Before\">", "<boardshift left=\"1 \" top=\"2\">", "<Window shape=\"After\">"},
       "'1 ' is not a valid integer value"},
      {{"<Window shape=\"Before\">", "<Int bonus=\"2\" effect=\"x\">", "<Window shape=\"After\">"},
       "'' is not a valid integer value"},
  };
  for (const Case& C : Cases) {
    // Cleared for each case, so that "Before" cannot be left over from the previous one.
    WindowShapeName.clear();
    try {
      LoadCard(C.Lines);
      ADD_FAILURE() << "no error for " << C.Lines[1];
    } catch (const vcl::Exception& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    EXPECT_EQ(WindowShapeName, "Before");
  }
  // A pack without the card itself gives the same message as a table file that is not found.
  auto Empty = WritePack("empty.brd", {{"Other", "x"}});
  try {
    LoadInfoCard(*Empty);
    ADD_FAILURE() << "no error without InfoCard.xml";
  } catch (const vcl::Exception& E) {
    EXPECT_EQ(E.Message(), "Cannot load file (wrong file name)");
  }
}

TEST_F(SkinTest, ScriptsComeFromTheBoardPackThenTheGenericPack) {
  // The generic pack must be in place before LoadCard, which reads the scripts at once. Fx.txt is
  // in both packs with different contents, so the name of the effect type shows which one was
  // used.
  GenericPack = WritePack("generic.brd", {{"GenFx.txt", "[effecttype] FromGeneric\n[font]\n[fontsurf] G\n"},
                                          {"Fx.txt", "[effecttype] Wrong\n"}});
  LoadCard({"<EffectsType filename=\"Fx.txt\">", "<EffectsType filename=\"GenFx.txt\">",
            "<EffectsType filename=\"None.txt\">", "<effectstype filename=\"Fx.txt\">",
            "<Fonts filename=\"GenFx.txt\">", "<Fonts filename=\"None.txt\">"});
  // GenFx.txt is named by both tags but gives one font and one effect type, so each tag takes just
  // its own sections. The name None.txt, found in neither pack, is passed over without an error,
  // and the tag in small letters adds nothing.
  ASSERT_EQ(Engine.Fonts.size(), 1u);
  EXPECT_EQ(Engine.Fonts[0].SurfName, "G");
  ASSERT_EQ(EffectTypes.size(), 2u);
  EXPECT_EQ(EffectTypes[0].Name, "FromBoard");
  EXPECT_EQ(EffectTypes[1].Name, "FromGeneric");
}

} // namespace

namespace {

TEST_F(SkinTest, SkinImagesComeFromTheBoardPackThenTheGenericPack) {
  auto Generic = WritePack("generic.brd", {{"g.png", "generic g"}, {"a.png", "generic a"}, {"p.JPG", "generic P"}});
  auto Board = WritePack("board2.brd", {{"a.png", "board a"}, {"d.jpg", "board d"}});
  // The five entries cover a file in both packs, one in the generic pack only, one in neither, one
  // in the board pack only, and one with its extension in capitals.
  ResourceList.Images = {{"A", "a.png"}, {"B", "g.png"}, {"C", "none.png"}, {"D", "d.jpg"}, {"E", "p.JPG"}};
  LoadSkinImages(*Board, *Generic);
  // Each record is the image format followed by the file's contents. "A" takes the board's file,
  // "C" leaves no record and raises no error, and "p.JPG" is read as png because only the
  // extension in small letters counts as jpg.
  EXPECT_EQ(Calls.Images,
            (std::vector<std::string>{"png board a", "png generic g", "jpg board d", "png generic P"}));
}

} // namespace
