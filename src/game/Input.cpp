// Mouse moves, the left-button message, the keys, and the interface window stack.
#include "game/Input.h"

#include <algorithm>

#include "engine/SurfEngine.h"
#include "game/Boards.h"
#include "game/BoardDrawing.h"
#include "game/Demo.h"
#include "game/Display.h"
#include "game/Links.h"
#include "game/MainForm.h"
#include "game/Moves.h"
#include "game/Options.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "game/State.h"
#include "support/SFunctions.h"

// Subtracting the open window's corner makes the result relative to that window, so it may be
// compared only with rectangles whose Window is CurrentWindow. In full screen, a mouse at 130,70
// over a window at 100,50 gives 30,20.
TPoint InterfacePoint() {
  TPoint P = MousePos;
  if (FullScreenMode != 1) {
    P.X += ShiftInWindowMode.X;
    P.Y += ShiftInWindowMode.Y;
  }
  if (Interface.CurrentWindow != -1) {
    const TWindow& W = Interface.Windows[Interface.CurrentWindow];
    P.X -= W.X;
    P.Y -= W.Y;
  }
  return P;
}

void WMLButtonDown() {
  // The move rectangle is tested against the raw MousePos, not InterfacePoint, and the early
  // return keeps a press that starts a drag from also reaching FormMouseDown.
  if (PointInRect(WindowMoveRect, MousePos) && FullScreenMode == 0) {
    Form1->StartDrag();
    return;
  }
  FormMouseDown(Form1, app::TMouseButton::mbLeft, 0, MousePos.X, MousePos.Y);
}

int32_t HoveredLine(const TList& L, const TPoint& P) {
  /* Line J spans Top + 5 + J * LineSpace to the next line's top, both edges included, and the
     first line holding the point wins. It is found by division rather than by walking the lines:
     a skin may describe a tall box with a spacing of 1, thousands of millions of lines. */
  if (L.VisibleLines < 0 || P.X < L.Rect.Left || P.X > L.UpRect.Left) return -1;
  const int64_t Base = int64_t{L.Rect.Top} + 5, Space = L.LineSpace, D = int64_t{P.Y} - Base;
  if (Space <= 0) return Space == 0 && D == 0 ? 0 : -1;
  if (D < 0) return -1;
  const int64_t Last = std::min<int64_t>(L.VisibleLines, D / Space);
  for (int64_t J = std::max<int64_t>(0, D / Space - 1); J <= Last; ++J)
    if (D >= J * Space && D <= (J + 1) * Space) return static_cast<int32_t>(J);
  return -1;
}

