// The default skin's packs as the build made them, read through the game's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/SurfEngine.h"
#include "game/EffectsScript.h"
#include "game/Skin.h"
#include "game/State.h"
#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/HeadlessDisplay.h"
#include "platform/vcl/StringList.h"
#include "support/SFunctions.h"
#include "support/FileFolder.h"
#include "support/TempDir.h"
#include "skinbuilder/SkinText.h"

namespace {

// MORVA_GAME_DIR comes from the build. The trailing slash lets the tests append a bare pack name,
// as in BoardsDir + "generic.brd".
const std::string BoardsDir = std::string(MORVA_GAME_DIR) + "/boards/";

// What one pack must contain. A pack that gains or loses a point, cell, connection or piece type
// needs its row in Packs changed with it.
struct PackCase {
  const char* File;
  // Types counts type 0 too, so loops over the pieces that can be born start at 1. Ports is also
  // the vertex count of the pack's single cell shape, since each side can carry one port.
  size_t Points, Cells, Connects, Types, Ports;
  int32_t WindowWidth, WindowHeight;
};
// Feeds both the parametrised DefaultSkin tests and the plain loop in DefaultWindowShape, so a new
// row is covered by both.
const PackCase Packs[] = {
    {"generic.brd", 238, 99, 258, 42, 6, 720, 580},
    {"square.brd", 121, 100, 180, 16, 4, 800, 600},
};

// Runs every test once per pack. The tests work on the game's global state, so the fixture empties
// that state first and loads nothing itself: each test calls LoadInfoCard, then StartDisplay, then
// LoadSkinImages as far as it needs them.
class DefaultSkin : public ::testing::TestWithParam<PackCase> {
protected:
  // Globals outlive a test, so whatever the previous one left in the engine, the tables and the
  // effect types is dropped before new packs are opened.
  void SetUp() override {
    ResetSkinState();
    ResetPlayState();
    Engine.Destroy();
    Engine.Surfaces.clear();
    Engine.Fonts.clear();
    EffectTypes.clear();
    ProgramDir = Dir.Path.string() + "/";
    OldCwd = std::filesystem::current_path();
    // Relative paths now lead into the temporary directory. The packs are opened after this
    // change, so BoardsDir has to be an absolute path to be found.
    std::filesystem::current_path(Dir.Path);
    // For the generic.brd case both pointers open the same file as two separate folder objects, so
    // either can be reset without touching the other.
    GenericPack = std::make_unique<TFileFolder>(BoardsDir + "generic.brd");
    BoardPack = std::make_unique<TFileFolder>(BoardsDir + GetParam().File);
  }
  // The working directory is restored first, because Dir is destroyed after this method and some
  // platforms refuse to remove a directory that is still current.
  void TearDown() override {
    std::filesystem::current_path(OldCwd);
    Engine.Destroy();
    Engine.Surfaces.clear();
    Engine.Fonts.clear();
    GenericPack.reset();
    BoardPack.reset();
  }
  // A display of the given depth for the engine's surfaces.
  void StartDisplay(uint32_t Bpp) {
    // The depth is set before the backend is installed and the DirectDraw object is made, so
    // Engine.Init already meets a desktop of that depth. Calling this again replaces the backend,
    // which is how one test goes through several depths.
    auto Display = std::make_shared<ddraw::THeadlessDisplay>();
    Display->DesktopDepth = Bpp;
    ddraw::SetDisplayBackend(Display);
    ddraw::PDirectDraw DD;
    ASSERT_FALSE(ddraw::Failed(ddraw::DirectDrawCreateEx(nullptr, &DD, nullptr)));
    Engine.Init(DD, nullptr, 800, 600);
  }
  // Gives null for an unknown name. The pointer leads into the Engine.Surfaces vector, so it is
  // good only until surfaces are added or cleared; fetch it again after each load.
  const TSurface* Surface(const std::string& Name) const {
    int32_t I = Engine.IndexOfSurface(Name);
    return I < 0 ? nullptr : &Engine.Surfaces[I];
  }
  // Looks in the board's pack before the generic one, so a board's own entry wins over a shared
  // entry of the same name. Null means neither pack has it.
  TFileFolder* Holder(const std::string& Entry) const {
    if (BoardPack->IndexOfFile(Entry) >= 0) return BoardPack.get();
    if (GenericPack->IndexOfFile(Entry) >= 0) return GenericPack.get();
    return nullptr;
  }

