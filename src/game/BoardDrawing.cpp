// The three picture layers: board background, board with pieces, and the composed frame.
#include "game/BoardDrawing.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/SurfEngine.h"
#include "game/Demo.h"
#include "game/Options.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "game/Startup.h"
#include "game/State.h"
#include "game/WindowStack.h"
#include "game/Links.h"

TRect SourceRect;
int32_t BoardDrawCount;

namespace {

const char* const kBoardSurf = "BackgroundWithFishkas";
const char* const kFrameSurf = "MemorySurface";

TPoint CellDrawPos(int32_t Frag) {
  TBoardPoint A = FragAnchor(Frag);
  return {A.X + BoardOrigin.X, A.Y + BoardOrigin.Y};
}

} // namespace

uint8_t LinkTintAmount(int32_t LinkSize) {
  if (LinkSize < 4) return 0;
  if (LinkSize >= 10) return 128;
  return static_cast<uint8_t>((LinkSize - 3) * 20);
}

bool LinkTint(int32_t ColorIndex, uint32_t& Color) {
  if (ColorIndex < 1 || ColorIndex > 7) return false;
  Color = LinkColorTable[ColorIndex];
  return true;
}

void DrawBoardBackground() {
  if (FullScreenMode == 1) {
    BoardOrigin = {BoardShift.X + ShiftInWindowMode.X, BoardShift.Y + ShiftInWindowMode.Y};
    Engine.DrawAlpha("Board", "Background", 0, 0, 255, nullptr, 0, 0, nullptr);
  } else {
    BoardOrigin = BoardShift;
    SourceRect = {ShiftInWindowMode.X, ShiftInWindowMode.Y, ShiftInWindowMode.X + FrameWidth,
                  ShiftInWindowMode.Y + FrameHeight};
    /* An opaque "Board" is copied right/bottom-exclusive, exactly the window's size. One with
       alpha would blend one column and row more (inclusive edges), past "Background": it is
       given the inclusive rectangle of the window's size instead. */
    int32_t I = Engine.IndexOfSurface("Board");
    if (I >= 0 && Engine.Surfaces[I].AlphaPitch != -1) {
      SourceRect.Right -= 1;
      SourceRect.Bottom -= 1;
    }
    Engine.DrawAlpha("Board", "Background", 0, 0, 255, &SourceRect, 0, 0, nullptr);
  }
  for (size_t F = 0; F < Frags.size(); ++F) {
    TPoint P = CellDrawPos(static_cast<int32_t>(F));
    Engine.DrawAlpha("UnderFrag", "Background", P.X, P.Y, 255, nullptr, 0, 0, nullptr);
  }
  ForgetBoardDrawing();
}

