// Reading the effects script: block keys, every value form, the keys that change nothing, errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectsScriptPack.h"
#include "game/EffectsScript.h"
#include "platform/vcl/Exception.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// The pack and its temporary folder are gone when this returns, so the checks can only look at
// what the reading left in the global EffectTypes. A load appends to that list and does not empty
// it first, which is why tests that load in a loop clear it before every round.
void Load(const std::string& Script) {
  ScriptPack P(Script);
  LoadEffectTypes(*P.Pack, "Effects.txt");
}

// The error text of a reading, empty when it raised nothing.
std::string LoadError(const std::string& Script) {
  // Only vcl::Exception and types derived from it become text. Any other exception escapes and
  // fails the test instead of passing for an error message.
  try {
    Load(Script);
  } catch (const vcl::Exception& E) {
    return E.Message();
  }
  return "";
}

// EffectTypes is global and grows with each load, so it is emptied before a test, to make index 0
// the first type of its own script, and again afterwards, to leave nothing for other tests in the
// program.
class EffectsScriptRead : public ::testing::Test {
protected:
  void SetUp() override { EffectTypes.clear(); }
  void TearDown() override { EffectTypes.clear(); }
};

// One type with one block of each kind. The line ends change on the way from CR LF to LF to CR and
// back to LF, so the splitting into lines is tested along with the keys. Several numbers are too
// big for a byte on purpose: 260, 259, 513 and 300 show which fields wrap. The order matters,
// since a block key has to come before the keys that fill its block.
const char* const EveryKey =
    "[EffectType] Boom create\r\n"
    "[effect]\r\n"
    "[waitbeforstart] 7\r\n"
    "[surfname] Star.PNG\r\n"
    "[transbegin] 10\r\n"
    "[transend] 250\r\n"
    "[timetolive] 40\r\n"
    "[timetranschange] 30\r\n"
    "[timetomove] 20\n"
    "[shiftx] %fishka1\n"
    "[shifty] 123\n"
    "[tox] %FISHKA2CENTER\n"
    "[toy] -5\n"
    "[rotateangle] 1 4\n"
    "[movetype] mtSpark\n"
    "[transchange] TCSINUS\n"
    "[framesnumber] 260\n"
    "[timeframechange] 3\n"
    "[a] 11\n"
    "[b] 12\n"
    "[startangle] -1 2\n"
    "[direction] 255\n"
    "[color] 1 2 259\n"
    "[trackbegin] 20\n"
    "[trackend] 200\n"
    "[timetrackchange] 16\n"
    "[playsound] Pling\n"
    "[follow] %MouseCursor\n"
    "[state] esInvisible\n"
    "[transstep] 5\n"
    "[currenttrans] 6\n"
    "[x] 7\n"
    "[y] 8\n"
    "[dx] 9\n"
    "[dy] 10\n"
    "[gravityx] 11\n"
    "[gravityy] 12\n"
    "[currenttrack] 13\n"
    "[currentframetime] 14\n"
    "[currentframe] 513\n"
    "[fishkaundereffect] %fishka1\n"
    "[roundcloneeffect]\r"
    "[roundsurfname] Ring\r"
    "[roundnum] 6\r"
    "[roundsx] %mousecursor\r"
    "[roundsy] $10\r"
    "[roundar] 30\r"
    "[roundbr] 20\r"
    "[rounddir] -3\r"
    "[roundangle] 3 2\r"
    "[roundttl] 90\r"
    "[roundttm] 45\r"
    "[roundframen] 4\r"
    "[roundtfc] 2\r"
    "[roundtb] 300\r"
    "[roundte] 200\r"
    "[roundttc] 15\r"
    "[roundfollow] %fishka2\r"
    "[roundwait] 5\r"
    "[sparkcloneeffect]\n"
    "[sparksurfname] spark\n"
    "[sparknum] 9\n"
    "[sparkvecx] -4\n"
    "[sparkvecy] 3\n"
    "[sparkangle] 1 3\n"
    "[sparksx] 100\n"
    "[sparksy] %fishka1Center\n"
    "[sparkframen] 2\n"
    "[sparkframetfc] 1\n"
    "[sparktb] 255\n"
    "[sparkte] 0\n"
    "[sparkttc] 8\n"
    "[gravx] -1\n"
    "[gravy] 2\n"
    "[sparkfollow] %fishka2center\n";