  TempDir Dir;
  std::filesystem::path OldCwd;
};

TEST_P(DefaultSkin, InfoCardAndTablesLoad) {
  const PackCase& P = GetParam();
  // Fills the global tables checked below: points, cells, cell types, connections, piece types and
  // level data. No display is needed for this step.
  ASSERT_NO_THROW(LoadInfoCard(*BoardPack));
  EXPECT_EQ(Points.size(), P.Points);
  EXPECT_EQ(Frags.size(), P.Cells);
  EXPECT_EQ(FragsTypes.size(), 1u);
  EXPECT_EQ(Connects.size(), P.Connects);
  ASSERT_EQ(CompFishkaTypes.size(), P.Types);
  EXPECT_EQ(FragsTypes[0].VertexCount, P.Ports);
  // Only the sum of the two shifts is pinned, so a pack may divide the offset between window and
  // board as it likes while the cells stay at the same place in the window.
  EXPECT_EQ(ShiftInWindowMode.X + BoardShift.X, 160);
  EXPECT_EQ(ShiftInWindowMode.Y + BoardShift.Y, 60);
  EXPECT_FALSE(WindowShapeName.empty());
  // Weights: type 0 is never born by weight, single ports are the commonest, scores grow with ports.
  ASSERT_EQ(Level.FProb.size(), P.Types);
  EXPECT_EQ(Level.FProb[0], 0);
  // Keyed by the length of the type's name, which serves as its number of ports because a name has
  // one digit for each port. The sets are sorted, so begin is the smallest value and rbegin the
  // largest.
  std::map<size_t, std::set<int32_t>> Probs, Scores;
  for (size_t T = 1; T < P.Types; ++T) {
    EXPECT_GT(Level.FProb[T], 0) << CompFishkaTypes[T].Name;
    Probs[CompFishkaTypes[T].Name.size()].insert(Level.FProb[T]);
    Scores[CompFishkaTypes[T].Name.size()].insert(Level.FScore[T]);
  }
  // Compares each port count with the one below, which relies on the counts running 1, 2, 3 and so
  // on without a gap. The heaviest piece with K ports may equal the lightest with K - 1, but its
  // lowest score must be strictly above their highest.
  for (size_t K = 2; K <= Probs.size(); ++K) {
    EXPECT_LE(*Probs[K].rbegin(), *Probs[K - 1].begin()) << K << " ports";
    EXPECT_GT(*Scores[K].begin(), *Scores[K - 1].rbegin()) << K << " ports";
  }
  // The thresholds must rise strictly from one interval to the next, and neighbouring intervals
  // must name different effects, so the player sees the step up.
  ASSERT_EQ(Level.BonusIntervals.size(), 3u);
  for (size_t I = 1; I < 3; ++I) {
    EXPECT_GT(Level.BonusIntervals[I].More, Level.BonusIntervals[I - 1].More);
    EXPECT_NE(Level.BonusIntervals[I].Effect, Level.BonusIntervals[I - 1].Effect);
  }
}

TEST_P(DefaultSkin, EveryPieceTypeTurnsClockwiseInAClosedCycle) {
  LoadInfoCard(*BoardPack);
  const size_t Ports = GetParam().Ports;
  for (size_t T = 0; T < CompFishkaTypes.size(); ++T) {
    const std::string& Name = CompFishkaTypes[T].Name;
    std::string Turned;
    // Moves each port one side on and wraps the last to 1. With six ports, 1 gives '1' + 1 % 6 =
    // '2' and 6 gives '1' + 6 % 6 = '1', so the name 136 becomes 241 before sorting.
    for (char C : Name)
      if (C >= '1' && C <= '9') Turned += static_cast<char>('1' + (C - '0') % Ports);
    // Type names list their ports in rising order, so the wrapped digit has to be sorted into
    // place: 241 becomes 124.
    std::sort(Turned.begin(), Turned.end());
    // A name without digits has no ports to move and must name itself as its next type.
    if (Turned.empty()) Turned = Name;
    EXPECT_EQ(CompFishkaTypes[T].NextName, Turned) << Name;
    std::string At = Name;
    // Follows NextName until the starting name comes round again. Steps caps the walk at the
    // number of types, so a chain that falls into a loop without Name still ends and then fails
    // the comparison after it.
    size_t Steps = 0;
    do {
      int32_t I = IndexOfFishkaType(At);
      ASSERT_GE(I, 0) << At;
      At = CompFishkaTypes[I].NextName;
    } while (At != Name && ++Steps < CompFishkaTypes.size());
    EXPECT_EQ(At, Name);
  }
}

TEST_P(DefaultSkin, EveryCellIsFoundByTheGamesProbes) {
  LoadInfoCard(*BoardPack);
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C) {
    const TFragType& S = FragsTypes[Frags[C].FragType];
    // The anchor takes X from one vertex and Y from another, so it need not be a vertex of the
    // cell itself. Pieces are placed at this same point below.
    const TBoardPoint A{Points[Frags[C].Vertices[S.AnchorXVertex]].X, Points[Frags[C].Vertices[S.AnchorYVertex]].Y};
    const TBoardPoint V = Points[Frags[C].Vertices[0]];
    EXPECT_EQ(FragAtPoint(A), C) << "anchor of cell " << C;
    // Vertex 0 moved five pixels to the left must still belong to the cell. The cast is needed
    // because V.X - 5 is computed as int and braces refuse to narrow it.
    EXPECT_EQ(FragAtPoint(TBoardPoint{static_cast<int16_t>(V.X - 5), V.Y}), C) << "removal probe of cell " << C;
    // A piece standing on the cell is the one found at its inside point.
    Fishkas.clear();
    // Puts one piece on every cell in cell order, so a piece's index equals its cell's index and
    // the result can be compared with C. With the whole board full, a neighbour's piece that
    // claimed the point would show up as a wrong index.
    for (int32_t D = 0; D < static_cast<int32_t>(Frags.size()); ++D) {
      const TFragType& SD = FragsTypes[Frags[D].FragType];
      TFishka F;
      F.FishkaType = 1;
      F.X = Points[Frags[D].Vertices[SD.AnchorXVertex]].X;
      F.Y = Points[Frags[D].Vertices[SD.AnchorYVertex]].Y;
      F.State = 1;
      Fishkas.push_back(F);
    }
    EXPECT_EQ(FishkaAtPoint(V.X + 10, V.Y + 10), C) << "inside point of cell " << C;
  }
  // Fishkas is global, so the made-up pieces must not stay behind for later code.
  Fishkas.clear();
}

TEST_P(DefaultSkin, EveryImageLoadsAtEachDepth) {
  LoadInfoCard(*BoardPack);
  for (uint32_t Bpp : {16u, 24u, 32u}) {
    SCOPED_TRACE(Bpp);
    StartDisplay(Bpp);
    // Drops the surfaces of the previous depth, so the lookups by name below can find only what
    // this pass loads.
    Engine.Surfaces.clear();
    ASSERT_NO_THROW(LoadSkinImages(*BoardPack, *GenericPack));
    for (const TImageList& I : ResourceList.Images) {
      // Checked before the surface, so a missing pack entry is reported by its file name and not
      // just as an image that failed to load.
      ASSERT_NE(Holder(I.FileName), nullptr) << I.Name << " from " << I.FileName;
      const TSurface* S = Surface(I.Name);
      ASSERT_NE(S, nullptr) << I.Name;
      ASSERT_TRUE(S->Surface);
      EXPECT_EQ(S->Surface->BitsPerPixel(), Bpp);
      EXPECT_EQ(S->Surface->Width(), S->Width);
      // Only the board is opaque: pieces are tinted, glyphs and effects fade, all through alpha.
      if (I.Name == "Board") {
        // A pitch of -1 marks a surface without an alpha plane. The others hold one alpha value
        // per pixel in rows as wide as the image, which is what the Alpha[Y * AlphaPitch + X]
        // reads in other tests depend on.
        EXPECT_EQ(S->AlphaPitch, -1);
        EXPECT_EQ(S->Width, 800);
        EXPECT_EQ(S->Height, 600);
      } else {
        EXPECT_EQ(S->AlphaPitch, S->Width) << I.Name;
      }
    }
  }
  // One JPEG and one RGB PNG between the two packs' boards.
  const std::string Board = std::find_if(ResourceList.Images.begin(), ResourceList.Images.end(),
                                         [](const TImageList& I) { return I.Name == "Board"; })->FileName;
  // Compares the last three characters of the file name, so the two boards together exercise both
  // image decoders.
  EXPECT_EQ(Board.substr(Board.size() - 3), std::string(GetParam().File) == "generic.brd" ? "jpg" : "png");
}

