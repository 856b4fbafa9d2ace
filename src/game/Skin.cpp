// Reading a board pack's skin description and board tables.
#include "game/Skin.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "engine/SurfEngine.h"
#include "game/BoardIndex.h"
#include "game/EffectsScript.h"
#include "game/InterfaceScript.h"
#include "game/SoundBank.h"
#include "game/State.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/StringList.h"
#include "support/FileFolder.h"
#include "support/SFunctions.h"

// Turns the text of a pack's InfoCard.xml into the global skin and board state, then loads the
// images that state lists. LoadInfoCard empties the old image list, sounds, effects and bonus
// rules, walks the card from top to bottom and fills the tables, Level, ResourceList and the
// window settings as each tag is met. The binary tables go through ReadTable with one Parse
// function per record layout. CheckBoardTables then judges the result, and LoadSkinImages needs
// the image list complete, so both run after LoadInfoCard. Scripts, fonts, sounds and images may
// come from the generic pack when the board pack lacks them.
std::unique_ptr<TFileFolder> GenericPack;
std::unique_ptr<TFileFolder> BoardPack;
std::string ProgramDir;
std::vector<std::string> SkinReadErrors;

namespace {

// A part of the skin the game can run without: its error is kept, and the card read on.
template <class TRead>
void ReadOptionalPart(TRead Read) {
  // What the step stored before it failed stays in place; only the error text is added to the
  // list.
  try {
    Read();
  } catch (const std::exception& E) {
    SkinReadErrors.push_back(E.what());
  }
}

// Low byte first, built byte by byte so P needs no alignment: the bytes FE FF give 0xFFFE, which
// is -2 here and 65534 in U16.
int16_t I16(const uint8_t* P) { return static_cast<int16_t>(static_cast<uint16_t>(P[0] | (P[1] << 8))); }
uint16_t U16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }

// A counted string of at most Max characters starting at P (a longer length byte is cut to Max).
std::string Counted(const uint8_t* P, size_t Max) {
  // A length byte of 40 with Max 32 yields 32 characters, so the copy never runs into the next
  // field.
  const size_t N = std::min<size_t>(P[0], Max);
  return std::string(reinterpret_cast<const char*>(P + 1), N);
}

// The entry's records, read whole; a trailing partial record is ignored.
template <typename T, typename F>
std::vector<T> ReadTable(TFileFolder& Pack, const std::string& Name, size_t RecordSize, F Parse) {
  // Parse receives no length, so RecordSize must cover the furthest byte it reads. The caller's
  // table is assigned only after the whole entry is parsed, so a failed Load leaves it as it was.
  const vcl::TMemoryStream& S = Pack.Load(Name);
  std::vector<T> Table;
  const size_t Count = S.Data.size() / RecordSize;
  Table.reserve(Count);
  for (size_t I = 0; I < Count; ++I) Table.push_back(Parse(S.Data.data() + I * RecordSize));
  return Table;
}

TBoardPoint ParsePoint(const uint8_t* P) { return {I16(P), I16(P + 2)}; }

TFrag ParseFrag(const uint8_t* P) {
  TFrag F;
  F.FragType = P[0];
  // Byte 1 is skipped; the ten unsigned numbers fill bytes 2 to 21.
  for (int K = 0; K < 10; ++K) F.Vertices[K] = U16(P + 2 + 2 * K);
  return F;
}

TFragType ParseFragType(const uint8_t* P) { return {P[0], P[42], P[43]}; }

TConnect ParseConnect(const uint8_t* P) { return {I16(P), P[2], I16(P + 4), P[6]}; }

// Each field is a length byte plus its maximum text: 1 + 32 puts the second at 33 and the third at
// 66, which ends before byte 126.
TFishkaType ParseFishkaType(const uint8_t* P) { return {Counted(P, 32), Counted(P + 33, 32), Counted(P + 66, 59)}; }