TEST_F(EffectsScriptRead, EveryKeyReachesItsField) {
  Load(EveryKey);
  ASSERT_EQ(EffectTypes.size(), 1u);
  const TEffectType& T = EffectTypes[0];
  EXPECT_EQ(T.Name, "Boom");
  EXPECT_EQ(T.Create, 1);
  // The three block lists are separate, and the sizes are asserted because the references taken
  // below would be invalid on an empty list.
  ASSERT_EQ(T.Effects.size(), 1u);
  ASSERT_EQ(T.RoundClones.size(), 1u);
  ASSERT_EQ(T.SparkClones.size(), 1u);

  const TEffect& E = T.Effects[0];
  EXPECT_EQ(E.Wait, 7);
  EXPECT_EQ(E.SurfName, "Star.PNG");
  EXPECT_EQ(E.TransBegin, 10.0);
  EXPECT_EQ(E.TransEnd, 250.0);
  EXPECT_EQ(E.TimeToLive, 40);
  EXPECT_EQ(E.TimeTransChange, 30);
  EXPECT_EQ(E.TimeToMove, 20);
  // A placeholder is stored as a negative code in the coordinate field itself and is resolved only
  // when the effect starts: -11111 for the first piece, -22222 for the second, -33333 and -44444
  // for their centres, -55555 for the cursor.
  EXPECT_EQ(E.OriginX, -11111);
  EXPECT_EQ(E.OriginY, 123);
  EXPECT_EQ(E.ToX, -44444);
  EXPECT_EQ(E.ToY, -5);
  // An angle is two whole numbers, numerator and denominator, multiplied by pi: "1 4" gives pi x 1
  // / 4.
  EXPECT_DOUBLE_EQ(E.RotateAngle, Pi / 4);
  EXPECT_EQ(E.MoveType, TMoveType::Spark);
  EXPECT_EQ(E.TransChange, TTransChange::Sinusoidal);
  // The frame count is kept in a byte, so 260 becomes 260 - 256 = 4.
  EXPECT_EQ(E.FramesNumber, 4);
  EXPECT_EQ(E.TimeFrameChange, 3);
  EXPECT_EQ(E.RadiusA, 11);
  EXPECT_EQ(E.RadiusB, 12);
  EXPECT_DOUBLE_EQ(E.StartAngle, -Pi / 2);
  // The direction is a signed byte, so 255 reads back as 255 - 256 = -1.
  EXPECT_EQ(E.Direction, -1);
  // The first word goes to the lowest byte and each word is cut to eight bits: 1, 2 and 259 - 256
  // = 3 give 0x030201.
  EXPECT_EQ(E.TintColor, 0x030201u);
  EXPECT_EQ(E.TrackBegin, 20.0);
  EXPECT_EQ(E.TrackEnd, 200.0);
  EXPECT_EQ(E.TimeTrackChange, 16);
  EXPECT_EQ(E.Sound, "Pling");
  EXPECT_EQ(E.Follow, TFollowMode::Cursor);
  EXPECT_EQ(E.State, TEffectState::Template);
  EXPECT_EQ(E.TransStep, 5.0);
  EXPECT_EQ(E.CurrentTrans, 6.0);
  EXPECT_EQ(E.OffsetX, 7.0);
  EXPECT_EQ(E.OffsetY, 8.0);
  EXPECT_EQ(E.VelocityX, 9.0);
  EXPECT_EQ(E.VelocityY, 10.0);
  EXPECT_EQ(E.GravityX, 11.0);
  EXPECT_EQ(E.GravityY, 12.0);
  EXPECT_EQ(E.CurrentTrack, 13.0);
  EXPECT_EQ(E.CurrentFrameTime, 14);
  // The current frame wraps like the frame count: 513 - 2 x 256 = 1.
  EXPECT_EQ(E.CurrentFrame, 1);

  const TRoundCloneParam& R = T.RoundClones[0];
  EXPECT_EQ(R.SurfName, "Ring");
  EXPECT_EQ(R.Count, 6);
  EXPECT_EQ(R.OriginX, -55555);
  // A leading dollar sign marks a hexadecimal number, so $10 is 16.
  EXPECT_EQ(R.OriginY, 16);
  EXPECT_EQ(R.RadiusA, 30);
  EXPECT_EQ(R.RadiusB, 20);
  EXPECT_EQ(R.Direction, -3);
  EXPECT_DOUBLE_EQ(R.RotateAngle, 3 * Pi / 2);
  EXPECT_EQ(R.TimeToLive, 90);
  EXPECT_EQ(R.TimeToMove, 45);
  EXPECT_EQ(R.FramesNumber, 4);
  EXPECT_EQ(R.TimeFrameChange, 2);
  // The opacity bounds of a round block are bytes, 300 - 256 = 44, while those of a plain effect
  // are compared as floating-point values above.
  EXPECT_EQ(R.TransBegin, 44);
  EXPECT_EQ(R.TransEnd, 200);
  EXPECT_EQ(R.TimeTransChange, 15);
  EXPECT_EQ(R.Follow, TFollowMode::Fishka2);
  EXPECT_EQ(R.Wait, 5);

  const TSparkCloneParam& S = T.SparkClones[0];
  EXPECT_EQ(S.SurfName, "spark");
  EXPECT_EQ(S.Count, 9);
  EXPECT_EQ(S.VectorX, -4);
  EXPECT_EQ(S.VectorY, 3);
  EXPECT_DOUBLE_EQ(S.Spread, Pi / 3);
  EXPECT_EQ(S.OriginX, 100);
  // The case of a placeholder does not matter: "%fishka1Center" gives the same code as an all
  // lower-case spelling.
  EXPECT_EQ(S.OriginY, -33333);
  EXPECT_EQ(S.FramesNumber, 2);
  EXPECT_EQ(S.TimeFrameChange, 1);
  EXPECT_EQ(S.TransBegin, 255);
  EXPECT_EQ(S.TransEnd, 0);
  EXPECT_EQ(S.TimeTransChange, 8);
  EXPECT_EQ(S.GravityX, -1);
  EXPECT_EQ(S.GravityY, 2);
  EXPECT_EQ(S.Follow, TFollowMode::Fishka2Center);
}