TEST_P(DefaultSkin, PiecesAndFixedSurfacesHaveTheirImages) {
  LoadInfoCard(*BoardPack);
  StartDisplay(32);
  LoadSkinImages(*BoardPack, *GenericPack);
  // Type 0 serves as the template whose size all other pieces are measured against.
  const TSurface* Piece0 = Surface(CompFishkaTypes[0].SurfName);
  ASSERT_NE(Piece0, nullptr);
  for (size_t T = 0; T < CompFishkaTypes.size(); ++T) {
    const std::string& Name = CompFishkaTypes[T].SurfName;
    auto Listed = std::find_if(ResourceList.Images.begin(), ResourceList.Images.end(),
                               [&](const TImageList& I) { return I.Name == Name; });
    ASSERT_NE(Listed, ResourceList.Images.end()) << Name;
    EXPECT_NE(Holder(Listed->FileName), nullptr) << Listed->FileName;
    const TSurface* S = Surface(Name);
    // Each piece has a second, smaller image under the same name with an "s" in front, 20 pixels
    // narrower than the full one.
    const TSurface* Small = Surface("s" + Name);
    ASSERT_NE(S, nullptr) << Name;
    ASSERT_NE(Small, nullptr) << "s" << Name;
    // Every piece the size of the template, so a held piece is centred the same way.
    EXPECT_EQ(S->Width, Piece0->Width);
    EXPECT_EQ(S->Height, Piece0->Height);
    EXPECT_EQ(Small->Width, Piece0->Width - 20);
  }
  // The red light of a refused port is drawn under the piece, so a piece is clear along every
  // side it has no port on (at most its faint drop shadow reaches there).
  for (size_t T = 0; T < CompFishkaTypes.size(); ++T) {
    // No null check is needed here, because the loop above has already asserted that every type
    // has its surface.
    const TSurface* S = Surface(CompFishkaTypes[T].SurfName);
    const int32_t N = FragsTypes[0].VertexCount;
    for (int32_t K = 0; K < N; ++K) {
      // Side K + 1 runs from vertex K to vertex K + 1, and the digit '1' + K in the name means a
      // port on it. Such sides are skipped, since the piece is meant to reach the edge there.
      if (CompFishkaTypes[T].Name.find(static_cast<char>('1' + K)) != std::string::npos) continue;
      // The vertices of cell 0 are used directly as pixel positions in the piece image, which
      // holds only while that cell starts at the origin of the points. The modulo joins the last
      // vertex back to vertex 0.
      const TBoardPoint A = Points[Frags[0].Vertices[K]], B = Points[Frags[0].Vertices[(K + 1) % N]];
      const double Mx = (A.X + B.X) / 2.0, My = (A.Y + B.Y) / 2.0;
      // L is the distance from the side's middle to the image centre, so (Cx - Mx) * 3 / L and its
      // Y twin make a step of three pixels inwards. From a middle at (0, 30) with the centre at
      // (40, 30), L is 40 and the sample lies at (3, 30).
      const double Cx = S->Width / 2.0, Cy = S->Height / 2.0, L = std::hypot(Mx - Cx, My - Cy);
      // Three pixels in from the middle of the side.
      const int32_t X = static_cast<int32_t>(Mx + (Cx - Mx) * 3 / L), Y = static_cast<int32_t>(My + (Cy - My) * 3 / L);
      // The point is clamped to the last row and column, because the cell's outline can reach a
      // pixel past the image. Alpha below 64, about a quarter of full, leaves room for the shadow.
      EXPECT_LT(S->Alpha[std::min(Y, S->Height - 1) * S->AlphaPitch + std::min(X, S->Width - 1)], 64)
          << CompFishkaTypes[T].Name << " side " << K + 1;
    }
  }
  // Half the piece image is the cell centre: a piece dropped at a centre lands on that cell.
  int32_t MaxX = 0, MaxY = 0;
  // Finds the far corner of cell 0. Starting from 0 is enough because the cell is taken to begin
  // at the origin, so its maximum is also its size.
  for (int K = 0; K < FragsTypes[0].VertexCount; ++K) {
    MaxX = std::max<int32_t>(MaxX, Points[Frags[0].Vertices[K]].X);
    MaxY = std::max<int32_t>(MaxY, Points[Frags[0].Vertices[K]].Y);
  }
  // Integer halves are compared, so image and cell may differ by a pixel: an image 81 wide and a
  // cell reaching 80 both give 40.
  EXPECT_EQ(Piece0->Width / 2, MaxX / 2);
  EXPECT_EQ(Piece0->Height / 2, MaxY / 2);
  // Images required under exactly these names, whichever of the two packs supplies them.
  std::vector<std::string> Fixed = {"Board", "UnderFrag", "MouseCursor", "MousePicture", "MousePictureLeft",
                                    "MousePictureRight", "DemoShadow", "DemoShadowRect", "RadioButton",
                                    "RadioButtonChecked", "azbuka"};
  // Each port needs a light and a second image with "er" added: Light1 and Light1er, up to the
  // pack's port count.
  for (size_t P = 1; P <= GetParam().Ports; ++P) {
    Fixed.push_back("Light" + std::to_string(P));
    Fixed.push_back("Light" + std::to_string(P) + "er");
  }
  for (const std::string& N : Fixed) EXPECT_NE(Surface(N), nullptr) << N;
  // One light past the last port must be absent. For the square pack that is Light5, which the
  // generic board does require, so this also shows that a board gets only its own set.
  EXPECT_EQ(Surface("Light" + std::to_string(GetParam().Ports + 1)), nullptr);
  const TSurface* Pic = Surface("MousePicture");
  for (const char* N : {"MousePictureLeft", "MousePictureRight"}) {
    EXPECT_EQ(Surface(N)->Width, Pic->Width);
    EXPECT_EQ(Surface(N)->Height, Pic->Height);
  }
}

TEST_P(DefaultSkin, FontsLoadWithOneSetOfColumns) {
  LoadInfoCard(*BoardPack);
  ASSERT_GE(Engine.Fonts.size(), 2u);
  const TSurfFont& First = Engine.Fonts[0];
  EXPECT_EQ(First.SurfName, "azbuka");
  EXPECT_EQ(First.Height, 20);
  // The 224 characters need 225 entries, because the last one is the right edge of character 255.
  // Glyph G covers the columns from Positions[G] up to but not including Positions[G + 1].
  EXPECT_EQ(First.Positions.size(), 225u);  // characters 32 to 255
  // With equal columns a text has the same width in every font, so the interface test can measure
  // any caption with azbuka alone.
  for (const TSurfFont& F : Engine.Fonts) EXPECT_EQ(F.Positions, First.Positions) << F.SurfName;
  StartDisplay(32);
  LoadSkinImages(*BoardPack, *GenericPack);
  for (const TSurfFont& F : Engine.Fonts) {
    const TSurface* Strip = Surface(F.SurfName);
    ASSERT_NE(Strip, nullptr) << F.SurfName;
    EXPECT_EQ(Strip->Height, 20);
    // The last position is the end of the final glyph, so the strip must be exactly that wide,
    // with no columns missing or left over.
    EXPECT_EQ(Strip->Width, F.Positions.back());
  }
  // Every printable character of Latin-1 leaves a mark inside its own columns.
  for (const TSurfFont& F : Engine.Fonts) {
    const TSurface* Strip = Surface(F.SurfName);
    for (int Code = 33; Code <= 255; ++Code) {
      if ((Code >= 127 && Code <= 160) || Code == 173) continue;  // no glyph, or a soft hyphen
      // The strip starts at the space, character 32. 'A' is 65, so its glyph is 33 and its columns
      // lie between Positions[33] and Positions[34]; character 255 gives 223, whose right edge is
      // the last entry.
      const int32_t G = Code - 32;
      int32_t Ink = 0;
      for (int32_t Y = 0; Y < Strip->Height; ++Y)
        for (int32_t X = F.Positions[G]; X < F.Positions[G + 1]; ++X) Ink += Strip->Alpha[Y * Strip->AlphaPitch + X];
      // Ink adds up the alpha over the glyph's columns. More than 255 means that even one fully
      // opaque pixel is not enough to pass.
      EXPECT_GT(Ink, 255) << F.SurfName << " character " << Code;
    }
  }
  EXPECT_GT(Engine.TextWidth("azbuka", "~"), 0);
  // The three bytes are Latin-1 letters above 127, which are negative where char is signed, so
  // this also checks that the width lookup copes with the upper half of the table.
  EXPECT_GT(Engine.TextWidth("azbuka", "\xC4\xF6\xDF"), Engine.TextWidth("azbuka", "   "));
  EXPECT_EQ(Engine.TextWidth("azbuka", "Score~"), Engine.TextWidth("azbukaBold", "Score~"));
}

