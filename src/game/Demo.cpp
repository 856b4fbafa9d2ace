// The demonstration: playback of the recorded events of "MorvadineDemo.dat" with its hints.
#include "game/Demo.h"

#include <algorithm>
#include <climits>

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/BoardIndex.h"
#include "game/Links.h"
#include "game/Moves.h"
#include "game/Skin.h"
#include "game/Startup.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Win.h"
#include "support/Random.h"
#include "support/SFunctions.h"

bool DemoLeftDown, DemoRightDown;
int32_t HintCountdown;
TRect DemoHintRect;
int32_t DemoLine;
int64_t DemoNextTime;
int32_t DemoPause;
bool DemoHintsOn = true;
uint32_t RotateHintTime;

void ResetDemo() {
  DemoLeftDown = DemoRightDown = false;
  HintCountdown = 0;
  DemoHintRect = {};
  DemoLine = 0;
  DemoNextTime = 0;
  DemoPause = 0;
  DemoHintsOn = true;
  RotateHintTime = 0;
}

namespace {

constexpr int32_t HintPause = 2000;
constexpr int32_t HintBelowCursor = 55;

void PlaceElements(const std::string& Name, int32_t Window) {
  for (TGButton& B : Interface.Buttons)
    if (B.Name == Name) B.Window = Window;
}

bool IntAttribute(const std::string& Text, const std::string& Name, int32_t& Value) {
  return TryStrToInt(GetAttribute(Text, Name), Value);
}

// A line with a damaged number is skipped: it is not replayed, and playback goes on.
void MoveDemoCursor(const std::string& Line) {
  int32_t X = 0, Y = 0;
  if (!IntAttribute(Line, "x", X) || !IntAttribute(Line, "y", Y)) return;
  // Board coordinates beyond 16 bits mean nothing on a board; held there, every later sum stays in range.
  X = std::clamp(X, -32768, 32767);
  Y = std::clamp(Y, -32768, 32767);
  DemoCursor = {X + BoardOrigin.X, Y + BoardOrigin.Y};
  for (TEffect& E : Engine.Effects) {
    if (E.Follow != TFollowMode::Cursor) continue;
    E.OriginX = DemoCursor.X;
    E.OriginY = DemoCursor.Y;
  }
  if (HeldFishka >= 0 && HeldFishka < static_cast<int32_t>(Fishkas.size())) {
    const TPoint Half = FishkaHalfSize(HeldFishka);
    Fishkas[HeldFishka].X = DemoCursor.X - Half.X;
    Fishkas[HeldFishka].Y = DemoCursor.Y - Half.Y;
  }
}

void SetPlanSlot(const std::string& Line) {
  std::string T;
  GetTextBetween(Line, "<NextBornFish", "/>", T);
  int32_t Fish = 0, Frag = 0, Num = 0;
  if (!IntAttribute(T, "fish", Fish) || !IntAttribute(T, "frag", Frag) || !IntAttribute(T, "num", Num)) return;
  const int32_t Slots = static_cast<int32_t>(std::min(NextBornFish.size(), NextBornFrag.size()));
  /* A slot outside the plan, or a type the board lacks (the previews and births index the types
     by it), leaves the plan as it is; a cell off the board is replaced at the birth. */
  if (Num < 0 || Num >= Slots || Fish < 0 || Fish >= static_cast<int32_t>(CompFishkaTypes.size()) || Fish > 255)
    return;
  NextBornFish[Num] = Fish;
  NextBornFrag[Num] = Frag;
}

// Replays one event line; true when it changed the birth plan.
bool ReplayLine(const std::string& Line) {
  if (IsElementLine(Line, "MouseMove")) {
    MoveDemoCursor(Line);
  } else if (IsElementLine(Line, "NextBornFish")) {
    SetPlanSlot(Line);
    return true;
  } else if (IsElementLine(Line, "MouseLDown")) {
    DemoLeftDown = true;
    PlayDemoClick(0);
  } else if (IsElementLine(Line, "MouseLUp")) {
    DemoLeftDown = false;
  } else if (IsElementLine(Line, "MouseRDown")) {
    DemoRightDown = true;
    PlayDemoClick(1);
  } else if (IsElementLine(Line, "MouseRUp")) {
    DemoRightDown = false;
  } else if (IsElementLine(Line, "BornFishkas")) {
    BornFishkas();
    // The new pieces offer ports: the lights follow the board as after every change of it.
    ComputeLights();
    DrawBoard();
  }
  return false;
}

void ShowHint(const std::string& Name) {
  if (!DemoHintsOn) return;
  ShowDemoHint(Name, DemoCursor.X, DemoCursor.Y + HintBelowCursor);
  // Saturates: a file of a million hints must not wrap the pause back into the past.
  DemoPause = static_cast<int32_t>(std::min<int64_t>(int64_t{DemoPause} + HintPause, INT32_MAX));
}

void TakeUndoSnapshot() {
  Level.UndoFrags = Level.OccupiedFrags;
  Level.UndoTypes = Level.OccupiedTypes;
  Level.UndoLinks = Level.OccupiedLinks;
  Level.UndoFishkas = Fishkas;
  Level.UndoNextBornFrag = NextBornFrag;
  Level.UndoNextBornFish = NextBornFish;
  UndoScore = Score;
  UndoAvailable = true;
}

// Slots the plan lacks get weighted random types and random free cells that no slot plans.
void GrowPlan(int32_t Slots) {
  TIntegers Free;
  for (int32_t C = 0; C < static_cast<int32_t>(Frags.size()); ++C)
    if (!ContainsInteger(C, Level.OccupiedFrags) && !ContainsInteger(C, NextBornFrag)) Free.push_back(C);
  NextBornFish.resize(std::min(NextBornFish.size(), NextBornFrag.size()));
  NextBornFrag.resize(NextBornFish.size());
  while (static_cast<int32_t>(NextBornFish.size()) < Slots) {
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

void StartDemo() {
  vcl::TStringList Lines;
  Lines.LoadFromFile(ProgramDir + "MorvadineDemo.dat");
  DemoEvents = std::move(Lines.Strings);
  DemoNextTime = 0;
  DemoLine = 0;
  Fishkas.clear();
  Level.OccupiedFrags.clear();
  Level.OccupiedTypes.clear();
  Level.OccupiedLinks.clear();
  IndexOccupancy();
  HeldFishka = -1;
  RecountLinks();
  ComputeLights();
  DrawBoard();
  PlaceElements("PlayDemoText", MainLayer);
  DemoPause = 0;
  DemoHintsOn = true;
  // A run stopped with a virtual button down must not show it pressed in the next one.
  DemoLeftDown = DemoRightDown = false;
  StartTick = win::GetTickCount();
  BornFishNum = 3;
  DemoPlaying = true;
}

void PlayDemoEvents() {
  bool PlanChanged = false;
  while (DemoPlaying) {
    const int32_t Count = static_cast<int32_t>(DemoEvents.size());
    if (DemoLine < 0 || DemoLine >= Count) {
      StopDemo();
      break;
    }
    const int64_t Elapsed = static_cast<uint32_t>(win::GetTickCount() - StartTick);
    if (DemoNextTime + DemoPause > Elapsed) break;
    const std::string Line = DemoEvents[static_cast<size_t>(DemoLine)];
    PlanChanged = ReplayLine(Line) || PlanChanged;
    if (!DemoPlaying) break;
    if (DemoLine + 1 >= Count) {
      StopDemo();
      break;
    }
    ++DemoLine;
    // A line without a valid time is due together with the line before it.
    int32_t Time = 0;
    if (TryStrToInt(GetAttribute(DemoEvents[static_cast<size_t>(DemoLine)], "time"), Time)) DemoNextTime = Time;
  }
  if (PlanChanged) DrawBoard();
}

void PlayDemoClick(int32_t Button) {
  if (Interface.CurrentWindow != NoWindow) return;
  const TPoint At = DemoCursor;
  if (Button == 0) {
    if (HeldFishka == -1) {
      TakeFishkaAt(At);
      if (HeldFishka != -1) ShowHint("DemoHintTakeFishka");
      return;
    }
    // The put's hint shows after its births, which leave the hints as they are.
    switch (PutHeldFishka()) {
      case TPutResult::ClosedLink:
        ShowHint("DemoHintCompleteFigure");
        DemoHintsOn = false;
        break;
      case TPutResult::NoClosure:
        ShowHint("DemoHintPutFishka");
        break;
      case TPutResult::NotPut:
        break;
    }
    return;
  }
  if (Button != 1) return;
  if (HeldFishka != -1) {
    TurnHeldFishkaAt(At);
  } else if (GameMode == "advanced" && FishkaAtPoint(At.X - BoardOrigin.X, At.Y - BoardOrigin.Y) != -1) {
    // The replayed turn in place can always be undone, not only when it closes a link.
    TakeUndoSnapshot();
    RotateFishkaInPlaceAt(At);
  } else {
    return;  // nothing turned: no hint, and the hint's time stamp stays
  }
  const uint32_t Now = win::GetTickCount();
  // Signed difference: RotateHintTime lies up to 2000 ms ahead of the clock; 0 means no turn yet.
  if (RotateHintTime == 0 || static_cast<int32_t>(Now - RotateHintTime) > HintPause) ShowHint("DemoHintRotateFishka");
  RotateHintTime = Now + HintPause;
}

void ShowDemoHint(const std::string& Name, int32_t X, int32_t Y) {
  const bool Window = FullScreenMode != 1;
  const TPoint Shift = Window ? ShiftInWindowMode : TPoint{0, 0};
  const int32_t Right = BoardOrigin.X + 480 + Shift.X, Bottom = BoardOrigin.Y + 480 + Shift.Y;
  for (TGButton& B : Interface.Buttons) {
    if (B.Name != Name) continue;
    B.Window = MainLayer;
    // Each element of the name is placed from the same point.
    B.TextX = X + Shift.X;
    B.TextY = Y + Shift.Y;
    const int32_t W = Engine.TextWidth("azbuka", B.Caption);
    if (B.TextX + W > Right) B.TextX = Right - W;
    if (B.TextY + 20 > Bottom) B.TextY = Bottom - 20;
    DemoHintRect = {B.TextX - 5, B.TextY, B.TextX + W - 5, B.TextY + 20};
    HintCountdown = 2;
  }
}

void HideHints() {
  for (TGButton& B : Interface.Buttons)
    if (B.Name.find("Hint") != std::string::npos) B.Window = HiddenLayer;
  HintCountdown = 0;
}

void StopDemo() {
  DemoPlaying = false;
  NewGame();
  HideHints();
  PlaceElements("PlayDemoText", HiddenLayer);
  if (GameMode == "advanced") {
    BornFishNum = 5;
    // The new game planned 3 slots; the advanced births and previews read 5.
    GrowPlan(BornFishNum);
  }
  DrawBoard();
}
