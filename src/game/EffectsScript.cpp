// The skin's effects script and the launcher that starts its effect types by name.
#include "game/EffectsScript.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/SurfEngine.h"
#include "game/State.h"
#include "platform/vcl/StringList.h"
#include "support/FileFolder.h"
#include "support/SFunctions.h"

// Turns a text script into effect templates and starts live effects from them by type name.
// LoadEffectTypes appends to EffectTypes, reading each line as a key followed by values and
// storing them in the last opened block of the matching kind. Positions tied to a piece or the
// cursor are stored as reserved numbers, because their real place is unknown until the start.
// StartEffect then resolves these through TPlaces and passes copies of the values to Engine, so
// the templates stay unchanged and can be started again. The script must be loaded before any
// effect is started.
std::vector<TEffectType> EffectTypes;

namespace {

constexpr double Pi = 3.14159265358979323846;

// Stand in a coordinate field for a place known only at the start. The numbers are reserved: a
// script that writes -11111 as a plain coordinate gets the first piece's position too.
constexpr int32_t CodeFishka1 = -11111;
constexpr int32_t CodeFishka2 = -22222;
constexpr int32_t CodeFishka1Center = -33333;
constexpr int32_t CodeFishka2Center = -44444;
constexpr int32_t CodeMouseCursor = -55555;

// Coordinates wrap like the 32-bit fields that hold them; script values may be anywhere in range.
int32_t Add(int32_t A, int32_t B) { return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B)); }
// Going through unsigned makes overflow wrap instead of being undefined: Sub(-2147483648, 1) gives
// 2147483647.
int32_t Sub(int32_t A, int32_t B) { return static_cast<int32_t>(static_cast<uint32_t>(A) - static_cast<uint32_t>(B)); }

// The words of one script line, read lazily so that an error names the first bad value.
struct TLine {
  // A reference, not a copy: the line's text must outlive the TLine, as it does within one pass of
  // the loop in LoadEffectTypes.
  const std::string& Text;
  std::string Word(uint8_t N) const { return GetWord(Text, N); }
  int32_t Int(uint8_t N) const { return StrToInt(Word(N)); }
  // The script holds whole numbers only; the value is read as an integer and then widened.
  double Real() const { return Int(2); }
  // Keeps the low 8 bits, so 300 becomes 44 and -1 becomes 255.
  uint8_t Byte() const { return static_cast<uint8_t>(Int(2) & 0xFF); }
  // a * pi / b from the words a b; b is read first, and b = 0 gives 0 without reading a.
  double Angle() const {
    // The words "90 180" give 90 * pi / 180, a quarter turn. The product is computed in double, so
    // a large a cannot overflow.
    int32_t B = Int(3);
    if (B == 0) return 0;
    int32_t A = Int(2);
    return A * Pi / B;
  }
  // An integer, or a placeholder word; an unknown "%" word leaves the field as it was.
  void Coordinate(int32_t& Field) const {
    std::string W = Word(2);
    // An empty word also goes to StrToInt, so a missing value is treated like a malformed number
    // and not like an unknown placeholder.
    if (W.empty() || W[0] != '%') {
      Field = StrToInt(W);
      return;
    }
    W = LowerCase(W);
    if (W == "%fishka1") Field = CodeFishka1;
    else if (W == "%fishka2") Field = CodeFishka2;
    else if (W == "%fishka1center") Field = CodeFishka1Center;
    else if (W == "%fishka2center") Field = CodeFishka2Center;
    else if (W == "%mousecursor") Field = CodeMouseCursor;
  }
  // Unlike Coordinate, this has no "unchanged" case: an unknown word or a number gives None and so
  // ends a follow mode set by an earlier line.
  TFollowMode Follow() const {
    std::string W = LowerCase(Word(2));
    if (W == "%fishka1") return TFollowMode::Fishka1;
    if (W == "%fishka1center") return TFollowMode::Fishka1Center;
    if (W == "%mousecursor") return TFollowMode::Cursor;
    if (W == "%fishka2") return TFollowMode::Fishka2;
    if (W == "%fishka2center") return TFollowMode::Fishka2Center;
    return TFollowMode::None;
  }
};