TEST_P(DefaultSkin, EffectsStartForEveryEventAndNameOnlyExistingImages) {
  LoadInfoCard(*BoardPack);
  StartDisplay(32);
  LoadSkinImages(*BoardPack, *GenericPack);
  std::set<std::string> Names;
  for (const TEffectType& T : EffectTypes) Names.insert(T.Name);
  // Effect names that must exist whichever pack is loaded. The bonus effects are added from the
  // level data, because their names are the pack's own choice.
  std::vector<std::string> Events = {"TakeFishka",  "PutFishka",    "ClosedLink",          "ClosedLinkSound",
                                     "BornFishka",  "RotateFishka", "RotateFishkaReverse", "GameOver"};
  for (const TBonusInterval& B : Level.BonusIntervals) Events.push_back(B.Effect);
  for (const std::string& E : Events) EXPECT_TRUE(Names.count(E)) << E;
  for (const TEffectType& T : EffectTypes) {
    for (const TEffect& E : T.Effects) {
      // Types that are not created are let off the checks on their effects, but their round and
      // spark clones below are still checked.
      if (!T.Create) continue;
      // This name is not looked up as a surface; the script test further down counts it as the
      // piece's own image.
      if (E.SurfName != "%Fishka1") {
        EXPECT_NE(Surface(E.SurfName), nullptr) << T.Name << ": " << E.SurfName;
      }
      EXPECT_GE(E.FramesNumber, 1) << T.Name;
      EXPECT_GT(E.TimeToLive, 0) << T.Name;
    }
    for (const TRoundCloneParam& R : T.RoundClones) EXPECT_NE(Surface(R.SurfName), nullptr) << T.Name;
    for (const TSparkCloneParam& S : T.SparkClones) {
      EXPECT_NE(Surface(S.SurfName), nullptr) << T.Name;
      EXPECT_GT(S.GravityY, 0) << T.Name;
    }
  }
}

