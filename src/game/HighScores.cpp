// The high-score table: reading and writing "HighScore.dat", the table's text blocks and the name dialog.
#include "game/HighScores.h"

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/MainForm.h"
#include "game/Moves.h"
#include "game/Skin.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Win.h"
#include "support/CUnit.h"
#include "support/SFunctions.h"

THighScores HighScores;
int32_t MaxHighScores = 20;
int32_t HighScorePage = 1;
bool NewGameAfterName = false;
bool Quitting = false;
bool HighScoresUnread = false;
int32_t ReplacedGameScore = -1;

namespace {

TGButton* Element(const std::string& Name) {
  const int32_t I = Engine.IndexOfButton(Interface, Name);
  return I == -1 ? nullptr : &Interface.Buttons[I];
}

void SetCaption(const std::string& Name, const std::string& Caption) {
  if (TGButton* E = Element(Name)) E->Caption = Caption;
}

/* A double quote, a line break or a NUL in a name would end the name attribute early on reading, or let
   the rest of the name pose as further attributes ("score" among them) or further lines. The file keeps
   the name up to the first such byte, which is all a reader could get back anyway. */
std::string StoredName(const std::string& Name) {
  const size_t End = Name.find_first_of(std::string("\"\r\n\0", 4));
  return End == std::string::npos ? Name : Name.substr(0, End);
}

} // namespace

void ResetHighScores() {
  HighScores.clear();
  MaxHighScores = 20;
  HighScorePage = 1;
  NewGameAfterName = false;
  Quitting = false;
  HighScoresUnread = false;
  ReplacedGameScore = -1;
}

// The name goes last: the reader takes the first "score=" and "fromcite=" of the line, which a name
// holding those words would otherwise supply.
std::string HighScoreLine(const THighScore& Entry) {
  return "<High score=\"" + std::to_string(Entry.Score) + "\" fromcite=\"" + std::to_string(Entry.FromCite) +
         "\" name=\"" + StoredName(Entry.Name) + "\" />";
}

void LoadHighScores(const std::string& Path) {
  HighScores.clear();
  MaxHighScores = 20;
  HighScorePage = 1;
  std::string Bytes;
  const bool Unreadable = win::FileExists(Path) && !vcl::ReadWholeFile(Path, Bytes);
  HighScoresUnread = Unreadable;
  for (const std::string& Scrambled : vcl::SplitLines(Bytes)) {
    if (static_cast<int32_t>(HighScores.size()) >= MaxHighScores) break;
    std::string Line;
    UnscrambleLine(Scrambled, Line);
    int32_t Value = 0, Cite = 0;
    if (!TryStrToInt(GetAttribute(Line, "score"), Value) || !TryStrToInt(GetAttribute(Line, "fromcite"), Cite))
      continue;  // a damaged line adds no entry
    THighScore Entry;
    Entry.Name = GetAttribute(Line, "name");
    Entry.Score = Value;
    Entry.FromCite = static_cast<uint8_t>(Cite & 0xFF);
    HighScores.push_back(Entry);
  }
  ShowHighScores(HighScorePage, -1);
  HighestScore = HighScores.empty() ? 0 : HighScores[0].Score;
  SetCaption("HighestNumber", std::to_string(HighestScore) + "~");
  if (Unreadable) throw vcl::EInOutError("Cannot open file " + Path);
}

void SaveHighScores(const std::string& Path) {
  vcl::TStringList Lines;
  for (const THighScore& Entry : HighScores) {
    std::string Scrambled;
    ScrambleLine(HighScoreLine(Entry), Scrambled);
    Lines.Add(Scrambled);
  }
  try {
    Lines.SaveToFile(Path);
  } catch (const vcl::EInOutError&) {
    throw vcl::EInOutError("Cannot create file " + Path);
  }
}

