// Reading a board pack's skin description (InfoCard.xml) with its board tables, and loading the skin's images.
#pragma once
#include <memory>
#include <string>
#include <vector>

class TFileFolder;

// ---- The open packs: the generic pack and the current board pack ----

extern std::unique_ptr<TFileFolder> GenericPack;
extern std::unique_ptr<TFileFolder> BoardPack;
// The program's folder, with a trailing slash.
extern std::string ProgramDir;

// Reads InfoCard.xml of Pack: the board tables, piece types, weights, scores, bonus rules, images,
// scripts and sounds (the previous skin's sounds stopped and freed first, its music started). Raises "Cannot load file (wrong file name)" for a missing entry and the integer error for a bad number.
void LoadInfoCard(TFileFolder& Pack);
// Raises "Cannot load board (no cells or no piece types)" when the tables read leave the board without
// a cell, without a piece type or without a positive total birth weight: the births, the rules and the
// drawing need a cell and a type that can be born.
void CheckBoardTables();
// The errors of the skin's optional parts (effects script, sound lists) that the last LoadInfoCard
// met: such a part is left out or kept in part, and the caller shows the error.
extern std::vector<std::string> SkinReadErrors;
// Creates one engine surface per image-list entry that one of the packs holds, board pack first.
void LoadSkinImages(TFileFolder& Board, TFileFolder& Generic);

// The pack to read a script, font or sound entry from: Pack when it holds it, else GenericPack, else none.
TFileFolder* PackHolding(TFileFolder& Pack, const std::string& EntryName);