// The interface script through the game's reader: every window and name the game opens or acts on,
// every picture it names, and everything inside the window's view and inside its own window.
TEST_P(DefaultSkin, InterfaceHasEveryNamedPartInsideItsWindow) {
  // Emptied before LoadInfoCard, which fills it from the interface script, so that every part
  // found below comes from this pack.
  Interface = TInterface{};
  LoadInfoCard(*BoardPack);
  StartDisplay(32);
  LoadSkinImages(*BoardPack, *GenericPack);
  const TInterface& I = Interface;
  // Turns a window name into its index in I.Windows. An unknown name gives a negative number,
  // which the EXPECT_GE check on the list of windows turns into a failure.
  auto WindowOf = [&](const std::string& Name) {
    for (size_t W = 0; W < I.Windows.size(); ++W)
      if (I.Windows[W].Name == Name) return static_cast<int32_t>(W);
    return -3;
  };
  for (const char* W : {"GameMenuWindow", "HelpWindow", "GameOptionsWindow", "ChangeSkinWindow", "GameOverWindow",
                        "EnterNameDialog", "LanguageChangeDialog", "GameHighScoreWindow", "ClearHighScoreSureDialog"})
    EXPECT_GE(WindowOf(W), 0) << W;
  struct Named {
    const char* Name;
    TElementKind Kind;
    const char* Window;  // empty: the main layer
  };
  // Parts are found by name, so renaming one in the script breaks this table. Kind and window are
  // checked too, since a part of the right name in the wrong window would not be where the player
  // looks for it.
  const Named Parts[] = {
      {"CloseWindow", TElementKind::Button, ""}, {"Game", TElementKind::Button, ""}, {"Options", TElementKind::Button, ""}, {"Highscore", TElementKind::Button, ""},
      {"MinimizeWindow", TElementKind::Button, ""}, {"ModeChange", TElementKind::Button, ""}, {"Undo", TElementKind::Button, ""}, {"Quit", TElementKind::Button, ""},
      {"ScoreNumber", TElementKind::TextBlock, ""}, {"HighestNumber", TElementKind::TextBlock, ""}, {"PlayDemoText", TElementKind::TextBlock, ""},
      {"GameMenuWindow_New", TElementKind::Button, "GameMenuWindow"}, {"GameMenuWindow_SaveGame", TElementKind::Button, "GameMenuWindow"},
      {"GameMenuWindow_LoadGame", TElementKind::Button, "GameMenuWindow"}, {"GameMenuWindow_Help", TElementKind::Button, "GameMenuWindow"},
      {"GameMenuWindow_PlayDemo", TElementKind::Button, "GameMenuWindow"}, {"GameMenuWindow_Quit", TElementKind::Button, "GameMenuWindow"},
      {"HelpWindow_Close", TElementKind::Button, "HelpWindow"}, {"URLLabel", TElementKind::Button, "HelpWindow"},
      {"CBShowNextPiecies", TElementKind::CheckBox, "GameOptionsWindow"}, {"CBShowRedLight", TElementKind::CheckBox, "GameOptionsWindow"},
      {"CBShowEffects", TElementKind::CheckBox, "GameOptionsWindow"}, {"NormalMode", TElementKind::RadioButton, "GameOptionsWindow"},
      {"AdvancedMode", TElementKind::RadioButton, "GameOptionsWindow"}, {"GameOptionsWindow_Ok", TElementKind::Button, "GameOptionsWindow"},
      {"GameOptionsWindow_Cancel", TElementKind::Button, "GameOptionsWindow"},
      {"GameOptionsWindow_ChangeSkin", TElementKind::Button, "GameOptionsWindow"},
      {"GameOptionsWindow_ChangeLanguage", TElementKind::Button, "GameOptionsWindow"},
      {"ChangeSkinWindow_Ok", TElementKind::Button, "ChangeSkinWindow"}, {"ChangeSkinWindow_Cancel", TElementKind::Button, "ChangeSkinWindow"},
      {"BoardPreview", TElementKind::Button, "ChangeSkinWindow"}, {"ChangeSkinWindow_BoardName", TElementKind::Edit, "ChangeSkinWindow"},
      {"LanguageChangeDialog_Ok", TElementKind::Button, "LanguageChangeDialog"},
      {"LanguageChangeDialog_Cancel", TElementKind::Button, "LanguageChangeDialog"},
      {"HighScoreNum", TElementKind::TextBlock, "GameHighScoreWindow"}, {"HighScoreName", TElementKind::TextBlock, "GameHighScoreWindow"},
      {"HighScoreScore", TElementKind::TextBlock, "GameHighScoreWindow"}, {"GameHighScoreWindow_Quit", TElementKind::Button, "GameHighScoreWindow"},
      {"HighScoreWindow_Clear", TElementKind::Button, "GameHighScoreWindow"},
      {"ClearHighScoreSureDialog_Ok", TElementKind::Button, "ClearHighScoreSureDialog"},
      {"ClearHighScoreSureDialog_Cancel", TElementKind::Button, "ClearHighScoreSureDialog"},
      {"GameOverWindow_Ok", TElementKind::Button, "GameOverWindow"}, {"EnterNameDialogEdit", TElementKind::Edit, "EnterNameDialog"},
      {"EnterNameDialog_Ok", TElementKind::Button, "EnterNameDialog"}, {"EnterNameDialog_Cancel", TElementKind::Button, "EnterNameDialog"}};
  for (const Named& N : Parts) {
    const int32_t B = Engine.IndexOfButton(Interface, N.Name);
    // Stops the test here, because B is used as an index on the next lines.
    ASSERT_GE(B, 0) << N.Name;
    EXPECT_EQ(static_cast<int>(I.Buttons[B].Kind), static_cast<int>(N.Kind)) << N.Name;
    // *N.Window is the first character, so an empty string selects MainLayer and any other name is
    // resolved through WindowOf.
    EXPECT_EQ(I.Buttons[B].Window, *N.Window ? WindowOf(N.Window) : MainLayer) << N.Name;
  }
  for (const char* Group : {"Music", "Sound"}) {
    // Collects the group number of all six steps. A size of one at the end proves they share a
    // group, so choosing one volume releases the others.
    std::set<int32_t> Groups;
    for (const char* Step : {"100", "80", "60", "40", "20", "0"}) {
      const int32_t B = Engine.IndexOfButton(Interface, std::string(Group) + Step);
      ASSERT_GE(B, 0) << Group << Step;
      EXPECT_TRUE(I.Buttons[B].Kind == TElementKind::RadioButton);
      Groups.insert(I.Buttons[B].RadioGroup);
    }
    EXPECT_EQ(Groups.size(), 1u) << Group;
  }
  // The mode buttons and the music steps must be in different groups, or choosing a mode would
  // release the chosen volume.
  EXPECT_NE(I.Buttons[Engine.IndexOfButton(Interface, "NormalMode")].RadioGroup,
            I.Buttons[Engine.IndexOfButton(Interface, "Music100")].RadioGroup);
  EXPECT_EQ(I.Buttons[Engine.IndexOfButton(Interface, "EnterNameDialogEdit")].MaxLength, 15);
  // The board name is an Edit by kind but must not accept typing; the list below fills an element
  // through EditNameToChange.
  EXPECT_EQ(I.Buttons[Engine.IndexOfButton(Interface, "ChangeSkinWindow_BoardName")].Editable, 0);
  const int32_t L = Engine.IndexOfList(Interface, "ChangeBoardList");
  ASSERT_GE(L, 0);
  EXPECT_EQ(I.Lists[L].Window, WindowOf("ChangeSkinWindow"));
  EXPECT_GE(Engine.IndexOfButton(Interface, I.Lists[L].EditNameToChange), 0);
  for (const TGButton& B : I.Buttons)
    if (B.Name.find("Hint") != std::string::npos) {
      EXPECT_TRUE(B.Kind == TElementKind::TextBlock) << B.Name;
    }

  // What the window shows of the layout, and the strip that drags it.
  const TSurface* Board = Surface("Board");
  ASSERT_NE(Board, nullptr);
  const int32_t ViewW = GetParam().WindowWidth, ViewH = GetParam().WindowHeight;
  // The part of the 800 by 600 layout that shows in window mode, in layout coordinates. Main layer
  // elements and windows must lie wholly within it.
  const TRect View{ShiftInWindowMode.X, ShiftInWindowMode.Y, ShiftInWindowMode.X + ViewW, ShiftInWindowMode.Y + ViewH};
  // WindowMoveRect is given relative to the window, so it is shifted into layout coordinates
  // before being compared with the elements.
  const TRect Move{WindowMoveRect.Left + ShiftInWindowMode.X, WindowMoveRect.Top + ShiftInWindowMode.Y,
                   WindowMoveRect.Right + ShiftInWindowMode.X, WindowMoveRect.Bottom + ShiftInWindowMode.Y};
  // Takes a position and a size. The far edges may coincide: an item at 90 with width 10 fits a
  // rectangle that ends at 100.
  auto Inside = [](const TRect& In, int32_t X, int32_t Y, int32_t W, int32_t H) {
    return X >= In.Left && Y >= In.Top && X + W <= In.Right && Y + H <= In.Bottom;
  };
  // Counts touching edges as meeting: a rectangle ending at 10 meets one starting at 10. Elements
  // therefore need at least a pixel between them and the drag strip.
  auto Meets = [](const TRect& A, const TRect& B) {
    return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
  };
  // Filled in the order of I.Windows, so a window's index finds its body here as well. The
  // assertion inside the loop keeps null out of the list.
  std::vector<const TSurface*> Bodies;
  for (const TWindow& W : I.Windows) {
    const TSurface* Body = Surface(W.SurfName);
    ASSERT_NE(Body, nullptr) << W.Name;
    EXPECT_TRUE(Inside(View, W.X, W.Y, Body->Width, Body->Height)) << W.Name;
    Bodies.push_back(Body);
  }
  ASSERT_NE(Surface(I.EditCursor), nullptr);
  for (const TGButton& B : I.Buttons) {
    if (B.Window == HiddenLayer) continue;
    SCOPED_TRACE(B.Name);
    const bool InWindow = B.Window >= 0;
    // An element in a window is placed relative to that window and measured against its body. One
    // in the main layer already uses layout coordinates and is measured against the view.
    const TRect Layer = InWindow ? TRect{0, 0, Bodies[B.Window]->Width, Bodies[B.Window]->Height} : View;
    // Offset from the element's layer to the layout, used for the drag strip check at the end of
    // the loop. It is zero for the main layer.
    const int32_t Ox = InWindow ? I.Windows[B.Window].X : 0, Oy = InWindow ? I.Windows[B.Window].Y : 0;
    // Captions the game writes (scores, names, texts) need a font as much as written ones.
    const bool Writes = B.Kind == TElementKind::TextBlock || B.Kind == TElementKind::Edit || !B.Caption.empty();
    if (Writes) {
      EXPECT_TRUE(std::any_of(Engine.Fonts.begin(), Engine.Fonts.end(), [&](const TSurfFont& F) { return F.SurfName == B.Font; }))
          << "font " << B.Font;
    }
    if (B.Kind == TElementKind::TextBlock) {
      // Every line of the caption, at its pitch, in the layer.
      int32_t Lines = 0, Widest = 0;
      // Every line of a caption ends with '~', so "New~Game~" counts two lines, measured as "New"
      // and "Game". Text after the last '~' would not be counted.
      for (size_t At = 0, Tilde; (Tilde = B.Caption.find('~', At)) != std::string::npos; At = Tilde + 1, ++Lines)
        Widest = std::max(Widest, Engine.TextWidth("azbuka", B.Caption.substr(At, Tilde - At)));
      // In a text block Rect.Right holds the line pitch, not an edge, so three lines at a pitch of
      // 20 need 60 pixels. An empty caption still reserves one line for what the game writes
      // there. The rectangle checks further down do not apply, hence the continue.
      EXPECT_TRUE(Inside(Layer, B.TextX, B.TextY, Widest, std::max(Lines, 1) * B.Rect.Right)) << "text";
      continue;
    }
    // Text blocks have already left the loop, so this reaches the check boxes, radio buttons,
    // edits and bookmarks that stand on the main layer.
    if (!InWindow && B.Kind != TElementKind::Button) {
      EXPECT_GT(B.Trans, 0) << "drawn invisible";
    }
    // Number of images by kind: three for buttons and bookmarks, one for an edit, two for check
    // boxes and radio buttons.
    const int32_t States = B.Kind == TElementKind::Button || B.Kind == TElementKind::Bookmark ? 3 : B.Kind == TElementKind::Edit ? 1 : 2;
    // BoardPreview is left out of the image checks, but its rectangle is still tested below.
    for (int32_t K = 0; K < States && B.Name != "BoardPreview"; ++K) {
      const TSurface* Img = Surface(B.Images[K]);
      ASSERT_NE(Img, nullptr) << "image " << K + 1 << " " << B.Images[K];
      EXPECT_TRUE(Inside(Layer, B.Rect.Left, B.Rect.Top, Img->Width, Img->Height)) << "image";
      if (B.Kind == TElementKind::CheckBox || B.Kind == TElementKind::RadioButton) {
        EXPECT_EQ(Img->Height, 20);
      }
    }
    EXPECT_TRUE(Inside(Layer, B.Rect.Left, B.Rect.Top, B.Rect.Right - B.Rect.Left, B.Rect.Bottom - B.Rect.Top));
    if (B.Kind == TElementKind::Button || B.Kind == TElementKind::Bookmark) {
      // TextX and TextY share the coordinates of Rect, so the caption is tested against the button
      // directly. 20 is the height of the font strips.
      EXPECT_TRUE(Inside(B.Rect, B.TextX, B.TextY, Engine.TextWidth("azbuka", B.Caption), 20)) << "caption";
    }
    // A press in the drag strip moves the window and reaches no element.
    const TRect OnLayout{B.Rect.Left + Ox, B.Rect.Top + Oy, B.Rect.Right + Ox, B.Rect.Bottom + Oy};
    EXPECT_FALSE(Meets(OnLayout, Move)) << "in the window's drag strip";
  }
  // Li.Window indexes Bodies, so a list has to belong to a real window. The height rule keeps 5
  // pixels and one spare line: 8 visible lines at a spacing of 20 need 5 + 9 * 20 = 185 pixels.
  for (const TList& Li : I.Lists) {
    for (const std::string& N : {Li.Image, Li.UpImage, Li.DownImage, Li.CursorImage, Li.TrackImage})
      EXPECT_NE(Surface(N), nullptr) << N;
    // The lines shown stay inside the list, which lies in its window.
    EXPECT_LE(5 + (Li.VisibleLines + 1) * Li.LineSpace, Li.Rect.Bottom - Li.Rect.Top);
    EXPECT_TRUE(Inside(TRect{0, 0, Bodies[Li.Window]->Width, Bodies[Li.Window]->Height}, Li.Rect.Left, Li.Rect.Top,
                       Li.Rect.Right - Li.Rect.Left, Li.Rect.Bottom - Li.Rect.Top));
    // The scroll arrows must match their images, the upper one in width and the lower one in
    // height. The lower one may touch the upper but not overlap it, and must end within the list.
    EXPECT_EQ(Li.UpRect.Right - Li.UpRect.Left, Surface(Li.UpImage)->Width);
    EXPECT_EQ(Li.DownRect.Bottom - Li.DownRect.Top, Surface(Li.DownImage)->Height);
    EXPECT_GE(Li.DownRect.Top, Li.UpRect.Bottom);
    EXPECT_LE(Li.DownRect.Bottom, Li.Rect.Bottom);
  }
}

