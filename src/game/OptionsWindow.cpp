// The options window's commands: open, confirm and cancel.
#include <algorithm>
#include <string>

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/Input.h"
#include "game/Languages.h"
#include "game/Options.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "support/Random.h"
#include "support/SFunctions.h"

namespace {
// The birth plan when the window opened, to tell slots the mode buttons cut and added again.
TIntegers PlanFragAtOpen, PlanFishAtOpen;
} // namespace

void OpenGameOptionsWindow() {
  PlanFragAtOpen = NextBornFrag;
  PlanFishAtOpen = NextBornFish;
  ModeBeforeOptions = GameMode;
  SavedMusicVolumeIdx = MusicVolumeIdx;
  SavedSoundVolumeIdx = SoundVolumeIdx;
  SaveOptions();
  OpenWindow("GameOptionsWindow", -1);
}

namespace {

// Free cells in ascending order.
TIntegers FreeCells() {
  TIntegers Free;
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C)
    if (!ContainsInteger(C, Level.OccupiedFrags)) Free.push_back(C);
  return Free;
}

// Plans the slots from First (0-based) to BornFishNum - 1: weighted types, distinct random free cells.
void PlanSlots(int32_t First) {
  TIntegers Free = FreeCells();
  NextBornFrag.resize(BornFishNum, -1);
  NextBornFish.resize(BornFishNum, 0);
  for (int32_t I = First; I < BornFishNum; ++I) {
    NextBornFish[I] = WeightedRandomIndex(Level.FProb);
    if (Free.empty()) {
      NextBornFrag[I] = -1;
    } else {
      int32_t K = Random(static_cast<int32_t>(Free.size()));
      NextBornFrag[I] = Free[K];
      DeleteInteger(K, Free);
    }
  }
}

} // namespace

void GameOptionsOk() {
  if (GameMode == "advanced" && ModeBeforeOptions != GameMode) {
    PlanSlots(3);
  } else if (GameMode == "advanced" && (NextBornFrag != PlanFragAtOpen || NextBornFish != PlanFishAtOpen)) {
    // Slots 4 and 5 cut and added again by the mode buttons are planned like a switch to advanced.
    PlanSlots(3);
  }
  DrawBoard();
  CloseCurrentWindow();
}

void GameOptionsCancel() {
  if (VolumeAt(MusicVolumeIdx) == 0 && VolumeAt(SavedMusicVolumeIdx) != 0) {
    MusicVolumeIdx = SavedMusicVolumeIdx;
    SoundVolumeIdx = SavedSoundVolumeIdx;
    BASS_SetGlobalVolumes(VolumeAt(MusicVolumeIdx), VolumeAt(SoundVolumeIdx), 0);
    PlaySound(CurrentMusic);
  } else {
    MusicVolumeIdx = SavedMusicVolumeIdx;
    SoundVolumeIdx = SavedSoundVolumeIdx;
    if (VolumeAt(MusicVolumeIdx) != 0)
      BASS_SetGlobalVolumes(VolumeAt(MusicVolumeIdx), VolumeAt(SoundVolumeIdx), 0);
    else
      StopAllSounds();
  }
  LoadOptions();
  const std::string MusicOn = "Music" + std::to_string(VolumeAt(SavedMusicVolumeIdx));
  const std::string SoundOn = "Sound" + std::to_string(VolumeAt(SavedSoundVolumeIdx));
  for (TGButton& B : Interface.Buttons) {
    if (B.Name == "CBShowNextPiecies") B.State = ShowNextPiecies ? 2 : 1;
    else if (B.Name == "CBShowRedLight") B.State = ShowRedLight ? 2 : 1;
    else if (B.Name == "CBShowEffects") B.State = ShowEffects ? 2 : 1;
    else if (B.Name == "NormalMode") B.State = ModeBeforeOptions == "normal" ? 2 : 1;
    else if (B.Name == "AdvancedMode") B.State = ModeBeforeOptions == "advanced" ? 2 : 1;
    if (B.Kind != TElementKind::RadioButton) continue;
    if (B.Name == MusicOn) B.State = 2;
    else if (B.Name.compare(0, 5, "Music") == 0) B.State = 1;
    if (B.Name == SoundOn) B.State = 2;
    else if (B.Name.compare(0, 5, "Sound") == 0) B.State = 1;
    if (B.RadioGroup == 100) B.State = B.Name == LangStr + ".lng" ? 2 : 1;
  }
  /* Read back in advanced mode after "NormalMode" cut the plan to 3 slots, the births need
     BornFishNum slots again: the missing ones are planned like a switch to advanced mode. */
  if (static_cast<int32_t>(std::min(NextBornFrag.size(), NextBornFish.size())) < BornFishNum)
    PlanSlots(static_cast<int32_t>(std::min(NextBornFrag.size(), NextBornFish.size())));
  CloseCurrentWindow();
}
