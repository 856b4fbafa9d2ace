// Drawing of the in-game interface: the main layer, the windows stacked behind, the current window and its lists.
#include <algorithm>
#include <cmath>

#include "engine/SurfEngine.h"

namespace {

// Captions of the tab of the page on show; the drawing ignores the top byte.
constexpr TColor MainLayerWhite = 0x02FFFFFF;
constexpr TColor WindowWhite = 0x00FFFFFF;

// Sums and products of layout values wrap in 32 bits, as the layout arithmetic always has.
int32_t Wrap(int64_t V) { return static_cast<int32_t>(V); }

// Tabs of every page are always shown; other members only on their page or on every page.
bool IsShown(const TGButton& B, int32_t CurrentBookmark) {
  if (B.State == StateHidden) return false;
  if (B.Bookmark == EveryBookmark || B.Bookmark == CurrentBookmark) return true;
  return B.Kind == TElementKind::Bookmark;
}

class TInterfacePainter {
public:
  TInterfacePainter(TSurfEngine& E, const TInterface& I, const std::string& Dest) : E(E), I(I), Dest(Dest) {}

  void Element(const TGButton& B, int32_t Ox, int32_t Oy, uint8_t Opacity, bool InWindow) {
    if (B.Kind == TElementKind::TextBlock) {
      TextBlock(B, Ox, Oy, InWindow);
      return;
    }
    // A state with no image number (0, or above 5) draws no image; the caption still shows.
    if (B.State >= 1 && B.State <= 5)
      E.DrawAlpha(B.Images[size_t(B.State - 1)], Dest, Wrap(int64_t(Ox) + B.Rect.Left),
                  Wrap(int64_t(Oy) + B.Rect.Top), Opacity);
    const int32_t Tx = Wrap(int64_t(Ox) + B.TextX), Ty = Wrap(int64_t(Oy) + B.TextY);
    if (B.Kind == TElementKind::Edit && B.CursorPos != NotEditing) {
      E.DrawText(B.Caption, B.Font, Dest, Tx, Ty, Opacity, B.CurrentTextColor, 1);
      // An insertion point outside the caption is taken at the nearer end of it.
      const size_t Before = size_t(std::clamp<int64_t>(B.CursorPos, 0, int64_t(B.Caption.size())));
      const int32_t W = E.InterfaceTextWidth(B.Caption.substr(0, Before));
      E.DrawAlpha(I.EditCursor, Dest, Wrap(int64_t(Tx) + W - 3), Ty, Opacity);
    } else if (B.Kind == TElementKind::Bookmark && B.Bookmark == I.CurrentBookmark) {
      E.DrawText(B.Caption, B.Font, Dest, Tx, Ty, Opacity, InWindow ? WindowWhite : MainLayerWhite, 1);
    } else {
      E.DrawText(B.Caption, B.Font, Dest, Tx, Ty, Opacity, B.CurrentTextColor, 1);
    }
  }

  void List(const TList& L, int32_t Ox, int32_t Oy) {
    E.DrawAlpha(L.Image, Dest, Wrap(int64_t(Ox) + L.Rect.Left), Wrap(int64_t(Oy) + L.Rect.Top), 255);
    E.DrawAlpha(L.UpImage, Dest, Wrap(int64_t(Ox) + L.UpRect.Left), Wrap(int64_t(Oy) + L.UpRect.Top), 255);
    E.DrawAlpha(L.DownImage, Dest, Wrap(int64_t(Ox) + L.DownRect.Left), Wrap(int64_t(Oy) + L.DownRect.Top), 255);

    const int64_t Count = int64_t(L.Items.size());
    const int64_t M = Count - 1 - L.VisibleLines;
    const int32_t Range = Wrap(int64_t(L.DownRect.Top) - L.UpRect.Bottom - L.TrackImageHeight);
    int32_t T = 0;
    if (M > 0) {
      // A TopIndex beyond 0 to M puts the track at the end it passed.
      const double Top = double(std::clamp<int64_t>(L.TopIndex, 0, M));
      T = int32_t(std::nearbyint(Top / double(M) * double(Range)));  // halves to even
    }
    E.DrawAlpha(L.TrackImage, Dest, Wrap(int64_t(Ox) + L.DownRect.Left),
                Wrap(int64_t(Oy) + L.UpRect.Bottom + T), 255);

    // Only lines of existing items are drawn, also for a TopIndex outside the items.
    const int64_t First = std::max<int64_t>(L.TopIndex, 0);
    const int64_t Last = std::min<int64_t>(Count - 1, int64_t(L.TopIndex) + L.VisibleLines);
    for (int64_t N = First; N <= Last; ++N) {
      const int32_t Y = Wrap(int64_t(Oy) + L.Rect.Top + 5 + (N - L.TopIndex) * L.LineSpace);
      const TColor Color = N == L.HoverIndex ? L.CursorColor : L.TextColor;
      if (N == L.SelectedIndex) E.DrawAlpha(L.CursorImage, Dest, Wrap(int64_t(Ox) + L.Rect.Left), Y, 255);
      E.DrawText(L.Items[size_t(N)], L.Font, Dest, Wrap(int64_t(Ox) + L.Rect.Left + 5), Y, 255, Color, 1);
    }
  }