// A command that opens a window and lets the release go on reaches the new window's later members
// at the same point: none of them may lie under the opener. The language dialog's own buttons,
// made by the game, stand from (40, 50) on, 30 pixels apart.
TEST(DefaultInterface, NoOpenerLiesOverAMemberOfTheWindowItOpens) {
  // This test has no fixture, so it clears the globals it uses by hand and puts them back at the
  // end. It reads only rectangles from the script and needs neither display nor images.
  ResetSkinState();
  Interface = TInterface{};
  Engine.Fonts.clear();
  GenericPack = std::make_unique<TFileFolder>(BoardsDir + "generic.brd");
  LoadInfoCard(*GenericPack);
  const TInterface& I = Interface;
  // Each pair is a button and the window it opens. A new opener has to be added here to be
  // checked.
  const std::pair<const char*, const char*> Openers[] = {
      {"Options", "GameOptionsWindow"}, {"Highscore", "GameHighScoreWindow"}, {"GameMenuWindow_Help", "HelpWindow"},
      {"MinimizeWindow", "HelpWindow"}, {"GameOptionsWindow_ChangeSkin", "ChangeSkinWindow"},
      {"GameOptionsWindow_ChangeLanguage", "LanguageChangeDialog"},
      {"HighScoreWindow_Clear", "ClearHighScoreSureDialog"}};
  auto Meets = [](const TRect& A, const TRect& B) {
    return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
  };
  for (const auto& [Opener, Target] : Openers) {
    const int32_t O = Engine.IndexOfButton(Interface, Opener);
    ASSERT_GE(O, 0) << Opener;
    int32_t W = -1;
    for (size_t K = 0; K < I.Windows.size(); ++K)
      if (I.Windows[K].Name == Target) W = static_cast<int32_t>(K);
    ASSERT_GE(W, 0) << Target;
    const TRect At = I.Buttons[O].Rect;
    // Starts after the opener, since only elements later in the list can still receive the same
    // release. Text blocks are passed over.
    for (size_t B = O + 1; B < I.Buttons.size(); ++B)
      if (I.Buttons[B].Window == W && I.Buttons[B].Kind != TElementKind::TextBlock) {
        EXPECT_FALSE(Meets(At, I.Buttons[B].Rect)) << Opener << " over " << I.Buttons[B].Name;
      }
    if (std::string(Target) == "LanguageChangeDialog") {
      // Covers a column of five buttons with tops at 50, 80, 110, 140 and 170, the last one 25
      // high, so the bottom is 50 + 30 * 4 + 25 = 195.
      EXPECT_FALSE(Meets(At, TRect{40, 50, 250, 50 + 30 * 4 + 25})) << Opener << " over the language buttons";
      // The dialog's scripted elements must keep clear of that column too, because both appear in
      // the same window.
      for (const TGButton& B : I.Buttons)
        if (B.Window == W) {
          EXPECT_FALSE(Meets(B.Rect, TRect{40, 50, 250, 50 + 30 * 4 + 25})) << B.Name;
        }
    }
  }
  Interface = TInterface{};
  GenericPack.reset();
}

