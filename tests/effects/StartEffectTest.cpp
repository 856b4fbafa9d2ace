// Starting effect types: placeholders of the pieces and the cursor, setter order, clone blocks, random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EffectsScriptPack.h"
#include "engine/EffectsTestSurfaces.h"
#include "engine/SurfEngine.h"
#include "game/EffectsScript.h"
#include "game/State.h"
#include "support/Random.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// The board origin is (160, 60). Piece 0 stands at (10, 20) with an image of 41 x 30 (half 20, 15);
// piece 1 at (100, 50) with an image of 16 x 8 (half 8, 4). The mouse is at (400, 300), the
// demonstration's cursor at (7, 8).
constexpr int32_t A1X = 170, A1Y = 80, C1X = 190, C1Y = 95;
// Anchors are the board origin plus the piece position, here 160 + 100 = 260 and 60 + 50 = 110.
// Centres add half the image, rounded down: 260 + 8 = 268 and 110 + 4 = 114. For the other piece,
// 41 / 2 gives 20.
constexpr int32_t A2X = 260, A2Y = 110, C2X = 268, C2Y = 114;
// The two cursors are far apart, so a result shows which of them was used.
constexpr int32_t MX = 400, MY = 300, DX = 7, DY = 8;

// Starting an effect reads global state: the pieces and their types, the board origin, both
// cursors, the effect types and the engine's surfaces. The fixture rebuilds all of it for every
// test and resets it afterwards, as other tests in the program share it.
class StartEffects : public ::testing::Test {
protected:
  void SetUp() override {
    ResetSkinState();
    ResetPlayState();
    ResetInputState();
    EffectTypes.clear();
    Eng.Surfaces.clear();
    Eng.Effects.clear();
    Eng.Width = 800;
    Eng.Height = 600;
    AddTestSurface(Eng, "PieceA", 41, 30, true);
    AddTestSurface(Eng, "PieceB", 16, 8, true);
    AddTestSurface(Eng, "Ring", 5, 5, true);
    // A piece refers to its type by index, and the type refers to its image by name. The order of
    // the two types and the names of the surfaces added above must therefore agree with the pieces
    // below.
    TComplexFishkaType A, B;
    A.Name = "a";
    A.SurfName = "PieceA";
    B.Name = "b";
    B.SurfName = "PieceB";
    CompFishkaTypes = {A, B};
    TFishka P0, P1;
    P0.FishkaType = 0;
    P0.X = 10;
    P0.Y = 20;
    P1.FishkaType = 1;
    P1.X = 100;
    P1.Y = 50;
    Fishkas = {P0, P1};
    BoardOrigin = TPoint{160, 60};
    MousePos = TPoint{MX, MY};
    DemoCursor = TPoint{DX, DY};
    DemoPlaying = false;
    // A fixed seed makes the random draws of a start repeatable.
    RandSeed = 99;
  }
  void TearDown() override {
    Eng.Surfaces.clear();
    Eng.Effects.clear();
    EffectTypes.clear();
    ResetSkinState();
    ResetPlayState();
    ResetInputState();
  }
  // Appends the types of the script to EffectTypes. A test that loads more than once has to clear
  // the list itself, or StartEffect would also start the older types of the same name.
  void Script(const std::string& Text) {
    ScriptPack P(Text);
    LoadEffectTypes(*P.Pack, "Effects.txt");
  }
  TSurfEngine& Eng = Engine;
};

// Four coordinate words, the piece indices given to StartEffect with -1 for none, and the fields
// expected afterwards. OX and OY are absolute, while TX and TY are a distance from the origin when
// the target was a resolved placeholder.
struct PlaceCase {
  const char *ShiftX, *ShiftY, *ToX, *ToY;
  int32_t Piece1, Piece2;
  bool Demo;
  int32_t OX, OY, TX, TY;
};