  void Window(int32_t W, int32_t X, int32_t Y) {
    // An index that names no window (a stack entry or current window gone stale) draws nothing.
    if (W < 0 || size_t(W) >= I.Windows.size()) return;
    const TWindow& Win = I.Windows[size_t(W)];
    const int32_t Ox = Wrap(int64_t(X) + Win.X), Oy = Wrap(int64_t(Y) + Win.Y);
    E.DrawAlpha(Win.SurfName, Dest, Ox, Oy, 255);
    for (const TGButton& B : I.Buttons)
      if (B.Window == W && IsShown(B, I.CurrentBookmark)) Element(B, Ox, Oy, 255, true);
    for (const TList& L : I.Lists)
      if (L.Window == W) List(L, Ox, Oy);
  }

private:
  void TextBlock(const TGButton& B, int32_t Ox, int32_t Oy, bool InWindow) {
    const int32_t Tx = Wrap(int64_t(Ox) + B.TextX);
    int64_t Line = 0;
    size_t From = 0;
    for (size_t Tilde = B.Caption.find('~'); Tilde != std::string::npos; Tilde = B.Caption.find('~', From)) {
      const TColor Color = InWindow && Line == B.HighlightLine ? B.HighlightColor : B.CurrentTextColor;
      E.DrawText(B.Caption.substr(From, Tilde - From), B.Font, Dest, Tx,
                 Wrap(int64_t(Oy) + B.TextY + Line * B.Rect.Right), 255, Color, 1);
      From = Tilde + 1;
      ++Line;
    }
  }

  TSurfEngine& E;
  const TInterface& I;
  const std::string& Dest;
};

} // namespace

void TSurfEngine::DrawInterface(const TInterface& Interface, const std::string& Dest, int32_t X, int32_t Y) {
  TInterfacePainter P(*this, Interface, Dest);
  for (const TGButton& B : Interface.Buttons)
    if (B.Window == MainLayer && IsShown(B, Interface.CurrentBookmark))
      P.Element(B, X, Y, B.Kind == TElementKind::TextBlock ? 255 : B.Trans, false);

  const int32_t Current = Interface.CurrentWindow;
  if (Current == NoWindow) {
    // Lists of the main layer are drawn while no window is open, where the input serves them.
    for (const TList& L : Interface.Lists)
      if (L.Window == MainLayer) P.List(L, X, Y);
    return;
  }
  if (Current < 0 || size_t(Current) >= Interface.Windows.size()) return;

  // The deepest of the last BackCount stacked windows first; a short stack shows what it holds.
  const int64_t Stacked = int64_t(Interface.WindowStack.size());
  const int64_t Back = std::min<int64_t>(Interface.Windows[size_t(Current)].BackCount, Stacked);
  for (int64_t K = Back - 1; K >= 0; --K) P.Window(Interface.WindowStack[size_t(Stacked - 1 - K)], X, Y);
  P.Window(Current, X, Y);
}

int32_t TSurfEngine::InterfaceTextWidth(const std::string& Text) const {
  if (Fonts.empty()) return 0;
  const TIntegers& P = Fonts.front().Positions;
  int64_t Sum = 0;
  // Characters the first font does not cover measure 0.
  for (char Ch : Text) {
    const size_t G = size_t(uint8_t(Ch));
    if (G >= 32 && G - 32 + 1 < P.size()) Sum += int64_t(P[G - 31]) - P[G - 32];
  }
  return Wrap(Sum);
}

int32_t TSurfEngine::InterfaceTextHeight() const { return Fonts.empty() ? 0 : Fonts.front().Height; }