// Sets a template field; false when the key is not a template key.
bool ReadEffectKey(const std::string& Key, const TLine& L, TEffect& E) {
  // Keys arrive in lower case, while surface and sound names keep the case of the script. A new
  // key must also be added to IsEffectKey, or LoadEffectTypes never sends it here.
  if (Key == "[waitbeforstart]") E.Wait = L.Int(2);
  else if (Key == "[surfname]") E.SurfName = L.Word(2);
  else if (Key == "[transbegin]") E.TransBegin = L.Real();
  else if (Key == "[transend]") E.TransEnd = L.Real();
  else if (Key == "[timetolive]") E.TimeToLive = L.Int(2);
  else if (Key == "[timetranschange]") E.TimeTransChange = L.Int(2);
  else if (Key == "[timetomove]") E.TimeToMove = L.Int(2);
  else if (Key == "[shiftx]") L.Coordinate(E.OriginX);
  else if (Key == "[shifty]") L.Coordinate(E.OriginY);
  else if (Key == "[tox]") L.Coordinate(E.ToX);
  else if (Key == "[toy]") L.Coordinate(E.ToY);
  else if (Key == "[rotateangle]") E.RotateAngle = L.Angle();
  else if (Key == "[movetype]") {
    // An unknown word keeps the move type set before. Note the pairing: "mtellipse" selects Still,
    // and the motion along an orbit is "mtround".
    std::string W = LowerCase(L.Word(2));
    if (W == "mtline") E.MoveType = TMoveType::Line;
    else if (W == "mtellipse") E.MoveType = TMoveType::Still;
    else if (W == "mtround") E.MoveType = TMoveType::Orbit;
    else if (W == "mtspark") E.MoveType = TMoveType::Spark;
  } else if (Key == "[transchange]") {
    std::string W = LowerCase(L.Word(2));
    if (W == "tcline") E.TransChange = TTransChange::Linear;
    else if (W == "tcsinus") E.TransChange = TTransChange::Sinusoidal;
  } else if (Key == "[framesnumber]") E.FramesNumber = L.Byte();
  else if (Key == "[timeframechange]") E.TimeFrameChange = L.Int(2);
  else if (Key == "[a]") E.RadiusA = L.Int(2);
  else if (Key == "[b]") E.RadiusB = L.Int(2);
  else if (Key == "[startangle]") E.StartAngle = L.Angle();
  else if (Key == "[direction]") E.Direction = static_cast<int8_t>(L.Byte());
  else if (Key == "[color]") {
    // Each channel is cut to 8 bits so that it cannot spill into the next. Red is lowest: 255 128
    // 0 gives 255 + 256 * 128 = 33023.
    uint32_t R = static_cast<uint32_t>(L.Int(2)) & 0xFF;
    uint32_t G = static_cast<uint32_t>(L.Int(3)) & 0xFF;
    uint32_t B = static_cast<uint32_t>(L.Int(4)) & 0xFF;
    E.TintColor = R + 256 * G + 65536 * B;
  } else if (Key == "[trackbegin]") E.TrackBegin = L.Real();
  else if (Key == "[trackend]") E.TrackEnd = L.Real();
  else if (Key == "[timetrackchange]") E.TimeTrackChange = L.Int(2);
  else if (Key == "[playsound]") E.Sound = L.Word(2);
  else if (Key == "[follow]") E.Follow = L.Follow();
  // Read with their forms, but the launcher never passes them on.
  else if (Key == "[state]") {
    std::string W = LowerCase(L.Word(2));
    if (W == "esvisible") E.State = TEffectState::Running;
    else if (W == "esinvisible") E.State = TEffectState::Template;
    else if (W == "esdead") E.State = TEffectState::Ended;
  } else if (Key == "[transstep]") E.TransStep = L.Real();
  else if (Key == "[currenttrans]") E.CurrentTrans = L.Real();
  else if (Key == "[x]") E.OffsetX = L.Real();
  else if (Key == "[y]") E.OffsetY = L.Real();
  else if (Key == "[dx]") E.VelocityX = L.Real();
  else if (Key == "[dy]") E.VelocityY = L.Real();
  else if (Key == "[gravityx]") E.GravityX = L.Real();
  else if (Key == "[gravityy]") E.GravityY = L.Real();
  else if (Key == "[currenttrack]") E.CurrentTrack = L.Real();
  else if (Key == "[currentframetime]") E.CurrentFrameTime = L.Int(2);
  else if (Key == "[currentframe]") E.CurrentFrame = L.Byte();
  else if (Key == "[fishkaundereffect]") {
  } else return false;
  return true;
}