// The sound lists as the sound bank reads them: every name an entry of the list's own pack, samples
// short and soft PCM at the output's rate, ProTracker modules whose parts add up, one tune started.
TEST_P(DefaultSkin, SoundListsNameSoftSamplesAndWholeModules) {
  // Parses the card straight from the pack instead of calling LoadInfoCard, so the file names can
  // be read without filling the game's tables.
  const skin::InfoCard Card = skin::ParseInfoCard(BoardPack->Load("InfoCard.xml").AsString());
  ASSERT_FALSE(Card.Musics.empty());
  // Pairs each list with a flag that is true for music modules and false for samples, which
  // selects the branch taken for its entries below.
  std::vector<std::pair<std::string, bool>> Lists;
  std::vector<std::string> Starts;
  for (const skin::MusicsTag& M : Card.Musics) {
    if (!M.SFile.empty()) Lists.emplace_back(M.SFile, false);
    if (!M.MFile.empty()) Lists.emplace_back(M.MFile, true);
    if (!M.PlayMusic.empty()) Starts.push_back(M.PlayMusic);
  }
  ASSERT_EQ(Starts.size(), 1u) << "a second tune would sound over the first";
  std::set<std::string> Samples, Modules;
  std::map<std::string, int32_t> Peaks;
  for (const auto& [List, Module] : Lists) {
    TFileFolder* From = Holder(List);
    ASSERT_NE(From, nullptr) << List;
    for (const std::string& Name : vcl::SplitLines(From->Load(List).AsString())) {
      SCOPED_TRACE(Name);
      // Asks the pack that holds the list and not Holder, because a sound found only in the other
      // pack must not count.
      ASSERT_GE(From->IndexOfFile(Name), 0) << "the list's own pack holds its sounds";
      const std::string D = From->Load(Name).AsString();
      // Reads two bytes, low byte first: 0x22 0x56 gives 0x5622, which is 22050. The casts to
      // uint8_t keep bytes above 127 from being sign extended into the upper bits.
      auto U16 = [&](size_t O) { return uint32_t(uint8_t(D[O]) | uint8_t(D[O + 1]) << 8); };
      auto U32 = [&](size_t O) { return U16(O) | U16(O + 2) << 16; };
      if (Module) {
        Modules.insert(Name);
        // The module header is 20 bytes of title, 31 sample records of 30, two single bytes, 128
        // order entries and a 4 byte mark, 1084 in all. This check must come first, as the fixed
        // offsets below read inside it.
        ASSERT_GT(D.size(), 1084u);
        EXPECT_EQ(D.substr(1080, 4), "M.K.");
        const int Songs = uint8_t(D[950]);
        ASSERT_GE(Songs, 1);
        int PatternCount = 0;
        // Patterns are numbered from 0, so the highest number plus one is the count. All 128
        // entries are scanned, not just the first Songs, because patterns named in the unused
        // entries are stored in the file as well.
        for (int K = 0; K < 128; ++K) PatternCount = std::max(PatternCount, uint8_t(D[952 + K]) + 1);
        size_t SampleBytes = 0;
        for (int K = 0; K < 31; ++K) {
          // Module words have the high byte first, the opposite of U16 above.
          auto Be16 = [&](size_t O) { return size_t(uint8_t(D[O]) << 8 | uint8_t(D[O + 1])); };
          // Length and both loop values are in units of two bytes, so they can be compared with
          // each other directly and only the byte total below is doubled.
          const size_t At = 20 + 30 * K, Length = Be16(At + 22), LoopStart = Be16(At + 26), Loop = Be16(At + 28);
          EXPECT_LE(uint8_t(D[At + 25]), 64) << "volume of sample " << K + 1;
          // A loop length of 0 or 1 means the sample does not repeat, so its loop start is not
          // checked.
          if (Length && Loop > 1) {
            EXPECT_LE(LoopStart + Loop, Length) << "loop of sample " << K + 1;
          }
          SampleBytes += 2 * Length;
        }
        EXPECT_GT(SampleBytes, 0u);
        // Each pattern takes 64 rows of 4 channels at 4 bytes, which is 1024. With 8 patterns and
        // 10000 sample bytes the file must be 1084 + 8192 + 10000 = 19276 long, so a cut or padded
        // module fails.
        EXPECT_EQ(D.size(), 1084 + 1024 * size_t(PatternCount) + SampleBytes);
        continue;
      }
      Samples.insert(Name);
      // The offsets below assume the plain 44 byte header, with the data chunk straight after a 16
      // byte format chunk. A file with extra chunks in between fails at the "data" check.
      ASSERT_GT(D.size(), 44u);
      EXPECT_EQ(D.substr(0, 4), "RIFF");
      EXPECT_EQ(D.substr(8, 8), "WAVEfmt ");
      EXPECT_EQ(U16(20), 1u) << "PCM";
      EXPECT_EQ(U16(22), 1u) << "mono";
      EXPECT_EQ(U32(24), 22050u);
      EXPECT_EQ(U16(34), 16u);
      ASSERT_EQ(D.substr(36, 4), "data");
      // The chunk size is in bytes and a mono 16 bit sample takes two. The next check then demands
      // that the file ends exactly where the samples do.
      const size_t Count = U32(40) / 2;
      ASSERT_EQ(D.size(), 44 + 2 * Count);
      // 22050 / 50 is 441 samples for the lower limit, and 22050 * 5 / 2 is 55125 for the upper
      // one.
      EXPECT_GT(Count, 22050u / 50) << "at least 20 ms";
      EXPECT_LT(Count, 22050u * 5 / 2) << "at most 2.5 s";
      int32_t Peak = 0;
      // Widened to 32 bits before abs, so that -32768 becomes 32768, which does not fit in 16
      // bits.
      for (size_t K = 0; K < Count; ++K) Peak = std::max(Peak, std::abs(int32_t(int16_t(U16(44 + 2 * K)))));
      // Quiet alone, since five births sound in phase over the tune and a link's chimes.
      EXPECT_GT(Peak, 32767 / 25) << "audible";
      EXPECT_LT(Peak, 32767 * 9 / 10) << "room for several at once";
      // Kept by name for the sum after the loop, where five births, a put, a closed link and a
      // bonus together must stay below 32767 * 7 / 10 = 22936.
      Peaks[Name] = Peak;
      // No step at either end, which would click.
      EXPECT_LT(std::abs(int16_t(U16(44))), 330);
      // The last sample starts at 44 + 2 * (Count - 1). The limit of 330 is about one percent of
      // full scale.
      EXPECT_LT(std::abs(int16_t(U16(44 + 2 * (Count - 1)))), 330);
    }
  }
  // A put that closes a link with a bonus and empties the board: five births in the same tick.
  EXPECT_LT(5 * Peaks["Born.wav"] + Peaks["Put.wav"] + Peaks["Closed.wav"] + Peaks["Bonus.wav"], 32767 * 7 / 10)
      << "room for the tune at the loudest moment";
  EXPECT_TRUE(Samples.count("Click.wav")) << "the game plays it by name";
  EXPECT_TRUE(Modules.count(Starts[0])) << Starts[0];
  // Every sound the scripts play is a listed sample.
  for (const std::string& Script : {Card.Effects, Card.Interface}) {
    // Unlike the sounds, a script may come from either pack, so it is looked up through Holder.
    TFileFolder* From = Holder(Script);
    ASSERT_NE(From, nullptr) << Script;
    for (const std::string& Line : vcl::SplitLines(From->Load(Script).AsString())) {
      std::string Key = GetWord(Line, 1);
      // Keys are matched without regard to case, but the sound's name is compared as written. The
      // cast is needed because tolower is undefined for negative char values.
      for (char& C : Key) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
      if (Key == "[playsound]") {
        EXPECT_TRUE(Samples.count(GetWord(Line, 2))) << Script << ": " << Line;
      }
    }
  }
}

