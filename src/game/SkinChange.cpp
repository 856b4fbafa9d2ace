// Changing the board pack: the new skin, interface, fonts, surfaces and display, with the game kept.
#include "game/Boards.h"

#include <exception>
#include <memory>

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/Display.h"
#include "game/HighScores.h"
#include "game/Languages.h"
#include "game/Moves.h"
#include "game/Options.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "game/Skin.h"
#include "game/Startup.h"
#include "game/WindowStack.h"
#include "game/State.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"

namespace {

bool InRange(int32_t V, size_t Size) { return V >= 0 && static_cast<size_t>(V) < Size; }

// True when every cell, piece type and piece position of the record exists on the board just read.
bool FitsBoard(const TIntegers& Cells, const TIntegers& Types, const TFishkas& Pieces, const TIntegers& PlanCells,
               const TIntegers& PlanTypes) {
  const size_t NF = Frags.size(), NT = CompFishkaTypes.size();
  for (int32_t C : Cells)
    if (!InRange(C, NF)) return false;
  for (int32_t T : Types)
    if (!InRange(T, NT)) return false;
  for (int32_t C : PlanCells)
    if (C != -1 && !InRange(C, NF)) return false;
  for (int32_t T : PlanTypes)
    if (!InRange(T, NT)) return false;
  for (const TFishka& F : Pieces) {
    if (!InRange(F.FishkaType, NT)) return false;
    if (F.State == fsHeld) continue;
    const int32_t Cell = FragAtPoint({Wrap16(F.X), Wrap16(F.Y)});
    if (IndexOfInteger(Cells, Cell) == -1) return false;
  }
  return true;
}

// Every step of the change after the new pack is open; stops early when the program ends for want of a display.
void ApplyBoardPack(const std::string& FileName) {
  ResourceList.Images.clear();
  Interface.Buttons.clear();
  Interface.Windows.clear();
  Interface.Lists.clear();
  Engine.Fonts.clear();
  Interface.CurrentWindow = NoWindow;
  SaveOptions();
  LoadOptions();
  LoadInfoCard(*BoardPack);
  CheckBoardTables();

  /* The pieces keep their cells across a change; a game whose cells, piece types or piece
     positions the new board lacks cannot go on there, so a new game starts once the board is drawn.
     An undo snapshot that does not fit is dropped. */
  const bool GameFits = FitsBoard(Level.OccupiedFrags, Level.OccupiedTypes, Fishkas, NextBornFrag, NextBornFish);
  if (UndoAvailable && !FitsBoard(Level.UndoFrags, Level.UndoTypes, Level.UndoFishkas, Level.UndoNextBornFrag,
                                  Level.UndoNextBornFish))
    UndoAvailable = false;

  if (FullScreenMode == 1) {
    Engine.Surfaces.clear();
  } else {
    Engine.DDraw.reset();
    Engine.Target.reset();
    ReleaseDirectDraw();
    Engine.Surfaces.clear();
    FormCreate(false);
    if (!SetUpDisplay()) return;
    Engine.Init(DDraw, PrimarySurface, FrameWidth, FrameHeight);
  }
  CreateWorkSurfaces();
  LoadSkinImages(*BoardPack, *GenericPack);
  BuildBoardList(ProgramDir + "boards/");
  DrawBoardBackground();
  if (!GameFits) {
    // A plan made on the old board may name types this one lacks; the new game's births read it.
    for (int32_t& T : NextBornFish)
      if (!InRange(T, CompFishkaTypes.size())) T = WeightedRandomIndex(Level.FProb);
    NewGame();
  }
  BuildLanguageList();
  for (TGButton& B : Interface.Buttons) {
    if (B.Name != "ScoreNumber") continue;
    B.Caption = std::to_string(Score) + "~";
    break;
  }
  Board = FileName;
  SaveOptions();
  ShowHighScores(1, -1);
  DrawBoard();
}

// A plain name of an entry of the boards folder, so the choice never leaves that folder.
bool PlainFileName(const std::string& Name) {
  return !Name.empty() && Name != "." && Name != ".." && Name.find('/') == std::string::npos &&
         Name.find('\0') == std::string::npos;
}

} // namespace

void SelectBoard(const std::string& FileName) {
  const std::string Path = ProgramDir + "boards/" + FileName;
  if (!PlainFileName(FileName)) throw vcl::EInOutError("Cannot open file " + Path);
  // The chosen pack opens before the one in use is closed, so a file that cannot be opened changes nothing.
  std::unique_ptr<TFileFolder> Chosen = std::make_unique<TFileFolder>(Path);
  const std::string PreviousPath = BoardPack ? BoardPack->FileName : std::string();
  const std::string PreviousBoard = Board;
  BoardPack = std::move(Chosen);
  try {
    ApplyBoardPack(FileName);
  } catch (const std::exception&) {
    /* A damaged pack fails half-way, after the old skin has been emptied: the previous board is
       read again so the game never runs on a half-made skin, and the error is shown. */
    if (PreviousPath.empty()) throw;
    std::exception_ptr Error = std::current_exception();
    try {
      BoardPack = std::make_unique<TFileFolder>(PreviousPath);
      ApplyBoardPack(PreviousBoard);
    } catch (const std::exception&) {
    }
    std::rethrow_exception(Error);
  }
}

void OpenChangeSkinWindow() {
  for (size_t i = 0; i < BoardFiles.size(); ++i) {
    if (BoardFiles[i] != Board) continue;
    const int32_t L = Engine.IndexOfList(Interface, "ChangeBoardList");
    if (L >= 0) Interface.Lists[static_cast<size_t>(L)].SelectedIndex = static_cast<int32_t>(i);
    ListSelectionChanged("ChangeBoardList");
    break;
  }
  OpenWindow("ChangeSkinWindow", 1);
}

void ChangeSkinOk() {
  const int32_t L = Engine.IndexOfList(Interface, "ChangeBoardList");
  if (L < 0) return;
  const int32_t Selected = Interface.Lists[static_cast<size_t>(L)].SelectedIndex;
  if (Selected < 0 || static_cast<size_t>(Selected) >= BoardFiles.size()) return;
  const std::string File = BoardFiles[static_cast<size_t>(Selected)];
  if (BoardPack && ProgramDir + "boards/" + File == BoardPack->FileName) {
    CloseCurrentWindow();
    return;
  }
  SelectBoard(File);
  Interface.CurrentWindow = NoWindow;
  HighestScore = HighScores.empty() ? 0 : HighScores.front().Score;
  const int32_t H = Engine.IndexOfButton(Interface, "HighestNumber");
  if (H >= 0) {
    Interface.Buttons[static_cast<size_t>(H)].Caption = std::to_string(HighestScore) + "~";
    for (TGButton& B : Interface.Buttons)
      if (B.Name == "PlayDemoText") B.Window = HiddenLayer;
  }
  // The stack's indices belong to the previous skin's windows.
  Interface.WindowStack.clear();
}
