// The saved game: one game in progress kept in "Morva.sav" beside the program.
#pragma once
#include <string>
#include <vector>

// The lines of the file before scrambling, from the current state: the header, the pieces, the links'
// sizes and colours, the birth plan, the score and the closing line.
std::vector<std::string> SavedGameLines();
// Writes the program folder's "Morva.sav", replacing any earlier file; raises "Cannot create file <path>".
void SaveGame();
// Replaces the game state by the program folder's "Morva.sav" when it exists, else does nothing.
// A file that cannot be read raises "Cannot open file <path>", a bad number the integer error, and a file
// that is cut short or does not fit the board "Cannot load saved game (damaged file)"; in every
// failure the game in progress stays as it was.
void LoadGame();
