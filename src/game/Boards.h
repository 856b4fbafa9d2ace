// The board packs of the boards folder: the board list with names and previews, and changing the board pack.
#pragma once
#include <memory>
#include <string>
#include <vector>

class TFileFolder;

// File names (without folder) of the listed board packs, in the order of the items of "ChangeBoardList"
// (reset by ResetBoards). The preview of entry n (from 1) is the surface "preview" + n.
extern std::vector<std::string> BoardFiles;

// No board listed.
void ResetBoards();

// The board name ("<Board name>") and preview entry ("<Preview filename>") of a pack's InfoCard.xml,
// each empty when its tag is absent; the last line of a tag counts. Raises when the card is missing.
void GetBoardInfo(TFileFolder& Pack, std::string& Name, std::string& Preview);
// Fills "ChangeBoardList", BoardFiles and the preview surfaces from the packs of Folder; returns to
// ProgramDir as the current directory. A file that is not a readable pack is left out of the list.
void BuildBoardList(const std::string& Folder);
// For "ChangeBoardList" only: "BoardPreview" shows the preview of the selected board.
void ListSelectionChanged(const std::string& ListName);

// Opens the pack FileName of the boards folder; a name that is not a plain file name there raises
// "Cannot open file <path>", as does a file that cannot be opened.
std::unique_ptr<TFileFolder> OpenBoardPack(const std::string& FileName);
// Switches the game to the board pack FileName of the boards folder: skin, interface, fonts, surfaces
// (in window mode the window and the display too), board list, texts, the Board option. The game in
// progress stays when it fits the new board. On a failure the previous board is restored and the
// error raised.
void SelectBoard(const std::string& FileName);
// The command of "GameOptionsWindow_ChangeSkin": selects the board in use in the list and opens the window.
void OpenChangeSkinWindow();
// The command of "ChangeSkinWindow_Ok": switches to the chosen board unless it is the one in use.
void ChangeSkinOk();
