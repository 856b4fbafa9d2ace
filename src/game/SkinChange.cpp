// Changing the board pack: the new skin, interface, fonts, surfaces and display, with the game kept.
#include "game/Boards.h"

#include <algorithm>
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
  ShowSkinReadErrors();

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
    // The game ends here: a score for the table gets its name dialog once the change is done.
    if (EntersHighScores(Score)) ReplacedGameScore = Score;
    // The new game's births take the planned types, so a type the new board lacks is drawn again.
    for (int32_t& T : NextBornFish)
      if (!InRange(T, CompFishkaTypes.size())) T = std::max(0, WeightedRandomIndex(Level.FProb));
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

} // namespace

std::unique_ptr<TFileFolder> OpenBoardPack(const std::string& FileName) {
  const std::string Path = ProgramDir + "boards/" + FileName;
  // Only a plain name of an entry of the boards folder, so the choice never leaves that folder.
  if (FileName.empty() || FileName == "." || FileName == ".." || FileName.find('/') != std::string::npos ||
      FileName.find('\0') != std::string::npos)
    throw vcl::EInOutError("Cannot open file " + Path);
  return std::make_unique<TFileFolder>(Path);
}

void SelectBoard(const std::string& FileName) {
  // The chosen pack opens before the one in use is closed, so a file that cannot be opened changes nothing.
  std::unique_ptr<TFileFolder> Chosen = OpenBoardPack(FileName);
  const std::string PreviousPath = BoardPack ? BoardPack->FileName : std::string();
  const std::string PreviousBoard = Board;
  BoardPack = std::move(Chosen);
  try {
    ApplyBoardPack(FileName);
  } catch (const std::exception&) {
    /* A damaged pack fails half-way, after the old skin has been emptied: the previous board is
       read again so the game never runs on a half-made skin, and the error is shown. */
    ReplacedGameScore = -1;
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
    if (L >= 0) {
      /* The name field, the selection and the preview all show the board in use, and the list is
         scrolled so that its line is one of those shown. */
      TList& List = Interface.Lists[static_cast<size_t>(L)];
      const int32_t Selected = static_cast<int32_t>(i);
      List.SelectedIndex = Selected;
      if (static_cast<size_t>(Selected) < List.Items.size()) {
        const int32_t Field = Engine.IndexOfButton(Interface, List.EditNameToChange);
        if (Field >= 0) Interface.Buttons[static_cast<size_t>(Field)].Caption = List.Items[i];
      }
      const int32_t Shown = std::max(List.VisibleLines, 0);
      if (List.TopIndex > Selected) List.TopIndex = Selected;
      else if (int64_t{List.TopIndex} + Shown < Selected) List.TopIndex = Selected - Shown;
    }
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
  if (ReplacedGameScore >= 0) OpenNameDialog();
}