void ShowHighScores(int32_t First, int32_t Highlight) {
  for (const char* Name : {"HighScoreNum", "HighScoreName", "HighScoreScore"}) {
    TGButton* E = Element(Name);
    if (!E) continue;
    E->HighlightLine = Highlight;
    std::string Caption;
    for (int32_t R = 0; R < MaxHighScores; ++R) {
      const int64_t Index = static_cast<int64_t>(First) + R - 1;
      if (Index < 0 || Index >= static_cast<int64_t>(HighScores.size())) break;
      const THighScore& Entry = HighScores[static_cast<size_t>(Index)];
      const std::string& Kind = E->Name;
      if (Kind == "HighScoreNum") Caption += std::to_string(Index + 1);
      else if (Kind == "HighScoreName") Caption += Entry.Name;
      else Caption += std::to_string(Entry.Score);
      Caption += "~";
    }
    E->Caption = Caption;
  }
}

void ClearHighScores() {
  const std::string Path = ProgramDir + "HighScore.dat";
  // A file that cannot be deleted keeps its table, so what is shown is what the next start reads.
  if (win::FileExists(Path) && win::DeleteFile(Path)) {
    HighScores.clear();
    ShowHighScores(1, -1);
    SetCaption("HighestNumber", std::to_string(Score) + "~");
    HighestScore = Score;
  }
  CloseCurrentWindow();
}

bool EntersHighScores(int32_t Value) {
  if (Value <= 0) return false;
  return HighScores.empty() || static_cast<int32_t>(HighScores.size()) < MaxHighScores ||
         HighScores.back().Score < Value;
}

bool ScoreEntersHighScores() { return EntersHighScores(Score); }

void OpenNameDialog() {
  OpenWindow("EnterNameDialog", 1);
  if (TGButton* Edit = Element("EnterNameDialogEdit")) {
    Edit->Caption = PlayerName;
    Edit->CursorPos = 0;
  }
}

void RequestNewGame() {
  if (ScoreEntersHighScores()) {
    OpenNameDialog();
    NewGameAfterName = true;
  } else {
    CloseCurrentWindow();
    NewGame();
  }
}

void RequestQuit() {
  Quitting = true;
  if (ScoreEntersHighScores()) OpenNameDialog();
  else TerminateProgram();
}

void EnterNameOk() {
  if (TGButton* Ok = Element("EnterNameDialog_Ok")) Ok->State = 1;
  DrawFrame();
  const TGButton* Edit = Element("EnterNameDialogEdit");
  if (!Edit || Edit->Caption.empty()) return;
  const std::string Name = Edit->Caption;
  // The table of a file that could not be read is not the file's: saving it would drop every entry
  // of the file. It is read again first, and a file still unreadable stops here with its error.
  if (HighScoresUnread) LoadHighScores(ProgramDir + "HighScore.dat");

  // The name of a game a board change replaced takes that game's score; the new game's stays.
  const bool Replaced = ReplacedGameScore >= 0;
  const int32_t Entered = Replaced ? ReplacedGameScore : Score;
  const THighScores Before = HighScores;
  size_t P = 0;
  while (P < HighScores.size() && HighScores[P].Score >= Entered) ++P;
  THighScore Entry;
  Entry.Name = Name;
  Entry.Score = Entered;
  Entry.Date = win::CurrentDate();
  Entry.GameTitle = "Morvadine";
  HighScores.insert(HighScores.begin() + static_cast<std::ptrdiff_t>(P), Entry);
  if (static_cast<int32_t>(HighScores.size()) > MaxHighScores) HighScores.resize(static_cast<size_t>(MaxHighScores));
  HighScorePage = 1;
  PlayerName = Name;
  ShowHighScores(1, static_cast<int32_t>(P));
  try {
    SaveHighScores(ProgramDir + "HighScore.dat");
  } catch (...) {
    // The dialog stays open for another try: keeping the entry would insert it a second time then.
    HighScores = Before;
    ShowHighScores(1, -1);
    throw;
  }
  CloseCurrentWindow();
  if (Replaced) {
    ReplacedGameScore = -1;
    return;
  }
  if (NewGameAfterName) {
    CloseCurrentWindow();
    NewGame();
  }
  NewGameAfterName = false;
  Score = 0;
  if (Quitting) TerminateProgram();
}

// A cancelled dialog drops its request, so that a name confirmed after a later game over neither
// starts an unasked new game nor ends the program.
void EnterNameCancel() {
  CloseCurrentWindow();
  ReplacedGameScore = -1;
  NewGameAfterName = false;
  Quitting = false;
}