TEST_F(EffectsScriptRead, BlocksAndTypesInScriptOrder) {
  // Two types share the name A, and the second must become an entry of its own rather than extend
  // or replace the first. The round angle comes after two spark blocks and still has to reach the
  // round block, which shows that the last block of each kind is remembered separately.
  Load("[effecttype] A\n"
       "[roundcloneeffect]\n[roundnum] 1\n"
       "[sparkcloneeffect]\n[sparknum] 2\n"
       "[sparkcloneeffect]\n[sparknum] 3\n"
       "[roundangle] 1 1\n"  // the last round block, whatever came since
       "[effect]\n[timetolive] 4\n[effect]\n[timetolive] 5\n"
       "[effecttype] A CREATE\n"
       "[effecttype] boom\n"
       "[EFFECT]\n[TimeToLive] 6\n");
  ASSERT_EQ(EffectTypes.size(), 3u);
  const TEffectType& A = EffectTypes[0];
  EXPECT_EQ(A.Create, 0);
  ASSERT_EQ(A.RoundClones.size(), 1u);
  // "1 1" is pi x 1 / 1. It lands here although the spark blocks were opened later.
  EXPECT_DOUBLE_EQ(A.RoundClones[0].RotateAngle, Pi);
  ASSERT_EQ(A.SparkClones.size(), 2u);
  EXPECT_EQ(A.SparkClones[0].Count, 2);
  EXPECT_EQ(A.SparkClones[1].Count, 3);
  ASSERT_EQ(A.Effects.size(), 2u);
  EXPECT_EQ(A.Effects[0].TimeToLive, 4);
  EXPECT_EQ(A.Effects[1].TimeToLive, 5);
  EXPECT_EQ(EffectTypes[1].Name, "A");
  // The word after the name sets the flag whatever its case; without it the flag stays 0, as for
  // the first A.
  EXPECT_EQ(EffectTypes[1].Create, 1);
  EXPECT_TRUE(EffectTypes[1].Effects.empty());
  EXPECT_EQ(EffectTypes[2].Name, "boom");
  ASSERT_EQ(EffectTypes[2].Effects.size(), 1u);
  EXPECT_EQ(EffectTypes[2].Effects[0].TimeToLive, 6);
}

TEST_F(EffectsScriptRead, KeysWithoutTheirBlockAreIgnored) {
  // The words x and y are not numbers and would raise if they were converted, so a plain Load that
  // returns proves that they were skipped.
  Load("[effect]\n[timetolive] x\n[roundnum] y\n"  // before any type: not even read
       "[effecttype] T create\n"
       "[timetolive] 5\n[sparknum] 3\n[roundnum] 2\n"  // no block of their kind yet
       "[unknown] 1\n\n   \n"
       "[effect]\n[sparknum] 9\n[roundnum] 9\n");
  ASSERT_EQ(EffectTypes.size(), 1u);
  ASSERT_EQ(EffectTypes[0].Effects.size(), 1u);
  // The 5 came before the effect block was opened. It is dropped, not held back for the next
  // block, so the field keeps its default of 0.
  EXPECT_EQ(EffectTypes[0].Effects[0].TimeToLive, 0);
  EXPECT_TRUE(EffectTypes[0].RoundClones.empty());
  EXPECT_TRUE(EffectTypes[0].SparkClones.empty());
}

