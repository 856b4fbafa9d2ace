// The saved game: writing the board, links, plan and score to "Morva.sav" and reading them back.
#include "game/SavedGame.h"

#include <algorithm>

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/BoardIndex.h"
#include "game/Links.h"
#include "game/Skin.h"
#include "game/State.h"
#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Win.h"
#include "support/CUnit.h"
#include "support/Random.h"
#include "support/SFunctions.h"

namespace {

// Turns the game in progress into element lines and back, with each line scrambled on its way to
// the file. Loading first gathers the whole file into a TSavedGame and checks it against the
// current board, and only then replaces the game's state, so a refused file leaves the running
// game untouched. Piece records are not stored: they are rebuilt from the occupied cells and their
// types. Indexes, link sizes and lights are computed again at the end.
const char* const DamagedSave = "Cannot load saved game (damaged file)";

std::string SavePath() { return ProgramDir + "Morva.sav"; }

// What a file holds, kept apart from the game until all of it has been read and checked.
struct TSavedGame {
  TIntegers Frags, Types, Links;
  // The position in these lists is the link's index, which the values in Links refer to.
  TIntegers Sizes, Colors;
  TIntegers BornFish, BornFrag;
  int32_t Score = 0;
  bool HasScore = false;
};

// Cuts out the text between the element's opening and "/>" and reads the attribute from that part
// alone.
int32_t Value(const std::string& Line, const std::string& Element, const std::string& Attribute) {
  std::string Text;
  GetTextBetween(Line, "<" + Element, "/>", Text);
  return StrToInt(GetAttribute(Text, Attribute));
}

// Lines of no known element are passed over. If the score appears more than once, the last one
// counts.
TSavedGame ReadLines(const std::vector<std::string>& Lines) {
  TSavedGame G;
  for (const std::string& Line : Lines) {
    if (IsElementLine(Line, "Fishka")) {
      G.Frags.push_back(Value(Line, "Fishka", "fr"));
      G.Types.push_back(Value(Line, "Fishka", "t"));
      G.Links.push_back(Value(Line, "Fishka", "l"));
    }
    if (IsElementLine(Line, "Link")) {
      G.Colors.push_back(Value(Line, "Link", "color"));
      G.Sizes.push_back(Value(Line, "Link", "size"));
    }
    if (IsElementLine(Line, "NextBorn")) {
      G.BornFish.push_back(Value(Line, "NextBorn", "fish"));
      G.BornFrag.push_back(Value(Line, "NextBorn", "frag"));
    }
    if (IsElementLine(Line, "CurrentScore")) {
      G.Score = Value(Line, "CurrentScore", "score");
      // Tells a stored score of 0 from a file that has no score line.
      G.HasScore = true;
    }
  }
  return G;
}

/* The loaded values index the board tables, the type list and the link tables. A file cut short (no
   closing line or no score), written on another board or edited by hand is refused as a whole rather
   than loaded in part over the game in progress. */
bool FitsTheBoard(const std::vector<std::string>& Lines, const TSavedGame& G) {
  if (Lines.empty() || !IsElementLine(Lines.front(), "Save") || Lines.back().find("</Save>") == std::string::npos)
    return false;
  if (!G.HasScore) return false;
  const int32_t CellCount = static_cast<int32_t>(Frags.size());
  // A piece keeps its type in one byte, so with 300 types only 0 to 255 would be accepted.
  const int32_t TypeCount = std::min<int32_t>(static_cast<int32_t>(CompFishkaTypes.size()), 256);
  const int32_t LinkCount = static_cast<int32_t>(G.Colors.size());
  if (LinkCount > LinkTableSize()) return false;
  auto Within = [](int32_t V, int32_t Count) { return V >= 0 && V < Count; };
  // Marks cells already used, so a file that places two pieces on one cell is refused.
  std::vector<bool> Taken(static_cast<size_t>(CellCount), false);
  for (size_t I = 0; I < G.Frags.size(); ++I) {
    if (!Within(G.Frags[I], CellCount) || Taken[static_cast<size_t>(G.Frags[I])]) return false;
    Taken[static_cast<size_t>(G.Frags[I])] = true;
    // With four Link lines a piece's link must be 0 to 3. The sizes need no check, because
    // RecountLinks counts them anew after loading.
    if (!Within(G.Types[I], TypeCount) || !Within(G.Links[I], LinkCount)) return false;
  }
  // A colour indexes LinkColorTable, which has 8 entries.
  for (int32_t C : G.Colors)
    if (!Within(C, 8)) return false;
  // A planned cell of -1 is valid: it means no cell was free, and the birth will choose one.
  for (size_t I = 0; I < G.BornFish.size(); ++I)
    if (!Within(G.BornFish[I], TypeCount) || (G.BornFrag[I] != -1 && !Within(G.BornFrag[I], CellCount))) return false;
  return true;
}

// Slots the file lacks get weighted random types and distinct random free cells, as a switch to
// the advanced mode plans them.
void FillPlan() {
  TIntegers Free;
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C)
    if (!ContainsInteger(C, Level.OccupiedFrags)) Free.push_back(C);
  // Both plan lists grow together. A file with 3 slots loaded in advanced mode, which has 5
  // births, gets two more; slots beyond BornFishNum are left in place.
  while (static_cast<int32_t>(NextBornFish.size()) < BornFishNum) {
    // A negative result of the draw becomes type 0, so that the plan holds no negative type.
    NextBornFish.push_back(std::max(0, WeightedRandomIndex(Level.FProb)));
    if (Free.empty()) {
      NextBornFrag.push_back(-1);
    } else {
      const int32_t K = Random(static_cast<int32_t>(Free.size()));
      NextBornFrag.push_back(Free[static_cast<size_t>(K)]);
      DeleteInteger(K, Free);
    }
  }
}

} // namespace

