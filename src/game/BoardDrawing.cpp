// The three picture layers: board background, board with pieces, and the composed frame.
#include "game/BoardDrawing.h"

#include <string>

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
}

void DrawLights() {
  for (const TLight& L : Level.Lights) {
    TPoint P = CellDrawPos(L.Frag);
    std::string Name = "Light" + std::to_string(L.Port);
    if (L.Mismatch == 0) {
      Engine.DrawAlpha(Name, kBoardSurf, P.X, P.Y, 255, nullptr, 0, 0, nullptr);
    } else if (L.Link == HoveredLink && ShowRedLight) {
      Engine.DrawAlpha(Name + "er", kBoardSurf, P.X, P.Y, 255, nullptr, 0, 0, nullptr);
    }
  }
}

void DrawBoard() {
  ++BoardDrawCount;
  Engine.DrawOpaque("Background", kBoardSurf, 0, 0, nullptr, ddraw::DDBLTFAST_WAIT);
  DrawLights();
  for (size_t I = 0; I < Fishkas.size(); ++I) {
    const TFishka& F = Fishkas[I];
    if (F.State != 1 || static_cast<int32_t>(I) == HeldFishka) continue;
    int32_t Size = F.Link >= 0 && F.Link < static_cast<int32_t>(Level.LinkSizes.size()) ? Level.LinkSizes[F.Link] : 0;
    int32_t ColorIdx = F.Link >= 0 && F.Link < static_cast<int32_t>(Level.LinkColors.size()) ? Level.LinkColors[F.Link] : 0;
    uint8_t Amount = LinkTintAmount(Size);
    uint32_t Color = 0;
    // A link without a colour (index 0, possible after an undo) is drawn untinted.
    if (!LinkTint(ColorIdx, Color)) Amount = 0;
    Engine.DrawAlpha(CompFishkaTypes[F.FishkaType].SurfName, kBoardSurf, F.X + BoardOrigin.X, F.Y + BoardOrigin.Y,
                      255, nullptr, Color, Amount, BrightnessTable.data());
  }
  if (ShowNextPiecies) {
    for (int32_t I = 0; I < BornFishNum && I < static_cast<int32_t>(NextBornFrag.size()) &&
                        I < static_cast<int32_t>(NextBornFish.size());
         ++I) {
      if (NextBornFrag[I] == -1) continue;
      TPoint P = CellDrawPos(NextBornFrag[I]);
      Engine.DrawAlpha("s" + CompFishkaTypes[NextBornFish[I]].SurfName, kBoardSurf, P.X + 10, P.Y + 10, 128,
                        nullptr, 0, 0, nullptr);
    }
  }
  if (DemoPlaying) Engine.DrawAlpha("DemoShadow", kBoardSurf, BoardOrigin.X, BoardOrigin.Y, 255, nullptr, 0, 0, nullptr);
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

void DrawFrame() {
  Engine.DrawOpaque(kBoardSurf, kFrameSurf, 0, 0, nullptr, ddraw::DDBLTFAST_WAIT);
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