TEST_F(StartEffects, PlaceholdersResolveInPassOrder) {
  // Codes are replaced in passes: first piece, second piece, cursor. A target subtracts whatever
  // the origin holds during its own pass. In the third row the y target belongs to the first piece
  // while the y origin is still -22222, giving 80 + 22222 = 22302; the origin becomes 110 a pass
  // later and the target is not corrected. A plain number as target, such as 5, is kept as it is.
  // In the last row 400 + 2147483648 exceeds 32 bits and wraps to -2147483248.
  const std::vector<PlaceCase> Cases = {
      // From the anchor to the centre: half the image.
      {"%fishka1", "%fishka1", "%fishka1center", "%fishka1center", 0, -1, false, A1X, A1Y, 20, 15},
      {"%fishka2", "%fishka2center", "%fishka2center", "%fishka2", -1, 1, false, A2X, C2Y, C2X - A2X, A2Y - C2Y},
      {"%fishka1center", "%fishka2", "%fishka2", "%fishka1", 0, 1, false, C1X, A2Y, A2X - C1X, A1Y + 22222},
      {"%mousecursor", "%mousecursor", "%mousecursor", "5", -1, -1, false, MX, MY, 0, 5},
      {"%mousecursor", "%mousecursor", "%mousecursor", "%mousecursor", -1, -1, true, DX, DY, 0, 0},
      // The piece pass comes first, so the target is measured from the cursor's code.
      {"%mousecursor", "%mousecursor", "%fishka1", "%fishka1", 0, -1, false, MX, MY, A1X + 55555, A1Y + 55555},
      {"%fishka1", "%fishka1", "%mousecursor", "%mousecursor", 0, -1, false, A1X, A1Y, MX - A1X, MY - A1Y},
      // A code whose piece is not given stays.
      {"%fishka2", "%fishka1center", "%fishka2center", "%fishka1", 0, -1, false, -22222, C1Y, -44444, A1Y - C1Y},
      {"%fishka1", "%fishka1", "%fishka1", "%fishka1", -1, -1, false, -11111, -11111, -11111, -11111},
      // Indices outside the pieces count as none.
      {"%fishka1", "%fishka2", "1", "2", 2, -7, false, -11111, -22222, 1, 2},
      {"12", "34", "56", "78", 0, 1, false, 12, 34, 56, 78},
      // A target measured from an extreme origin wraps like its 32-bit field.
      {"-2147483648", "0", "%mousecursor", "0", -1, -1, false, INT32_MIN, 0, -2147483248, 0},
  };
  for (const PlaceCase& C : Cases) {
    EffectTypes.clear();
    Eng.Effects.clear();
    DemoPlaying = C.Demo;
    // A move time of 4 makes the speed a quarter of the target distance, which the last check of
    // the loop uses.
    Script(std::string("[effecttype] Go create\n[effect]\n[timetolive] 10\n[timetomove] 4\n") + "[shiftx] " +
           C.ShiftX + "\n[shifty] " + C.ShiftY + "\n[tox] " + C.ToX + "\n[toy] " + C.ToY + "\n");
    StartEffect("Go", C.Piece1, C.Piece2);
    ASSERT_EQ(Eng.Effects.size(), 1u);
    const TEffect& E = Eng.Effects[0];
    std::string Row = std::string(C.ShiftX) + " " + C.ShiftY + " " + C.ToX + " " + C.ToY;
    EXPECT_EQ(E.OriginX, C.OX) << Row;
    EXPECT_EQ(E.OriginY, C.OY) << Row;
    EXPECT_EQ(E.ToX, C.TX) << Row;
    EXPECT_EQ(E.ToY, C.TY) << Row;
    // The speed must come from the resolved target, not from its code. It is not rounded: a
    // distance of 70 gives 17.5.
    EXPECT_DOUBLE_EQ(E.VelocityX, C.TX / 4.0) << Row;
  }
}

// A surface name from the script, the two piece indices and the name the started effect must
// carry.
struct SurfCase {
  const char* SurfName;
  int32_t Piece1, Piece2;
  const char* Expected;
};

TEST_F(StartEffects, SurfacePlaceholders) {
  // Unlike coordinates, surface placeholders are matched with their exact case, so "%fishka1" and
  // "%FISHKA1" pass through as ordinary names. A placeholder whose piece is -1 is kept too. The
  // number selects the argument, not the piece: with pieces 1 and 0, "%Fishka1" gives the image of
  // piece 1.
  const std::vector<SurfCase> Cases = {
      {"%Fishka1", 0, -1, "PieceA"},   {"%Fishka1", 1, 0, "PieceB"},      {"%Fishka2", 1, 0, "PieceA"},
      {"%Fishka1", -1, 0, "%Fishka1"}, {"%Fishka2", 0, -1, "%Fishka2"},   {"%fishka1", 0, 0, "%fishka1"},
      {"%FISHKA1", 0, 0, "%FISHKA1"},  {"Ring", 0, 1, "Ring"},
  };
  for (const SurfCase& C : Cases) {
    EffectTypes.clear();
    Eng.Effects.clear();
    Script(std::string("[effecttype] S create\n[effect]\n[surfname] ") + C.SurfName + "\n");
    StartEffect("S", C.Piece1, C.Piece2);
    ASSERT_EQ(Eng.Effects.size(), 1u);
    EXPECT_EQ(Eng.Effects[0].SurfName, C.Expected) << C.SurfName << " " << C.Piece1 << " " << C.Piece2;
  }
}

