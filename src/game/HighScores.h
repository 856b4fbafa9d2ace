// The high-score table: the file "HighScore.dat", its display, the qualification test and the name dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct THighScore {
  std::string Name;
  int32_t Score = 0;
  double Date = 0;        // day the game inserted the entry; 0 for entries read from the file
  std::string GameTitle;  // "Morvadine" for inserted entries, empty for entries read from the file
  uint8_t FromCite = 0;
};
using THighScores = std::vector<THighScore>;

// ---- The table and the flags of the name dialog: live from start-up to exit ----

extern THighScores HighScores;   // index 0 is the first place
extern int32_t MaxHighScores;    // capacity: 20
extern int32_t HighScorePage;    // first rank shown: 1
extern bool NewGameAfterName;    // a confirmed name starts a new game
extern bool Quitting;            // a confirmed name closes the program
extern bool HighScoresUnread;    // the last LoadHighScores met a file it could not read
extern int32_t ReplacedGameScore;  // score of a game a board change ended, awaiting its name; -1 none

// An empty table of capacity 20, page 1, both flags off.
void ResetHighScores();

// One line of the file before scrambling: <High score="S" fromcite="F" name="N" />.
std::string HighScoreLine(const THighScore& Entry);
// Reads the table from the file (at most MaxHighScores entries; bad lines are skipped), shows it and the
// best score. A missing file gives an empty table; an unreadable one raises "Cannot open file <Path>".
void LoadHighScores(const std::string& Path);
// Writes the table, one scrambled line per entry; raises "Cannot create file <Path>".
void SaveHighScores(const std::string& Path);
// Fills the three table text blocks from rank First on, with row Highlight (-1 none) highlighted.
void ShowHighScores(int32_t First, int32_t Highlight);
// Deletes the file and empties the table when the file exists; always closes the confirmation dialog.
void ClearHighScores();
// True when a game's score of Value enters the table.
bool EntersHighScores(int32_t Value);
// True when the game's Score enters the table.
bool ScoreEntersHighScores();
// Opens "EnterNameDialog" with PlayerName in its edit field and the edit cursor at 0.
void OpenNameDialog();
// The game menu's New: the name dialog for a qualifying score, else a new game.
void RequestNewGame();
// Quit: the name dialog for a qualifying score, else the program closes.
void RequestQuit();
// The name dialog's Ok: inserts the entry, saves the file, shows it highlighted, then the pending request.
// After a file that could not be read, the file is read again first; its error leaves the dialog open.
// With ReplacedGameScore set, the entry takes that score and no pending request runs.
void EnterNameOk();
// The name dialog's Cancel: closes it and drops the pending new game or quit.
void EnterNameCancel();