// Image entries of the piece types and the rules' view of the types.
void BuildFishkaTypes() {
  // Type 0 gets no images, yet it keeps its place in the tables below so that indices agree.
  for (size_t T = 1; T < FishkasTypes.size(); ++T) {
    const TFishkaType& F = FishkasTypes[T];
    ResourceList.Images.push_back({F.Name, (F.Name + F.ImageSuffix).substr(0, 37) + ".png"});
    // The limit is one higher than for the plain picture to make room for the "s", so both names
    // are cut at the same character. Name "Ball" with suffix "2" gives "Ball2.png" and
    // "sBall2.png".
    ResourceList.Images.push_back({"s" + F.Name, ("s" + F.Name + F.ImageSuffix).substr(0, 38) + ".png"});
  }
  CompFishkaTypes.clear();
  for (size_t T = 0; T < FishkasTypes.size(); ++T) {
    TComplexFishkaType C;
    C.Name = FishkasTypes[T].Name;
    C.NextName = FishkasTypes[T].NextName;
    C.PartCount = 1;
    C.SurfName = C.Name.substr(0, 32);
    // Each complex type has a single part that points back to the piece type of the same index.
    C.Parts[0] = {static_cast<int32_t>(T), 0};
    CompFishkaTypes.push_back(C);
  }
  // Weights and scores restart at 0 and match the type table in length; a type without an fprob
  // line keeps 0 for both.
  Level.FProb.assign(FishkasTypes.size(), 0);
  Level.FScore.assign(FishkasTypes.size(), 0);
}

int32_t Number(const std::string& Text, const std::string& Attribute) {
  return StrToInt(GetAttribute(Text, Attribute));
}

// Lower must already be in lower case. The tags passed end in a space, which keeps "<int " from
// matching "<interface ".
bool Has(const std::string& Lower, const char* Tag) { return Lower.find(Tag) != std::string::npos; }

std::string Between(const std::string& Line, const std::string& Opening) {
  std::string R;
  GetTextBetween(Line, Opening, ">", R);
  return R;
}

} // namespace

TFileFolder* PackHolding(TFileFolder& Pack, const std::string& EntryName) {
  if (Pack.IndexOfFile(EntryName) != -1) return &Pack;
  if (GenericPack && GenericPack->IndexOfFile(EntryName) != -1) return GenericPack.get();
  return nullptr;
}