TEST_F(EffectsScriptRead, TheCurrentTypeIsTheLastOpenedInThisEntry) {
  Load("[effecttype] First create\n[effect]\n");
  // The second reading starts without a current type. Its leading life time must not reach the
  // effect that the first reading left open, or the value checked below would be 9 instead of 0.
  Load("[timetolive] 9\n[effecttype] Second\n");
  ASSERT_EQ(EffectTypes.size(), 2u);
  EXPECT_EQ(EffectTypes[0].Effects[0].TimeToLive, 0);
  EXPECT_EQ(EffectTypes[1].Name, "Second");
}

TEST_F(EffectsScriptRead, EmptyEntryAddsNothing) {
  EXPECT_EQ(LoadError(""), "");
  EXPECT_TRUE(EffectTypes.empty());
}

// A full script line and the value it must leave in the field. A double holds integers of 32 bits,
// enumerators and angles exactly enough for one comparison to serve them all.
struct ValueCase {
  const char* Line;
  double Expected;
};

// The rows for one field. The getter is a plain function pointer, so the lambdas in the table must
// not capture anything.
struct FieldCases {
  const char* Preset;  // a line that sets the field first, so "left as it was" shows
  double (*Field)(const TEffect&);
  std::vector<ValueCase> Cases;
};

// The angle, coordinate, follow, colour, choice and signed byte forms, one line at a time.
TEST_F(EffectsScriptRead, ValueForms) {
  // Some rows pin down rules that are easy to break. A zero denominator gives angle 0 without
  // converting the numerator, so "x 0" does not raise. An unknown placeholder leaves a coordinate
  // at its preset 77, whereas an unknown follow word resets the mode to 0. Negative signs cancel,
  // -3 / -4 giving 3 pi / 4, and a direction of 129 becomes 129 - 256 = -127. A surface name stays
  // text even if it looks like a placeholder.
  const std::vector<FieldCases> Table = {
      {"[rotateangle] 1 8", [](const TEffect& E) { return E.RotateAngle; },
       {{"[rotateangle] 1 2", Pi / 2}, {"[rotateangle] 1 0", 0}, {"[rotateangle] x 0", 0},
        {"[rotateangle] -3 -4", 3 * Pi / 4}}},
      {"[shiftx] 77", [](const TEffect& E) { return double(E.OriginX); },
       {{"[shiftx] %FishKa1", -11111}, {"[shiftx] %fishka2", -22222}, {"[shiftx] %fishka1center", -33333},
        {"[shiftx] %FISHKA2CENTER", -44444}, {"[shiftx] %mousecursor", -55555}, {"[shiftx] %fishka3", 77},
        {"[shiftx]", 77}, {"[shiftx] -12", -12}, {"[shiftx] 0x1F", 31}}},
      {"[follow] %fishka1", [](const TEffect& E) { return double(E.Follow); },
       {{"[follow] %MOUSEcursor", 3}, {"[follow] %fishka1", 1}, {"[follow] %fishka1center", 2},
        {"[follow] %fishka2", 4}, {"[follow] %fishka2center", 5}, {"[follow] mouse", 0}, {"[follow]", 0}}},
      {"[color] 77 0 0", [](const TEffect& E) { return double(E.TintColor); },
       {{"[color] 255 0 0", 255}, {"[color] 256 0 0", 0}, {"[color] 0 255 1", 0x01FF00}, {"[color] -1 0 0", 255}}},
      {"[movetype] mtround", [](const TEffect& E) { return double(E.MoveType); },
       {{"[movetype] mtline", 0}, {"[movetype] MTELLIPSE", 1}, {"[movetype] mtspark", 3},
        {"[movetype] mtzigzag", 2}}},
      {"[transchange] tcsinus", [](const TEffect& E) { return double(E.TransChange); },
       {{"[transchange] TCLINE", 0}, {"[transchange] sinus", 1}}},
      {"[direction] 77", [](const TEffect& E) { return double(E.Direction); },
       {{"[direction] 129", -127}, {"[direction] -1", -1}, {"[direction] 256", 0}}},
      {"[surfname] Old", [](const TEffect& E) { return double(E.SurfName == "%fishka1"); },
       {{"[surfname] %fishka1", 1}}},
  };
  for (const FieldCases& F : Table) {
    for (const ValueCase& C : F.Cases) {
      // Without this the new type would be appended and index 0 would still show the result of an
      // earlier row.
      EffectTypes.clear();
      // The preset goes through the reader too and stands directly before the tested line, in the
      // same effect block.
      Load(std::string("[effecttype] T create\n[effect]\n") + F.Preset + "\n" + C.Line + "\n");
      ASSERT_EQ(EffectTypes.size(), 1u);
      EXPECT_DOUBLE_EQ(F.Field(EffectTypes[0].Effects[0]), C.Expected) << C.Line;
    }
  }
}