// Gives the lines in plain form. Links are written in index order, since a piece's "l" value is
// the position of its Link line.
std::vector<std::string> SavedGameLines() {
  std::vector<std::string> Lines{"<Save Game=\"Morvadine\">"};
  for (size_t I = 0; I < Level.OccupiedFrags.size(); ++I)
    Lines.push_back("   " + ElementLine("Fishka", {{"fr", Level.OccupiedFrags[I]},
                                                   {"t", Level.OccupiedTypes[I]},
                                                   {"l", Level.OccupiedLinks[I]}}));
  for (size_t I = 0; I < Level.LinkColors.size(); ++I) {
    // The size list may be shorter than the colour list; a missing size is written as 0.
    const int32_t Size = I < Level.LinkSizes.size() ? Level.LinkSizes[I] : 0;
    Lines.push_back("   " + ElementLine("Link", {{"size", Size}, {"color", Level.LinkColors[I]}}));
  }
  for (size_t I = 0; I < NextBornFish.size(); ++I) {
    const int32_t Frag = I < NextBornFrag.size() ? NextBornFrag[I] : -1;
    Lines.push_back("   " + ElementLine("NextBorn", {{"fish", NextBornFish[I]}, {"frag", Frag}}));
  }
  Lines.push_back(ElementLine("CurrentScore", {{"score", Score}}));
  Lines.push_back("</Save>");
  return Lines;
}

void SaveGame() {
  vcl::TStringList File;
  for (const std::string& Line : SavedGameLines()) {
    std::string Scrambled;
    ScrambleLine(Line, Scrambled);
    File.Add(Scrambled);
  }
  try {
    File.SaveToFile(SavePath());
  } catch (const vcl::EInOutError&) {
    // Raised again with the same exception type, but with a message that names the save file.
    throw vcl::EInOutError("Cannot create file " + SavePath());
  }
}

// Having no saved game is not an error and changes nothing. A file that exists but cannot be read,
// or fails the checks, raises before the game is touched.
void LoadGame() {
  const std::string Path = SavePath();
  if (!win::FileExists(Path)) return;
  std::string Bytes;
  if (!vcl::ReadWholeFile(Path, Bytes)) throw vcl::EInOutError("Cannot open file " + Path);
  std::vector<std::string> Lines = vcl::SplitLines(Bytes);
  for (std::string& Line : Lines) {
    std::string Plain;
    UnscrambleLine(Line, Plain);
    Line = Plain;
  }
  const TSavedGame G = ReadLines(Lines);
  if (!FitsTheBoard(Lines, G)) throw vcl::Exception(DamagedSave);

  Level.OccupiedFrags = G.Frags;
  Level.OccupiedTypes = G.Types;
  Level.OccupiedLinks = G.Links;
  // Has to follow the replacement of the lists, because the steps below work on the new occupancy.
  IndexOccupancy();
  Level.LinkSizes = G.Sizes;
  Level.LinkColors = G.Colors;
  NextBornFish = G.BornFish;
  NextBornFrag = G.BornFrag;
  Fishkas.clear();
  for (size_t I = 0; I < G.Frags.size(); ++I) {
    TFishka F;
    F.State = fsOnBoard;
    F.FishkaType = static_cast<uint8_t>(G.Types[I]);
    // The file gives just a cell for the piece; its position on the board is worked out from that
    // cell.
    const TBoardPoint Anchor = FragAnchor(G.Frags[I]);
    F.X = Anchor.X;
    F.Y = Anchor.Y;
    Fishkas.push_back(F);
  }
  Score = G.Score;
  // Needs the loaded occupancy in place, since it draws from the cells left free.
  FillPlan();
  // The undo snapshot belongs to the game that was just replaced.
  UndoAvailable = false;
  RecountLinks();
  ComputeLights();
  DrawBoard();
  const int32_t I = Engine.IndexOfButton(Interface, "ScoreNumber");
  if (I != -1) Interface.Buttons[static_cast<size_t>(I)].Caption = std::to_string(Score) + "~";
}