void FormMouseMove(int32_t X, int32_t Y) {
  // MousePos must be stored first, because InterfacePoint below reads it.
  MousePos = {X, Y};
  if (HeldFishka != -1 && !DemoPlaying) {
    TPoint Half = FishkaHalfSize(HeldFishka);
    Fishkas[HeldFishka].X = MousePos.X - Half.X;
    Fishkas[HeldFishka].Y = MousePos.Y - Half.Y;
  }
  if (Interface.CurrentWindow == -1) {
    int32_t F = FishkaAtPoint(MousePos.X - BoardOrigin.X, MousePos.Y - BoardOrigin.Y);
    int32_t Link = -1;
    if (F != -1) {
      int32_t C = FragAtPoint({Wrap16(Fishkas[F].X), Wrap16(Fishkas[F].Y)});
      // A cell not among the occupied ones (the held piece's) hovers no link.
      int32_t At = IndexOfInteger(Level.OccupiedFrags, C);
      if (At >= 0 && At < static_cast<int32_t>(Level.OccupiedLinks.size())) Link = Level.OccupiedLinks[At];
    }
    // The board is redrawn only when the link under the mouse changes, not on every move. While a
    // window is open, HoveredLink keeps its last value.
    if (Link != HoveredLink) {
      HoveredLink = Link;
      if (ShowRedLight) DrawBoard();
    }
  }
  TPoint P = InterfacePoint();
  for (TGButton& B : Interface.Buttons) {
    if (B.State == -1) continue;
    // Check boxes and radio buttons hold their check mark in State, so only buttons and bookmarks
    // may be reset here.
    if (B.Kind == TElementKind::Button || B.Kind == TElementKind::Bookmark) B.State = StateNormal;
    B.CurrentTextColor = B.TextColor;
    if (B.Window == Interface.CurrentWindow && PointInRect(B.Rect, P) && HeldFishka == -1) {
      B.CurrentTextColor = B.MouseOnTextColor;
      if (B.Kind == TElementKind::Button || B.Kind == TElementKind::Bookmark)
        B.State = MouseButtonDown ? StatePressed : StateOver;
    }
  }
  for (TList& L : Interface.Lists) {
    if (L.Window != Interface.CurrentWindow) continue;
    const int32_t J = HoveredLine(L, P);
    L.HoverIndex = J < 0 ? -1 : static_cast<int32_t>(static_cast<uint32_t>(L.TopIndex) + static_cast<uint32_t>(J));
  }
  if (!DemoPlaying) {
    for (TEffect& E : Engine.Effects) {
      if (E.Follow == TFollowMode::Cursor) {
        E.OriginX = MousePos.X;
        E.OriginY = MousePos.Y;
      }
    }
  }
}

namespace {

// Puts the held piece back where it was taken from. HeldFishka must not be -1 on entry, since it
// is used as an index. Position and type are restored first because the cell lookup and
// AttachFishka use them, and the piece is released before the board is redrawn.
void DropHeldPiece() {
  TFishka& F = Fishkas[HeldFishka];
  F.X = TakenFrom.X;
  F.Y = TakenFrom.Y;
  F.FishkaType = static_cast<uint8_t>(TakenFrom.FishkaType);
  F.State = 1;
  int32_t C = FragAtPoint({Wrap16(F.X), Wrap16(F.Y)});
  AttachFishka(C, F.FishkaType);
  ComputeLights();
  HeldFishka = -1;
  DrawBoard();
}

void EditKey(uint16_t Key) {
  for (TGButton& B : Interface.Buttons) {
    if (B.Kind != TElementKind::Edit || B.CursorPos == -1 || B.Window != Interface.CurrentWindow) continue;
    if (B.Bookmark != Interface.CurrentBookmark && B.Bookmark != -1) continue;
    int32_t L = static_cast<int32_t>(B.Caption.size());
    // K refers to CursorPos itself, so each key below moves the stored cursor; it stays between 0
    // and L until Return sets it to -1, which ends editing and keeps the caption.
    int32_t& K = B.CursorPos;
    if (K > L) K = L;  // a caption shortened while editing keeps the cursor inside it
    switch (Key) {
      case app::VK_BACK:
        if (L > 0 && K > 0) {
          // The cursor stands before character K, so "abc" with K 2 loses its "b" and K becomes 1.
          B.Caption.erase(K - 1, 1);
          --K;
        }
        break;
      case app::VK_DELETE:
        if (L > 0 && K < L) B.Caption.erase(K, 1);
        break;
      case app::VK_LEFT: if (K > 0) --K; break;
      case app::VK_RIGHT: if (K < L) ++K; break;
      case app::VK_RETURN: K = -1; break;
      case app::VK_HOME: K = 0; break;
      case app::VK_END: K = L; break;
    }
  }
}

// Each focused list of the current window shows items T to T + V, that is V + 1 rows, and H is its
// last index, -1 when empty.
void ListKey(uint16_t Key) {
  for (TList& List : Interface.Lists) {
    if (List.Window != Interface.CurrentWindow || List.Focused != 1) continue;
    int32_t& T = List.TopIndex;
    int32_t& S = List.SelectedIndex;
    int32_t V = List.VisibleLines;
    int32_t H = static_cast<int32_t>(List.Items.size()) - 1;
    switch (Key) {
      case app::VK_UP:
        if (S == T && T > 0) {
          --T;
          S = T;
        } else if (S > 0) {
          --S;
        }
        // A selection left below the visible rows pulls the list after it: T 0, V 4 and S 9 give S
        // 8 and T 4.
        if (T + V < S) T = S - V;
        break;
      case app::VK_DOWN:
        if (S == T + V && S < H) {
          ++T;
          ++S;
        } else if (S < H) {
          ++S;
        }
        if (S < T) T = S;
        break;
      case app::VK_NEXT:
        // Moving by V rather than V + 1 keeps the old bottom row visible as the new top one. Near
        // the end the limits apply: H 9, V 4, T 3 and S 5 give S 9 and T 5.
        S += V;
        T += V;
        if (S > H) S = H;
        if (T > H - V) T = H - V;
        // A list shorter than its box makes H - V negative, so T returns to 0.
        if (T < 0) T = 0;
        break;
      case app::VK_PRIOR:
        S -= V;
        T -= V;
        if (S < 0) S = 0;
        if (T < 0) T = 0;
        break;
      case app::VK_HOME: T = S = 0; break;
      case app::VK_END:
        T = H - V;
        if (T < 0) T = 0;
        S = H;
        break;
    }
    // An empty list has no item to show: the linked element's caption is left alone.
    for (TGButton& B : Interface.Buttons) {
      if (B.Name != List.EditNameToChange) continue;
      if (S >= 0 && S <= H) B.Caption = List.Items[S];
      break;
    }
    ListSelectionChanged(List.Name);
  }
}

} // namespace