// Decides where a line goes before any value is read. An effect key that comes before the first
// "[effect]" is therefore dropped, and its value is never parsed. The list must hold the same keys
// as ReadEffectKey.
bool IsEffectKey(const std::string& Key) {
  static const char* const Keys[] = {
      "[waitbeforstart]", "[surfname]", "[transbegin]", "[transend]", "[timetolive]", "[timetranschange]",
      "[timetomove]", "[shiftx]", "[shifty]", "[tox]", "[toy]", "[rotateangle]", "[movetype]",
      "[transchange]", "[framesnumber]", "[timeframechange]", "[a]", "[b]", "[startangle]", "[direction]",
      "[color]", "[trackbegin]", "[trackend]", "[timetrackchange]", "[playsound]", "[follow]", "[state]",
      "[transstep]", "[currenttrans]", "[x]", "[y]", "[dx]", "[dy]", "[gravityx]", "[gravityy]",
      "[currenttrack]", "[currentframetime]", "[currentframe]", "[fishkaundereffect]"};
  for (const char* K : Keys)
    if (Key == K) return true;
  return false;
}

// Works like ReadEffectKey for a ring of clones. TransBegin and TransEnd pass through Byte here,
// so 256 is stored as 0, whereas the effect keys of the same purpose keep the full number.
bool ReadRoundKey(const std::string& Key, const TLine& L, TRoundCloneParam& B) {
  if (Key == "[roundsurfname]") B.SurfName = L.Word(2);
  else if (Key == "[roundnum]") B.Count = L.Int(2);
  else if (Key == "[roundsx]") L.Coordinate(B.OriginX);
  else if (Key == "[roundsy]") L.Coordinate(B.OriginY);
  else if (Key == "[roundar]") B.RadiusA = L.Int(2);
  else if (Key == "[roundbr]") B.RadiusB = L.Int(2);
  else if (Key == "[rounddir]") B.Direction = L.Int(2);
  else if (Key == "[roundangle]") B.RotateAngle = L.Angle();
  else if (Key == "[roundttl]") B.TimeToLive = L.Int(2);
  else if (Key == "[roundttm]") B.TimeToMove = L.Int(2);
  else if (Key == "[roundframen]") B.FramesNumber = L.Int(2);
  else if (Key == "[roundtfc]") B.TimeFrameChange = L.Int(2);
  else if (Key == "[roundtb]") B.TransBegin = L.Byte();
  else if (Key == "[roundte]") B.TransEnd = L.Byte();
  else if (Key == "[roundttc]") B.TimeTransChange = L.Int(2);
  else if (Key == "[roundfollow]") B.Follow = L.Follow();
  else if (Key == "[roundwait]") B.Wait = L.Int(2);
  else return false;
  return true;
}

// Matches on the prefix, so an unknown key starting with "[round" ends in ReadRoundKey, which
// ignores it, and is not tried as a spark key.
bool IsRoundKey(const std::string& Key) { return Key.rfind("[round", 0) == 0 && Key != "[roundcloneeffect]"; }

