// Reading the skin's text sources the way the game reads them: InfoCard.xml tags and effects-script names.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace skin {

struct ImageTag {
  std::string Name, FileName;
  bool NameFirst = true;  // "name" before "filename", or the name would be found inside "filename"
};
struct FProbTag {
  std::string Name;
  int Prob = 0, Score = 0;
};
struct IntTag {
  int More = 0, Bonus = 0;
  std::string Effect;
};

struct MusicsTag {
  std::string SFile, MFile, PlayMusic;
};

struct InfoCard {
  std::string Points, Frags, FragsTypes, Connects, FishkasTypes;
  std::vector<FProbTag> FProbs;
  std::vector<IntTag> Ints;
  std::string WindowShape;
  int ShiftLeft = 0, ShiftTop = 0, BoardShiftLeft = 0, BoardShiftTop = 0;
  int MoveLeft = 0, MoveTop = 0, MoveWidth = 0, MoveHeight = 0;
  bool HasShift = false, HasBoardShift = false, HasMoveRect = false;
  std::vector<ImageTag> Images;
  std::string Effects, Fonts, Interface, BoardName, Preview;
  std::vector<MusicsTag> Musics;
  std::vector<std::string> OrderProblems;  // tags in an order the reader does not accept

  const ImageTag* FindImage(const std::string& Surface) const;
};

// Text between the attribute's opening `attr="` and the next double quote; empty when absent.
std::string GetAttribute(const std::string& Text, const std::string& Attr);
InfoCard ParseInfoCard(const std::string& Text);

struct EffectsScan {
  std::vector<std::string> TypeNames;
  std::vector<std::string> Surfaces;  // named by templates and clone blocks, surface placeholders left out
  std::vector<std::string> Keys;      // every key used, lower-cased
  std::map<std::string, std::vector<std::string>> Sounds;  // what each type plays, by type name
};
EffectsScan ScanEffects(const std::string& Text);

struct FontScan {
  std::string Surface;
  std::vector<int> Positions;
};
std::vector<FontScan> ScanFontDescription(const std::string& Text);

// The names of a sound list as the sound bank reads them: whole lines, blanks kept, no empty last line.
std::vector<std::string> SoundListNames(const std::string& Text);
// Splits at CR LF, CR or LF.
std::vector<std::string> TextLines(const std::string& Text);
// Words separated by blanks and tabs.
std::vector<std::string> Words(const std::string& Line);
std::string Lower(std::string S);
// Reads a file; lines "#include <file>" are replaced by that file's text (relative to Root).
std::string ExpandTemplate(const std::string& Path, const std::string& Root);
std::string ReadFile(const std::string& Path);

} // namespace skin