// A script line and the exact text it must raise. An empty message marks a line that has to be
// accepted.
struct ErrorCase {
  const char* Line;
  const char* Message;
};

// Every key that reads a number ends the reading at its bad word; what was read stays.
TEST_F(EffectsScriptRead, IntegerErrorEndsTheReading) {
  // The message quotes the first word that cannot be converted, in reading order: "x y z" reports
  // x. A word missing from the line appears as %& in the text. Fractions, exponents and lone signs
  // are refused, and so is 2147483648, one more than a signed 32-bit integer can hold.
  const std::vector<ErrorCase> Cases = {
      {"[timetolive] 12a", "'12a' is not a valid integer value"},
      {"[timetolive]", "'%&' is not a valid integer value"},
      {"[transbegin] 1.5", "'1.5' is not a valid integer value"},
      {"[rotateangle] 1", "'%&' is not a valid integer value"},
      {"[rotateangle] a 2", "'a' is not a valid integer value"},
      {"[startangle] 1 b", "'b' is not a valid integer value"},
      {"[color] 1 2", "'%&' is not a valid integer value"},
      {"[color] x y z", "'x' is not a valid integer value"},
      {"[shiftx] 5 ", ""},  // trailing blanks are not part of the word
      {"[tox] 1e3", "'1e3' is not a valid integer value"},
      {"[framesnumber] many", "'many' is not a valid integer value"},
      {"[x] 0.5", "'0.5' is not a valid integer value"},
      {"[currentframe] -", "'-' is not a valid integer value"},
      {"[roundnum] two", "'two' is not a valid integer value"},
      {"[roundtb] 1,0", "'1,0' is not a valid integer value"},
      {"[roundangle] 1", "'%&' is not a valid integer value"},
      {"[sparkvecx] +", "'+' is not a valid integer value"},
      {"[gravy] 2147483648", "'2147483648' is not a valid integer value"},
  };
  for (const ErrorCase& C : Cases) {
    EffectTypes.clear();
    // A block of each kind is open, so the tested key finds its target whichever kind it belongs
    // to. The wait of 3 stands before the bad line, and a life time and a second type follow it,
    // so the checks can tell what was kept from what was never reached.
    std::string Script = std::string("[effecttype] First create\n[effect]\n[roundcloneeffect]\n"
                                     "[sparkcloneeffect]\n[waitbeforstart] 3\n") +
                         C.Line + "\n[timetolive] 9\n[effecttype] Second\n";
    EXPECT_EQ(LoadError(Script), C.Message) << C.Line;
    // An accepted line lets the reading go on to the second type, so the checks for an early stop
    // would fail here.
    if (*C.Message == 0) continue;
    // A reader that skipped just the bad line would have added Second, giving two types, and set
    // the life time to 9.
    ASSERT_EQ(EffectTypes.size(), 1u) << C.Line;
    EXPECT_EQ(EffectTypes[0].Effects[0].Wait, 3) << C.Line;
    EXPECT_EQ(EffectTypes[0].Effects[0].TimeToLive, 0) << C.Line;
  }
}

TEST_F(EffectsScriptRead, KeysThatChangeNothingStillRaise) {
  // Starting an effect does not use this gravity, yet its value is converted like any other
  // number. The second script shows the opposite: these two keys accept a missing or unknown word
  // without raising.
  EXPECT_EQ(LoadError("[effecttype] T\n[effect]\n[gravityx] g\n"), "'g' is not a valid integer value");
  EXPECT_EQ(LoadError("[effecttype] T\n[effect]\n[fishkaundereffect]\n[state] nonsense\n"), "");
}

// Only the first 65535 lines of an entry are read.
TEST_F(EffectsScriptRead, LinesBeyondTheCounterAreNotRead) {
  std::string Script = "[effecttype] Early\n";
  for (int I = 1; I < 65534; ++I) Script += "\n";
  Script += "[effecttype] Last\n[effecttype] Beyond\n";
  Load(Script);
  ASSERT_EQ(EffectTypes.size(), 2u);
  EXPECT_EQ(EffectTypes[1].Name, "Last");
}

} // namespace