TEST_F(StartEffects, TemplateFieldsReachTheEffect) {
  // The values differ from the defaults of a started effect, and the last lines set running fields
  // such as the state, speed and current frame, which the start must work out for itself.
  Script("[effecttype] T create\n[effect]\n"
         "[waitbeforstart] 2\n[surfname] Ring\n[transbegin] 10\n[transend] 90\n[timetolive] 50\n"
         "[timetranschange] 80\n[timetomove] 8\n[shiftx] 300\n[shifty] 200\n[rotateangle] 1 3\n"
         "[movetype] mtround\n[transchange] tcsinus\n[framesnumber] 3\n[timeframechange] 4\n"
         "[a] 10\n[b] 6\n[startangle] 1 2\n[direction] 1\n[color] 1 2 3\n[trackbegin] 5\n[trackend] 50\n"
         "[timetrackchange] 7\n[playsound] Boing\n[follow] %mousecursor\n"
         // read but not passed on
         "[state] esdead\n[transstep] 9\n[currenttrans] 99\n[x] 40\n[y] 41\n[dx] 3\n[dy] 4\n"
         "[gravityx] 1\n[gravityy] 1\n[currenttrack] 77\n[currentframetime] 3\n[currentframe] 2\n");
  StartEffect("T", -1, -1);
  ASSERT_EQ(Eng.Effects.size(), 1u);
  const TEffect& E = Eng.Effects[0];
  EXPECT_EQ(E.State, TEffectState::Running);
  EXPECT_EQ(E.Wait, 2);
  EXPECT_EQ(E.SurfName, "Ring");
  EXPECT_EQ(E.TimeToLive, 50);
  EXPECT_EQ(E.TimeTransChange, 50);  // shortened to the life
  EXPECT_EQ(E.CurrentTrans, 10.0);
  // The step is the opacity range over the shortened time, (90 - 10) / 50 = 1.6. Using the
  // scripted 80 would give 1.
  EXPECT_DOUBLE_EQ(E.TransStep, 80.0 / 50);
  EXPECT_EQ(E.OriginX, 300);
  EXPECT_EQ(E.OriginY, 200);
  EXPECT_DOUBLE_EQ(E.RotateAngle, Pi / 3);
  EXPECT_EQ(E.MoveType, TMoveType::Orbit);
  EXPECT_EQ(E.TransChange, TTransChange::Sinusoidal);
  EXPECT_EQ(E.FramesNumber, 3);
  EXPECT_EQ(E.TimeFrameChange, 4);
  EXPECT_EQ(E.CurrentFrame, 1);
  EXPECT_EQ(E.CurrentFrameTime, 0);
  EXPECT_EQ(E.TintColor, 0x030201u);
  EXPECT_EQ(E.TimeTrackChange, 7);
  EXPECT_EQ(E.CurrentTrack, 5.0);
  EXPECT_EQ(E.TrackEnd, 50.0);
  EXPECT_EQ(E.Sound, "Boing");
  EXPECT_EQ(E.Follow, TFollowMode::Cursor);
  EXPECT_DOUBLE_EQ(E.StartAngle, Pi / 2);
  EXPECT_EQ(E.VelocityX, 0.0);
  EXPECT_EQ(E.GravityX, 0.0);
  // The phase comes after the placement: it sits at -pi until its first tick, counted twice.
  EXPECT_NEAR(E.OffsetX, -10, 1e-9);
  EXPECT_NEAR(E.OffsetY, 0, 1e-9);
  EXPECT_EQ(E.MoveCounter, 2);
  // The first two updates use up the wait of 2, so the orbit does not advance until the third.
  Eng.UpdateEffects();
  Eng.UpdateEffects();
  Eng.UpdateEffects();  // first tick after the wait: a = 2 pi 2 / 8 - pi + pi / 2 = 0
  // At angle 0 the offset is the full horizontal radius of 10 and no height. The tolerance covers
  // the rounding of the sine and cosine.
  EXPECT_NEAR(Eng.Effects[0].OffsetX, 10, 1e-9);
  EXPECT_NEAR(Eng.Effects[0].OffsetY, 0, 1e-9);
}

TEST_F(StartEffects, DisplacementOfTheScriptMovesNothing) {
  Script("[effecttype] L create\n[effect]\n[timetolive] 5\n[x] 40\n[y] -30\n[shiftx] 100\n[shifty] 100\n");
  StartEffect("L", -1, -1);
  ASSERT_EQ(Eng.Effects.size(), 1u);
  EXPECT_EQ(Eng.Effects[0].OffsetX, 0.0);
  EXPECT_EQ(Eng.Effects[0].OffsetY, 0.0);
  EXPECT_EQ(Eng.Effects[0].MoveType, TMoveType::Line);
  // One tick with a life of 5 keeps the effect alive, so index 0 is still valid, and shows that
  // the scripted displacement is not applied later either.
  Eng.UpdateEffects();
  EXPECT_EQ(Eng.Effects[0].OffsetX, 0.0);
}