namespace {

// One image of the board layer as the redraw places it.
struct TBoardItem {
  int32_t Surface;               // index in Engine.Surfaces
  const ddraw::IDirectDrawSurface7* Image;  // the surface object, so a reloaded image counts as changed
  int32_t X, Y, Width, Height;
  uint8_t Opacity;
  uint32_t Tint;
  uint8_t Amount;
  bool Bright;  // drawn through the brightness table
  bool operator==(const TBoardItem&) const = default;
  auto operator<=>(const TBoardItem&) const = default;
};

// What the board layer shows, kept to redraw only what a change touches.
struct TBoardShown {
  bool Valid = false;
  const ddraw::IDirectDrawSurface7* Board = nullptr;
  const ddraw::IDirectDrawSurface7* Ground = nullptr;
  std::array<uint8_t, 256> Brightness{};
  std::vector<TBoardItem> Items;
};
TBoardShown Shown;

// Surfaces by name, as IndexOfSurface finds them, while the list keeps its length and the name its place.
std::unordered_map<std::string, std::pair<int32_t, size_t>> SurfaceIndex;

int32_t SurfaceNamed(const std::string& Name) {
  auto It = SurfaceIndex.find(Name);
  if (It != SurfaceIndex.end()) {
    const auto [S, Count] = It->second;
    if (Count == Engine.Surfaces.size() && (S < 0 || Engine.Surfaces[S].Name == Name)) return S;
  }
  const int32_t S = Engine.IndexOfSurface(Name);
  SurfaceIndex[Name] = {S, Engine.Surfaces.size()};
  return S;
}

void AddItem(std::vector<TBoardItem>& Items, int32_t S, int32_t X, int32_t Y, uint8_t Opacity, uint32_t Tint = 0,
             uint8_t Amount = 0, bool Bright = false) {
  if (S < 0) return;
  const TSurface& F = Engine.Surfaces[S];
  Items.push_back({S, F.Surface.get(), X, Y, F.Width, F.Height, Opacity, Tint, Amount, Bright});
}

void AddLights(std::vector<TBoardItem>& Items) {
  // The images of the ports, found once for every redraw: a large board shows thousands of lights.
  int32_t Surface[256][2];
  std::fill(&Surface[0][0], &Surface[0][0] + 512, -2);
  for (const TLight& L : Level.Lights) {
    const bool Red = L.Mismatch != 0;
    if (Red && !(L.Link == HoveredLink && ShowRedLight)) continue;
    int32_t& S = Surface[L.Port][Red];
    if (S == -2) S = SurfaceNamed("Light" + std::to_string(L.Port) + (Red ? "er" : ""));
    const TPoint P = CellDrawPos(L.Frag);
    AddItem(Items, S, P.X, P.Y, 255);
  }
}

// The board layer's images in drawing order: lights, tinted pieces, birth previews, demonstration shade.
std::vector<TBoardItem> BoardItems() {
  std::vector<TBoardItem> Items;
  AddLights(Items);
  std::vector<int32_t> PieceSurface(CompFishkaTypes.size(), -2);  // by piece type
  for (size_t I = 0; I < Fishkas.size(); ++I) {
    const TFishka& F = Fishkas[I];
    // A piece of a type the board lacks (kept across a board change until the new game) has no image.
    if (F.State != 1 || static_cast<int32_t>(I) == HeldFishka || F.FishkaType >= CompFishkaTypes.size()) continue;
    int32_t Size = F.Link >= 0 && F.Link < static_cast<int32_t>(Level.LinkSizes.size()) ? Level.LinkSizes[F.Link] : 0;
    int32_t ColorIdx = F.Link >= 0 && F.Link < static_cast<int32_t>(Level.LinkColors.size()) ? Level.LinkColors[F.Link] : 0;
    uint8_t Amount = LinkTintAmount(Size);
    uint32_t Color = 0;
    // A link without a colour (index 0, possible after an undo) is drawn untinted.
    if (!LinkTint(ColorIdx, Color)) Amount = 0;
    int32_t& S = PieceSurface[F.FishkaType];
    if (S == -2) S = SurfaceNamed(CompFishkaTypes[F.FishkaType].SurfName);
    AddItem(Items, S, F.X + BoardOrigin.X, F.Y + BoardOrigin.Y, 255, Color, Amount, true);
  }
  if (ShowNextPiecies) {
    for (int32_t I = 0; I < BornFishNum && I < static_cast<int32_t>(NextBornFrag.size()) &&
                        I < static_cast<int32_t>(NextBornFish.size());
         ++I) {
      if (NextBornFrag[I] == -1 || NextBornFish[I] < 0 ||
          NextBornFish[I] >= static_cast<int32_t>(CompFishkaTypes.size()))
        continue;
      TPoint P = CellDrawPos(NextBornFrag[I]);
      AddItem(Items, SurfaceNamed("s" + CompFishkaTypes[NextBornFish[I]].SurfName), P.X + 10, P.Y + 10, 128);
    }
  }
  if (DemoPlaying) AddItem(Items, SurfaceNamed("DemoShadow"), BoardOrigin.X, BoardOrigin.Y, 255);
  return Items;
}

// The item's rectangle, right and bottom exclusive.
TRect Bounds(const TBoardItem& I) { return {I.X, I.Y, I.X + I.Width, I.Y + I.Height}; }

bool Overlap(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

void DrawItem(const TBoardItem& I, const TRect* Part) {
  const TSurface& S = Engine.Surfaces[I.Surface];
  const uint8_t* Table = I.Bright ? BrightnessTable.data() : nullptr;
  if (!Part) {
    Engine.DrawAlpha(S.Name, kBoardSurf, I.X, I.Y, I.Opacity, nullptr, I.Tint, I.Amount, Table);
    return;
  }
  const TRect R = Bounds(I);
  const int32_t L = std::max(R.Left, Part->Left), T = std::max(R.Top, Part->Top);
  const int32_t Rt = std::min(R.Right, Part->Right), B = std::min(R.Bottom, Part->Bottom);
  if (L >= Rt || T >= B) return;
  // Images without alpha are copied right/bottom-exclusive, blended ones take inclusive rectangles.
  if (S.AlphaPitch == -1) {
    const TRect Src{L - I.X, T - I.Y, Rt - I.X, B - I.Y};
    Engine.DrawOpaque(S.Name, kBoardSurf, L, T, &Src, ddraw::DDBLTFAST_WAIT);
  } else {
    const TRect Src{L - I.X, T - I.Y, Rt - 1 - I.X, B - 1 - I.Y};
    Engine.DrawAlpha(S.Name, kBoardSurf, L, T, I.Opacity, &Src, I.Tint, I.Amount, Table);
  }
}

/* Redraws the rectangles of the items shown before and not now, or now and not before, when the
   items both show keep their order; false when the whole board has to be drawn. */
bool DrawChanges(const std::vector<TBoardItem>& Items, int32_t Width, int32_t Height) {
  using TKeyed = std::pair<TBoardItem, size_t>;
  auto Sorted = [](const std::vector<TBoardItem>& L) {
    std::vector<TKeyed> K;
    for (size_t I = 0; I < L.size(); ++I) K.push_back({L[I], I});
    std::sort(K.begin(), K.end());
    return K;
  };
  const std::vector<TKeyed> Old = Sorted(Shown.Items), New = Sorted(Items);
  std::vector<bool> OldKept(Old.size()), NewKept(New.size());
  for (size_t A = 0, B = 0; A < Old.size() && B < New.size();) {
    if (Old[A].first < New[B].first) {
      ++A;
    } else if (New[B].first < Old[A].first) {
      ++B;
    } else {
      OldKept[Old[A++].second] = true;
      NewKept[New[B++].second] = true;
    }
  }
  std::vector<TBoardItem> OldOrder, NewOrder;
  std::vector<TRect> Dirty;
  int64_t Area = 0;
  auto Collect = [&](const std::vector<TBoardItem>& L, const std::vector<bool>& Kept, std::vector<TBoardItem>& Order) {
    for (size_t I = 0; I < L.size(); ++I) {
      const TRect R = Bounds(L[I]);
      // An image reaching past the board layer is drawn as the whole board draws it.
      if (R.Left < 0 || R.Top < 0 || R.Right > Width || R.Bottom > Height) return false;
      if (Kept[I]) {
        Order.push_back(L[I]);
      } else if (std::none_of(Dirty.begin(), Dirty.end(), [&R](const TRect& D) {
                   return D.Left == R.Left && D.Top == R.Top && D.Right == R.Right && D.Bottom == R.Bottom;
                 })) {
        Dirty.push_back(R);
        Area += int64_t(R.Right - R.Left) * (R.Bottom - R.Top);
      }
    }
    return true;
  };
  if (!Collect(Shown.Items, OldKept, OldOrder) || !Collect(Items, NewKept, NewOrder)) return false;
  if (OldOrder != NewOrder || Area * 2 > int64_t(Width) * Height) return false;
  auto Within = [](const TRect& In, const TRect& Out) {
    return In.Left >= Out.Left && In.Top >= Out.Top && In.Right <= Out.Right && In.Bottom <= Out.Bottom;
  };
  for (size_t K = 0; K < Dirty.size(); ++K) {
    const TRect& R = Dirty[K];
    // A rectangle inside another one (all distinct) is drawn with it.
    bool Inside = false;
    for (size_t J = 0; J < Dirty.size() && !Inside; ++J) Inside = J != K && Within(R, Dirty[J]);
    if (Inside) continue;
    Engine.DrawOpaque("Background", kBoardSurf, R.Left, R.Top, &R, ddraw::DDBLTFAST_WAIT);
    for (const TBoardItem& I : Items)
      if (Overlap(Bounds(I), R)) DrawItem(I, &R);
  }
  return true;
}

} // namespace

void ForgetBoardDrawing() {
  Shown.Valid = false;
  SurfaceIndex.clear();
}

void DrawLights() {
  std::vector<TBoardItem> Items;
  AddLights(Items);
  for (const TBoardItem& I : Items) DrawItem(I, nullptr);
  // The layer no longer shows what the last redraw kept.
  ForgetBoardDrawing();
}

void DrawBoard() {
  ++BoardDrawCount;
  std::vector<TBoardItem> Items = BoardItems();
  const int32_t B = Engine.IndexOfSurface(kBoardSurf), G = Engine.IndexOfSurface("Background");
  const ddraw::IDirectDrawSurface7* Board = B < 0 ? nullptr : Engine.Surfaces[B].Surface.get();
  const ddraw::IDirectDrawSurface7* Ground = G < 0 ? nullptr : Engine.Surfaces[G].Surface.get();
  const std::array<uint8_t, 256>& Brightness = BrightnessTable;
  const bool Same = Shown.Valid && Board && Ground && Board == Shown.Board && Ground == Shown.Ground &&
                    Brightness == Shown.Brightness && Engine.Surfaces[B].Width == Engine.Surfaces[G].Width &&
                    Engine.Surfaces[B].Height == Engine.Surfaces[G].Height;
  if (!Same || !DrawChanges(Items, Engine.Surfaces[B].Width, Engine.Surfaces[B].Height)) {
    Engine.DrawOpaque("Background", kBoardSurf, 0, 0, nullptr, ddraw::DDBLTFAST_WAIT);
    for (const TBoardItem& I : Items) DrawItem(I, nullptr);
  }
  Shown = {true, Board, Ground, Brightness, std::move(Items)};
}

namespace {

// Draws Name at (X, Y) with its Width x Height image cut to the frame on the right and bottom.
void DrawCutRightBottom(const std::string& Name, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t MaxW, int32_t MaxH) {
  SourceRect = {0, 0, W - 1, H - 1};
  if (X + W > MaxW) SourceRect.Right = MaxW - 1 - X;
  if (Y + H > MaxH) SourceRect.Bottom = MaxH - 1 - Y;
  /* A cursor at or beyond the frame's right or bottom edge leaves an empty rectangle; the
     blitter does not clip, so nothing is drawn rather than drawing outside the frame. */
  if (SourceRect.Right < 0 || SourceRect.Bottom < 0 || X < 0 || Y < 0) return;
  Engine.DrawAlpha(Name, kFrameSurf, X, Y, 255, &SourceRect, 0, 0, nullptr);
}

} // namespace

namespace {

// What the last composition left in the frame: the board layer as it was, the rectangles drawn over it.
struct TComposed {
  bool Valid = false;
  uint64_t Board = 0, BoardGeneration = 0, Frame = 0, FrameGeneration = 0;  // surface ids and generations
  std::vector<TRect> Drawn;
};
TComposed Composed;

ddraw::IDirectDrawSurface7* SurfaceOf(const char* Name) {
  const int32_t I = Engine.IndexOfSurface(Name);
  return I < 0 ? nullptr : Engine.Surfaces[I].Surface.get();
}

/* Starts the frame from the board layer. When neither the layer nor the frame was written since the
   last composition, the frame differs from the layer only under what that composition drew over it:
   only those rectangles are copied again. Gives the restored rectangles, or false for a whole copy. */
bool RestoreBoard(ddraw::IDirectDrawSurface7* Board, ddraw::IDirectDrawSurface7* Frame, std::vector<TRect>& Restored) {
  const bool Follows = Composed.Valid && Board && Frame && Board->Id == Composed.Board &&
                       Board->Generation == Composed.BoardGeneration && Frame->Id == Composed.Frame &&
                       Frame->Generation == Composed.FrameGeneration;
  Composed.Valid = false;
  if (!Follows) {
    Engine.DrawOpaque(kBoardSurf, kFrameSurf, 0, 0, nullptr, ddraw::DDBLTFAST_WAIT);
    return false;
  }
  Restored = std::move(Composed.Drawn);
  for (const TRect& R : Restored)
    if (R.Left < R.Right && R.Top < R.Bottom)
      Engine.DrawOpaque(kBoardSurf, kFrameSurf, R.Left, R.Top, &R, ddraw::DDBLTFAST_WAIT);
  ++FrameRestoreCount;
  return true;
}

void DrawOverFrame();

// Ends the logging of the draws onto the frame, also when a draw throws.
struct TFrameLog {
  ~TFrameLog() { Engine.DrawLog.Surface = nullptr; }
};

} // namespace

int32_t FrameRestoreCount;

void ForgetFrameComposition() { Composed.Valid = false; }

void DrawFrame() {
  ddraw::IDirectDrawSurface7* Board = SurfaceOf(kBoardSurf);
  ddraw::IDirectDrawSurface7* Frame = SurfaceOf(kFrameSurf);
  std::vector<TRect> Restored;
  const bool Follows = RestoreBoard(Board, Frame, Restored);
  TFrameLog Log;
  const uint64_t Start = Frame ? Frame->Generation : 0;
  if (Frame) Engine.DrawLog = {Frame, {}};
  DrawOverFrame();
  if (!Frame) return;
  std::vector<TRect>& Drawn = Engine.DrawLog.Rects;
  // Every write to the frame since the restore must be one of the logged draws.
  if (Frame->Generation - Start != Drawn.size() || !Board) return;
  Frame->Change = {};
  if (Follows) {
    Frame->Change = {Composed.FrameGeneration, Frame->Generation, {}};
    for (const std::vector<TRect>* L : {&Restored, &Drawn})
      for (const TRect& R : *L)
        if (R.Left < R.Right && R.Top < R.Bottom) Frame->Change.Areas.push_back({R.Left, R.Top, R.Right, R.Bottom});
  }
  Composed = {true, Board->Id, Board->Generation, Frame->Id, Frame->Generation, std::move(Drawn)};
}

namespace {

// The parts drawn over the board layer, in their order.
void DrawOverFrame() {
  if (ShowEffects) Engine.DrawEffects();
  bool Window = FullScreenMode != 1;
  if (HintCountdown > 0) {
    SourceRect = {0, 0, DemoHintRect.Right - DemoHintRect.Left, DemoHintRect.Bottom - DemoHintRect.Top};
    int32_t X = DemoHintRect.Left, Y = DemoHintRect.Top;
    if (Window) {
      X -= ShiftInWindowMode.X;
      Y -= ShiftInWindowMode.Y;
    }
    Engine.DrawAlpha("DemoShadowRect", kFrameSurf, X, Y, 255, &SourceRect, 0, 0, nullptr);
  }
  if (Window)
    Engine.DrawInterface(Interface, kFrameSurf, -ShiftInWindowMode.X, -ShiftInWindowMode.Y);
  else
    Engine.DrawInterface(Interface, kFrameSurf, 0, 0);
  if (HeldFishka >= 0 && HeldFishka < static_cast<int32_t>(Fishkas.size())) {
    const TFishka& F = Fishkas[HeldFishka];
    const std::string& Name = CompFishkaTypes[F.FishkaType].SurfName;
    int32_t I = Engine.IndexOfSurface(Name);
    if (I >= 0) {
      int32_t W = Engine.Surfaces[I].Width, H = Engine.Surfaces[I].Height;
      int32_t X = F.X, Y = F.Y, DX = X, DY = Y;
      SourceRect = {0, 0, W - 1, H - 1};
      if (X < 0) { SourceRect.Left = -X; DX = 0; }
      if (Y < 0) { SourceRect.Top = -Y; DY = 0; }
      if (X + SourceRect.Right > FrameWidth - 1) SourceRect.Right = FrameWidth - 1 - X;
      if (Y + SourceRect.Bottom > FrameHeight - 1) SourceRect.Bottom = FrameHeight - 1 - Y;
      // A piece dragged wholly off the frame leaves an empty rectangle: nothing to draw.
      if (SourceRect.Left <= SourceRect.Right && SourceRect.Top <= SourceRect.Bottom)
        Engine.DrawAlpha(Name, kFrameSurf, DX, DY, 255, &SourceRect, 0, 0, nullptr);
    }
  }
  if (DemoPlaying) {
    const char* Pic = DemoLeftDown ? "MousePictureLeft" : DemoRightDown ? "MousePictureRight" : "MousePicture";
    DrawCutRightBottom(Pic, DemoCursor.X, DemoCursor.Y, MousePictureSize.X, MousePictureSize.Y, FrameWidth, FrameHeight);
  }
  if (!Window) DrawCutRightBottom("MouseCursor", MousePos.X, MousePos.Y, MouseCursorSize.X, MouseCursorSize.Y, 800, 600);
}

} // namespace