// Receives the keys that neither other group claims, so unknown words, comments and blank lines of
// the script arrive here as well. They match nothing and return false before a value is parsed.
bool ReadSparkKey(const std::string& Key, const TLine& L, TSparkCloneParam& B) {
  if (Key == "[sparksurfname]") B.SurfName = L.Word(2);
  else if (Key == "[sparknum]") B.Count = L.Int(2);
  else if (Key == "[sparkvecx]") B.VectorX = L.Int(2);
  else if (Key == "[sparkvecy]") B.VectorY = L.Int(2);
  else if (Key == "[sparkangle]") B.Spread = L.Angle();
  else if (Key == "[sparksx]") L.Coordinate(B.OriginX);
  else if (Key == "[sparksy]") L.Coordinate(B.OriginY);
  else if (Key == "[sparkframen]") B.FramesNumber = L.Int(2);
  else if (Key == "[sparkframetfc]") B.TimeFrameChange = L.Int(2);
  else if (Key == "[sparktb]") B.TransBegin = L.Byte();
  else if (Key == "[sparkte]") B.TransEnd = L.Byte();
  else if (Key == "[sparkttc]") B.TimeTransChange = L.Int(2);
  else if (Key == "[gravx]") B.GravityX = L.Int(2);
  else if (Key == "[gravy]") B.GravityY = L.Int(2);
  else if (Key == "[sparkfollow]") B.Follow = L.Follow();
  else return false;
  return true;
}

// Where the placeholders of one start point to.
struct TPlaces {
  // Index into Fishkas, or -1 for no piece. Anchor, Center and PieceSurface index without a check,
  // so callers must rule out -1 first.
  int32_t Piece1, Piece2;
  TPoint Cursor;

  TPoint Anchor(int32_t P) const {
    return TPoint{Add(Fishkas[P].X, BoardOrigin.X), Add(Fishkas[P].Y, BoardOrigin.Y)};
  }
  TPoint Center(int32_t P) const {
    TPoint A = Anchor(P);
    TPoint Half = FishkaHalfSize(P);
    return TPoint{Add(A.X, Half.X), Add(A.Y, Half.Y)};
  }

  // The three passes: first piece, second piece, cursor; each tests the script's own values,
  // and a target is measured from the origin as resolved so far.
  void Resolve(int32_t OX, int32_t OY, int32_t TX, int32_t TY, bool HasTarget, int32_t& ox, int32_t& oy,
               int32_t& tx, int32_t& ty) const {
    // Plain numbers pass through unchanged. So does the code of a piece that is -1, because its
    // pass is skipped: the coordinate then stays at, say, -11111.
    ox = OX;
    oy = OY;
    tx = TX;
    ty = TY;
    // One pass replaces the codes of one place. The place is computed on first use and kept, so x
    // and y share one result and a piece's half size is fetched only when its centre is asked for.
    auto Pass = [&](int32_t AnchorCode, int32_t CenterCode, auto Place) {
      TPoint A{}, C{};
      bool HaveA = false, HaveC = false;
      auto Get = [&](int32_t Code, TPoint& Out) {
        if (Code == AnchorCode) {
          if (!HaveA) A = Place(false), HaveA = true;
          Out = A;
          return true;
        }
        if (Code == CenterCode) {
          if (!HaveC) C = Place(true), HaveC = true;
          Out = C;
          return true;
        }
        return false;
      };
      TPoint P;
      // Comparing OX, not ox, keeps a resolved position that happens to equal another code from
      // being replaced again in a later pass.
      if (Get(OX, P)) ox = P.X;
      if (Get(OY, P)) oy = P.Y;
      if (!HasTarget) return;
      // Targets are offsets from the origin. With BoardOrigin.X = 50, a first piece at X = 100 and
      // a second at X = 300, an origin "%fishka1" and target "%fishka2" give ox = 150 and tx = 350
      // - 150 = 200. A plain target number is already an offset and is not reduced, so the origin
      // has to be resolved before the target.
      if (Get(TX, P)) tx = Sub(P.X, ox);
      if (Get(TY, P)) ty = Sub(P.Y, oy);
    };
    if (Piece1 != -1)
      Pass(CodeFishka1, CodeFishka1Center, [&](bool Centre) { return Centre ? Center(Piece1) : Anchor(Piece1); });
    if (Piece2 != -1)
      Pass(CodeFishka2, CodeFishka2Center, [&](bool Centre) { return Centre ? Center(Piece2) : Anchor(Piece2); });
    // The cursor has no separate centre, so both codes are the same and the first test in Get
    // answers for it.
    Pass(CodeMouseCursor, CodeMouseCursor, [&](bool) { return Cursor; });
  }