TEST_F(StartEffects, TypesByExactNameAndCloneBlocksWhateverCreateSays) {
  Script("[effecttype] Boom\n[effect]\n[timetolive] 1\n"
         "[roundcloneeffect]\n[roundsurfname] Ring\n[roundnum] 2\n[roundsx] %fishka1center\n"
         "[roundsy] %mousecursor\n[roundttl] 9\n[roundfollow] %mousecursor\n"
         "[sparkcloneeffect]\n[sparksurfname] Ring\n[sparknum] 1\n[sparksx] %fishka2\n[sparksy] %fishka2\n"
         "[sparkvecx] 3\n[sparkvecy] 4\n"
         "[effecttype] Boom CREATE\n[effect]\n[timetolive] 2\n[effect]\n[timetolive] 3\n"
         "[effecttype] boom create\n[effect]\n[timetolive] 4\n");
  // Both types named Boom start and the lower-case one does not. The first lacks the create word,
  // so its plain effect is left out, but its clone blocks give two round clones and one spark. The
  // second adds two plain effects, which makes five in script order.
  StartEffect("Boom", 0, 1);
  ASSERT_EQ(Eng.Effects.size(), 5u);
  EXPECT_EQ(Eng.Effects[0].OriginX, C1X);
  EXPECT_EQ(Eng.Effects[0].OriginY, MY);
  EXPECT_EQ(Eng.Effects[0].TimeToLive, 9);
  EXPECT_EQ(Eng.Effects[0].Follow, TFollowMode::Cursor);
  EXPECT_EQ(Eng.Effects[1].MoveType, TMoveType::Orbit);
  EXPECT_EQ(Eng.Effects[2].OriginX, A2X);
  EXPECT_EQ(Eng.Effects[2].OriginY, A2Y);
  // The spark's speed is the length of its vector, the root of 9 + 16, and without a spread it
  // lies along x in full.
  EXPECT_DOUBLE_EQ(Eng.Effects[2].VelocityX, 5);
  EXPECT_EQ(Eng.Effects[3].TimeToLive, 2);
  EXPECT_EQ(Eng.Effects[4].TimeToLive, 3);
  Eng.Effects.clear();
  StartEffect("BOOM", 0, 1);
  StartEffect("", -1, -1);
  EXPECT_TRUE(Eng.Effects.empty());
}

TEST_F(StartEffects, TemplateWithoutLifeEndsInItsFirstTickAfterTheWait) {
  Script("[effecttype] W create\n[effect]\n[surfname] Ring\n[waitbeforstart] 1\n[playsound] Tick\n");
  StartEffect("W", -1, -1);
  // The first update only brings the wait from 1 to 0. The effect survives it with its sound name
  // still set, and the second update removes it because its life is 0.
  Eng.UpdateEffects();
  ASSERT_EQ(Eng.Effects.size(), 1u);
  EXPECT_EQ(Eng.Effects[0].Wait, 0);
  EXPECT_EQ(Eng.Effects[0].Sound, "Tick");
  Eng.UpdateEffects();
  EXPECT_TRUE(Eng.Effects.empty());
}

// Six draws per effect started; clone blocks whose image is missing draw none.
TEST_F(StartEffects, RandomDrawsPerScript) {
  // Nine effects start: two plain ones, the first despite its missing image, three round clones
  // and four sparks. "Missing" and "ring" match no surface, since names are compared with their
  // case. The second R has no create word, and its round block has no count, so it adds nothing.
  Script("[effecttype] R create\n[effect]\n[surfname] missing\n[effect]\n"
         "[roundcloneeffect]\n[roundsurfname] Ring\n[roundnum] 3\n"
         "[roundcloneeffect]\n[roundsurfname] Missing\n[roundnum] 5\n"
         "[sparkcloneeffect]\n[sparksurfname] Ring\n[sparknum] 4\n"
         "[sparkcloneeffect]\n[sparksurfname] ring\n[sparknum] 4\n"
         "[effecttype] R\n[effect]\n[roundcloneeffect]\n[roundsurfname] Ring\n");
  // The seed is set after loading, directly before the start, so the count covers the draws of
  // StartEffect alone.
  RandSeed = 2024;
  StartEffect("R", 0, -1);
  EXPECT_EQ(Eng.Effects.size(), 9u);
  uint32_t Seed = 2024;
  // Replays the generator 54 times, nine effects with six draws each. The unsigned arithmetic
  // wraps at 32 bits, as the generator's state does.
  for (int I = 0; I < 9 * 6; ++I) Seed = Seed * 134775813u + 1u;
  EXPECT_EQ(RandSeed, Seed);
}

} // namespace
