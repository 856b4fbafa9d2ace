// The mouse release: list boxes, the generic treatment of clicked elements, and the commands their names stand for.
#include "game/Commands.h"

#include <algorithm>

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/Demo.h"
#include "game/Display.h"
#include "game/HighScores.h"
#include "game/Input.h"
#include "game/Languages.h"
#include "game/MainForm.h"
#include "game/Moves.h"
#include "game/Options.h"
#include "game/Boards.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "game/SavedGame.h"
#include "game/SoundBank.h"
#include "game/Skin.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "platform/bass/Bass.h"
#include "platform/win/Win.h"
#include "support/SFunctions.h"

namespace {

// Line J of a list holds P: from the list's left edge to its scroll-up button, edges inclusive. Worked in
// 64 bits, as a skin's line spacing times a line number need not fit 32.
bool LineHolds(const TList& L, int64_t J, const TPoint& P) {
  const int64_t Top = int64_t{L.Rect.Top} + 5 + J * L.LineSpace;
  const int64_t Bottom = int64_t{L.Rect.Top} + 5 + (J + 1) * L.LineSpace;
  return L.Rect.Left <= P.X && P.X <= L.UpRect.Left && Top <= P.Y && P.Y <= Bottom;
}

// Scroll buttons, focus and the choice of a line, for the lists of the window open at the release.
void ReleaseOnLists(const TPoint& P) {
  for (size_t I = 0; I < Interface.Lists.size(); ++I) {
    if (Interface.Lists[I].Window != Interface.CurrentWindow) continue;
    TList& L = Interface.Lists[I];
    const int64_t Last = static_cast<int64_t>(L.Items.size()) - 1;
    L.Focused = PointInRect(L.Rect, P) ? 1 : 0;
    if (PointInRect(L.UpRect, P) && L.TopIndex > 0) --L.TopIndex;
    if (PointInRect(L.DownRect, P) && int64_t{L.TopIndex} + L.VisibleLines < Last) ++L.TopIndex;
    /* Only the lines that show an item can choose one, so the walk keeps to them: a skin's list of
       thousands of millions of visible lines (a tall box with a spacing of 1) costs no more than its items. */
    const int64_t FirstLine = std::max<int64_t>(0, -int64_t{L.TopIndex});
    const int64_t LastLine = std::min<int64_t>(L.VisibleLines, Last - L.TopIndex);
    for (int64_t J = FirstLine; J <= LastLine; ++J) {
      if (!LineHolds(L, J, P)) continue;
      const int32_t Item = static_cast<int32_t>(L.TopIndex + J);
      const int32_t Target = Engine.IndexOfButton(Interface, L.EditNameToChange);
      if (Target != -1) Interface.Buttons[Target].Caption = L.Items[Item];
      L.SelectedIndex = Item;
      const std::string Name = L.Name;
      ListSelectionChanged(Name);
      break;
    }
  }
}

void SetLibraryVolumes() { BASS_SetGlobalVolumes(VolumeAt(MusicVolumeIdx), VolumeAt(SoundVolumeIdx), 0); }

void ResizePlan(int32_t Slots) {
  NextBornFish.resize(Slots, 0);
  NextBornFrag.resize(Slots, 0);
}

void CheckBoxName(const TGButton& B) {
  const bool On = B.State == StateOver;
  if (B.Name == "CBShowNextPiecies") ShowNextPiecies = On;
  else if (B.Name == "CBShowRedLight") ShowRedLight = On;
  else if (B.Name == "CBShowEffects") ShowEffects = On;
}

void RadioName(const std::string& Name) {
  if (Name == "NormalMode") {
    GameMode = "normal";
    BornFishNum = 3;
    ResizePlan(3);
    return;
  }
  if (Name == "AdvancedMode") {
    GameMode = "advanced";
    BornFishNum = 5;
    ResizePlan(5);
    return;
  }
  static const char* const Steps[] = {"100", "80", "60", "40", "20", "0"};
  for (int32_t K = 1; K <= 6; ++K) {
    if (Name == std::string("Music") + Steps[K - 1]) {
      if (K == 6) {
        MusicVolumeIdx = 6;
        StopAllSounds();
        return;
      }
      const bool WasSilent = VolumeAt(MusicVolumeIdx) == 0;
      MusicVolumeIdx = K;
      SetLibraryVolumes();
      if (WasSilent) PlaySound(CurrentMusic);
      return;
    }
    if (Name == std::string("Sound") + Steps[K - 1]) {
      SoundVolumeIdx = K;
      SetLibraryVolumes();
      return;
    }
  }
}

void ClickRadioButton(int32_t Index) {
  TGButton& B = Interface.Buttons[Index];
  if (B.State == StateNormal) {
    B.State = StateOver;
    for (size_t I = 0; I < Interface.Buttons.size(); ++I)
      if (static_cast<int32_t>(I) != Index && Interface.Buttons[I].RadioGroup == B.RadioGroup)
        Interface.Buttons[I].State = StateNormal;
  }
  RadioName(B.Name);
}

bool IsMainLayerButton(const std::string& Name) {
  return Name == "CloseWindow" || Name == "ModeChange" || Name == "MinimizeWindow";
}

}  // namespace