// Test names may not contain a dot, so the extension is cut off: 7 characters for a file starting
// with 'g', 6 otherwise, giving generic and square. A further pack needs this rule extended to
// suit the length of its name.
INSTANTIATE_TEST_SUITE_P(Packs, DefaultSkin, ::testing::ValuesIn(Packs),
                         [](const auto& Info) { return std::string(Info.param.File).substr(0, Info.param.File[0] == 'g' ? 7 : 6); });

// The effects script reads without an error and uses every key and value form at least once.
TEST(DefaultEffectsScript, UsesEveryKeyAndValueForm) {
  TFileFolder Generic(BoardsDir + "generic.brd");
  EffectTypes.clear();
  ASSERT_NO_THROW(LoadEffectTypes(Generic, "effects.txt"));
  // The keys are gathered from the raw text, separately from the reader, because the loaded
  // effects do not show which keys were written.
  std::set<std::string> Keys;
  for (const std::string& Line : vcl::SplitLines(Generic.Load("effects.txt").AsString())) {
    std::string W = GetWord(Line, 1);
    for (char& C : W) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    Keys.insert(W);
  }
  const char* All[] = {
      "[effecttype]", "[effect]", "[roundcloneeffect]", "[sparkcloneeffect]", "[waitbeforstart]", "[surfname]",
      "[transbegin]", "[transend]", "[timetolive]", "[timetranschange]", "[timetomove]", "[shiftx]", "[shifty]",
      "[tox]", "[toy]", "[rotateangle]", "[movetype]", "[transchange]", "[framesnumber]", "[timeframechange]", "[a]",
      "[b]", "[startangle]", "[direction]", "[color]", "[trackbegin]", "[trackend]", "[timetrackchange]",
      "[playsound]", "[follow]", "[state]", "[transstep]", "[currenttrans]", "[x]", "[y]", "[dx]", "[dy]",
      "[gravityx]", "[gravityy]", "[currenttrack]", "[currentframetime]", "[currentframe]", "[fishkaundereffect]",
      "[roundsurfname]", "[roundnum]", "[roundsx]", "[roundsy]", "[roundar]", "[roundbr]", "[rounddir]",
      "[roundangle]", "[roundttl]", "[roundttm]", "[roundframen]", "[roundtfc]", "[roundtb]", "[roundte]",
      "[roundttc]", "[roundfollow]", "[roundwait]", "[sparksurfname]", "[sparknum]", "[sparkvecx]", "[sparkvecy]",
      "[sparkangle]", "[sparksx]", "[sparksy]", "[sparkframen]", "[sparkframetfc]", "[sparktb]", "[sparkte]",
      "[sparkttc]", "[gravx]", "[gravy]", "[sparkfollow]"};
  for (const char* K : All) EXPECT_TRUE(Keys.count(K)) << K;

  std::set<TMoveType> Moves;
  std::set<TTransChange> Fades;
  std::set<TFollowMode> Follows;
  std::set<int32_t> Codes;
  // One flag for each form that a set of values cannot show. Each needs to be met just once in the
  // whole script.
  bool Strip = false, Pulse = false, PieceImage = false, Uncreated = false, HexColour = false;
  for (const TEffectType& T : EffectTypes) {
    Uncreated |= !T.Create;
    for (const TEffect& E : T.Effects) {
      Moves.insert(E.MoveType);
      Fades.insert(E.TransChange);
      Follows.insert(E.Follow);
      // The special position codes can stand in any of these four fields, so all are collected
      // together and the codes are looked for after the loop.
      for (int32_t V : {E.OriginX, E.OriginY, E.ToX, E.ToY}) Codes.insert(V);
      Strip |= E.FramesNumber > 1 && E.TimeFrameChange > 0;
      Pulse |= E.TimeTrackChange > 0;
      PieceImage |= E.SurfName == "%Fishka1";
      HexColour |= E.TintColor == 0x6ED6FF;
    }
    for (const TRoundCloneParam& R : T.RoundClones) {
      Follows.insert(R.Follow);
      Codes.insert(R.OriginX);
    }
    for (const TSparkCloneParam& S : T.SparkClones) {
      Follows.insert(S.Follow);
      Codes.insert(S.OriginX);
    }
  }
  EXPECT_EQ(Moves.size(), 4u);
  EXPECT_EQ(Fades.size(), 2u);
  // Only the modes 1 to 5 are asked for by number. Mode 0 is not required here.
  for (int F = 1; F <= 5; ++F) EXPECT_TRUE(Follows.count(static_cast<TFollowMode>(F))) << "follow " << F;
  for (int32_t C : {-11111, -22222, -33333, -44444, -55555}) EXPECT_TRUE(Codes.count(C)) << C;
  EXPECT_TRUE(Strip);
  EXPECT_TRUE(Pulse);
  EXPECT_TRUE(PieceImage);
  EXPECT_TRUE(Uncreated);
  EXPECT_TRUE(HexColour);
  EffectTypes.clear();
}

// Window shapes: the size they give, one run per row for the hexagons, a notch of two runs for the squares.
TEST(DefaultWindowShape, SpansGiveTheWindow) {
  for (const PackCase& P : Packs) {
    SCOPED_TRACE(P.File);
    TFileFolder Pack(BoardsDir + P.File);
    // Both packs are loaded within one test, so the skin state of the first must be cleared before
    // the second. The generic pack is opened before LoadInfoCard, as in the other tests.
    ResetSkinState();
    GenericPack = std::make_unique<TFileFolder>(BoardsDir + "generic.brd");
    LoadInfoCard(Pack);
    const std::string Shape = Pack.Load(WindowShapeName).AsString();
    ASSERT_EQ(Shape.substr(0, 5), "LBSF1");
    std::map<int32_t, int32_t> RunsPerRow;
    int32_t W = 0, H = 0;
    // After the 5 byte mark come records of three 16 bit numbers. The first is the row and the
    // third the end of the run; the middle one is not needed for the size.
    for (size_t K = 5; K + 6 <= Shape.size(); K += 6) {
      auto U16 = [&](size_t O) { return int32_t(uint8_t(Shape[O]) | uint8_t(Shape[O + 1]) << 8); };
      ++RunsPerRow[U16(K)];
      // Rows count from 0, so the height is the last row plus one: row 579 gives 580. The end of a
      // run is already one past its last pixel, so the width takes it unchanged.
      H = std::max(H, U16(K) + 1);
      W = std::max(W, U16(K + 4));
    }
    EXPECT_EQ(W, P.WindowWidth);
    EXPECT_EQ(H, P.WindowHeight);
    // The window must fit into the 800 by 600 layout from its shift on, so the generic window, 720
    // wide, can be shifted by at most 80.
    EXPECT_LE(ShiftInWindowMode.X + W, 800);
    EXPECT_LE(ShiftInWindowMode.Y + H, 600);
    // H is the highest row plus one, so having H different rows proves that no row lacks a run.
    EXPECT_EQ(RunsPerRow.size(), static_cast<size_t>(H));
    const bool Notched = std::string(P.File) == "square.brd";
    // The notch shows in the top row only as two runs with a gap between them; by the middle row
    // the shape must be whole again.
    EXPECT_EQ(RunsPerRow[0], Notched ? 2 : 1);
    EXPECT_EQ(RunsPerRow[H / 2], 1);
    GenericPack.reset();
  }
}

} // namespace