  // The image of a piece's type; a type outside the table keeps the placeholder, which finds no surface.
  std::string PieceSurface(int32_t P, const std::string& Placeholder) const {
    uint8_t T = Fishkas[P].FishkaType;
    if (T >= CompFishkaTypes.size()) return Placeholder;
    return CompFishkaTypes[T].SurfName;
  }
};

} // namespace

// Adds to the types already loaded and does not clear them, so several entries can be read one
// after another. Lines before the first "[effecttype]" of an entry are ignored and do not extend a
// type from an earlier entry.
void LoadEffectTypes(TFileFolder& Pack, const std::string& EntryName) {
  vcl::TMemoryStream& Stream = Pack.Load(EntryName);
  std::vector<std::string> Lines =
      vcl::SplitLines(reinterpret_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
  // The line counter is 16 bits wide: lines after the 65535th are not read.
  if (Lines.size() > 65535) Lines.resize(65535);

  TEffectType* Current = nullptr;  // the last type opened in this entry
  for (const std::string& Text : Lines) {
    std::string Key = LowerCase(GetWord(Text, 1));
    TLine L{Text};
    if (Key == "[effecttype]") {
      EffectTypes.emplace_back();
      // Growing the vector can move its elements, so the pointer is taken afresh after every
      // append and is not used across one.
      Current = &EffectTypes.back();
      Current->Name = L.Word(2);
      // Any third word other than "create", or none, gives 0, which keeps the type's single
      // effects from starting.
      Current->Create = LowerCase(L.Word(3)) == "create" ? 1 : 0;
      continue;
    }
    if (Current == nullptr) continue;
    // Opening a block does not close the others: after "[effect]" and then "[roundcloneeffect]", a
    // "[shiftx]" line still changes that effect, because each kind of key goes to the last block
    // of its own kind.
    if (Key == "[effect]") Current->Effects.emplace_back();
    else if (Key == "[roundcloneeffect]") Current->RoundClones.emplace_back();
    else if (Key == "[sparkcloneeffect]") Current->SparkClones.emplace_back();
    else if (IsEffectKey(Key)) {
      if (!Current->Effects.empty()) ReadEffectKey(Key, L, Current->Effects.back());
    } else if (IsRoundKey(Key)) {
      if (!Current->RoundClones.empty()) ReadRoundKey(Key, L, Current->RoundClones.back());
    } else if (!Current->SparkClones.empty()) {
      ReadSparkKey(Key, L, Current->SparkClones.back());
    }
  }
}

void StartEffect(const std::string& TypeName, int32_t Piece1, int32_t Piece2) {
  const int32_t Count = static_cast<int32_t>(Fishkas.size());
  // An index outside the board becomes -1, so callers may pass a piece that does not exist; the
  // parts that do not refer to it still start as usual.
  if (Piece1 < 0 || Piece1 >= Count) Piece1 = -1;
  if (Piece2 < 0 || Piece2 >= Count) Piece2 = -1;
  // The cursor is read once, so all parts of this start share one point. During the demonstration
  // it is the replayed cursor, not the real mouse.
  TPlaces Places{Piece1, Piece2, DemoPlaying ? DemoCursor : MousePos};

  for (const TEffectType& T : EffectTypes) {
    // The comparison is case-sensitive, and the search goes on after a match: types sharing a name
    // all start, in load order. An unknown name starts nothing.
    if (T.Name != TypeName) continue;
    // The flag governs only the single effects; the round and spark clones below start with either
    // value.
    if (T.Create == 1) {
      for (const TEffect& E : T.Effects) {
        std::string Surf = E.SurfName;
        // Surface placeholders must be spelled exactly "%Fishka1" or "%Fishka2", while coordinate
        // placeholders are accepted in any case. Without the piece, the placeholder itself is
        // passed on as the surface name.
        if (E.SurfName == "%Fishka1" && Piece1 != -1) Surf = Places.PieceSurface(Piece1, E.SurfName);
        else if (E.SurfName == "%Fishka2" && Piece2 != -1) Surf = Places.PieceSurface(Piece2, E.SurfName);
        int32_t I = 0;
        Engine.AddEffect(Surf, E.TimeToLive, E.TransBegin, E.TransEnd, E.TimeTransChange, E.Wait, I);
        int32_t OX, OY, TX, TY;
        // Must come before the position and motion calls: the engine is given resolved numbers,
        // with TX and TY relative to the origin.
        Places.Resolve(E.OriginX, E.OriginY, E.ToX, E.ToY, true, OX, OY, TX, TY);
        Engine.SetEffectPosition(I, OX, OY, E.OffsetX, E.OffsetY);
        Engine.SetEffectMotion(I, TX, TY, E.RadiusA, E.RadiusB, E.Direction, E.TimeToMove, E.RotateAngle);
        Engine.SetEffectAnimation(I, E.FramesNumber, E.TimeFrameChange);
        Engine.SetEffectTrack(I, E.TimeTrackChange, E.TrackBegin, E.TrackEnd, E.TintColor);
        Engine.SetEffectModes(I, E.TransChange, E.MoveType);
        // The phase is copied after the orbit was placed, so the first tick brings it into phase.
        TEffect& Live = Engine.Effects[I];
        // These fields are written straight into the live effect. Follow makes it move with its
        // piece or cursor afterwards, and Sound is played and cleared by UpdateEffectsAndSounds
        // once the wait is over.
        Live.Follow = E.Follow;
        Live.StartAngle = E.StartAngle;
        Live.Sound = E.Sound;
      }
    }
    for (const TRoundCloneParam& B : T.RoundClones) {
      int32_t OX, OY, TX, TY;
      // Clones have no target, so TX and TY come back as 0 and are not used; only the shared
      // origin is resolved. Their surface name is passed as written, without replacing piece
      // placeholders.
      Places.Resolve(B.OriginX, B.OriginY, 0, 0, false, OX, OY, TX, TY);
      Engine.AddRoundClones(B.SurfName, B.Count, OX, OY, B.RadiusA, B.RadiusB, B.Direction, B.RotateAngle,
                            B.TimeToLive, B.TimeToMove, B.FramesNumber, B.TimeFrameChange, B.TransBegin,
                            B.TransEnd, B.TimeTransChange, B.Follow, B.Wait);
    }
    for (const TSparkCloneParam& B : T.SparkClones) {
      int32_t OX, OY, TX, TY;
      // Sparks resolve their origin in the same way; their direction, spread and gravity are not
      // tied to a piece and go to the engine as the script gave them.
      Places.Resolve(B.OriginX, B.OriginY, 0, 0, false, OX, OY, TX, TY);
      Engine.AddSparkClones(B.SurfName, B.Count, B.VectorX, B.VectorY, B.Spread, OX, OY, B.FramesNumber,
                            B.TimeFrameChange, B.TransBegin, B.TransEnd, B.TimeTransChange, B.Follow, B.GravityX,
                            B.GravityY);
    }
  }
}