bool RunCommand(int32_t Index) {
  // A copy: the commands may rebuild the interface under the element.
  const std::string Name = Interface.Buttons[Index].Name;
  if (Name == "CloseWindow") TerminateProgram();
  else if (Name == "Game") {
    OpenWindow("GameMenuWindow", -1);
    return true;
  } else if (Name == "GameMenuWindow_Quit") CloseCurrentWindow();
  else if (Name == "GameMenuWindow_New") {
    RequestNewGame();
    return true;
  } else if (Name == "GameMenuWindow_SaveGame") {
    CloseCurrentWindow();
    SaveGame();
  } else if (Name == "GameMenuWindow_LoadGame") {
    if (win::FileExists(ProgramDir + "Morva.sav")) {
      CloseCurrentWindow();
      LoadGame();
    } else {
      Interface.Buttons[Index].State = StateNormal;
      DrawFrame();
    }
  } else if (Name == "GameMenuWindow_Help") OpenWindow("HelpWindow", -1);
  else if (Name == "GameMenuWindow_PlayDemo") {
    CloseCurrentWindow();
    StartDemo();
  } else if (Name == "Options") OpenGameOptionsWindow();
  else if (Name == "GameOptionsWindow_Ok") GameOptionsOk();
  else if (Name == "GameOptionsWindow_Cancel") GameOptionsCancel();
  else if (Name == "GameOptionsWindow_ChangeSkin") OpenChangeSkinWindow();
  else if (Name == "GameOptionsWindow_ChangeLanguage") OpenWindow("LanguageChangeDialog", 1);
  else if (Name == "ChangeSkinWindow_Ok") {
    ChangeSkinOk();
    return true;
  } else if (Name == "ChangeSkinWindow_Cancel") CloseCurrentWindow();
  else if (Name == "Highscore") OpenWindow("GameHighScoreWindow", -1);
  else if (Name == "GameHighScoreWindow_Quit") CloseCurrentWindow();
  else if (Name == "HighScoreWindow_Clear") OpenWindow("ClearHighScoreSureDialog", 1);
  else if (Name == "MinimizeWindow") OpenWindow("HelpWindow", -1);  // the skin's help button, despite its name
  else if (Name == "ModeChange") ToggleFullScreen();
  else if (Name == "Undo") UndoMove();
  else if (Name == "Quit") {
    RequestQuit();
    return true;
  } else if (Name == "GameOverWindow_Ok") {
    CloseCurrentWindow();
    NewGame();
  } else if (Name == "HelpWindow_Close") CloseCurrentWindow();
  else if (Name == "ClearHighScoreSureDialog_Cancel") CloseCurrentWindow();
  else if (Name == "ClearHighScoreSureDialog_Ok") ClearHighScores();
  else if (Name == "EnterNameDialog_Ok") EnterNameOk();
  else if (Name == "EnterNameDialog_Cancel") EnterNameCancel();  // closes the dialog and drops its request
  else if (Name == "LanguageChangeDialog_Ok") LanguageChangeOk();
  else if (Name == "LanguageChangeDialog_Cancel") LanguageChangeCancel();
  else if (Name == "URLLabel") win::ShellOpen(ProgramDir + MakersLinkFile);  // the answer is not needed
  return false;
}

void FormMouseUp(app::TObject*, app::TMouseButton, app::TShiftState, int32_t, int32_t) {
  MouseButtonDown = false;
  const TPoint P = InterfacePoint();
  TPoint L = P;
  if (Interface.CurrentWindow != NoWindow) {
    L.X += Interface.Windows[Interface.CurrentWindow].X;
    L.Y += Interface.Windows[Interface.CurrentWindow].Y;
  }
  ReleaseOnLists(P);
  // The size is read afresh: a command may have rebuilt the interface.
  for (size_t I = 0; I < Interface.Buttons.size(); ++I) {
    TGButton& B = Interface.Buttons[I];
    B.CursorPos = NotEditing;
    if (B.State == StateHidden) continue;
    const bool Hit = (B.Window == Interface.CurrentWindow && PointInRect(B.Rect, P)) ||
                     (IsMainLayerButton(B.Name) && PointInRect(B.Rect, L));
    if (!Hit || HeldFishka != -1) continue;
    const std::string Sound = B.Sound;
    PlaySound(Sound);
    TGButton& C = Interface.Buttons[I];
    switch (C.Kind) {
      case TElementKind::Bookmark:
        Interface.CurrentBookmark = C.Bookmark;
        break;
      case TElementKind::CheckBox:
        C.State = C.State == StateNormal ? StateOver : StateNormal;
        CheckBoxName(C);
        break;
      case TElementKind::RadioButton:
        ClickRadioButton(static_cast<int32_t>(I));
        break;
      case TElementKind::Edit:
        if (C.Editable != 0) C.CursorPos = static_cast<int32_t>(C.Caption.size());
        break;
      default:
        break;
    }
    if (RunCommand(static_cast<int32_t>(I))) return;
  }
}