void FormKeyDown(uint16_t& Key, app::TShiftState Shift) {
  if (Key == app::VK_RETURN && (Shift & app::ssAlt)) ToggleFullScreen();
  if (Key == app::VK_SHIFT) ReverseRotation = true;
  if (Key == app::VK_ESCAPE && HeldFishka != -1) DropHeldPiece();
  if (Key == app::VK_PRIOR) UndoMove();
  if (Key == app::VK_F5 && (Shift & app::ssCtrl) && !(Shift & app::ssShift) && !(Shift & app::ssAlt)) StartDemo();
  // Home and End appear in both switches, so an edit field being typed in and a focused list both
  // react to them.
  switch (Key) {
    case app::VK_BACK: case app::VK_DELETE: case app::VK_LEFT: case app::VK_RIGHT: case app::VK_RETURN: case app::VK_HOME: case app::VK_END:
      EditKey(Key);
      break;
  }
  switch (Key) {
    case app::VK_UP: case app::VK_DOWN: case app::VK_NEXT: case app::VK_PRIOR: case app::VK_HOME: case app::VK_END:
      ListKey(Key);
      break;
  }
}

void FormKeyUp(uint16_t& Key, app::TShiftState) {
  if (Key == app::VK_SHIFT) ReverseRotation = false;
}

void FormKeyPress(char& Key) {
  // Control characters such as Backspace and Return are left to EditKey. The unsigned cast matters
  // where char is signed: letters above 127 would otherwise count as negative and be dropped.
  if (static_cast<uint8_t>(Key) < 32) return;
  for (TGButton& B : Interface.Buttons) {
    if (B.Kind != TElementKind::Edit || B.CursorPos == -1) continue;
    if (B.Bookmark != Interface.CurrentBookmark && B.Bookmark != -1) continue;
    if (static_cast<int32_t>(B.Caption.size()) > B.MaxLength) continue;
    // The caption may have been shortened since the cursor was set, and inserting past its end
    // would be invalid.
    int32_t K = B.CursorPos > static_cast<int32_t>(B.Caption.size()) ? static_cast<int32_t>(B.Caption.size()) : B.CursorPos;
    B.Caption.insert(B.Caption.begin() + K, Key);
    B.CursorPos = K + 1;
  }
}