void LoadInfoCard(TFileFolder& Pack) {
  ResourceList.Images.clear();
  SkinReadErrors.clear();
  StopAllSounds();
  // FreeSound works by index and leaves the old handle in the entry, so the list is cleared only
  // after every sound is released.
  for (size_t I = 0; I < MusicList.size(); ++I) FreeSound(static_cast<int32_t>(I));
  MusicList.clear();
  EffectTypes.clear();
  Level.BonusIntervals.clear();

  const vcl::TMemoryStream& Card = Pack.Load("InfoCard.xml");
  // The lines are copies, so loading further entries from the pack cannot disturb the text being
  // walked.
  const std::vector<std::string> Lines =
      vcl::SplitLines(reinterpret_cast<const char*>(Card.Data.data()), Card.Data.size());

  for (const std::string& Line : Lines) {
    // Low serves to find tags and read numbers; file, image and sound names are taken from Line,
    // which keeps their written case.
    const std::string Low = LowerCase(Line);
    // Table tags read the written line up to its first ">".
    const size_t Close = Line.find('>');
    const std::string Whole = Close == std::string::npos ? std::string() : Line.substr(0, Close);
    const std::string TableName = GetAttribute(Whole, "name");

    if (Has(Low, "<pointsfile ")) Points = ReadTable<TBoardPoint>(Pack, TableName, BoardPointSize, ParsePoint);
    if (Has(Low, "<fragsfile ")) Frags = ReadTable<TFrag>(Pack, TableName, FragSize, ParseFrag);
    if (Has(Low, "<fragstypesfile "))
      FragsTypes = ReadTable<TFragType>(Pack, TableName, FragTypeSize, ParseFragType);
    if (Has(Low, "<connectsfile ")) Connects = ReadTable<TConnect>(Pack, TableName, ConnectSize, ParseConnect);
    if (Has(Low, "<fishkastypesfile ")) {
      FishkasTypes = ReadTable<TFishkaType>(Pack, TableName, FishkaTypeSize, ParseFishkaType);
      // This resets the weights and scores, so fprob lines count only when they stand below the
      // fishkastypesfile line.
      BuildFishkaTypes();
    }
    if (Has(Low, "<fprob ")) {
      const std::string T = Between(Low, "<fprob");
      const int32_t I = IndexOfFishkaType(GetAttribute(T, "name"));
      // A line naming no piece type has no effect, its numbers unread.
      if (I != -1 && I < static_cast<int32_t>(Level.FProb.size()) && I < static_cast<int32_t>(Level.FScore.size())) {
        Level.FProb[I] = Number(T, "prob");
        Level.FScore[I] = Number(T, "score");
      }
    }
    if (Has(Low, "<window ")) WindowShapeName = GetAttribute(Between(Line, "<Window"), "shape");
    if (Has(Low, "<shiftinwindowmode ")) {
      const std::string T = Between(Low, "<shiftinwindowmode");
      const int32_t Left = Number(T, "left");
      ShiftInWindowMode = {Left, Number(T, "top")};
    }
    if (Has(Low, "<boardshift ")) {
      const std::string T = Between(Low, "<boardshift");
      const int32_t Left = Number(T, "left");
      BoardShift = {Left, Number(T, "top")};
    }
    if (Has(Low, "<image ")) {
      const std::string T = Between(Line, "<Image");
      ResourceList.Images.push_back({GetAttribute(T, "name"), GetAttribute(T, "filename")});
    }
    if (Has(Low, "<windowmoverect ")) {
      const std::string T = Between(Low, "<windowmoverect");
      const int32_t Left = Number(T, "left"), Top = Number(T, "top");
      const int32_t Right = Number(T, "right"), Bottom = Number(T, "bottom");
      const int32_t Sx = ShiftInWindowMode.X, Sy = ShiftInWindowMode.Y;
      // The card's right and bottom are added to left and top as a width and height. Left 30,
      // right 200 and a shift of 10 give the edges 20 and 220. The shift is the one known at this
      // point, so its tag has to come earlier in the card.
      WindowMoveRect = {Left - Sx, Top - Sy, Left + Right - Sx, Top + Bottom - Sy};
    }
    if (Has(Low, "<effectstype ")) {
      const std::string Entry = GetAttribute(Between(Line, "<EffectsType"), "filename");
      if (TFileFolder* From = PackHolding(Pack, Entry)) ReadOptionalPart([&] { LoadEffectTypes(*From, Entry); });
    }
    if (Has(Low, "<interface ")) {
      const std::string Entry = GetAttribute(Between(Line, "<Interface"), "filename");
      // Unlike the effects and sound lists, an error in the interface script or the fonts ends the
      // whole load; an entry found in neither pack is passed over.
      if (TFileFolder* From = PackHolding(Pack, Entry)) LoadInterfaceScript(*From, Entry);
    }
    if (Has(Low, "<fonts ")) {
      const std::string Entry = GetAttribute(Between(Line, "<Fonts"), "filename");
      if (TFileFolder* From = PackHolding(Pack, Entry)) Engine.LoadFonts(*From, Entry);
    }
    if (Has(Low, "<musics ")) {
      const std::string T = Between(Line, "<Musics");
      const std::string SFile = GetAttribute(T, "sfile"), MFile = GetAttribute(T, "mfile");
      // The two lists are guarded separately, so a failing sample list does not keep the music
      // modules from loading.
      if (TFileFolder* From = PackHolding(Pack, SFile))
        ReadOptionalPart([&] { LoadSoundList(*From, SFile, SoundKindSample); });
      if (TFileFolder* From = PackHolding(Pack, MFile))
        ReadOptionalPart([&] { LoadSoundList(*From, MFile, SoundKindMusic); });
      // Must follow both lists, because PlaySound looks the name up in the bank.
      PlaySound(GetAttribute(T, "playmusic"));
    }
    if (Has(Low, "<int ")) {
      const std::string T = Between(Line, "<Int");
      TBonusInterval B;
      B.More = Number(T, "more");
      B.Bonus = Number(T, "bonus");
      B.Effect = GetAttribute(T, "effect");
      Level.BonusIntervals.push_back(B);
    }
  }
  // Runs after the last line, when the board tables are final whatever their order in the card.
  IndexBoard();
}

void CheckBoardTables() {
  // 64 bits wide, since two weights of 2000000000 would already overflow a 32-bit sum.
  int64_t Weight = 0;
  for (int32_t W : Level.FProb) Weight += W;
  if (Frags.empty() || CompFishkaTypes.empty() || Weight <= 0)
    throw vcl::Exception("Cannot load board (no cells or no piece types)");
}

void LoadSkinImages(TFileFolder& Board, TFileFolder& Generic) {
  for (const TImageList& Image : ResourceList.Images) {
    TFileFolder* From = Board.IndexOfFile(Image.FileName) != -1     ? &Board
                        : Generic.IndexOfFile(Image.FileName) != -1 ? &Generic
                                                                    : nullptr;
    // A listed image that neither pack holds is skipped without an error, which matters because
    // BuildFishkaTypes lists two pictures per type without checking that they exist.
    if (!From) continue;
    const std::string& F = Image.FileName;
    // The size test comes first because size() - 3 would wrap around for a shorter name. The match
    // is exact, and any other ending goes to the PNG loader.
    if (F.size() >= 3 && F.compare(F.size() - 3, 3, "jpg") == 0)
      Engine.LoadJpegSurface(*From, Image.Name, F);
    else
      Engine.LoadPngSurface(*From, Image.Name, F);
  }
}
